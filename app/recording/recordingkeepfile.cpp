/*
 * Offers the user a registration text file for a recording and writes it there. The offer box
 * opens without blocking, so the work goes on in the click handler of its keep button: it asks for
 * a path, writes the record, and makes the offer again unless the write succeeded. Text, record
 * and chooser pass by copy from one offer to the next.
 */
#include "app/recording/recordingkeepfile.h"

#include "archive/recording_store.h"
#include "archive/registration_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

QString chooseRegistrationFileWithDialog(QWidget* parent, const QString& proposed) {
    // One arg call fills both %1 marks: an extension abc would give "*.abc (*.abc)".
    return QFileDialog::getSaveFileName(
        parent, QString(), QDir(QDir::homePath()).filePath(proposed),
        QStringLiteral("*.%1 (*.%1)").arg(QString::fromLatin1(regtext::kExtension)));
}

void offerToKeepRecordingAsFile(QWidget* parent, const QString& caption, const QString& text,
                                std::shared_ptr<const TPulseRecord> record,
                                RegistrationFileChooser chooser) {
    auto* box = new QMessageBox(
        QMessageBox::Warning, caption,
        text + QLatin1String("\n\n") +
            QCoreApplication::translate("TRegForm",
                                        "Запись можно сохранить в файл регистрации и позже "
                                        "загрузить в архив кнопкой «Импорт регистрации из "
                                        "файла» окна архива."),
        QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("KeepRecordingAsFile"));
    // open() returns at once, so the box has to free itself when it closes.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    QPushButton* keep = box->addButton(
        QCoreApplication::translate("TRegForm", "Сохранить в файл…"), QMessageBox::AcceptRole);
    keep->setObjectName(QStringLiteral("KeepAsFileButton"));
    box->addButton(QMessageBox::Close);
    box->setDefaultButton(keep);
    // Every button closes the box: a cancelled choice or a failed write offers again, so
    // that only the user's "Close" lets the recording go.
    QPointer<QWidget> owner = parent;
    // The lambda copies the shared pointer, which keeps the record alive after the caller returns.
    // The owner turns null if the parent window dies first, and the next boxes then open without a
    // parent.
    QObject::connect(keep, &QPushButton::clicked, box, [=] {
        QWidget* at = owner.data();
        const QString proposed = regtext::ExportFileName(record->User, record->Reg);
        const QString path = chooser ? chooser(at, proposed) : chooseRegistrationFileWithDialog(at, proposed);
        QString error;
        // An empty path is a cancelled choice: it skips the write and the error box and goes
        // straight to a new offer.
        if (!path.isEmpty() && WriteRegistrationFile(*record, path, &error)) return;
        if (!path.isEmpty()) {
            auto* failed = new QMessageBox(QMessageBox::Critical, caption, error, QMessageBox::Ok, at);
            failed->setObjectName(QStringLiteral("KeepRecordingAsFileFailed"));
            failed->setAttribute(Qt::WA_DeleteOnClose);
            failed->setWindowModality(at ? Qt::WindowModal : Qt::ApplicationModal);
            failed->open();
        }
        offerToKeepRecordingAsFile(at, caption, text, record, chooser);
    });
    box->open();
}
