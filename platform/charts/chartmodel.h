#pragma once
// A chart described as data: titles, axes, background, legend, tools and series.
// The same model is shown live by ChartWidget, painted onto any QPainter by
// paintChart() and copied into reports; the windows never talk to the plotting
// library themselves.

#include "platform/charts/chartseries.h"

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

struct ChartAxis {
    bool visible = true;
    QString title;
    // An automatic axis follows the data; its minimum and maximum then hold the
    // range computed at the last drawing (or the last computeAutomaticRanges()).
    bool automatic = true;
    double minimum = 0.0;
    double maximum = 0.0;
    bool inverted = false;
    double increment = 0.0;  // fixed label step; 0 lets the axis choose
    double labelAngle = 0.0; // degrees, bottom-axis labels turned
    bool labelsVisible = true;
    bool gridVisible = true;
    // Point labels of the first labelled series on this axis replace the numbers.
    bool labelsFromSeries = true;

    // Fixes the range; the axis stops following the data.
    void setMinMax(double lo, double hi) {
        minimum = lo;
        maximum = hi;
        automatic = false;
    }
};

enum class BackgroundStyle { Solid, Gradient };

struct ChartBackground {
    BackgroundStyle style = BackgroundStyle::Solid;
    QColor color{Qt::white}; // the chart's colour when solid
    QColor gradientStart{Qt::white};
    QColor gradientMiddle; // invalid: a two-colour gradient
    QColor gradientEnd{QColor(192, 192, 192)};
    bool vertical = true; // start at the top, end at the bottom
};

enum class ToolKind { Cursor, ColorLine, ColorBand, AxisArrow, FullScreen };
enum class CursorStyle { Vertical, Horizontal, Both };

struct ChartTool {
    ToolKind kind = ToolKind::ColorLine;
    QString name;
    bool active = true;
    AxisId axis = AxisId::Left;
    double value = 0.0;  // colour line position, band start, cursor x
    double value2 = 0.0; // band end, cursor y
    QColor color{Qt::blue};
    QColor brushColor{QColor(128, 128, 128)}; // axis-arrow fill
    int penWidth = 1;
    int transparency = 0; // percent, colour band
    CursorStyle cursorStyle = CursorStyle::Vertical;
    bool followMouse = true;
    bool printed() const {
        return active && (kind == ToolKind::ColorLine || kind == ToolKind::ColorBand);
    }
};

// Everything of a chart except its series: what "copy the chart's settings" takes over.
struct ChartSettings {
    QStringList title;
    QColor titleColor{Qt::black};
    QStringList subTitle;
    QStringList foot;
    QColor footColor{Qt::black};
    ChartBackground background;
    bool legendVisible = false;
    bool axesVisible = true;
    // The plot area takes the whole chart, with no margin around it: for charts that place
    // some of their items in chart pixels and others on the axes.
    bool plotFillsChart = false;
    std::array<ChartAxis, 4> axes{}; // indexed by AxisId Left, Right, Top, Bottom
    std::vector<ChartAxis> customAxes;
    std::vector<ChartTool> tools;
    ChartSettings();
};

enum class ChartChange { Data, Layout };

class ChartModel {
public:
    ChartModel();
    ~ChartModel();
    // Deep copies: the copy owns its own series and points; listeners and the
    // before-draw hook stay with the original (they belong to its window).
    ChartModel(const ChartModel& other);
    ChartModel& operator=(const ChartModel& other);

    const ChartSettings& settings() const { return settings_; }
    ChartSettings& editSettings();
    void assignSettings(const ChartSettings& settings);

    ChartAxis& axis(AxisId id);
    const ChartAxis& axis(AxisId id) const;
    bool hasAxis(AxisId id) const;
    int addCustomAxis(const ChartAxis& a = ChartAxis());

    ChartTool* tool(const QString& name);
    const ChartTool* tool(const QString& name) const;
    ChartTool& addTool(const ChartTool& t);
    // Moves a tool (a cursor following the mouse) without rebuilding the chart.
    void setToolPosition(int index, double value, double value2);

    int seriesCount() const { return static_cast<int>(series_.size()); }
    ChartSeries* series(int i) const { return series_[static_cast<std::size_t>(i)].get(); }
    ChartSeries* findSeries(const QString& name) const;
    ChartSeries* addSeries(SeriesKind kind, const QString& name = QString());
    ChartSeries* addSeries(std::unique_ptr<ChartSeries> s);
    void removeSeries(int i);
    void removeAllSeries();
    int indexOf(const ChartSeries* s) const;

    // Sets the range of every automatic axis from the active series' data.
    void computeAutomaticRanges();

    // Runs just before every drawing with the chart's size in pixels (widget or
    // page); the hook may move and resize what it draws. Changes it makes do not
    // trigger another redraw.
    using BeforeDraw = std::function<void(ChartModel&, const QSizeF&)>;
    void setBeforeDraw(BeforeDraw hook) { beforeDraw_ = std::move(hook); }
    void runBeforeDraw(const QSizeF& size);

    using Listener = std::function<void(ChartChange)>;
    int addListener(Listener l);
    void removeListener(int id);

    quint64 layoutRevision() const { return layoutRevision_; }
    quint64 dataRevision() const { return dataRevision_; }

    // Keeps listeners quiet for a batch of changes; one notice follows at the end.
    class Batch {
    public:
        explicit Batch(ChartModel& m);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        ChartModel& model_;
    };

private:
    friend class ChartSeries;
    void notify(ChartChange c);
    void layoutChanged() {
        ++layoutRevision_;
        notify(ChartChange::Layout);
    }

    ChartSettings settings_;
    std::vector<std::unique_ptr<ChartSeries>> series_;
    BeforeDraw beforeDraw_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListenerId_ = 1;
    int quiet_ = 0;
    bool pendingLayout_ = false;
    bool pendingData_ = false;
    quint64 layoutRevision_ = 1;
    quint64 dataRevision_ = 1;
};
