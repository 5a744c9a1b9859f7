#pragma once
// The herb grid's popup menu with the base exchange commands, and the command that opens
// another base file ("Ресурсы из :", the grid's corner button): the dialogs, their last
// file names and the window's questions and messages around HerbBaseExchange.

#include "views/recipe/herbexchangecommands.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class FormStorage;
class QAction;
class QMenu;
class QWidget;

class HerbExchangeMenu : public QObject {
    Q_OBJECT
public:
    HerbExchangeMenu(HerbDataSet& base, QWidget* window, const QString& programFolder);
    ~HerbExchangeMenu() override;

    // The menu pops up on the grid's context request.
    void attachTo(QWidget* grid);
    // The dialogs' last file names live in the window's ini section.
    void bindSettings(FormStorage& storage);

    // The commands, as the menu items and the window's buttons run them.
    void BtnPathHerbClick();
    void ExportSClick();
    void ImportSClick();
    void AddImportSClick();

    // The dialogs and prompts, replaceable for tests. A chooser returns the chosen file or
    // an empty text when cancelled.
    enum class Dialog { SaveDialog1, OpenDialog2, OpenDialog1 };
    std::function<QString(Dialog dialog, const QString& lastFile)> chooseFile;
    HerbBaseExchange::Prompts prompts;
    // After a command changed which base is open (the window shows the path, focuses the
    // grid and keeps the path in its ini file).
    std::function<void()> onBaseChanged;

    QMenu* PopupMenu1 = nullptr;
    QAction* LoadBaseS = nullptr;
    QAction* ExportS = nullptr;
    QAction* ImportS = nullptr;
    QAction* AddImportS = nullptr;

    QString SaveDialog1FileName, OpenDialog2FileName, OpenDialog1FileName;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString choose(Dialog dialog, QString* last);
    void retranslateUi();
    void runImport(HerbBaseExchange::ImportMode mode);
    HerbBaseExchange exchange();

    HerbDataSet& base_;
    QWidget* window_;
    QString programFolder_;
};
