// The recipe window's herb editors and herb base exchange: the editors take the window's
// PageControl2, the exchange commands the herb grid's popup menu and the base buttons.
#include "core/system/appfolders.h"
#include "platform/charts/chartwidget.h"
#include "platform/formstorage/formstorage.h"
#include "views/recipe/herbeditorpages.h"
#include "views/recipe/herbexchangemenu.h"
#include "views/recipe/receptform.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

void TReceptForm::bindHerbEditors() {
    HerbDataSet& herbs = model_->herbs();
    HerbEditors = new HerbEditorPages(this, PageControl2);
    HerbEditors->attach(&herbs);
    HerbEditors->watchKeysOf(this);
    connect(HerbEditors->CheckDiagnos, &QCheckBox::toggled, this,
            [this](bool on) { model_->diagnosChecked = on; });
    HerbEditors->onVectorStored = [this] {
        // The ranking no longer answers the stored vector: the correlation chart's diagnosis,
        // the row colours and the report wait for the next solve; the tape keeps its own.
        keepTapeDiagnosis_ = true;
        model_->clearDiagnosis();
        keepTapeDiagnosis_ = false;
        applyState();
    };
    HerbEditors->onTapeRedrawn = [this](const std::vector<double>& tape) {
        ChartSeries* s3 = Chart2->model().findSeries(QStringLiteral("Series3"));
        if (!s3) return;
        ChartModel::Batch batch(Chart2->model());
        s3->clear();
        for (int x = 0; x < int(tape.size()); ++x) s3->add(x, tape[std::size_t(x)]);
    };

    const QString folder =
        context_.programFolder.isEmpty() ? appfolders::programFolder() : context_.programFolder;
    HerbMenu = new HerbExchangeMenu(herbs, this, folder);
    HerbMenu->attachTo(RxDBGrid3);
    HerbMenu->prompts.ask = [this](const QString& text) { return ask(text); };
    HerbMenu->prompts.inform = [this](const QString& text) { warn(text); };
    HerbMenu->onBaseChanged = [this] { herbBaseChanged(); };
    HerbMenu->bindSettings(*storage_);
    connect(BtnPathHerb, &QPushButton::clicked, HerbMenu, &HerbExchangeMenu::BtnPathHerbClick);
    // The grid's corner button opens a base too.
    if (auto* corner = RxDBGrid3->findChild<QAbstractButton*>())
        connect(corner, &QAbstractButton::clicked, HerbMenu, &HerbExchangeMenu::BtnPathHerbClick);
}

void TReceptForm::herbBaseChanged() {
    storedHerbPath_ = model_->herbs().path();
    LabePathlHerb->setText(QDir::toNativeSeparators(storedHerbPath_));
    // The next window opens the base this one switched to.
    storage_->save();
    showHerbNotice();
    drawCurrentHerb();
    applyState();
    RxDBGrid3->setFocus();
}
