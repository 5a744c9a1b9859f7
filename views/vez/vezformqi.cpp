// The VEZ window's Qi pages: the U-Sin star, the Qi circulation and curvature bars and
// the syndromes with their chart. The numbers come from views/vez/pages/vezqi.h and
// views/vez/pages/vezsyndromes.h; this part only puts them on the pages.
#include "views/vez/vezform.h"

#include "core/qi/qiresults.h"
#include "platform/charts/chartwidget.h"
#include "platform/widgets/tabcolumns.h"
#include "views/vez/pages/vezqi.h"
#include "views/vez/pages/vezqiviews.h"
#include "views/vez/pages/vezsyndromes.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

using namespace vez;

namespace {

ChartWidget* addChart(QWidget* page, const char* name) {
    auto* chart = new ChartWidget;
    chart->setObjectName(QString::fromLatin1(name));
    if (page) page->layout()->addWidget(chart);
    return chart;
}

// Narrower, the syndrome chart's bars and their marks would not fit.
constexpr int kSyndromeChartLeast = 160;

// The height that shows every line of the memo without a scroll bar. A line of Chinese
// takes a fallback font's taller line: the layout's own lines are measured.
int textHeight(QPlainTextEdit& edit) {
    QTextDocument* doc = edit.document();
    double lines = 0.0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lines += doc->documentLayout()->blockBoundingRect(b).height();
    const QMargins m = edit.contentsMargins();
    return static_cast<int>(std::ceil(lines + 2.0 * doc->documentMargin())) + m.top() + m.bottom() +
           edit.horizontalScrollBar()->sizeHint().height() + 2;
}

} // namespace

void TVezForm::buildQiPages() {
    UsinChart = addChart(Pages->widget(1), "UsinChart");
    SetupUSinChart(UsinChart->model(), star);

    Chart14 = addChart(Pages->widget(3), "Chart14");
    SetupQiCirculationChart(Chart14->model());

    Chart1 = addChart(Pages->widget(4), "Chart1");
    SetupQiCurvatureChart(Chart1->model());

    SyndromeSplitter = new QSplitter(Qt::Horizontal);
    SyndromeSplitter->setObjectName(QStringLiteral("SyndromeSplitter"));
    SyndromeSplitter->setChildrenCollapsible(false);
    MemoSindrom = new QPlainTextEdit;
    MemoSindrom->setObjectName(QStringLiteral("MemoSindrom"));
    MemoSindrom->setReadOnly(true);
    MemoSindrom->setLineWrapMode(QPlainTextEdit::NoWrap);
    Chart3 = addChart(nullptr, "Chart3");
    SetupSyndromeChart(Chart3->model());
    Chart3->setMinimumWidth(kSyndromeChartLeast);
    SyndromeSplitter->addWidget(MemoSindrom);
    SyndromeSplitter->addWidget(Chart3);
    SyndromeSplitter->setStretchFactor(0, 1);
    SyndromeSplitter->setStretchFactor(1, 0);
    Pages->widget(5)->layout()->addWidget(SyndromeSplitter);
    connect(SyndromeSplitter, &QSplitter::splitterMoved, this,
            [this] { chart3Width_ = Chart3->width(); });

    for (ChartWidget* chart : {UsinChart, Chart14, Chart1, Chart3})
        bindChartDoubleClick(chart);
}

void TVezForm::applyChart3Width() {
    // Once, when the syndrome page is first laid out: later the user's splitter rules.
    if (chart3WidthApplied_) return;
    chart3WidthApplied_ = true;
    QTimer::singleShot(0, this, [this] {
        const int total = SyndromeSplitter->width();
        const int memo = std::max(80, MemoSindrom->minimumWidth());
        const int chart = std::min(chart3Width_, std::max(Chart3->minimumWidth(), total - memo));
        if (total > 0 && chart > 0) SyndromeSplitter->setSizes({total - chart, chart});
    });
}

int TVezForm::CalcObjectQi(int object) {
    return vez::CalcObjectQi(analyzer.results(), object, hourElement(), qi, dqi) ? 1 : 0;
}

int TVezForm::ShowUSin(int object) {
    if (!CalcObjectQi(object)) return 0;
    const int element = ObjectElement(object, hourElement());
    DrawUSin(UsinChart->model(), star, USinNodeValues(dqi, element), colourObjectOf(object));
    return 1;
}

int TVezForm::ShowQiCirculation(int object) {
    if (!CalcObjectQi(object)) return 0;
    const int element = ObjectElement(object, hourElement());
    DrawQiCirculation(Chart14->model(), QiCirculationBars(qi, element), ObjectList->itemText(object),
                      colourObjectOf(object));
    return 1;
}

int TVezForm::ShowQiCurvature(int object) {
    if (!CalcObjectQi(object)) return 0;
    const int element = ObjectElement(object, hourElement());
    DrawQiCurvature(Chart1->model(), QiCurvatureBars(dqi, element), ObjectList->itemText(object),
                    colourObjectOf(object));
    return 1;
}

int TVezForm::ShowSyndromes(int object) {
    Syndromes s;
    if (!ComputeSyndromes(analyzer.results(), object, hourElement(), s)) return 0;
    std::copy(std::begin(s.qi), std::end(s.qi), std::begin(qi));
    std::copy(std::begin(s.dqi), std::end(s.dqi), std::begin(dqi));
    const QString name = ObjectList->itemText(object);
    const QStringList text = SyndromeText(s, LabelObject->text(), name);
    // The columns line up whatever the language's words, and the memo is never narrower
    // than its widest line.
    MemoSindrom->setMinimumWidth(showInTabColumns(MemoSindrom, text));
    MemoSindrom->setMinimumHeight(textHeight(*MemoSindrom));
    MemoS = SyndromeReportLines(text);
    DrawSyndromeChart(Chart3->model(), SyndromeChartValues(s), name, colourObjectOf(object));
    // The chart is never narrower than its title, the object's name.
    QFont title = Chart3->font();
    title.setPointSize(10);
    title.setBold(true);
    Chart3->setMinimumWidth(std::max(kSyndromeChartLeast, QFontMetrics(title).horizontalAdvance(name) + 16));
    applyChart3Width();
    return 1;
}
