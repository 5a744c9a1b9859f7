/*
 * Holds a chart's settings and series and tells listeners when they change. Non-const accessors
 * and mutators pass through notify, which either calls the listeners at once or, while quiet_ is
 * above zero, only records what kind of notice is owed. Batch and the before-draw hook raise
 * quiet_; a Batch pays the owed notice when the outermost one ends, while the hook's changes are
 * absorbed by the drawing under way. Range computation reads the active series and writes straight
 * into the automatic axes without any notice.
 */
#include "platform/charts/chartmodel.h"

#include <algorithm>
#include <cmath>
#include <limits>

ChartSettings::ChartSettings() {
    axes[static_cast<int>(AxisId::Right)].visible = false;
    axes[static_cast<int>(AxisId::Top)].visible = false;
}

ChartModel::ChartModel() = default;

ChartModel::~ChartModel() {
    // series_ is destroyed only after this body, so the back pointers are cleared first and no
    // series still points at a model being torn down.
    for (auto& s : series_)
        s->owner_ = nullptr;
}

ChartModel::ChartModel(const ChartModel& other) : settings_(other.settings_) {
    for (const auto& s : other.series_)
        addSeries(s->clone());
}

ChartModel& ChartModel::operator=(const ChartModel& other) {
    if (this == &other) return *this;
    // Replacing settings and series would otherwise send a notice per step, showing listeners a
    // half-copied chart; the batch turns them into one Layout notice on return.
    Batch batch(*this);
    settings_ = other.settings_;
    removeAllSeries();
    for (const auto& s : other.series_)
        addSeries(s->clone());
    // Needed when both models have no series: removeAllSeries and the loop then report nothing,
    // though the settings changed.
    layoutChanged();
    return *this;
}

ChartSettings& ChartModel::editSettings() {
    // Outside a Batch the notice goes out before the caller writes through the returned reference,
    // so a listener reading at once sees the old values.
    layoutChanged();
    return settings_;
}

void ChartModel::assignSettings(const ChartSettings& settings) {
    settings_ = settings;
    layoutChanged();
}

ChartAxis& ChartModel::axis(AxisId id) {
    int i = static_cast<int>(id);
    if (i < 4) {
        // Axes are applied on every drawing: a range change only needs a redraw,
        // not a rebuild (the monitor reads and moves its axes on every tick).
        notify(ChartChange::Data);
        return settings_.axes[static_cast<std::size_t>(i)];
    }
    int k = customAxisIndex(id);
    if (k >= static_cast<int>(settings_.customAxes.size())) {
        // Growing fills any gap with default axes: asking for index 2 when one exists creates 1
        // and 2. It may also move the storage, so references to custom axes obtained earlier must
        // not be kept.
        settings_.customAxes.resize(static_cast<std::size_t>(k) + 1);
        layoutChanged();
    } else {
        notify(ChartChange::Data);
    }
    return settings_.customAxes[static_cast<std::size_t>(k)];
}

const ChartAxis& ChartModel::axis(AxisId id) const {
    static const ChartAxis none;
    int i = static_cast<int>(id);
    if (i < 4) return settings_.axes[static_cast<std::size_t>(i)];
    int k = customAxisIndex(id);
    if (k >= static_cast<int>(settings_.customAxes.size())) return none;
    return settings_.customAxes[static_cast<std::size_t>(k)];
}

bool ChartModel::hasAxis(AxisId id) const {
    int i = static_cast<int>(id);
    return i < 4 || customAxisIndex(id) < static_cast<int>(settings_.customAxes.size());
}

int ChartModel::addCustomAxis(const ChartAxis& a) {
    settings_.customAxes.push_back(a);
    layoutChanged();
    return static_cast<int>(settings_.customAxes.size()) - 1;
}

ChartTool* ChartModel::tool(const QString& name) {
    for (auto& t : settings_.tools)
        if (t.name == name) {
            notify(ChartChange::Data); // tools are applied on every drawing
            return &t;
        }
    return nullptr;
}

const ChartTool* ChartModel::tool(const QString& name) const {
    for (const auto& t : settings_.tools)
        if (t.name == name) return &t;
    return nullptr;
}

ChartTool& ChartModel::addTool(const ChartTool& t) {
    settings_.tools.push_back(t);
    layoutChanged();
    // The reference lasts only until the tools vector next grows or is replaced.
    return settings_.tools.back();
}

void ChartModel::setToolPosition(int index, double value, double value2) {
    if (index < 0 || index >= static_cast<int>(settings_.tools.size())) return;
    ChartTool& t = settings_.tools[static_cast<std::size_t>(index)];
    t.value = value;
    t.value2 = value2;
    notify(ChartChange::Data);
}

ChartSeries* ChartModel::findSeries(const QString& name) const {
    for (const auto& s : series_)
        if (s->name() == name) return s.get();
    return nullptr;
}

ChartSeries* ChartModel::addSeries(SeriesKind kind, const QString& name) {
    return addSeries(std::make_unique<ChartSeries>(kind, name));
}

ChartSeries* ChartModel::addSeries(std::unique_ptr<ChartSeries> s) {
    s->owner_ = this;
    series_.push_back(std::move(s));
    layoutChanged();
    // The model keeps ownership. The pointer survives later additions, because the vector moves
    // only its unique_ptrs, and ends when the series is removed.
    return series_.back().get();
}

void ChartModel::removeSeries(int i) {
    if (i < 0 || i >= seriesCount()) return;
    series_.erase(series_.begin() + i);
    layoutChanged();
}

void ChartModel::removeAllSeries() {
    if (series_.empty()) return;
    series_.clear();
    layoutChanged();
}

int ChartModel::indexOf(const ChartSeries* s) const {
    for (int i = 0; i < seriesCount(); ++i)
        if (series_[static_cast<std::size_t>(i)].get() == s) return i;
    return -1;
}

namespace {

struct Span {
    // Starting inverted makes an untouched span invalid, while a single finite value v gives the
    // valid span v to v. Infinite and NaN values are skipped so they cannot spoil a range.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void take(double v) {
        if (!std::isfinite(v)) return;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    bool valid() const { return lo <= hi; }
};

bool drawnOnAxes(SeriesKind k) {
    return k != SeriesKind::Pie && k != SeriesKind::Donut && k != SeriesKind::Radar;
}

} // namespace

void ChartModel::computeAutomaticRanges() {
    const int axisCount = 4 + static_cast<int>(settings_.customAxes.size());
    // Spans 0 to 3 are the fixed axes and those from 4 up the custom ones, so span 5 belongs to
    // customAxes[1].
    std::vector<Span> spans(static_cast<std::size_t>(axisCount));
    auto spanOf = [&](AxisId a) -> Span* {
        int i = static_cast<int>(a);
        return i >= 0 && i < axisCount ? &spans[static_cast<std::size_t>(i)] : nullptr;
    };
    for (const auto& sp : series_) {
        const ChartSeries& s = *sp;
        if (!s.active() || s.isEmpty() || !drawnOnAxes(s.kind())) continue;
        Span* h = spanOf(s.style().horizontalAxis);
        Span* v = spanOf(s.style().verticalAxis);
        if (!h || !v) continue;
        for (const ChartPoint& p : s.points()) {
            switch (s.kind()) {
            case SeriesKind::Bar:
                h->take(p.x);
                v->take(p.y);
                // Bars stand on zero, so it must be in range: values 3 and 7 give 0 to 7, and -2
                // alone gives -2 to 0.
                v->take(0.0);
                break;
            case SeriesKind::HorizBar:
                v->take(p.x);
                h->take(p.y);
                h->take(0.0);
                break;
            case SeriesKind::Bubble:
                h->take(p.x);
                // The radius counts in value-axis units: y 10 with radius 2 takes 8 to 12. The
                // horizontal range covers the centres only.
                v->take(p.y - p.radius);
                v->take(p.y + p.radius);
                break;
            case SeriesKind::Arrow:
                h->take(p.x);
                h->take(p.x2);
                v->take(p.y);
                v->take(p.y2);
                break;
            case SeriesKind::Gantt:
                h->take(p.x);
                h->take(p.x2);
                v->take(p.y);
                break;
            case SeriesKind::ColorGrid:
                h->take(p.x);
                // A cell reaches one unit beyond its x and z, so columns 0 to 4 need the range 0
                // to 5.
                h->take(p.x + 1.0);
                v->take(p.z);
                v->take(p.z + 1.0);
                break;
            default:
                h->take(p.x);
                v->take(p.y);
                break;
            }
        }
    }
    for (int i = 0; i < axisCount; ++i) {
        ChartAxis& a = i < 4 ? settings_.axes[static_cast<std::size_t>(i)]
                             : settings_.customAxes[static_cast<std::size_t>(i - 4)];
        const Span& s = spans[static_cast<std::size_t>(i)];
        // An automatic axis with no finite data keeps its previous range.
        if (a.automatic && s.valid()) {
            a.minimum = s.lo;
            a.maximum = s.hi;
        }
    }
}

void ChartModel::runBeforeDraw(const QSizeF& size) {
    if (!beforeDraw_) return;
    ++quiet_;
    beforeDraw_(*this, size);
    --quiet_;
    // What the hook changed is drawn by the drawing under way.
    if (quiet_ == 0) pendingLayout_ = pendingData_ = false;
}

int ChartModel::addListener(Listener l) {
    listeners_.emplace_back(nextListenerId_, std::move(l));
    return nextListenerId_++;
}

void ChartModel::removeListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const auto& p) { return p.first == id; }),
                     listeners_.end());
}

void ChartModel::notify(ChartChange c) {
    // Counted even while quiet. Layout changes are counted in layoutChanged instead, so replaying
    // a Layout notice does not raise layoutRevision_ again.
    if (c == ChartChange::Data) ++dataRevision_;
    if (quiet_ > 0) {
        (c == ChartChange::Layout ? pendingLayout_ : pendingData_) = true;
        return;
    }
    for (auto& l : listeners_)
        l.second(c);
}

ChartModel::Batch::Batch(ChartModel& m) : model_(m) {
    ++model_.quiet_;
}

ChartModel::Batch::~Batch() {
    if (--model_.quiet_ > 0) return;
    bool layout = model_.pendingLayout_;
    bool data = model_.pendingData_;
    // Cleared before notifying, so that a batch opened by a listener starts with nothing owed.
    model_.pendingLayout_ = model_.pendingData_ = false;
    // One notice covers both kinds, and Layout wins: a batch with a moved tool and an added series
    // reports only Layout.
    if (layout)
        model_.notify(ChartChange::Layout);
    else if (data)
        model_.notify(ChartChange::Data);
}
