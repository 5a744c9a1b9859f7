/*
 * Asks the archive window's questions with modal Qt dialogs and turns each answer into a plain
 * value: a path, a bool or a FailedSaveChoice. The three file dialogs share fileFolder_: the
 * folder of an accepted file is where the next of them starts, and the home folder stands in until
 * then. The folder dialog stays outside this memory, since its caller passes the start folder. A
 * cancelled path question gives an empty string and leaves fileFolder_ as it was.
 */
#include "app/archive/archivedialogs_qt.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Shared by the open and the save dialog so that both offer the same choice; the first filter is
// the one selected at the start.
QStringList registrationFilters() {
    // "*" also lists names without a dot.
    return {QStringLiteral("*.vz4r (*.vz4r)"), QStringLiteral("*.* (*)")};
}

} // namespace

QString QtArchiveDialogs::chooseFolder(const QString& startFolder) {
    QFileDialog dialog(parent_, QStringLiteral("Select folder"), startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setObjectName(QStringLiteral("DialogPathBase"));
    // constFirst() needs a non-empty list, so an accepted dialog without a selection is treated
    // like a cancelled one.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtArchiveDialogs::openRegistrationFile() {
    QFileDialog dialog(parent_, QString(), fileFolder_.isEmpty() ? QDir::homePath() : fileFolder_);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("vz4r"));
    dialog.setNameFilters(registrationFilters());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    const QString file = dialog.selectedFiles().constFirst();
    // Only an accepted file moves the remembered folder: after /data/a/x.vz4r the next file dialog
    // starts in /data/a.
    fileFolder_ = QFileInfo(file).absolutePath();
    return file;
}

QString QtArchiveDialogs::saveRegistrationFile(const QString& proposedName) {
    const QString folder = fileFolder_.isEmpty() ? QDir::homePath() : fileFolder_;
    // The path gives the dialog its folder and its name at once: /home/u and scan.vz4r make
    // /home/u/scan.vz4r. An absolute proposedName would win over the folder, as QDir::filePath()
    // returns it unchanged.
    QFileDialog dialog(parent_, QString(), QDir(folder).filePath(proposedName));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds this to a name typed without an extension: "scan" comes back as scan.vz4r.
    dialog.setDefaultSuffix(QStringLiteral("vz4r"));
    dialog.setNameFilters(registrationFilters());
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    const QString file = dialog.selectedFiles().constFirst();
    fileFolder_ = QFileInfo(file).absolutePath();
    return file;
}

QString QtArchiveDialogs::chooseOlderArchiveFile() {
    QFileDialog dialog(parent_, tr("Выберите файл  данных ВЕЗ v3. для импорта"),
                       fileFolder_.isEmpty() ? QDir::homePath() : fileFolder_);
    dialog.setObjectName(QStringLiteral("ImportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("cds"));
    // The older program's files were written in capitals as often as not.
    dialog.setNameFilter(tr("ВЕЗ v3. файлы данных (*.cds)").replace(
        QStringLiteral("(*.cds)"), QStringLiteral("(*.cds *.CDS)")));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    const QString file = dialog.selectedFiles().constFirst();
    fileFolder_ = QFileInfo(file).absolutePath();
    return file;
}

bool QtArchiveDialogs::confirmDelete() {
    // No is the default button and Escape does not give Yes, so only an explicit Yes returns true.
    return QMessageBox::question(parent_, QString(), tr("Удалить запись?"),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void QtArchiveDialogs::showError(const QString& text) {
    QMessageBox::critical(parent_, QString(), text);
}

ArchiveDialogs::FailedSaveChoice QtArchiveDialogs::askAfterFailedSave(const QString& error,
                                                                       int unwrittenRecordings) {
    QString text = tr("Архив не записан:") + QLatin1Char('\n') + error;
    // arg() works on the translated sentence before it is joined on, so a "%1" inside the error
    // text stays untouched.
    if (unwrittenRecordings > 0)
        text += QLatin1String("\n\n") +
                tr("Записи, сделанные в этом сеансе и не записанные в архив: %1. Их можно "
                   "сохранить в файлы регистрации и позже загрузить в архив.")
                    .arg(unwrittenRecordings);
    QMessageBox box(QMessageBox::Critical, QString(), text, QMessageBox::NoButton, parent_);
    box.setObjectName(QStringLiteral("FailedSaveQuestion"));
    QPushButton* retry = box.addButton(QMessageBox::Retry);
    // Stays null when no recording would be lost; the uses of keep below test for that.
    QPushButton* keep = unwrittenRecordings > 0
                            ? box.addButton(tr("Сохранить записи в файлы…"), QMessageBox::AcceptRole)
                            : nullptr;
    QPushButton* discard = box.addButton(tr("Выйти без сохранения"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Enter picks an answer that gives nothing up: keeping the recordings if there are any,
    // otherwise another try.
    box.setDefaultButton(keep ? keep : retry);
    box.exec();
    if (box.clickedButton() == retry) return FailedSaveChoice::Retry;
    if (keep && box.clickedButton() == keep) return FailedSaveChoice::KeepRecordingsAsFiles;
    if (box.clickedButton() == discard) return FailedSaveChoice::Discard;
    (void)cancel;
    // Reached by the Cancel button and also by a box closed without choosing one of the others.
    return FailedSaveChoice::Cancel;
}
