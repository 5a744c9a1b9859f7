/*
 * Builds the window's pages in code and carries a recording through the engine to the charts.
 * PrepareAndCompute loads the chosen model and cell text into the tables and hands the recording
 * over; the engine's callback leads to OnAnalysisDone and on to ShowResults, which sets the
 * caption and redraws the models in charts_. ShowStoredResult fills the same engine from saved
 * data and sets stored_, which the caption, the notice and the wave drawing then follow. The chart
 * widgets only point into charts_, so the models have to outlive that link. Size and splitter
 * height go through storage_: restored in FormCreate, applied in ShowInFrame, saved on closing or
 * at the end of the program.
 */
#include "views/krv/krvform.h"

#include "core/krv/krv_tables.h"
#include "core/system/qtposter.h"
#include "core/text/textfile.h"
#include "platform/charts/chartwidget.h"
#include "platform/formstorage/formstorage.h"
#include "platform/reports/report.h"
#include "platform/reports/reportpreview.h"
#include "platform/shell/childwindow.h"
#include "platform/shell/mainwindowlink.h"
#include "platform/shell/shellstate.h"
#include "platform/shell/windowregistry.h"
#include "platform/translations/languagemanager.h"
#include "views/krv/krvreport.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The order is tied to ListKRVListBoxDblClick: rows 0 to 3 are page numbers in Pages, row 4
// prints. The macro only marks the texts for extraction; retranslateUi looks them up with tr(), so
// the context here has to stay the class name.
const char* const kListItems[] = {
    QT_TRANSLATE_NOOP("TKrvForm", "Ци"),
    QT_TRANSLATE_NOOP("TKrvForm", "Доши"),
    QT_TRANSLATE_NOOP("TKrvForm", "Кислотно-щелочной баланс"),
    QT_TRANSLATE_NOOP("TKrvForm", "Матрица Ци"),
    QT_TRANSLATE_NOOP("TKrvForm", "Печать"),
};

// The widget keeps a pointer to the model and does not own it, so the model passed in must live
// until setModel(nullptr) is called, as the destructor does.
ChartWidget* chartWidget(QWidget* parent, const char* name, ChartModel& model) {
    auto* w = new ChartWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setModel(&model);
    w->setMinimumSize(120, 90);
    return w;
}

} // namespace

QStringList TKrvForm::defaultCellText() {
    // The block headers alone: no cell table ships, and comment lines would read as headers.
    return {QStringLiteral("// Ce-My man"), QStringLiteral("// Ce-My woman"),
            QStringLiteral("// Trigramm man"), QStringLiteral("// Trigramm woman")};
}

QStringList TKrvForm::defaultBaseText() {
    // What the tables compute with when "DefaultConst.txt" is missing: the built-in bases and
    // divisors in their normalised lines.
    TTabChange builtIn(QStringLiteral("."));
    builtIn.ParseConst();
    return builtIn.constLines;
}

// The order matters: the engine and the controls must exist before FormCreate, which hooks
// OnResult, reads the splitter and resizes the window.
TKrvForm::TKrvForm(const KrvWindowContext& context, QWidget* parent)
    : QWidget(parent), context_(context), charts_(std::make_unique<KrvCharts>()) {
    setObjectName(QStringLiteral("KrvForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    if (context_.makeQi)
        engine_ = std::make_unique<TKRV4_1>(context_.makeQi(), &tables());
    else
        engine_ = std::make_unique<TKRV4_1>(context_.poster ? *context_.poster : applicationPoster(),
                                            &tables());
    if (!context_.signFolder.isEmpty()) engine_->SetSignFolder(context_.signFolder);
    texts_ = currentKrvTexts();
    build();
    FormCreate();
}

TKrvForm::~TKrvForm() {
    // The engine goes first (no callback may reach a window being destroyed), then the chart
    // widgets let go of the models before the models go.
    engine_.reset();
    // charts_ is a member and is destroyed before the QWidget base deletes the child widgets, so
    // without this loop they would briefly point at freed models.
    for (ChartWidget* w : findChildren<ChartWidget*>())
        w->setModel(nullptr);
}

// The method is const, yet the tables it returns can be changed. Without a table in the context
// they are the program's own, so what PrepareAndCompute sets in them is not private to this
// window.
TTabChange& TKrvForm::tables() const {
    return context_.tables ? *context_.tables : TabChange();
}

int TKrvForm::activeLanguage() const {
    return context_.languages ? context_.languages->activeLanguage() : LanguageManager::Russian;
}

void TKrvForm::build() {
    resize(kDefaultWidth, kDefaultHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    CellNotice = new QLabel(this);
    CellNotice->setObjectName(QStringLiteral("CellNotice"));
    CellNotice->setWordWrap(true);
    CellNotice->setStyleSheet(
        QStringLiteral("QLabel { color: #8b0000; background: #fff3d6; padding: 4px; }"));
    CellNotice->hide();
    outer->addWidget(CellNotice);

    auto* body = new QHBoxLayout();
    outer->addLayout(body, 1);
    ListKRV = new QListWidget(this);
    ListKRV->setObjectName(QStringLiteral("ListKRV"));
    ListKRV->setFixedWidth(200);
    // Rows are added empty, one for each entry of kListItems; retranslateUi, called at the end of
    // build, gives them their texts.
    for (int i = 0; i < int(std::size(kListItems)); ++i)
        ListKRV->addItem(QString());
    body->addWidget(ListKRV);

    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    body->addWidget(Pages, 1);
    KrvCharts& c = *charts_;

    // Qi: circulation, the Yin-Yang pairs and, below the splitter, the meridian balance.
    TabSheet3 = new QWidget(Pages);
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    {
        auto* l = new QVBoxLayout(TabSheet3);
        l->setContentsMargins(0, 0, 0, 0);
        QiSplitter = new QSplitter(Qt::Vertical, TabSheet3);
        QiSplitter->setObjectName(QStringLiteral("QiSplitter"));
        Chart9 = chartWidget(QiSplitter, "Chart9", c.chart9);
        Chart8 = chartWidget(QiSplitter, "Chart8", c.chart8);
        Chart13 = chartWidget(QiSplitter, "Chart13", c.chart13);
        // The order fixes the indices of QiSplitter->sizes(): 0 is Chart9, 1 is Chart8, 2 is
        // Chart13. The stored "Chart13.Height" and ApplyChart13Height rely on Chart13 being at 2.
        QiSplitter->addWidget(Chart9);
        QiSplitter->addWidget(Chart8);
        QiSplitter->addWidget(Chart13);
        QiSplitter->setSizes({300, 200, 200});
        l->addWidget(QiSplitter);
    }
    TabSheet2 = new QWidget(Pages);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    {
        auto* l = new QVBoxLayout(TabSheet2);
        l->setContentsMargins(0, 0, 0, 0);
        Chart6 = chartWidget(TabSheet2, "Chart6", c.chart6);
        Chart1 = chartWidget(TabSheet2, "Chart1", c.chart1);
        l->addWidget(Chart6, 3);
        l->addWidget(Chart1, 2);
    }
    TabSheet1 = new QWidget(Pages);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    {
        auto* l = new QVBoxLayout(TabSheet1);
        l->setContentsMargins(0, 0, 0, 0);
        Chart11 = chartWidget(TabSheet1, "Chart11", c.chart11);
        Chart7 = chartWidget(TabSheet1, "Chart7", c.chart7);
        l->addWidget(Chart11, 3);
        l->addWidget(Chart7, 2);
    }
    TabSheet4 = new QWidget(Pages);
    TabSheet4->setObjectName(QStringLiteral("TabSheet4"));
    {
        auto* l = new QHBoxLayout(TabSheet4);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        Chart3 = chartWidget(TabSheet4, "Chart3", c.chart3);
        Chart3->setFixedWidth(150);
        Chart2 = chartWidget(TabSheet4, "Chart2", c.chart2);
        l->addWidget(Chart3);
        l->addWidget(Chart2, 1);
    }
    TabSheet6 = new QWidget(Pages);
    TabSheet6->setObjectName(QStringLiteral("TabSheet6"));
    {
        auto* l = new QVBoxLayout(TabSheet6);
        Chart14 = chartWidget(TabSheet6, "Chart14", c.chart14);
        l->addWidget(Chart14);
    }
    TabSheet8 = new QWidget(Pages);
    TabSheet8->setObjectName(QStringLiteral("TabSheet8"));
    buildTablePage();
    // The first four must stay in the order of the list rows, because a row number is used
    // directly as a page number. TabSheet6 and TabSheet8 come after them and have no row: row 4
    // prints instead of showing page 4.
    for (QWidget* page : {TabSheet3, TabSheet2, TabSheet1, TabSheet4, TabSheet6, TabSheet8})
        Pages->addWidget(page);
    Pages->setCurrentIndex(0);

    // A double click also emits itemClicked, so the handler runs more than once for it. Choosing
    // the same page again changes nothing, and PrintReport turns away a nested start.
    connect(ListKRV, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ListKRVListBoxDblClick(ListKRV->row(item)); });
    connect(ListKRV, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { ListKRVListBoxDblClick(ListKRV->row(item)); });
    for (ChartWidget* w : {Chart8, Chart13, Chart9, Chart1})
        connect(w, &ChartWidget::chartDoubleClicked, this,
                [this, w](const ChartMouse&) { Chart11DblClick(w); });

    // Has to come after all controls are made, the table page included: watchKeys reaches only the
    // children that exist when it runs.
    watchKeys(this);
    // A window opened while another language is active gets no change event: it takes
    // that language's state now, as a switch would give it.
    retranslateUi();
    applyLanguageState();
}

// Key events go to the widget with the focus, so a filter on the window alone would miss keys
// typed in a memo or the list.
void TKrvForm::watchKeys(QWidget* w) {
    w->installEventFilter(this);
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Only listens: the base call lets the event go on to its widget. A key the child ignores is
// passed to its parent, which is watched too, so one press may be recorded several times.
bool TKrvForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        (context_.keys ? *context_.keys : ownKeys_).record(key->key(), key->modifiers());
    }
    return QWidget::eventFilter(watched, event);
}

// The keys are bound before restore(), whose setters fill width_, height_ and chart13Height_. The
// window size is applied at once, while the splitter height waits for ShowInFrame.
void TKrvForm::FormCreate() {
    storage_ = std::make_unique<FormStorage>(
        QStringLiteral("KrvForm"),
        context_.iniPath.isEmpty() ? FormStorage::defaultIniPath() : context_.iniPath);
    storage_->bind(
        QStringLiteral("Chart13.Height"),
        [this] { return QString::number(QiSplitter->sizes().value(2, Chart13->height())); },
        [this](const QString& text) {
            // Text that is no whole number, or a value outside 0..4000, is refused and leaves the
            // member as it was. 0 is accepted, and ApplyChart13Height takes it as "no stored
            // height".
            const auto v = FormStorage::parseWhole(text);
            if (!v || *v < 0 || *v > 4000) return false;
            chart13Height_ = *v;
            return true;
        });
    // One binding for both sizes. The getter compares the member's address to choose the live
    // width() or height(), while the setter writes to the member, so width_ and height_ hold the
    // restored size and do not follow later resizing.
    auto sizeKey = [this](const char* key, int* member) {
        storage_->bind(
            QString::fromLatin1(key), [this, member] {
                return QString::number(member == &width_ ? width() : height());
            },
            [member](const QString& text) {
                const auto v = FormStorage::parseWhole(text);
                // A value such as 50 is refused and the default stays, which keeps a damaged entry
                // from opening a window too small to use.
                if (!v || *v < 100 || *v > 10000) return false;
                *member = *v;
                return true;
            });
    };
    sizeKey("Width", &width_);
    sizeKey("Height", &height_);
    storage_->restore();
    resize(width_, height_);

    runCounter = 0;
    engine_->OnResult = [this](int counter) { OnAnalysisDone(counter); };
    if (context_.registry) context_.registry->KrvForm = this;
    Pages->setCurrentIndex(0);

    FillTablePage();
}

// The caller fills recording first. Type and gender come from it, overriding the choice on the
// table page, while the cell lines come from Memo3 as it stands, edits included. All of this goes
// into the tables before Assign starts the run.
void TKrvForm::PrepareAndCompute() {
    ++runCounter;
    shownGender = recording.Gender;
    shownModelType = recording.Trigram;
    // button() gives null for an id that is not in the group; the old choice then stays checked,
    // though the computation still uses the recording's value.
    if (QAbstractButton* b = TypeMC->button(shownModelType)) b->setChecked(true);
    if (QAbstractButton* b = CheckGender->button(shownGender)) b->setChecked(true);
    TTabChange& t = tables();
    t.SetModel(shownModelType, shownGender);
    t.SetChangeLines(Memo3->toPlainText().split(QLatin1Char('\n')));
    engine_->Assign(recording, runCounter);
    UpdateCellNotice(engine_->Model());
}

void TKrvForm::OnAnalysisDone(int) {
    // The notice is rewritten only when the overflow state changes. nonFinite_ is set first
    // because cellNotice() reads it.
    if (nonFinite_ != (engine_->nonFinite != 0)) {
        nonFinite_ = engine_->nonFinite != 0;
        const QString notice = cellNotice();
        CellNotice->setText(notice);
        CellNotice->setVisible(!notice.isEmpty());
    }
    ShowResults();
}

// Gathers what the notice reports about the tables. For a stored result everything is emptied,
// since today's table files say nothing about a result computed earlier.
void TKrvForm::UpdateCellNotice(const KrvModel& model) {
    missingCells_ = stored_ ? 0 : missingKrvCells(model);
    // A table file that is there but unreadable or refused leaves the computation on the
    // built-in values as silently as a missing one would: it is told the same way.
    tableReadErrors_.clear();
    lossyTableReads_.clear();
    if (!stored_) {
        // This object is made only to learn how reading the signs file went; its errors and marred
        // names are joined to those of the tables.
        const T_SignFile signs(context_.signFolder);
        tableReadErrors_ = tables().readError;
        if (!signs.readError.isEmpty())
            tableReadErrors_ += (tableReadErrors_.isEmpty() ? QString() : QStringLiteral("\n")) +
                                signs.readError;
        // Names marred by bytes that are no UTF-8 are as much the user's to mend.
        lossyTableReads_ = tables().lossyReads;
        lossyTableReads_.insert(lossyTableReads_.end(), signs.lossyReads.begin(),
                                signs.lossyReads.end());
    }
    const QString notice = cellNotice();
    CellNotice->setText(notice);
    CellNotice->setVisible(!notice.isEmpty());
}

// Builds the text from members alone, so the label, the report and a language switch can all ask
// for it again. UpdateCellNotice empties the first three sources for a stored result; nonFinite_
// is not reset there, hence the check of stored_ here.
QString TKrvForm::cellNotice() const {
    QStringList parts;
    if (missingCells_ > 0) {
        const QString file = tables().BuildPath(QStringLiteral("DefaultChange.txt"));
        parts << krvCellNotice(missingCells_, QFileInfo(file).absolutePath());
    }
    if (!tableReadErrors_.isEmpty()) parts << krvTableReadNotice(tableReadErrors_);
    for (const LossyRead& read : lossyTableReads_)
        parts << textfile::invalidBytesWarning(read.file, read.invalidBytes);
    if (nonFinite_ && !stored_) parts << krvNonFiniteNotice();
    return parts.join(QLatin1Char('\n'));
}

void TKrvForm::ShowResults() {
    if (stored_) {
        setWindowTitle(storedCaption_);
    } else {
        const QString version = context_.main ? context_.main->shell().Caption0 : ShellState().Caption0;
        setWindowTitle(krvCaption(texts_, version, engine_->packet, recording));
    }
    drawKrvViews(*charts_, engine_->results, texts_, !stored_);
}

// Both sources are indexed by i, so a number outside 0..kCurves-1, such as -1, skips them and an
// empty wave is passed on to the drawing. The result lands in chart14, which PrintReport redraws
// through its callback.
void TKrvForm::ShowPulseWave(int i) {
    TEDATA wave;
    if (i >= 0 && i < TKRV4_1::kCurves) {
        if (stored_)
            wave.SetData(engine_->live.curve[i], TKRV4_1::kCurvePoints);
        else
            wave = engine_->curves[static_cast<std::size_t>(i)];
    }
    drawKrvPulseWave(charts_->chart14, i, engine_->live, wave, texts_);
}

void TKrvForm::PrintReport() {
    // The preview runs inside this call, so the flag holds off a second report until it has
    // returned.
    if (printing_) return;
    printing_ = true;
    std::unique_ptr<Report> report = makeKrvReport();
    KrvReportInput in;
    in.caption = windowTitle();
    in.notes = engine_->notes;
    in.notice = cellNotice();
    in.englishLabels = activeLanguage() > LanguageManager::English;
    in.drawPulseWave = [this](int i) { ShowPulseWave(i); };
    fillKrvReport(*report, *charts_, texts_, in);
    report->title = windowTitle();
    if (context_.preview)
        context_.preview(*report, this);
    else
        showReportPreview(*report, this);
    printing_ = false;
    // The report worked on the window's own chart models, so the views are drawn again from the
    // current results.
    ShowResults();
}

void TKrvForm::ListKRVListBoxDblClick(int index) {
    if (index >= 0 && index <= 3)
        Pages->setCurrentIndex(index);
    else if (index == 4)
        PrintReport();
}

// Serves Chart8, Chart13, Chart9 and Chart1. The keys must come from the same record that
// eventFilter writes to; they decide whether the table page, which has no list row, opens.
void TKrvForm::Chart11DblClick(ChartWidget* chart) {
    const KrvKeyState& keys = context_.keys ? *context_.keys : ownKeys_;
    if (opensKrvTablePage(keys, chart == Chart9)) Pages->setCurrentWidget(TabSheet8);
}

int TKrvForm::ShowStoredResult(const QByteArray& dataMc, const QString& fio, double dateT,
                               const QString& notes) {
    // Set before the calls below, which all depend on it. Nothing here clears it again, so the
    // window shows a stored result until it closes.
    stored_ = true;
    BtnSolve->setEnabled(false);
    storedCaption_ = storedKrvCaption(fio, dateT);
    const int ok = loadStoredKrvResult(*engine_, dataMc, notes);
    UpdateCellNotice(engine_->Model());
    ShowResults();
    return ok;
}

void TKrvForm::ScheduleUnsavedCaption() {
    // Copied now, so a later change of recording does not alter the caption that the timer sets.
    const double created = recording.Created;
    QTimer::singleShot(context_.unsavedCaptionDelayMs, this,
                       [this, created] { setWindowTitle(unsavedKrvCaption(created)); });
}

void TKrvForm::ShowInFrame() {
    QMdiArea* area = context_.main ? context_.main->mdiArea() : nullptr;
    // Without a child area the registry may still give the window a frame, so frameOf is asked
    // again below. Only if there is still none does it open as a window of its own.
    if (!area && !childwindow::frameOf(this) && context_.registry && context_.registry->adoptChild)
        context_.registry->adoptChild(this);
    if (!area && !childwindow::frameOf(this)) {
        resize(QSize(width_, height_).expandedTo(minimumSizeHint()));
        move(1, 1);
        show();
        ApplyChart13Height();
        return;
    }
    // In front and active, at the top left corner as far as it fits.
    childwindow::present(area, this, QSize(width_, height_), QPoint(1, 1));
    ApplyChart13Height();
    setFocus();
}

// Gives Chart13 its stored height and shares the rest between the upper charts in their present
// ratio. With sizes 300, 200, 200 and a stored 250, the rest is 450, and 450 * 300 / 500 gives
// 270, 180 and 250.
void TKrvForm::ApplyChart13Height() {
    // The stored height only means something once the splitter has its own height.
    if (chart13Height_ <= 0) return;
    // Layouts normally settle later, through a posted event; activating the outer one and then the
    // page's makes the splitter sizes read below current.
    layout()->activate();
    if (TabSheet3->layout()) TabSheet3->layout()->activate();
    QList<int> sizes = QiSplitter->sizes();
    const int total = sizes[0] + sizes[1] + sizes[2];
    // Leaves at least 120 pixels for the two upper charts together when the splitter has them: of
    // 700, a stored 4000 is cut to 580.
    const int chart13 = std::min(chart13Height_, std::max(0, total - 2 * 60));
    const int rest = total - chart13;
    const int upper = sizes[0] + sizes[1];
    // With both upper charts collapsed there is no ratio to keep and the division would be by
    // zero, so they get half each.
    sizes[0] = upper > 0 ? rest * sizes[0] / upper : rest / 2;
    // Taken as the remainder, so that rounding loses no pixel.
    sizes[1] = rest - sizes[0];
    sizes[2] = chart13;
    QiSplitter->setSizes(sizes);
}

// Renews the texts only; captions and charts take them at the next ShowResults. It needs the table
// page to be built already.
void TKrvForm::retranslateUi() {
    for (int i = 0; i < ListKRV->count(); ++i)
        ListKRV->item(i)->setText(tr(kListItems[i]));
    texts_ = currentKrvTexts();
    CellNotice->setText(cellNotice());
    retranslateTablePage();
}

// Chart8's bottom labels lie flat in Chinese and are turned by 90 degrees in the other languages.
void TKrvForm::applyLanguageState() {
    charts_->chart8.editSettings().axes[static_cast<int>(AxisId::Bottom)].labelAngle =
        activeLanguage() == LanguageManager::Chinese ? 0 : 90;
}

void TKrvForm::siLang1ChangeLanguage() {
    applyLanguageState();
    ShowResults();
}

void TKrvForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // texts_ must be renewed first, because the redraw in siLang1ChangeLanguage uses it.
        retranslateUi();
        siLang1ChangeLanguage();
    }
    QWidget::changeEvent(event);
}

void TKrvForm::closeEvent(QCloseEvent* event) {
    // Saved here and not in the destructor: the bound getters read the live window and splitter,
    // and closing deletes the window.
    if (storage_) storage_->save();
    QWidget::closeEvent(event);
}

void TKrvForm::applicationEnds() {
    if (storage_) storage_->save();
}
