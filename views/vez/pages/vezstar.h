#pragma once
// The five-phase star of the U-Sin view: six pie nodes, five on a pentagon in the
// generating order of the elements from the object's own element at the top, and the
// Minister Fire node beside it. A node's size shows its value (0..1), its two slices the
// Yang and Yin share; arrows along the generating cycle and across the controlling cycle
// carry the differences of the node values.
//
// The pies are placed in pixels and the arrows drawn in fractions of a chart whose hidden
// axes run 0..1 and fill it; the chart's before-draw hook sizes both for every drawing, so
// the star follows the chart's size on screen and on paper.

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <vector>

class ChartModel;
class ChartSeries;

namespace vez {

inline constexpr int kStarNodes = 6;
inline constexpr int kStarSlots = 7; // the six pies and the arrow series

// Where a node's pie is drawn on a chart of a given size: the drawing rectangle around the
// node's centre and the two radii, in whole pixels.
struct StarPie {
    QRectF rect;
    int xRadius = 0;
    int yRadius = 0;
};

// One arrow, in fractions of the chart (y up).
struct StarArrow {
    int from = 0;
    int to = 0;
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    QString label;
    QColor colour;
};

class TSTARXY {
public:
    TSTARXY();
    ~TSTARXY();
    TSTARXY(const TSTARXY&) = delete;
    TSTARXY& operator=(const TSTARXY&) = delete;

    // --- fields -----------------------------------------------------------------------
    // Element row at the top node (0 Wood .. 4 Water).
    int selfElement = 0;
    std::array<double, kStarNodes> nodeX{};
    std::array<double, kStarNodes> nodeY{}; // from the top
    std::array<double, kStarNodes> nodeValue{};
    // The chart's size in pixels as the arrows were last sized.
    double chartHeight = 1.0;
    double chartWidth = 1.0;
    double unit = 0.0;
    double divisions = 7.0;
    std::array<ChartSeries*, kStarSlots> nodeSeries{};
    ChartSeries* arrowSeries = nullptr;
    ChartModel* chart = nullptr;

    // --- operations -------------------------------------------------------------------
    // Node places and the initial values 1, 1, 0.5, 0, 1, 1.
    void InitGeometry();
    // Draws on this chart from now on: its before-draw hook sizes the arrow heads and
    // places every attached pie. Null leaves everything as it is.
    void AttachChart(ChartModel* chart);
    // Records the series in a slot (0..5 the node pies, 6 the arrows); returns it, or null
    // for a slot outside 0..6.
    ChartSeries* Attach(ChartSeries* series, int slot);
    // The series the arrows are drawn into.
    void BindStarSeries(ChartSeries* arrows);
    // Stores a value of 0 or more (a negative one keeps the old value), refills the node's
    // pie with its Yang share `fraction` and the rest in Yin, and with `redraw` draws the
    // arrows again. 0 for a node outside 0..5, else 1.
    int SetNode(int node, double value, double fraction, bool redraw);
    // Places a node pie for a chart of this size, clamping its value to 0..1 (stored back).
    void PlaceNode(ChartSeries* series, const QSizeF& size);
    // Sizes the arrow heads for a chart of this size.
    void SetArrowSize(ChartSeries* series, const QSizeF& size);
    // Refills the arrow series (1 without one).
    int DrawArrows();
    // The element of a node in the VEZ order of element objects (0 Fire, 1 Wood, 2 Water,
    // 3 Metal, 4 Earth, 5 Minister Fire).
    int RelationIndex(int node) const;

    // --- pure parts ---------------------------------------------------------------------
    // The Yang and Yin colours of a node: those of its element's Yang and Yin organs.
    QColor yangColour(int node) const;
    QColor yinColour(int node) const;
    // The pie of a node with a value (clamped to 0..1) on a chart of W x H pixels.
    StarPie pieFor(int node, double value, double width, double height) const;
    // The arrows in drawing order; the Minister Fire arrow 5 -> 0 only when asked for.
    std::vector<StarArrow> arrows(bool ministerArrow) const;
    // Arrow head width and height for a chart of W x H pixels.
    static std::pair<int, int> arrowHeadFor(double width, double height);

private:
    int slotOf(const ChartSeries* series) const;
};

} // namespace vez
