/*
 * Builds the widgets of the matrix page and lays them out by hand. The constructor creates the
 * charts inside a framed table, runs the chart setup on their models, adds the balance chart and
 * wires the context menu of the matrix chart. Each resize recomputes the geometry. Widgets have Qt
 * parents, which delete them, so the page needs no cleanup of its own.
 */
#include "views/vez/pages/vezmatrixpage.h"

#include "platform/charts/chartwidget.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace {
ChartWidget* tableChart(QWidget* parent, const char* name) {
    auto* chart = new ChartWidget(parent);
    chart->setObjectName(QString::fromLatin1(name));
    return chart;
}
} // namespace

VezMatrixPage::VezMatrixPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MatrixPage"));
    Table = new QFrame(this);
    Table->setObjectName(QStringLiteral("MatrixTable"));
    Table->setFrameShape(QFrame::Box);
    Table->setLineWidth(1);
    Chart5 = tableChart(Table, "Chart5");
    Chart11 = tableChart(Table, "Chart11");
    Chart6 = tableChart(Table, "Chart6");
    Chart8 = tableChart(Table, "Chart8");
    Chart7 = tableChart(Table, "Chart7");
    Chart9 = tableChart(Table, "Chart9");
    Chart10 = tableChart(Table, "Chart10");
    // Needs the seven table charts to exist, since charts() dereferences their pointers.
    vez::SetupStateMatrixCharts(charts());

    // A child of the page rather than of the table, so it can cover the whole table; created after
    // it, it is stacked above.
    Chart15 = tableChart(this, "Chart15");
    vez::SetupBalanceChart(Chart15->model());
    Chart15->hide();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    CopyMStoclipbrd1 = PopupMenu1->addAction(QString());
    CopyMStoclipbrd1->setObjectName(QStringLiteral("CopyMStoclipbrd1"));
    // Qt emits the signal connected below only under this policy. Its position is relative to
    // Chart6, hence the mapping to global coordinates.
    Chart6->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Chart6, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Chart6->mapToGlobal(at)); });
    // The menu action was created with an empty text and gets its caption here.
    retranslateUi();
}

vez::StateMatrixCharts VezMatrixPage::charts() {
    // The order must follow the members of StateMatrixCharts: Chart8, the right column, comes
    // before Chart7, the bottom row.
    return {Chart5->model(), Chart11->model(), Chart6->model(), Chart8->model(),
            Chart7->model(), Chart9->model(), Chart10->model()};
}

void VezMatrixPage::retranslateUi() {
    CopyMStoclipbrd1->setText(tr("Копировать МС в буффер обмена"));
}

void VezMatrixPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    TabSheet1Resize();
}

void VezMatrixPage::TabSheet1Resize() {
    Table->setGeometry(rect());
    Chart15->setGeometry(rect());
    // Read after the table is resized, and without its frame, so the charts do not cover the
    // border.
    const QRect inner = Table->contentsRect();
    const int h = inner.height();
    const int w = inner.width();
    // The caption columns take what their texts need, the matrix the rest.
    const int side = std::clamp(w / 6, 60, 140);
    // With h = 400 the strip is 50 and the matrix 300 high, so its six rows of 50 line up with the
    // middle six caption cells.
    const int strip = vez::MatrixStripHeight(h);
    // Two side columns of at least 60 can exceed a narrow page; the width then stays at 0 instead
    // of going negative.
    const int mainWidth = std::max(0, w - 2 * side);
    const int mainHeight = std::max(0, h - 2 * strip);
    const int x0 = inner.left(), y0 = inner.top();
    const int x1 = x0 + side, x2 = x1 + mainWidth;
    const int y1 = y0 + strip, y2 = y1 + mainHeight;
    Chart11->setGeometry(x0, y0, side, h);
    Chart5->setGeometry(x1, y0, mainWidth, strip);
    Chart6->setGeometry(x1, y1, mainWidth, mainHeight);
    Chart7->setGeometry(x1, y2, mainWidth, strip);
    Chart10->setGeometry(x2, y0, side, strip);
    Chart8->setGeometry(x2, y1, side, mainHeight);
    Chart9->setGeometry(x2, y2, side, strip);
}
