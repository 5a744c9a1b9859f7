// The sensor panel's window: controls to and from the logic's record, the handlers, the
// stored properties, the log view and the events the logic listens to.
#include "app/sensor/sensorform.h"

#include "platform/widgets/datasetnavigator.h"
#include "platform/widgets/ledpanel.h"
#include "platform/widgets/numberedit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>

namespace {

void setChecked(QCheckBox* box, bool on) {
    const QSignalBlocker block(box);
    box->setChecked(on);
}

template <class Edit, class V> void setValue(Edit* edit, V v) {
    const QSignalBlocker block(edit);
    edit->setValue(v);
}

void setText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) edit->setText(text);
}

void setItemIndex(QButtonGroup* group, int index) {
    const QSignalBlocker block(group);
    if (QAbstractButton* b = group->button(index)) {
        const QSignalBlocker blockButton(b);
        b->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = group->checkedButton()) {
        const QSignalBlocker blockButton(checked);
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

} // namespace

void TSensorForm::readControls() {
    SensorPanelControls& c = panel_->controls;
    SensorFilterControls& f = c.filters;
    c.EditFreqSensor = EditFreqSensor->value();
    c.CheckAutoFreq = CheckAutoFreq->isChecked();
    f.EditFFT1 = EditFFT1->value();
    c.EditFFTdF = EditFFTdF->value();
    c.EditFFTNum = EditFFTNum->cleanText().trimmed().isEmpty()
                       ? std::nullopt
                       : std::optional<int>(EditFFTNum->value());
    c.CheckF2Cft = CheckF2Cft->isChecked();
    f.EditFFT2 = EditFFT2->value();
    c.FTRegim = FTRegim->checkedId();
    c.CheckActiveCFT = CheckActiveCFT->isChecked();
    c.CheckAcAsData = CheckAcAsData->isChecked();
    c.EditDiffCft = EditDiffCft->value();
    c.CheckDiffY = CheckDiffY->isChecked();

    f.CheckInvertY = CheckInvertY->isChecked();
    f.CheckKu = CheckKu->isChecked();
    f.EditKu = EditKu->value();
    f.CheckS0 = CheckS0->isChecked();
    f.CheckS1 = CheckS1->isChecked();
    f.CheckS2 = CheckS2->isChecked();
    f.EditS0 = EditS0->value();
    f.EditS1 = EditS1->value();
    f.EditS2 = EditS2->value();
    f.EditS1u = EditS1u->value();
    f.EditS2u = EditS2u->value();
    f.CheckLf1 = CheckLf1->isChecked();
    f.CheckLf2 = CheckLf2->isChecked();
    f.CheckLf3 = CheckLf3->isChecked();
    f.EditLf1 = EditLf1->value();
    f.EditLf2 = EditLf2->value();
    f.EditLf3 = EditLf3->value();
    f.CheckHf1 = CheckHf1->isChecked();
    f.CheckHf2 = CheckHf2->isChecked();
    f.CheckHf3 = CheckHf3->isChecked();
    f.EditHf1 = EditHf1->value();
    f.EditHf2 = EditHf2->value();
    f.EditHf3 = EditHf3->value();
    f.FiltreEnabled = FiltreEnabled->isChecked();
    f.NoCheckAllProperty = NoCheckAllProperty->isChecked();
    c.Check1PlsRegim = Check1PlsRegim->isChecked();

    c.Check1P1 = Check1P1->isChecked();
    c.Edit1P1 = Edit1P1->value();
    c.Edit1P2 = Edit1P2->value();
    c.Check1Len1 = Check1Len1->isChecked();
    c.Edit1Len1 = Edit1Len1->value();
    c.CheckPozPls1 = CheckPozPls1->isChecked();
    c.Edit1PlsPoz = Edit1PlsPoz->value();
    c.Check1AveragePls = Check1AveragePls->isChecked();
    c.Edit1Len2 = Edit1Len2->value();
    c.EdType = EdType->checkedId();
    f.EdF1 = EdF1->value();
    c.EddF = EddF->value();
    c.EdDim =
        EdDim->cleanText().trimmed().isEmpty() ? std::nullopt : std::optional<int>(EdDim->value());
    c.ChcF2 = ChcF2->isChecked();
    f.EdF2 = EdF2->value();
    c.CheckLineMonitor = CheckLineMonitor->isChecked();
    c.EdLineMonitor = EdLineMonitor->value();
    c.CheckAcAsSplit = CheckAcAsSplit->isChecked();
    c.EditKtRealF = EditKtRealF->value();
    c.MetodPulse = MetodPulse->checkedId();
}

void TSensorForm::showControls() {
    const SensorPanelControls& c = panel_->controls;
    const SensorFilterControls& f = c.filters;
    setText(EditTypeSensor, c.EditTypeSensor);
    setValue(EditFreqSensor, c.EditFreqSensor);
    setText(SolveFreqSensor, c.SolveFreqSensor);
    setText(EditErrorS, c.EditErrorS);
    setChecked(CheckAutoFreq, c.CheckAutoFreq);
    setText(EditSN, c.EditSN);
    setText(EditPortDevice, c.EditPortDevice);
    setValue(EditFFT1, f.EditFFT1);
    setValue(EditFFTdF, c.EditFFTdF);
    if (c.EditFFTNum) setValue(EditFFTNum, *c.EditFFTNum);
    setChecked(CheckF2Cft, c.CheckF2Cft);
    setValue(EditFFT2, f.EditFFT2);
    setItemIndex(FTRegim, c.FTRegim);
    setChecked(CheckActiveCFT, c.CheckActiveCFT);
    setChecked(CheckAcAsData, c.CheckAcAsData);
    setValue(EditDiffCft, c.EditDiffCft);
    setChecked(CheckDiffY, c.CheckDiffY);

    setChecked(CheckInvertY, f.CheckInvertY);
    setChecked(CheckKu, f.CheckKu);
    setValue(EditKu, f.EditKu);
    setChecked(CheckS0, f.CheckS0);
    setChecked(CheckS1, f.CheckS1);
    setChecked(CheckS2, f.CheckS2);
    setValue(EditS0, f.EditS0);
    setValue(EditS1, f.EditS1);
    setValue(EditS2, f.EditS2);
    setValue(EditS1u, f.EditS1u);
    setValue(EditS2u, f.EditS2u);
    setChecked(CheckLf1, f.CheckLf1);
    setChecked(CheckLf2, f.CheckLf2);
    setChecked(CheckLf3, f.CheckLf3);
    setValue(EditLf1, f.EditLf1);
    setValue(EditLf2, f.EditLf2);
    setValue(EditLf3, f.EditLf3);
    setChecked(CheckHf1, f.CheckHf1);
    setChecked(CheckHf2, f.CheckHf2);
    setChecked(CheckHf3, f.CheckHf3);
    setValue(EditHf1, f.EditHf1);
    setValue(EditHf2, f.EditHf2);
    setValue(EditHf3, f.EditHf3);
    setChecked(FiltreEnabled, f.FiltreEnabled);
    setChecked(NoCheckAllProperty, f.NoCheckAllProperty);
    setChecked(Check1PlsRegim, c.Check1PlsRegim);

    setChecked(Check1P1, c.Check1P1);
    setValue(Edit1P1, c.Edit1P1);
    setValue(Edit1P2, c.Edit1P2);
    setChecked(Check1Len1, c.Check1Len1);
    setValue(Edit1Len1, c.Edit1Len1);
    setChecked(CheckPozPls1, c.CheckPozPls1);
    setValue(Edit1PlsPoz, c.Edit1PlsPoz);
    setChecked(Check1AveragePls, c.Check1AveragePls);
    setValue(Edit1Len2, c.Edit1Len2);
    setItemIndex(EdType, c.EdType);
    setValue(EdF1, f.EdF1);
    setValue(EddF, c.EddF);
    if (c.EdDim) setValue(EdDim, *c.EdDim);
    setChecked(ChcF2, c.ChcF2);
    setValue(EdF2, f.EdF2);
    setChecked(CheckLineMonitor, c.CheckLineMonitor);
    setValue(EdLineMonitor, c.EdLineMonitor);
    setChecked(CheckAcAsSplit, c.CheckAcAsSplit);
    setValue(EditKtRealF, c.EditKtRealF);
    setItemIndex(MetodPulse, c.MetodPulse);
}

void TSensorForm::bindHandlers() {
    // Each group reads the controls into the logic's record, then runs its handler.
    auto on = [this](auto handler) {
        return [this, handler] {
            readControls();
            handler();
        };
    };
    auto onChecks = [&](std::initializer_list<QAbstractButton*> boxes, auto handler) {
        for (QAbstractButton* b : boxes)
            connect(b, &QAbstractButton::clicked, this, on(handler));
    };
    auto onInts = [&](std::initializer_list<IntEdit*> edits, auto handler) {
        for (IntEdit* e : edits)
            connect(e, &QSpinBox::valueChanged, this, on(handler));
    };
    auto onDecimals = [&](std::initializer_list<DecimalEdit*> edits, auto handler) {
        for (DecimalEdit* e : edits)
            connect(e, &QDoubleSpinBox::valueChanged, this, on(handler));
    };
    SensorPanel* p = panel_.get();

    const auto pulse = [p] { p->Edit1P1Change(); };
    onInts({Edit1P1, Edit1P2, Edit1Len1, Edit1Len2, Edit1PlsPoz, EdLineMonitor}, pulse);
    onChecks(
        {Check1P1, Check1Len1, Check1AveragePls, CheckPozPls1, CheckLineMonitor, Check1PlsRegim},
        pulse);

    const auto cft = [p] { p->EditFFT1Change(); };
    onDecimals({EditFFT1, EditFFT2, EditFFTdF}, cft);
    onInts({EditFFTNum, EditDiffCft}, cft);
    onChecks({CheckF2Cft, CheckActiveCFT, CheckDiffY}, cft);
    connect(FTRegim, &QButtonGroup::idClicked, this, on(cft));
    onChecks({CheckAcAsData}, [p] { p->CheckAcAsDataClick(); });

    const auto filters = [p] { p->EditKuChange(); };
    onChecks({CheckInvertY, CheckKu, CheckS0, CheckS1, CheckS2, CheckLf1, CheckLf2, CheckLf3,
              CheckHf1, CheckHf2, CheckHf3, FiltreEnabled, NoCheckAllProperty},
             filters);
    onInts({EditS0, EditS1, EditS2, EditLf1, EditLf2, EditLf3}, filters);
    onDecimals({EditKu, EditS1u, EditS2u, EditHf1, EditHf2, EditHf3}, filters);

    onDecimals({EditFreqSensor}, [p] { p->EditFreqSensorChange(); });
    const auto split = [p] { p->EdTypeClick(); };
    connect(EdType, &QButtonGroup::idClicked, this, on(split));
    onDecimals({EddF, EdF1, EdF2}, split);
    onInts({EdDim}, split);
    onChecks({ChcF2}, split);
    onChecks({CheckAcAsSplit}, [p] { p->CheckAcAsSplitClick(); });
    onDecimals({EditKtRealF}, [p] { p->EditKtRealFChange(); });
    connect(MetodPulse, &QButtonGroup::idClicked, this, on([p] { p->MetodPulseClick(); }));

    connect(Photo, &QPushButton::clicked, this, on([p] { p->PhotoClick(); }));
    connect(BtnGetId, &QPushButton::clicked, this, on([p] { p->BtnGetIdClick(); }));
    connect(BtnSaveFitre, &QPushButton::clicked, this, on([p] { p->BtnSaveFitreClick(); }));
    connect(BtnSetFiltre, &QPushButton::clicked, this, on([p] { p->BtnSetFiltreClick(); }));
    // Deletes through the navigator reach the file at once, as posts do.
    connect(DBNavigator1, &DatasetNavigator::acted, this, [p] { p->store.write(); });

    connect(PageControl1, &QTabWidget::currentChanged, this,
            [p](int index) { p->setPageFromView(index + 1); });
    SolveFreqSensor->installEventFilter(this);
}

void TSensorForm::bindStorage() {
    FormStorage& s = storage_;
    const std::pair<const char*, QCheckBox*> checks[] = {
        {"CheckHf1.Checked", CheckHf1},
        {"CheckHf2.Checked", CheckHf2},
        {"CheckKu.Checked", CheckKu},
        {"CheckLf1.Checked", CheckLf1},
        {"CheckLf2.Checked", CheckLf2},
        {"CheckS0.Checked", CheckS0},
        {"CheckS1.Checked", CheckS1},
        {"CheckS2.Checked", CheckS2},
        {"CheckInvertY.Checked", CheckInvertY},
        {"FiltreEnabled.Checked", FiltreEnabled},
        {"CheckF2Cft.Checked", CheckF2Cft},
        {"ChcF2.Checked", ChcF2},
        {"Check1AveragePls.Checked", Check1AveragePls},
        {"Check1Len1.Checked", Check1Len1},
        {"Check1P1.Checked", Check1P1},
        {"CheckPozPls1.Checked", CheckPozPls1},
        {"CheckLineMonitor.Checked", CheckLineMonitor},
        {"CheckAutoFreq.Checked", CheckAutoFreq},
        {"CheckAcAsData.Checked", CheckAcAsData},
        {"CheckAcAsSplit.Checked", CheckAcAsSplit},
        {"NoCheckAllProperty.Checked", NoCheckAllProperty},
        {"CheckDiffY.Checked", CheckDiffY},
        {"CheckLf3.Checked", CheckLf3},
        {"CheckHf3.Checked", CheckHf3},
    };
    for (const auto& [key, box] : checks)
        s.bindChecked(QString::fromLatin1(key), box);
    const std::pair<const char*, DecimalEdit*> decimals[] = {
        {"EditHf1.Value", EditHf1},
        {"EditHf2.Value", EditHf2},
        {"EditKu.Value", EditKu},
        {"EditFreqSensor.Value", EditFreqSensor},
        {"EditS1u.Value", EditS1u},
        {"EditS2u.Value", EditS2u},
        {"EditFFT1.Value", EditFFT1},
        {"EditFFT2.Value", EditFFT2},
        {"EditFFTdF.Value", EditFFTdF},
        {"EddF.Value", EddF},
        {"EdF1.Value", EdF1},
        {"EdF2.Value", EdF2},
        {"EditKtRealF.Value", EditKtRealF},
        {"EditHf3.Value", EditHf3},
    };
    for (const auto& [key, edit] : decimals)
        s.bindValue(QString::fromLatin1(key), edit);
    const std::pair<const char*, IntEdit*> ints[] = {
        {"EditS0.Value", EditS0},           {"EdDim.Value", EdDim},
        {"Edit1Len1.Value", Edit1Len1},     {"Edit1Len2.Value", Edit1Len2},
        {"Edit1P1.Value", Edit1P1},         {"Edit1P2.Value", Edit1P2},
        {"Edit1PlsPoz.Value", Edit1PlsPoz}, {"EdLineMonitor.Value", EdLineMonitor},
        {"EditFFTNum.Value", EditFFTNum},   {"EditLf1.Value", EditLf1},
        {"EditLf2.Value", EditLf2},         {"EditS1.Value", EditS1},
        {"EditS2.Value", EditS2},           {"EditDiffCft.Value", EditDiffCft},
        {"EditLf3.Value", EditLf3},
    };
    for (const auto& [key, edit] : ints)
        s.bindValue(QString::fromLatin1(key), edit);
    s.bindActivePage(QStringLiteral("PageControl1.ActivePage"), PageControl1);
    s.bindItemIndex(QStringLiteral("FTRegim.ItemIndex"), FTRegim);
    s.bindItemIndex(QStringLiteral("EdType.ItemIndex"), EdType);
    s.bindItemIndex(QStringLiteral("MetodPulse.ItemIndex"), MetodPulse);
    s.bindPlacement(this, FormStorage::Placement::Full);
}

// --- view callbacks

void TSensorForm::controlsChanged() {
    showControls();
    ensureGridModel();
    updateArchiveButtons();
}

void TSensorForm::logLineAdded(const QString& line, int dropped) {
    QTextDocument* doc = Log->document();
    for (int i = 0; i < dropped && doc->blockCount() > 1; ++i) {
        QTextCursor c(doc->lastBlock());
        c.select(QTextCursor::BlockUnderCursor);
        c.removeSelectedText();
    }
    QTextCursor c(doc);
    c.movePosition(QTextCursor::Start);
    if (doc->isEmpty())
        c.insertText(line);
    else
        c.insertText(line + QLatin1Char('\n'));
}

void TSensorForm::pageChanged(int page) {
    const QSignalBlocker block(PageControl1);
    PageControl1->setCurrentIndex(page - 1);
}

void TSensorForm::visibilityChanged(bool visible) {
    if (visible) {
        show();
        raise();
    } else {
        hide();
    }
}

void TSensorForm::lampChanged(bool visible) {
    LedSensor->setVisible(visible);
}

// --- events

void TSensorForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslateUi();
    QWidget::changeEvent(event);
}

void TSensorForm::hideEvent(QHideEvent* event) {
    readControls();
    storage_.save();
    panel_->setVisibleFromView(false);
    QWidget::hideEvent(event);
}

void TSensorForm::showEvent(QShowEvent* event) {
    panel_->setVisibleFromView(true);
    QWidget::showEvent(event);
}

void TSensorForm::keyPressEvent(QKeyEvent* event) {
    panel_->FormKeyDown(event->key(), event->modifiers());
    QWidget::keyPressEvent(event);
}

void TSensorForm::keyReleaseEvent(QKeyEvent* event) {
    panel_->FormKeyUp(event->key(), event->modifiers());
    QWidget::keyReleaseEvent(event);
}

bool TSensorForm::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == TabSheet6) {
        if (type == QEvent::MouseButtonPress)
            panel_->TabSheet6MouseDown(static_cast<QMouseEvent*>(event)->button());
        else if (type == QEvent::MouseButtonRelease)
            panel_->TabSheet6MouseUp();
    } else if (watched == LedSensor && type == QEvent::MouseButtonDblClick) {
        readControls();
        panel_->LedSensorDblClick();
        return true;
    } else if (watched == SolveFreqSensor && type == QEvent::MouseButtonDblClick) {
        panel_->SolveFreqSensorDblClick();
        return true;
    } else if (watched == Label7 && type == QEvent::MouseButtonRelease) {
        readControls();
        panel_->Edit1P1Change();
    }
    return QWidget::eventFilter(watched, event);
}
