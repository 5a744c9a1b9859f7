/*
 * Builds two pages for editing a herb's effect vector, a colour grid and a line tape, both showing
 * the values held by editor_. Mouse, spin box and key input change editor_ first, and showTape()
 * then copies its values into both charts. attach() ties the pages to a HerbDataSet: a draw
 * listener loads the current row's vector, and the dataset's post calls storeHerbVector() to write
 * edits back. Keys arrive through eventFilter(), which watches the whole application and passes on
 * only those meant for the recipe window.
 */
#include "views/recipe/herbeditorpages.h"

#include "platform/charts/chartwidget.h"
#include "platform/widgets/numberedit.h"
#include "views/recipe/herbdataset.h"
#include "views/recipe/herbeditortexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The tape's values run from -1 to 1 (the diagnosis scaled to its largest): the range keeps
// room for the lines' pens at both ends.
constexpr double kTapeRange = 1.1;


constexpr int kBlinkMs = 300;
// Time between a click on a cell and selecting the text of CalcValue, so that the events of the
// click run first.
constexpr int kSelectTextMs = 10;

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

std::optional<HerbVectorEditor::GridKey> gridKeyOf(int key) {
    using G = HerbVectorEditor::GridKey;
    switch (key) {
    case Qt::Key_Up: return G::Up;
    case Qt::Key_Down: return G::Down;
    case Qt::Key_Left: return G::Left;
    case Qt::Key_Right: return G::Right;
    case Qt::Key_PageUp: return G::PageUp;
    case Qt::Key_PageDown: return G::PageDown;
    case Qt::Key_Home: return G::Home;
    case Qt::Key_End: return G::End;
    default: return std::nullopt;
    }
}

} // namespace

// With a pageControl given, the two pages go into it and this widget stays hidden, serving only as
// their controller; otherwise it lays out a tab widget of its own.
HerbEditorPages::HerbEditorPages(QWidget* parent, QTabWidget* pageControl) : QWidget(parent) {
    editor_.markEdited = [this] { return markHerbEdited(); };
    if (pageControl) {
        PageControl2 = pageControl;
        hide();
    } else {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        PageControl2 = new QTabWidget(this);
        PageControl2->setObjectName(QStringLiteral("PageControl2"));
        layout->addWidget(PageControl2);
    }
    buildGridPage();
    buildTapePage();
    // Set before the signal is connected, so the handler below does not run during construction.
    PageControl2->setCurrentWidget(TabSheet7);
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] {
        if (gridPageShown()) {
            // Starting the timer does not resume blinking: blinkTick() does nothing until
            // startBlink() sets the flag again, which the next mouse move over the grid does once
            // a cell has been clicked.
            TimerMS->start();
        } else {
            TimerMS->stop();
            stopBlink();
        }
    });
    // Needs the widgets of both pages, so both builders must have run by now.
    retranslateUi();
    showTape();
    applyInversion();
    updateState();
}

// detach() still writes to the dataset, which must therefore outlive these pages or be detached
// before it goes. qApp can be null when the application object is already gone.
HerbEditorPages::~HerbEditorPages() {
    if (qApp) qApp->removeEventFilter(this);
    detach();
}

void HerbEditorPages::buildGridPage() {
    TabSheet6 = new QWidget;
    TabSheet6->setObjectName(QStringLiteral("TabSheet6"));
    auto* page = new QVBoxLayout(TabSheet6);
    Panel6 = new QFrame(TabSheet6);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFrameShape(QFrame::StyledPanel);
    // Without tracking, moves arrive only while a button is down, and eventFilter() needs plain
    // hovering to restart the blinking.
    Panel6->setMouseTracking(true);
    Panel6->installEventFilter(this);
    auto* panel = new QVBoxLayout(Panel6);
    DBChart2 = new ChartWidget(Panel6);
    DBChart2->setObjectName(QStringLiteral("DBChart2"));
    DBChart2->setMinimumSize(360, 200);
    panel->addWidget(DBChart2);
    page->addWidget(Panel6, 1);

    ChartModel& grid = DBChart2->model();
    ChartSettings& s = grid.editSettings();
    s.legendVisible = false;
    // Cells are added at 1 to kColumns and 1 to kRows, so each axis ends one past the last number.
    s.axes[int(AxisId::Bottom)].setMinMax(1, herbgrid::kColumns + 1);
    s.axes[int(AxisId::Left)].setMinMax(1, herbgrid::kRows + 1);
    s.axes[int(AxisId::Bottom)].increment = 1;
    s.axes[int(AxisId::Left)].increment = 1;
    Series1 = grid.addSeries(SeriesKind::ColorGrid, QStringLiteral("Series1"));
    SeriesStyle& style = Series1->editStyle();
    // -1 blue, 0 white, +1 red.
    style.palette = {{0.0, QColor(0, 0, 255)}, {0.5, QColor(255, 255, 255)}, {1.0, QColor(255, 0, 0)}};
    style.paletteSymmetric = false;
    style.paletteMin = -1;
    style.paletteMax = 1;
    // Row by row, so that a cell's point index is its grid value index.
    for (int r = 0; r < herbgrid::kRows; ++r)
        for (int c = 0; c < herbgrid::kColumns; ++c) Series1->addCell(c + 1, r + 1, 0.0);

    auto* row = new QHBoxLayout;
    Label19 = new QLabel(TabSheet6);
    Label19->setObjectName(QStringLiteral("Label19"));
    Label2 = new QLabel(TabSheet6);
    Label2->setObjectName(QStringLiteral("Label2"));
    CalcValue = new DecimalEdit(TabSheet6);
    CalcValue->setObjectName(QStringLiteral("CalcValue"));
    // Wider than the editors' range, so that the clamp to [-1, 1] is the editor's own.
    CalcValue->setRange(-1000, 1000);
    CalcValue->setDecimals(3);
    CalcValue->setSingleStep(0.01);
    row->addWidget(Label19);
    row->addWidget(Label2, 1);
    row->addWidget(CalcValue);
    page->addLayout(row);

    TimerMS = new QTimer(this);
    TimerMS->setInterval(kBlinkMs);
    TimerTxtCalc = new QTimer(this);
    TimerTxtCalc->setSingleShot(true);
    TimerTxtCalc->setInterval(kSelectTextMs);
    connect(TimerMS, &QTimer::timeout, this, &HerbEditorPages::blinkTick);
    connect(TimerTxtCalc, &QTimer::timeout, this, [this] { CalcValue->selectAll(); });
    connect(DBChart2, &ChartWidget::cellClicked, this, [this](int series, int point) {
        // Series1 is the only series added to this chart, hence number 0; point is the grid value
        // index.
        if (series == 0) Series1Click(point);
    });
    // Moves over the chart arrive here, those over the rim of the panel in eventFilter(); both
    // restart the blinking that a page change stopped.
    connect(DBChart2, &ChartWidget::chartMoved, this, [this](const ChartMouse&) {
        if (editor_.gridClicked() && !editor_.blinkRunning()) startBlink();
    });
    connect(CalcValue, &QDoubleSpinBox::valueChanged, this, &HerbEditorPages::CalcValueChange);
    PageControl2->addTab(TabSheet6, QString());
}

void HerbEditorPages::buildTapePage() {
    TabSheet7 = new QWidget;
    TabSheet7->setObjectName(QStringLiteral("TabSheet7"));
    auto* page = new QVBoxLayout(TabSheet7);
    Chart4 = new ChartWidget(TabSheet7);
    Chart4->setObjectName(QStringLiteral("Chart4"));
    Chart4->setMinimumSize(360, 200);
    page->addWidget(Chart4, 1);

    ChartModel& tape = Chart4->model();
    ChartSettings& s = tape.editSettings();
    s.legendVisible = true;
    s.axes[int(AxisId::Bottom)].setMinMax(0, herbgrid::kTapePoints - 1);
    // The tape draws in [-1, 1]; the diagnosis keeps its own scale on the right.
    s.axes[int(AxisId::Left)].setMinMax(-kTapeRange, kTapeRange);
    s.axes[int(AxisId::Right)].setMinMax(-kTapeRange, kTapeRange);
    s.axes[int(AxisId::Right)].visible = true;
    Series11 = tape.addSeries(SeriesKind::Line, QStringLiteral("Series11"));
    Series11->editStyle().color = QColor(0, 0, 200);
    Series11->editStyle().lineWidth = 2;
    Series4 = tape.addSeries(SeriesKind::Line, QStringLiteral("Series4"));
    Series4->editStyle().color = QColor(220, 0, 0);
    Series4->editStyle().verticalAxis = AxisId::Right;
    // Hidden until CheckDiagnos is ticked; its toggled handler switches the series on and off.
    Series4->setActive(false);
    // showTape() only sets the height of existing points, so all of them must be added here once.
    for (int x = 0; x < herbgrid::kTapePoints; ++x) Series11->add(x, 0.0);

    auto* row = new QHBoxLayout;
    CheckDiagnos = new QCheckBox(TabSheet7);
    CheckDiagnos->setObjectName(QStringLiteral("CheckDiagnos"));
    CheckInvertD = new QCheckBox(TabSheet7);
    CheckInvertD->setObjectName(QStringLiteral("CheckInvertD"));
    // Ticked before its signal is connected; the constructor applies the inversion itself.
    CheckInvertD->setChecked(true);
    BtnD2S = new QPushButton(TabSheet7);
    BtnD2S->setObjectName(QStringLiteral("BtnD2S"));
    BtnClrS = new QPushButton(TabSheet7);
    BtnClrS->setObjectName(QStringLiteral("BtnClrS"));
    LabelLenta = new QLabel(TabSheet7);
    LabelLenta->setObjectName(QStringLiteral("LabelLenta"));
    LabelLenta2 = new QLabel(TabSheet7);
    LabelLenta2->setObjectName(QStringLiteral("LabelLenta2"));
    LabelLenta3 = new QLabel(TabSheet7);
    LabelLenta3->setObjectName(QStringLiteral("LabelLenta3"));
    for (QWidget* w : std::initializer_list<QWidget*>{CheckDiagnos, CheckInvertD, BtnD2S, BtnClrS,
                                                      LabelLenta, LabelLenta2, LabelLenta3})
        row->addWidget(w);
    row->addStretch(1);
    page->addLayout(row);

    // A click counts as a held button, so a press without any movement already draws one point.
    // Later moves draw only while the left button is down.
    connect(Chart4, &ChartWidget::chartClicked, this, [this](const ChartMouse& m) {
        if (m.button == Qt::LeftButton) tapeMouse(m.x, m.y, true);
    });
    connect(Chart4, &ChartWidget::chartMoved, this, [this](const ChartMouse& m) {
        tapeMouse(m.x, m.y, m.buttons.testFlag(Qt::LeftButton));
    });
    connect(CheckDiagnos, &QCheckBox::toggled, this, [this](bool on) {
        Series4->setActive(on);
        updateState();
    });
    connect(CheckInvertD, &QCheckBox::toggled, this, [this] { applyInversion(); });
    connect(BtnD2S, &QPushButton::clicked, this, &HerbEditorPages::BtnD2SClick);
    connect(BtnClrS, &QPushButton::clicked, this, &HerbEditorPages::BtnClrSClick);
    PageControl2->addTab(TabSheet7, QString());
}

void HerbEditorPages::retranslateUi() {
    PageControl2->setTabText(PageControl2->indexOf(TabSheet6), tr("Матрица"));
    PageControl2->setTabText(PageControl2->indexOf(TabSheet7), tr("Лента"));
    Series11->editStyle().title = tr("Ресурс");
    Series4->editStyle().title = tr("Диагноз");
    CheckDiagnos->setText(tr("+Диагноз"));
    CheckInvertD->setText(tr("Инверсия"));
    BtnD2S->setText(tr("Совместить с диагнозом"));
    BtnClrS->setText(tr("Очистить"));
    if (editor_.gridClicked()) showSelection();
    // The names under the tape belong to the point last hovered; they are not left in the
    // previous language until the mouse moves again.
    if (hoverIndex_ >= 0) showTapeNames(hoverIndex_);
}

void HerbEditorPages::showTapeNames(int i) {
    LabelLenta->setText(herbMemoTextSource().line(herbgrid::organLineOf(i)));
    LabelLenta2->setText(herbMemoTextSource().line(herbgrid::factorLineOf(i)));
}

void HerbEditorPages::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslateUi();
    QWidget::changeEvent(event);
}

void HerbEditorPages::attach(HerbDataSet* base) {
    // Clears the former dataset's storeHerbVector first; otherwise its posts would still call into
    // these pages.
    detach();
    base_ = base;
    if (!base_) return;
    base_->storeHerbVector = [this] { storeHerbVector(); };
    QPointer<HerbEditorPages> self(this);
    HerbDataSet* bound = base_;
    // The dataset offers no way to remove a listener, so this one may outlive the pages or their
    // tie to this dataset. It therefore checks both on each call and does nothing when either is
    // gone.
    base_->addDrawListener([self, bound] {
        if (self && self->base_ == bound) self->drawVector(bound->currentVector());
    });
    // Shows the current herb at once instead of waiting for the next scroll or post.
    drawVector(base_->currentVector());
}

void HerbEditorPages::detach() {
    if (base_) base_->storeHerbVector = nullptr;
    base_ = nullptr;
}

void HerbEditorPages::watchKeysOf(QWidget* window) {
    keyWindow_ = window;
    if (window) window->installEventFilter(this);
    // The filter on the application sees a key before the focused widget does, which lets
    // handleKey() take arrows that a spin box or button would use up.
    qApp->installEventFilter(this);
}

void HerbEditorPages::setBaseWritable(bool on) {
    writable_ = on;
    updateState();
}

void HerbEditorPages::setDiagnosis(const std::vector<double>& diagnosis) {
    diagnosis_ = diagnosis;
    // A diagnosis with one value per grid cell gets a closing zero as an extra point.
    if (diagnosis_.size() == std::size_t(herbgrid::kCells)) diagnosis_.push_back(0.0);
    Series4->clear();
    double largest = 0;
    for (std::size_t x = 0; x < diagnosis_.size(); ++x) {
        Series4->add(double(x), diagnosis_[x]);
        // Infinite and NaN values are left out, as one of them would spoil the scale of the whole
        // axis.
        if (std::isfinite(diagnosis_[x])) largest = std::max(largest, std::abs(diagnosis_[x]));
    }
    // An empty or all-zero diagnosis would otherwise give the axis no height.
    if (largest == 0) largest = 1;
    // Puts the largest diagnosis value level with 1 on the tape's axis: a largest of 4 gives -4.4
    // to 4.4 beside the tape's -1.1 to 1.1, so the two shapes can be compared by eye.
    Chart4->model().editSettings().axes[int(AxisId::Right)].setMinMax(-largest * kTapeRange, largest * kTapeRange);
    applyInversion();
    updateState();
}

// Both axes turn together, or the two lines would no longer be comparable. Only the drawing flips;
// the values stay as they are.
void HerbEditorPages::applyInversion() {
    const bool inverted = CheckInvertD->isChecked();
    ChartSettings& s = Chart4->model().editSettings();
    s.axes[int(AxisId::Left)].inverted = inverted;
    s.axes[int(AxisId::Right)].inverted = inverted;
}

// Has to run after each change of writable_, of the diagnosis or of CheckDiagnos, as the enabled
// states are derived from these three.
void HerbEditorPages::updateState() {
    editor_.setWritable(writable_);
    BtnClrS->setEnabled(writable_);
    CalcValue->setReadOnly(!writable_);
    CheckDiagnos->setEnabled(!Series4->isEmpty());
    BtnD2S->setEnabled(CheckDiagnos->isChecked() && writable_);
    CheckInvertD->setEnabled(CheckDiagnos->isChecked());
}

void HerbEditorPages::drawVector(const std::vector<double>& vector) {
    editor_.draw(vector);
    showTape();
    // CalcValue follows the newly loaded herb, since the selected cell stays the same when the row
    // changes.
    if (editor_.gridClicked()) setCalcValueSilently(editor_.cellValue(editor_.selectedCell()));
}

// Refreshes the grid as well as the tape, so an edit made on one page is already visible when the
// other is opened.
void HerbEditorPages::showTape() {
    const auto& tape = editor_.tape();
    for (int x = 0; x < herbgrid::kTapePoints; ++x) Series11->setY(x, tape[x]);
    for (int g = 0; g < herbgrid::kCells; ++g) Series1->setY(g, editor_.cellValue(g));
}

// Called from the dataset's beforePost, while the row can still be written. When the editor has no
// edited vector, the row's stored bytes stay untouched and onVectorStored is not called.
void HerbEditorPages::storeHerbVector() {
    if (!base_) return;
    const std::optional<std::vector<double>> vector = editor_.takeEditedVector();
    if (!vector) return;
    base_->setCurrentVector(*vector);
    if (onVectorStored) onVectorStored();
}

// Called by editor_ through markEdited. Puts the current row into edit state, so that a later post
// carries the vector. Without a dataset the answer is true and the pages work on their own; a
// closed or empty dataset has no row to edit and gives false.
bool HerbEditorPages::markHerbEdited() {
    if (!base_) return true;
    Dataset& ds = base_->data();
    if (ds.state() == Dataset::State::Edit || ds.state() == Dataset::State::Insert) return true;
    if (!ds.isActive() || ds.isEmpty()) return false;
    return ds.edit();
}

bool HerbEditorPages::gridPageShown() const {
    return PageControl2->currentWidget() == TabSheet6;
}

bool HerbEditorPages::tapePageShown() const {
    return PageControl2->currentWidget() == TabSheet7;
}

// ---- colour grid

void HerbEditorPages::setCalcValueSilently(double value) {
    // With its signal on, setting the value would reach CalcValueChange() and pass for an edit by
    // the user, although the herb was only shown.
    const QSignalBlocker block(CalcValue);
    CalcValue->setValue(value);
}

void HerbEditorPages::showSelection() {
    const int g = editor_.selectedCell();
    Label19->setText(HerbVectorEditor::cellLabel(g));
    Label2->setText(herbCellName(herbgrid::cellX(g), herbgrid::cellZ(g)));
}

void HerbEditorPages::Series1Click(int g) {
    // Must come before selectCell(): stopBlink() restores the colour of the selected cell, which
    // here is still the old one. Called later, it would leave the old cell inverted.
    stopBlink();
    editor_.setGridClicked();
    CalcValue->setFocus();
    editor_.selectCell(g);
    showSelection();
    setCalcValueSilently(editor_.cellValue(editor_.selectedCell()));
    TimerTxtCalc->start();
    startBlink();
}

// An invalid colour stands for no colour of its own, so the cell falls back to its palette colour;
// blinkTick() counts on this.
void HerbEditorPages::restoreCellColor(int g) {
    Series1->setColor(g, QColor());
}

void HerbEditorPages::startBlink() {
    editor_.setBlinkRunning(true);
    // On the other page only the flag is set; the page handler starts the timer when the grid is
    // shown.
    if (gridPageShown()) TimerMS->start();
}

// The timer may go on running, as blinkTick() returns at once while the flag is off.
void HerbEditorPages::stopBlink() {
    restoreCellColor(editor_.selectedCell());
    editor_.setBlinkRunning(false);
}

void HerbEditorPages::blinkTick() {
    if (!gridPageShown() || !editor_.blinkRunning()) return;
    editor_.toggleBlink();
    const int g = editor_.selectedCell();
    // Restored before the colour is read, so the inversion starts from the palette colour and not
    // from an earlier inversion.
    restoreCellColor(g);
    // The XOR flips red, green and blue and leaves alpha alone: blue (0, 0, 255) becomes yellow
    // (255, 255, 0), and white becomes black.
    if (editor_.blinkPhase()) Series1->setColor(g, QColor::fromRgb(Series1->cellColor(g).rgb() ^ 0xFFFFFF));
}

void HerbEditorPages::CalcValueChange(double value) {
    if (editor_.setSelectedValue(value)) showTape();
}

// ---- tape

void HerbEditorPages::tapeMouse(double x, double y, bool leftHeld) {
    if (leftHeld && editor_.stroke(x, y)) showTape();
    const HerbVectorEditor::Hover h = editor_.hover(x, y);
    const int i = h.index;
    // The names depend only on the index, so they are looked up again only when the mouse reaches
    // another point; LabelLenta3 is renewed on each move.
    if (i != hoverIndex_) {
        hoverIndex_ = i;
        showTapeNames(i);
    }
    LabelLenta3->setText(HerbVectorEditor::hoverLabel(h));
}

void HerbEditorPages::BtnD2SClick() {
    if (!CheckDiagnos->isChecked() || !writable_) return;
    // The state of CheckInvertD is read here, before the lines below tick it again.
    const HerbVectorEditor::AlignResult r =
        editor_.alignToDiagnosis(diagnosis_, CheckInvertD->isChecked());
    // NotApplicable leaves the page as it was. Any other result unticks CheckDiagnos, which hides
    // the diagnosis and disables this button through updateState(); only Aligned goes on to redraw
    // the tape and report it.
    if (r == HerbVectorEditor::AlignResult::NotApplicable) return;
    CheckDiagnos->setChecked(false);
    if (r != HerbVectorEditor::AlignResult::Aligned) return;
    CheckInvertD->setChecked(true);
    showTape();
    if (onTapeRedrawn) onTapeRedrawn({editor_.tape().begin(), editor_.tape().end()});
}

void HerbEditorPages::BtnClrSClick() {
    if (!editor_.clearVector()) return;
    showTape();
    // Reports a change of the whole tape with a copy of its values; strokes and single cell edits
    // in this file make no such call.
    if (onTapeRedrawn) onTapeRedrawn({editor_.tape().begin(), editor_.tape().end()});
}

// ---- keys

void HerbEditorPages::trackModifier(int key, double state) {
    // state is 1 for a press and 0 for a release. Meta and AltGr count as modifiers in
    // eventFilter() but change nothing here.
    if (key == Qt::Key_Shift)
        editor_.shiftKey.Update(state);
    else if (key == Qt::Key_Control)
        editor_.ctrlKey.Update(state);
    else if (key == Qt::Key_Alt)
        editor_.altKey.Update(state);
}

// True means the key is used up and does not reach the focused widget. On the tape page only Up
// and Down are taken, and only when nudgeHeld() accepts them; the grid page needs a clicked cell
// and a writable base.
bool HerbEditorPages::handleKey(int key, Qt::KeyboardModifiers) {
    if (tapePageShown() && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        if (!editor_.nudgeHeld(key == Qt::Key_Up)) return false;
        LabelLenta3->setText(HerbVectorEditor::heldLabel(editor_.shiftKey.Held));
        return true;
    }
    if (!gridPageShown() || !editor_.gridClicked() || !writable_) return false;
    if (const auto move = gridKeyOf(key)) {
        const int to = HerbVectorEditor::movedCell(editor_.selectedCell(), *move);
        // When the move ends on the same cell the key is still used up; passed on, Up or Down
        // would step the number in a focused CalcValue.
        if (to != editor_.selectedCell()) {
            // The old cell keeps what the edit holds.
            if (editor_.setSelectedValue(CalcValue->value())) showTape();
            // Takes the same path as a mouse click, so the labels, the number, the text selection
            // and the blinking all follow the new cell.
            Series1Click(to);
        }
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (editor_.setSelectedValue(CalcValue->value())) showTape();
        return true;
    }
    if (!CalcValue->hasFocus()) CalcValue->setFocus();
    return false;
}

namespace {
// Text inputs elsewhere in the window keep their own keys (the herb's texts are typed
// there); every other control leaves them to the editors first.
bool ownsItsKeys(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
           qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
           qobject_cast<QComboBox*>(w);
}
} // namespace

// Filters mouse moves over Panel6, the loss of activation of the recipe window, and keys. A key
// must pass the window and focus tests before it counts; modifiers are then only noted, and other
// presses go to handleKey().
bool HerbEditorPages::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == Panel6 && type == QEvent::MouseMove) {
        if (editor_.gridClicked() && !editor_.blinkRunning()) startBlink();
        return false;
    }
    if (watched == keyWindow_ && type == QEvent::WindowDeactivate) {
        // A modifier released while another window is active sends no release here, so it would
        // otherwise count as held after the return.
        editor_.releaseKeys();
        return false;
    }
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !keyWindow_ ||
        !PageControl2->isVisible())
        return false;
    // The first delivery only: to the focus widget, or to the window when nothing has focus.
    QWidget* focus = QApplication::focusWidget();
    auto* target = qobject_cast<QWidget*>(watched);
    // The recipe window's own keys only: inside the main window every child window has
    // the same top-level window, so the test is on the recipe window itself.
    if (!target || (target != keyWindow_ && !keyWindow_->isAncestorOf(target))) return false;
    // A key that a widget ignores is sent on to its parents, and the application filter sees each
    // delivery. Without this test one press of Up could nudge the tape several times.
    if (focus ? watched != focus : watched != keyWindow_) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Repeats of a held modifier carry no news; repeats of other keys pass, so a held arrow keeps
    // moving.
    if (key->isAutoRepeat() && isModifierKey(key->key())) return false;
    // Comes before the test for text inputs, so modifiers are tracked wherever the focus is in the
    // window, and they are never used up.
    if (isModifierKey(key->key())) {
        trackModifier(key->key(), type == QEvent::KeyPress ? 1 : 0);
        return false;
    }
    if (type != QEvent::KeyPress) return false;
    // CalcValue is a spin box too, but lies on TabSheet6, so its arrows and Enter still go to
    // handleKey().
    if (focus && !TabSheet6->isAncestorOf(focus) && !TabSheet7->isAncestorOf(focus) && ownsItsKeys(focus))
        return false;
    return handleKey(key->key(), key->modifiers());
}
