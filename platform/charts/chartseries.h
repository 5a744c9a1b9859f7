#pragma once
// One series of a chart described as data. The windows keep pointers to their series
// (the live traces update points in place by index), so a series stays at one address
// for as long as its chart holds it. Every change tells the owning chart, which
// schedules one redraw however many points changed.

#include <QColor>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class ChartModel;

enum class SeriesKind {
    FastLine,
    Line,
    Bar,
    HorizBar,
    Area,
    Pie,
    Donut,
    Bubble,
    Arrow,
    Gantt,
    ColorGrid,
    Radar,
};

// Axes a series can be drawn against; vertical axes beyond Left/Right are the chart's
// extra axes, numbered from FirstCustom.
enum class AxisId : int { Left = 0, Right = 1, Top = 2, Bottom = 3, FirstCustom = 4 };
inline AxisId customAxis(int k) {
    return static_cast<AxisId>(static_cast<int>(AxisId::FirstCustom) + k);
}
inline int customAxisIndex(AxisId a) {
    return static_cast<int>(a) - static_cast<int>(AxisId::FirstCustom);
}
inline bool isHorizontal(AxisId a) {
    return a == AxisId::Top || a == AxisId::Bottom;
}

// One point. Which fields matter depends on the kind:
// - lines, area, bars: (x, y); a horizontal bar keeps its category position in x and
//   its length in y, like a vertical one;
// - pie, donut, radar: y is the slice or spoke value, x the order;
// - bubble: (x, y) and radius in units of the vertical axis;
// - arrow: from (x, y) to (x2, y2);
// - Gantt: a horizontal segment from x to x2 at height y;
// - colour grid: the cell spanning [x, x+1] x [z, z+1] with value y.
struct ChartPoint {
    double x = 0.0;
    double y = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    double z = 0.0;
    double radius = 0.0;
    QString label;
    QColor color; // invalid: the series' colour (or the palette for a colour grid)
};

struct PaletteStop {
    double position; // 0..1 across the value range
    QColor color;
};

struct SeriesStyle {
    QString title;         // legend text
    QColor color{Qt::red}; // line, bar and default point colour
    int lineWidth = 1;
    Qt::PenStyle lineStyle = Qt::SolidLine;
    bool pointerVisible = false; // a marker on every point
    QColor pointerColor;         // invalid: the series colour
    bool pointerOutlineVisible = false;
    int pointerOutlineWidth = 1;
    int pointerSize = 4;
    bool marksVisible = false; // the point labels (or values) drawn at the points
    AxisId verticalAxis = AxisId::Left;
    AxisId horizontalAxis = AxisId::Bottom;
    double barWidthPercent = 70.0;
    int areaTransparency = 50; // percent, area fill
    // Pie and donut: the drawing rectangle and radii in chart pixels; an empty
    // rectangle centres the pie in the plot area.
    QRectF customRect;
    int customXRadius = 0;
    int customYRadius = 0;
    int donutPercent = 50;
    // Arrows: head size in pixels.
    int arrowHeadWidth = 8;
    int arrowHeadHeight = 12;
    // Gantt: bar thickness in units of the vertical axis.
    double ganttHeight = 6.0;
    // Colour grid: cells without their own colour take the palette over a value
    // range symmetric about 0 (or [paletteMin, paletteMax] when not symmetric).
    std::vector<PaletteStop> palette{
        {0.0, QColor(220, 0, 0)}, {0.5, QColor(225, 225, 225)}, {1.0, QColor(0, 0, 220)}};
    bool paletteSymmetric = true;
    double paletteMin = 0.0;
    double paletteMax = 0.0;
    bool smooth = false;            // blend neighbouring cells
    bool cellValuesVisible = false; // the label (or value) printed in every cell
};

class ChartSeries {
public:
    explicit ChartSeries(SeriesKind kind, QString name = QString());
    ChartSeries(const ChartSeries&) = delete;
    ChartSeries& operator=(const ChartSeries&) = delete;
    virtual ~ChartSeries() = default;

    SeriesKind kind() const { return kind_; }
    // The class name the report copy keys on ("TFastLineSeries", "TPieSeries", ...).
    const char* className() const;
    static const char* classNameOf(SeriesKind kind);

    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    // A deep copy holding its own points, belonging to no chart.
    std::unique_ptr<ChartSeries> clone() const;
    // Takes over another series' properties and points (the series keeps its name).
    void assign(const ChartSeries& other);

    bool active() const { return active_; }
    void setActive(bool on);

    const SeriesStyle& style() const { return style_; }
    // Every write through the returned reference is drawn at the next redraw.
    SeriesStyle& editStyle();
    QColor pointColor(int i) const;

    int count() const { return static_cast<int>(points_.size()); }
    bool isEmpty() const { return points_.empty(); }
    const ChartPoint& point(int i) const { return points_[static_cast<std::size_t>(i)]; }
    const std::vector<ChartPoint>& points() const { return points_; }
    double x(int i) const { return point(i).x; }
    double y(int i) const { return point(i).y; }
    const QString& label(int i) const { return point(i).label; }

    int add(double x, double y, const QString& label = QString(), const QColor& color = QColor());
    // Appends with x = the point count (bars, pies and radar spokes in order).
    int addValue(double y, const QString& label = QString(), const QColor& color = QColor());
    int addBubble(double x, double y, double radius, const QString& label = QString(),
                  const QColor& color = QColor());
    int addArrow(double x0, double y0, double x1, double y1, const QString& label = QString(),
                 const QColor& color = QColor());
    int addGantt(double start, double end, double y, const QString& label = QString(),
                 const QColor& color = QColor());
    int addCell(double x, double z, double value, const QString& label = QString(),
                const QColor& color = QColor());
    int addPoint(const ChartPoint& p);

    void setX(int i, double x);
    void setY(int i, double y);
    void setLabel(int i, const QString& label);
    void setColor(int i, const QColor& color);
    void setRadius(int i, double radius);
    void setPoint(int i, const ChartPoint& p);

    // Drops the n oldest (first) points in one step.
    void deleteFirst(int n = 1);
    // Drops the n newest (last) points.
    void deleteLast(int n = 1);
    void deleteAt(int i);
    void clear();
    void reserve(int n) { points_.reserve(static_cast<std::size_t>(n)); }

    // Index of the colour-grid cell holding (x, z), or -1.
    int cellAt(double x, double z) const;
    // The colour a colour-grid cell shows: its own colour, else the palette's.
    QColor cellColor(int i) const;
    // The value range the palette spans (symmetric about 0 unless switched off).
    void paletteRange(double& lo, double& hi) const;

    quint64 dataRevision() const { return dataRevision_; }

private:
    friend class ChartModel;
    void dataChanged();
    void styleChanged();

    SeriesKind kind_;
    QString name_;
    bool active_ = true;
    SeriesStyle style_;
    std::vector<ChartPoint> points_;
    ChartModel* owner_ = nullptr;
    quint64 dataRevision_ = 0;
};
