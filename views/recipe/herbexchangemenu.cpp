/*
 * Offers the exchange commands on a popup menu and puts file dialogs and message boxes around
 * HerbBaseExchange. A command asks for a file through choose, which remembers it, and then runs on
 * an exchange object made for that one call. Opening and importing report success through
 * onBaseChanged; an export leaves the base in place and doesn't.
 */
#include "views/recipe/herbexchangemenu.h"

#include "platform/formstorage/formstorage.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>

// The window is the Qt parent of this object and of the menu, so both are deleted with it.
HerbExchangeMenu::HerbExchangeMenu(HerbDataSet& base, QWidget* window, const QString& programFolder)
    : QObject(window), base_(base), window_(window), programFolder_(programFolder) {
    PopupMenu1 = new QMenu(window);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The actions start without text; retranslateUi fills them in and so may run only once all
    // four exist.
    LoadBaseS = PopupMenu1->addAction(QString());
    PopupMenu1->addSeparator();
    ExportS = PopupMenu1->addAction(QString());
    ImportS = PopupMenu1->addAction(QString());
    AddImportS = PopupMenu1->addAction(QString());
    connect(LoadBaseS, &QAction::triggered, this, &HerbExchangeMenu::BtnPathHerbClick);
    connect(ExportS, &QAction::triggered, this, &HerbExchangeMenu::ExportSClick);
    connect(ImportS, &QAction::triggered, this, &HerbExchangeMenu::ImportSClick);
    connect(AddImportS, &QAction::triggered, this, &HerbExchangeMenu::AddImportSClick);
    if (window) window->installEventFilter(this);
    retranslateUi();

    chooseFile = [this](Dialog dialog, const QString& last) {
        switch (dialog) {
        case Dialog::SaveDialog1:
            return QFileDialog::getSaveFileName(window_, QString(), last, tr("Текст (*.txt)"));
        case Dialog::OpenDialog2:
            return QFileDialog::getOpenFileName(window_, QString(), last, tr("Все файлы (*.*)"));
        // A dialog object is used here, not the static call, because a default suffix has to be
        // set: "herbs" typed without an extension becomes "herbs.cds". Cancelling gives an empty
        // text, as in the other two cases.
        case Dialog::OpenDialog1: {
            QFileDialog d(window_, QString(), last, tr("База ресурсов (*.cds)"));
            d.setAcceptMode(QFileDialog::AcceptOpen);
            d.setFileMode(QFileDialog::ExistingFile);
            d.setDefaultSuffix(QStringLiteral("cds"));
            if (!last.isEmpty()) d.selectFile(last);
            return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()
                       ? d.selectedFiles().front()
                       : QString();
        }
        }
        return QString();
    };
    prompts.ask = [this](const QString& question) {
        // Anything but Yes, closing the box included, counts as no.
        return QMessageBox::question(window_, QString(), question) == QMessageBox::Yes;
    };
    prompts.inform = [this](const QString& message) {
        QMessageBox::information(window_, QString(), message);
    };
}

HerbExchangeMenu::~HerbExchangeMenu() = default;

void HerbExchangeMenu::retranslateUi() {
    LoadBaseS->setText(tr("Загрузить файл ресурсов"));
    ExportS->setText(tr("Экспорт в файл"));
    ImportS->setText(tr("Импорт из файла"));
    AddImportS->setText(tr("Добавить из файла"));
}

bool HerbExchangeMenu::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed, not consumed, so the window still handles its own language
    // change.
    if (watched == window_ && event->type() == QEvent::LanguageChange) retranslateUi();
    return QObject::eventFilter(watched, event);
}

void HerbExchangeMenu::attachTo(QWidget* grid) {
    // Without this policy the widget doesn't emit customContextMenuRequested. The signal's point
    // is in the widget's coordinates, hence the mapping to the screen.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& at) { PopupMenu1->popup(grid->mapToGlobal(at)); });
}

void HerbExchangeMenu::bindSettings(FormStorage& storage) {
    storage.bindText(QStringLiteral("SaveDialog1.FileName"), &SaveDialog1FileName);
    storage.bindText(QStringLiteral("OpenDialog2.FileName"), &OpenDialog2FileName);
    storage.bindText(QStringLiteral("OpenDialog1.FileName"), &OpenDialog1FileName);
}

QString HerbExchangeMenu::choose(Dialog dialog, QString* last) {
    const QString file = chooseFile ? chooseFile(dialog, *last) : QString();
    // Cancelling keeps the earlier name. A chosen name is kept even if the command then fails, so
    // the next dialog starts from it.
    if (!file.isEmpty()) *last = file;
    return file;
}

HerbBaseExchange HerbExchangeMenu::exchange() {
    // Made anew for each command, so prompts replaced after construction take effect at the next
    // one.
    return HerbBaseExchange(base_, programFolder_, prompts);
}

void HerbExchangeMenu::BtnPathHerbClick() {
    const QString file = choose(Dialog::OpenDialog1, &OpenDialog1FileName);
    if (file.isEmpty()) return;
    const bool changed = exchange().openBaseFile(file);
    if (changed && onBaseChanged) onBaseChanged();
}

void HerbExchangeMenu::ExportSClick() {
    // Checked before the dialog, so no file is asked for when there is nothing to export.
    if (!base_.isOpen()) return;
    const QString file = choose(Dialog::SaveDialog1, &SaveDialog1FileName);
    if (!file.isEmpty()) exchange().exportTo(file);
}

void HerbExchangeMenu::runImport(HerbBaseExchange::ImportMode mode) {
    const QString file = choose(Dialog::OpenDialog2, &OpenDialog2FileName);
    if (file.isEmpty()) return;
    // Also notifies when the import rewrote the file that was already open, since its rows have
    // changed.
    if (exchange().importFrom(file, mode) && onBaseChanged) onBaseChanged();
}

void HerbExchangeMenu::ImportSClick() {
    runImport(HerbBaseExchange::ImportMode::Replace);
}

void HerbExchangeMenu::AddImportSClick() {
    runImport(HerbBaseExchange::ImportMode::Add);
}
