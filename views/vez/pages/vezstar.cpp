/*
 * Holds the star's node places and values and turns them into pies and arrows on a chart. SetNode
 * stores a value and refills that node's pie, and DrawArrows rebuilds the arrows from all the
 * stored values. Pixel sizes are settled only when the chart draws, in the hook that AttachChart
 * installs. Colours depend on selfElement, which therefore has to be set before the nodes are
 * filled.
 */
#include "views/vez/pages/vezstar.h"

#include "core/text/numtext.h"
#include "platform/charts/chartmodel.h"
#include "views/vez/vezobjects.h"

#include <algorithm>
#include <cmath>

namespace vez {

namespace {

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// R[self][node] for the pentagon nodes; node 5 is always Minister Fire (5).
constexpr int kRelation[5][5] = {
    {1, 0, 4, 3, 2}, // Wood
    {0, 4, 3, 2, 1}, // Fire
    {4, 3, 2, 1, 0}, // Earth
    {3, 2, 1, 0, 4}, // Metal
    {2, 1, 0, 4, 3}, // Water
};

struct Link {
    int from;
    int to;
};
constexpr Link kGenerating[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}};
constexpr Link kMinister{5, 0};
// Each controlling link skips one node of the pentagon: 0 to 2, 2 to 4, 4 to 1, 1 to 3 and 3 to 0.
constexpr Link kControlling[] = {{4, 1}, {2, 4}, {1, 3}, {3, 0}, {0, 2}};

// Whole pixels toward zero, as the chart's integer coordinates take them.
double whole(double v) {
    return std::trunc(v);
}

} // namespace

TSTARXY::TSTARXY() {
    InitGeometry();
}

TSTARXY::~TSTARXY() {
    // The chart may outlive the star: its hook must not call into a freed star.
    if (chart) chart->setBeforeDraw({});
}

void TSTARXY::InitGeometry() {
    divisions = 7.0;
    unit = 1.0 / divisions;
    const double u = unit;
    nodeX = {0.5 - 0.05 * u,
             2.0 / 3.0 + u + 0.1 * u,
             2.0 / 3.0 + u / 3.0 + 0.1 * u,
             1.0 / 3.0 - u / 3.0 - 0.1 * u,
             1.0 / 3.0 - u - 0.1 * u,
             0.0};
    // Computed after the list because the Minister Fire node takes its place from node 1.
    nodeX[5] = nodeX[1] + 0.2 * u - 0.05 * u;
    nodeY = {1.4 * u - 0.25 * u, 3.4 * u, 5.8 * u, 5.8 * u, 3.4 * u, 1.2 * u - 0.05 * u};
    nodeValue = {1.0, 1.0, 0.5, 0.0, 1.0, 1.0};
}

void TSTARXY::AttachChart(ChartModel* target) {
    if (!target) return;
    // A star moving to another chart first removes its hook from the old one, which would
    // otherwise go on placing this star's pies.
    if (chart && chart != target) chart->setBeforeDraw({});
    chart = target;
    // The hook captures this, so the star must stay at its address while attached; that is why it
    // cannot be copied and why the destructor clears the hook.
    chart->setBeforeDraw([this](ChartModel&, const QSizeF& size) {
        SetArrowSize(arrowSeries, size);
        for (int k = 0; k < kStarNodes; ++k)
            if (nodeSeries[at(k)]) PlaceNode(nodeSeries[at(k)], size);
    });
}

ChartSeries* TSTARXY::Attach(ChartSeries* series, int slot) {
    if (slot < 0 || slot >= kStarSlots) return nullptr;
    nodeSeries[at(slot)] = series;
    return series;
}

void TSTARXY::BindStarSeries(ChartSeries* arrows) {
    arrowSeries = arrows;
}

// Searches the six pie slots only, so the arrow series gives -1 and PlaceNode leaves it alone.
int TSTARXY::slotOf(const ChartSeries* series) const {
    if (!series) return -1;
    for (int k = 0; k < kStarNodes; ++k)
        if (nodeSeries[at(k)] == series) return k;
    return -1;
}

QColor TSTARXY::yangColour(int node) const {
    // Organ objects are read in pairs of Yang then Yin, in the order of RelationIndex. Node 5 has
    // index 5 and so takes offsets 10 and 11 from kFirstOrganObject.
    return objectEndColour(kFirstOrganObject + 2 * RelationIndex(node));
}

QColor TSTARXY::yinColour(int node) const {
    return objectEndColour(kFirstOrganObject + 1 + 2 * RelationIndex(node));
}

int TSTARXY::RelationIndex(int node) const {
    if (node == 5) return 5;
    // A self element outside 0..4 counts as Wood. With Wood at the top, node 1 gives
    // kRelation[0][1] = 0, which is Fire.
    const int self = selfElement >= 0 && selfElement < 5 ? selfElement : 0;
    if (node < 0 || node > 4) node = 0;
    return kRelation[self][node];
}

int TSTARXY::SetNode(int node, double value, double fraction, bool redraw) {
    if (node < 0 || node >= kStarNodes) return 0;
    // NaN fails this test as a negative number does, so it too leaves the stored value alone.
    if (value >= 0.0) nodeValue[at(node)] = value;
    if (ChartSeries* pie = nodeSeries[at(node)]) {
        // The next drawing places the pie through the chart's hook.
        pie->clear();
        pie->addValue(fraction, QString(), yangColour(node));
        pie->addValue(1.0 - fraction, QString(), yinColour(node));
    }
    if (redraw) DrawArrows();
    return 1;
}

StarPie TSTARXY::pieFor(int node, double value, double width, double height) const {
    StarPie p;
    if (node < 0 || node >= kStarNodes) return p;
    const double v = std::clamp(value, 0.0, 1.0);
    // Even a value of 0 keeps a tenth of the full radius, so the node stays visible. On a chart
    // 700 pixels wide the full horizontal radius is 100, and values 0 and 1 give radii 10 and 100.
    const double f = 0.9 * v + 0.1;
    const double rw = width / divisions;
    const double rh = height / divisions;
    p.xRadius = static_cast<int>(whole(rw * f));
    p.yRadius = static_cast<int>(whole(rh * f));
    const double x = whole(nodeX[at(node)] * width);
    const double y = whole(nodeY[at(node)] * height);
    // The rectangle spans the full radius whatever the value is; only the two radii carry the
    // value.
    p.rect = QRectF(QPointF(whole(x - rw), whole(y - rh)), QPointF(whole(x + rw), whole(y + rh)));
    return p;
}

void TSTARXY::PlaceNode(ChartSeries* series, const QSizeF& size) {
    if (!chart) return;
    const int k = slotOf(series);
    if (k < 0) return;
    double& value = nodeValue[at(k)];
    // A reference into nodeValue, so the clamped number is stored and later arrows use it as well.
    value = std::clamp(value, 0.0, 1.0);
    const StarPie p = pieFor(k, value, size.width(), size.height());
    SeriesStyle& st = series->editStyle();
    st.customRect = p.rect;
    st.customXRadius = p.xRadius;
    st.customYRadius = p.yRadius;
}

std::pair<int, int> TSTARXY::arrowHeadFor(double width, double height) {
    // A smaller side of 300 pixels gives a head of 10 by 15; from 480 pixels on it stays at 16 by
    // 24.
    const double s = std::clamp(std::min(height, width) / 30.0, 5.0, 16.0);
    return {static_cast<int>(s), static_cast<int>(1.5 * s)};
}

void TSTARXY::SetArrowSize(ChartSeries* series, const QSizeF& size) {
    if (!chart) return;
    chartHeight = size.height();
    chartWidth = size.width();
    if (!series) return;
    const auto [w, h] = arrowHeadFor(chartWidth, chartHeight);
    SeriesStyle& st = series->editStyle();
    st.arrowHeadWidth = w;
    st.arrowHeadHeight = h;
}

std::vector<StarArrow> TSTARXY::arrows(bool ministerArrow) const {
    std::vector<StarArrow> list;
    const auto make = [this](Link link, const QColor& colour) {
        const auto i = at(link.from), j = at(link.to);
        StarArrow a;
        a.from = link.from;
        a.to = link.to;
        a.x0 = nodeX[i];
        // Node places count from the top while the chart's axis runs upwards, hence the flip.
        a.y0 = 1.0 - nodeY[i];
        const double xj = nodeX[j];
        const double yj = 1.0 - nodeY[j];
        const double dx = std::fabs(xj - nodeX[i]);
        const double dy = std::fabs(nodeY[i] - nodeY[j]);
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d > 0.0) {
            // The arrow stops at the rim of the target's pie.
            const double r = (0.9 * nodeValue[j] + 0.1) * unit * 100.0 / 101.0;
            // Moves the tip back from the target's centre towards the source by r. As dx and dy
            // are absolute, the comparisons choose the direction on each axis.
            a.x1 = xj <= nodeX[i] ? xj + r * dx / d : xj - r * dx / d;
            a.y1 = yj <= a.y0 ? yj + r * dy / d : yj - r * dy / d;
        }
        // Source minus target: from a node at 1 to one at 0.25 the label shows 0.75, and in the
        // opposite case -0.75.
        a.label = QString::fromStdString(numtext::formatFixedWidth(nodeValue[i] - nodeValue[j], 6, 2));
        a.colour = colour;
        return a;
    };
    for (const Link& l : kGenerating)
        list.push_back(make(l, yinColour(l.from)));
    if (ministerArrow) list.push_back(make(kMinister, yinColour(kMinister.from)));
    for (const Link& l : kControlling)
        list.push_back(make(l, yangColour(l.from)));
    return list;
}

int TSTARXY::DrawArrows() {
    if (!arrowSeries) return 1;
    // Computed in fractions of the chart (its axes run 0..1); the chart's size in pixels
    // stays as the last drawing set it, so pies placed meanwhile keep their size.
    const ChartSeries* minister = nodeSeries[5];
    // The arrow from Minister Fire is drawn only while its pie is attached and active, so it never
    // starts from a hidden node.
    const bool withMinister = minister && minister->active();
    arrowSeries->clear();
    for (const StarArrow& a : arrows(withMinister))
        arrowSeries->addArrow(a.x0, a.y0, a.x1, a.y1, a.label, a.colour);
    return 1;
}

} // namespace vez
