#include "support/contentchecks.h"
#include "support/reporttextchecks.h"

#include "platform/charts/chartpaint.h"
#include "platform/charts/chartwidget.h"
#include "platform/reports/reportpaint.h"
#include "platform/reports/reportexport.h"
#include "platform/translations/languagemanager.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QScrollBar>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTextItem>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace contentcheck {

namespace {

// A paint device that draws nothing and keeps every text drawn on it with its outline.
class TextRecordingEngine final : public QPaintEngine {
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        const QPaintEngine::DirtyFlags dirty = state.state();
        if (dirty & QPaintEngine::DirtyTransform) transform_ = state.transform();
        // The clip as the painter sets it, in the coordinates of the transform it was set
        // under: a text drawn past it is cut there.
        if (dirty & (QPaintEngine::DirtyClipPath | QPaintEngine::DirtyClipRegion)) {
            const QRectF set = (dirty & QPaintEngine::DirtyClipPath)
                                   ? state.clipPath().boundingRect()
                                   : QRectF(state.clipRegion().boundingRect());
            const QRectF mapped = transform_.mapRect(set);
            switch (state.clipOperation()) {
            case Qt::NoClip: clip_ = QRectF(); break;
            case Qt::ReplaceClip: clip_ = mapped; break;
            case Qt::IntersectClip: clip_ = clip_.isNull() ? mapped : clip_.intersected(mapped); break;
            }
        }
        if ((dirty & QPaintEngine::DirtyClipEnabled) && !state.isClipEnabled()) clip_ = QRectF();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QString text = item.text();
        if (text.trimmed().isEmpty()) return;
        const QFontMetricsF fm(item.font());
        // The advance and the line's height, less a pixel all round: texts that only
        // touch do not count as overlapping.
        QRectF r(p.x(), p.y() - fm.ascent(), item.width(), fm.ascent() + fm.descent());
        if (r.width() > 2 && r.height() > 2) r.adjust(1, 1, -1, -1);
        texts.push_back({text, transform_.map(QPolygonF(r)), clip_});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<DrawnText> texts;

private:
    QTransform transform_;
    QRectF clip_;
};

class TextRecordingDevice final : public QPaintDevice {
public:
    explicit TextRecordingDevice(const QSize& size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    std::vector<DrawnText>& texts() { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return static_cast<int>(size_.width() * 25.4 / 96.0);
        case PdmHeightMM: return static_cast<int>(size_.height() * 25.4 / 96.0);
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize size_;
    mutable TextRecordingEngine engine_;
};

QString named(const QString& what, const QString& fallback) {
    return what.isEmpty() ? fallback : what;
}

bool onAxes(SeriesKind k) {
    return k != SeriesKind::Pie && k != SeriesKind::Donut && k != SeriesKind::Radar;
}

// The values a series puts on its horizontal and vertical axes.
void seriesExtent(const ChartSeries& s, std::vector<double>& h, std::vector<double>& v) {
    for (const ChartPoint& p : s.points()) {
        switch (s.kind()) {
        case SeriesKind::HorizBar:
            v.push_back(p.x);
            h.push_back(p.y);
            break;
        case SeriesKind::Bubble:
            h.push_back(p.x);
            v.push_back(p.y - p.radius);
            v.push_back(p.y + p.radius);
            break;
        case SeriesKind::Arrow:
            h.push_back(p.x);
            h.push_back(p.x2);
            v.push_back(p.y);
            v.push_back(p.y2);
            break;
        case SeriesKind::Gantt:
            h.push_back(p.x);
            h.push_back(p.x2);
            v.push_back(p.y);
            break;
        case SeriesKind::ColorGrid:
            h.push_back(p.x);
            h.push_back(p.x + 1.0);
            v.push_back(p.z);
            v.push_back(p.z + 1.0);
            break;
        default: // lines, areas, bars (the bar's end; its foot may lie below the axis)
            h.push_back(p.x);
            v.push_back(p.y);
            break;
        }
    }
}

QString axisName(AxisId id) {
    switch (id) {
    case AxisId::Left: return QStringLiteral("left");
    case AxisId::Right: return QStringLiteral("right");
    case AxisId::Top: return QStringLiteral("top");
    case AxisId::Bottom: return QStringLiteral("bottom");
    default: return QStringLiteral("extra %1").arg(customAxisIndex(id));
    }
}

void checkRange(const ChartModel& m, const ChartSeries& s, AxisId id, const std::vector<double>& values,
                const QString& what, QStringList& out) {
    if (values.empty() || !m.hasAxis(id)) return;
    const ChartAxis& a = m.axis(id);
    double lo = std::min(a.minimum, a.maximum), hi = std::max(a.minimum, a.maximum);
    if (!(hi - lo > 1e-12)) {
        lo -= 1.0;
        hi += 1.0;
    }
    const double eps = 1e-9 * std::max(1.0, hi - lo);
    double dataLo = HUGE_VAL, dataHi = -HUGE_VAL;
    for (double x : values) {
        if (!std::isfinite(x)) continue;
        dataLo = std::min(dataLo, x);
        dataHi = std::max(dataHi, x);
    }
    if (dataLo > dataHi) return;
    if (dataLo < lo - eps || dataHi > hi + eps)
        out << QStringLiteral("%1: series \"%2\" spans %3..%4 on the %5 axis, which shows %6..%7")
                   .arg(what, s.name().isEmpty() ? s.style().title : s.name())
                   .arg(dataLo)
                   .arg(dataHi)
                   .arg(axisName(id))
                   .arg(lo)
                   .arg(hi);
}

int itemTextMargin(const QAbstractItemView& view) {
    return view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
}

// The options a view hands its delegates and a header's own section painting are kept for
// the view and its subclasses; the check asks them as the view does when it paints.
struct ViewAccess : QAbstractItemView {
    static auto initOption() { return &ViewAccess::initViewItemOption; }
};
struct HeaderAccess : QHeaderView {
    static auto paintOne() { return &HeaderAccess::paintSection; }
};

// What a paint really put on screen: the texts in the order drawn (without their blanks, which
// elision and text layout treat freely) and whether any of them runs past `width`.
struct Painted {
    QString text;
    bool pastEdge = false;
};

Painted paintedText(const std::vector<DrawnText>& texts, double width) {
    Painted out;
    for (const DrawnText& t : texts) {
        for (QChar c : t.text)
            if (!c.isSpace()) out.text += c;
        // The whole advance, without the pixel the recording leaves off each side.
        const QRectF r = t.outline.boundingRect().adjusted(-1, 0, 1, 0);
        if (r.left() < -0.25 || r.right() > width + 0.25) out.pastEdge = true;
    }
    return out;
}

QString withoutBlanks(const QString& text) {
    QString out;
    for (QChar c : text)
        if (!c.isSpace() && c != QLatin1Char('&')) out += c;
    return out;
}


// The cell painted by the view's own delegate with the options the view gives it, in a
// cell as wide as the view paints it (less the grid line).
Painted paintedCell(const QAbstractItemView& view, const QModelIndex& index, int width, int height) {
    QStyleOptionViewItem option;
    (view.*ViewAccess::initOption())(&option);
    option.rect = QRect(0, 0, width, height);
    QAbstractItemDelegate* delegate = view.itemDelegateForIndex(index);
    if (!delegate || width <= 0 || height <= 0) return {};
    TextRecordingDevice device(QSize(width, height));
    {
        QPainter p(&device);
        delegate->paint(&p, option, index);
    }
    return paintedText(device.texts(), width);
}

// The header section painted by the header itself: its font (bold for a highlighted section),
// its elision and its alignment, exactly as on screen.
Painted paintedSection(const QHeaderView& header, int section, int width) {
    const int height = std::max(header.height(), header.sizeHint().height());
    if (width <= 0 || height <= 0) return {};
    TextRecordingDevice device(QSize(width, height));
    {
        QPainter p(&device);
        p.setFont(header.font());
        (header.*HeaderAccess::paintOne())(&p, QRect(0, 0, width, height), section);
    }
    return paintedText(device.texts(), width);
}

// A bar whose end, in the direction it grows from its foot, lies on or past the plot's edge:
// such a bar cannot be told from one cut there.
bool barEndsOnEdge(const ChartDataShape& bar, const QRectF& plot) {
    const QPointF grows = bar.end - bar.foot;
    const double room = 3.0;
    if (grows.y() < -0.5 && bar.end.y() < plot.top() + room) return true;
    if (grows.y() > 0.5 && bar.end.y() > plot.bottom() - room) return true;
    if (grows.x() > 0.5 && bar.end.x() > plot.right() - room) return true;
    if (grows.x() < -0.5 && bar.end.x() < plot.left() + room) return true;
    return false;
}

// A line's point keeps room from the plot's top and bottom: its pen and a pixel more. Its
// ends may stand on the sides, where a trace begins and ends with its time axis.
bool pointKeepsRoom(const QPointF& p, double halfPen, const QRectF& plot) {
    const double room = halfPen + 1.0;
    return p.y() >= plot.top() + room && p.y() <= plot.bottom() - room;
}

// The frame a mark's label is drawn in reaches this far past its text on each side.
constexpr double kLabelFrame = 2.0;

// Whether the box hides the piece of data: any of a mark, a bar's value end (its foot may
// stand under a label), either end of a line's segment, any of a pie's disc.
bool covers(const QRectF& box, const ChartDataShape& d) {
    switch (d.kind) {
    case ChartDataShape::Mark: return box.intersects(d.rect);
    case ChartDataShape::Bar: {
        const bool upright = std::fabs(d.end.y() - d.foot.y()) >= std::fabs(d.end.x() - d.foot.x());
        const QRectF end = upright ? QRectF(d.rect.left(), d.end.y() - 1.0, d.rect.width(), 2.0)
                                   : QRectF(d.end.x() - 1.0, d.rect.top(), 2.0, d.rect.height());
        return box.intersects(end);
    }
    case ChartDataShape::Segment:
        for (const QPointF& p : {d.segment.p1(), d.segment.p2()})
            if (box.intersects(QRectF(p.x() - d.halfPen, p.y() - d.halfPen, 2 * d.halfPen, 2 * d.halfPen)))
                return true;
        return false;
    case ChartDataShape::Disc: {
        if (!box.intersects(d.rect)) return false;
        QPainterPath disc;
        disc.addEllipse(d.rect);
        return disc.intersects(box);
    }
    }
    return false;
}

} // namespace

std::vector<DrawnText> chartTexts(ChartModel& model, const QSize& pixels) {
    TextRecordingDevice device(pixels);
    {
        QPainter p(&device);
        paintChart(model, p, QRectF(QPointF(0, 0), QSizeF(pixels)), 1.0);
    }
    return std::move(device.texts());
}

QStringList chart(ChartModel& model, const QSize& pixels, const QString& what0) {
    const QString what = named(what0, QStringLiteral("chart"));
    QStringList out;
    if (pixels.width() < 8 || pixels.height() < 8) return out;
    const std::vector<DrawnText> texts = chartTexts(model, pixels);

    for (int i = 0; i < model.seriesCount(); ++i) {
        const ChartSeries& s = *model.series(i);
        if (!s.active() || s.isEmpty() || !onAxes(s.kind())) continue;
        std::vector<double> h, v;
        seriesExtent(s, h, v);
        checkRange(model, s, s.style().horizontalAxis, h, what, out);
        checkRange(model, s, s.style().verticalAxis, v, what, out);
    }

    // In pixels: marks wholly inside the plot, bar ends inside it, and no legend over data.
    const ChartDrawnGeometry drawn = chartGeometry(model, pixels);
    // A mark that touches the plot's edge reads as cut there.
    const QRectF plot = drawn.plot.adjusted(0.5, 0.5, -0.5, -0.5);
    // A legend beside data reads as covering it: a gap of a few pixels stays between them.
    const QRectF legend = drawn.legend.isEmpty() ? QRectF() : drawn.legend.adjusted(-3, -3, 3, 3);
    QStringList outside, covered;
    QStringList reported; // one line per series and fault
    auto first = [&reported](const QString& key) {
        if (reported.contains(key)) return false;
        reported << key;
        return true;
    };
    for (const ChartDataShape& d : drawn.shapes) {
        if (d.kind == ChartDataShape::Mark && !plot.contains(d.rect) && first(QStringLiteral("m ") + d.series))
            outside << QStringLiteral("%1 (%2x%3 px): a mark of \"%4\" at (%5,%6) touches or passes the plot's edge (%7,%8 %9x%10)")
                           .arg(what)
                           .arg(pixels.width())
                           .arg(pixels.height())
                           .arg(d.series)
                           .arg(d.rect.center().x(), 0, 'f', 0)
                           .arg(d.rect.center().y(), 0, 'f', 0)
                           .arg(drawn.plot.x(), 0, 'f', 0)
                           .arg(drawn.plot.y(), 0, 'f', 0)
                           .arg(drawn.plot.width(), 0, 'f', 0)
                           .arg(drawn.plot.height(), 0, 'f', 0);
        if (d.kind == ChartDataShape::Bar && barEndsOnEdge(d, drawn.plot) && first(QStringLiteral("b ") + d.series))
            outside << QStringLiteral("%1 (%2x%3 px): a bar of \"%4\" ends at (%5,%6), on or past the plot's edge")
                           .arg(what)
                           .arg(pixels.width())
                           .arg(pixels.height())
                           .arg(d.series)
                           .arg(d.end.x(), 0, 'f', 0)
                           .arg(d.end.y(), 0, 'f', 0);
        if (d.kind == ChartDataShape::Segment) {
            // A line's point on the plot's top or bottom is drawn half, and a line along the
            // edge cannot be told from the frame.
            for (const QPointF& p : {d.segment.p1(), d.segment.p2()}) {
                if (pointKeepsRoom(p, d.halfPen, drawn.plot) || !first(QStringLiteral("s ") + d.series)) continue;
                outside << QStringLiteral("%1 (%2x%3 px): a line point of \"%4\" at (%5,%6) lies on the plot's top or bottom edge")
                               .arg(what)
                               .arg(pixels.width())
                               .arg(pixels.height())
                               .arg(d.series)
                               .arg(p.x(), 0, 'f', 0)
                               .arg(p.y(), 0, 'f', 0);
            }
        }
        if (!legend.isEmpty() && covers(legend, d) && first(QStringLiteral("l ") + d.series))
            covered << QStringLiteral("%1 (%2x%3 px): the legend covers data of \"%4\"")
                           .arg(what)
                           .arg(pixels.width())
                           .arg(pixels.height())
                           .arg(d.series);
    }
    out << outside << covered;

    // No text (a title, an axis' label, a mark's label in its box, the legend's) over data.
    for (const DrawnText& t : texts) {
        const QRectF box = t.outline.boundingRect().adjusted(-kLabelFrame, 0, kLabelFrame, 0);
        for (const ChartDataShape& d : drawn.shapes) {
            if (!covers(box, d)) continue;
            if (!first(QStringLiteral("t ") + t.text + QLatin1Char(' ') + d.series)) break;
            out << QStringLiteral("%1 (%2x%3 px): text \"%4\" covers data of \"%5\"")
                       .arg(what)
                       .arg(pixels.width())
                       .arg(pixels.height())
                       .arg(t.text, d.series);
            break;
        }
    }

    const QRectF bounds = QRectF(QPointF(0, 0), QSizeF(pixels));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const QRectF r = texts[i].outline.boundingRect();
        const QRectF& clip = texts[i].clip;
        const auto textProblem = [&](const QString& problem) {
            return QStringLiteral("%1 (%2x%3 px): text \"%4\" at (%5,%6 %7x%8) %9")
                .arg(what)
                .arg(pixels.width())
                .arg(pixels.height())
                .arg(texts[i].text)
                .arg(r.x(), 0, 'f', 0)
                .arg(r.y(), 0, 'f', 0)
                .arg(r.width(), 0, 'f', 0)
                .arg(r.height(), 0, 'f', 0)
                .arg(problem);
        };
        if (!clip.isNull() && clip != bounds && !clip.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r))
            out << textProblem(QStringLiteral("is cut at the plot's edge"));
        if (!bounds.contains(r))
            out << textProblem(QStringLiteral("leaves the chart"));
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            if (texts[i].text == texts[j].text && texts[i].outline == texts[j].outline) continue;
            if (!texts[i].outline.intersects(texts[j].outline)) continue;
            // Outlines that meet only along an edge do not hide anything.
            if (texts[i].outline.intersected(texts[j].outline).boundingRect().isEmpty()) continue;
            out << QStringLiteral("%1 (%2x%3 px): texts \"%4\" and \"%5\" overlap")
                       .arg(what)
                       .arg(pixels.width())
                       .arg(pixels.height())
                       .arg(texts[i].text, texts[j].text);
        }
    }
    return out;
}

QStringList chartWidget(ChartWidget& widget) {
    widget.redrawNow();
    const QString name = widget.objectName().isEmpty() ? QStringLiteral("chart") : widget.objectName();
    return chart(widget.model(), widget.size(), name);
}

QStringList gridColumns(const QAbstractItemView& view, const QString& what0) {
    const QString what = named(what0, view.objectName());
    QStringList out;
    const QAbstractItemModel* model = view.model();
    if (!model) return out;
    const QHeaderView* header = nullptr;
    if (auto* t = qobject_cast<const QTableView*>(&view)) header = t->horizontalHeader();
    else if (auto* t = qobject_cast<const QTreeView*>(&view)) header = t->header();
    if (!header) return out;
    const int margin = itemTextMargin(view);
    const int headerMargin = view.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int rows = std::min(model->rowCount(), 2000);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (header->isSectionHidden(c)) continue;
        const int width = header->sectionSize(c);
        int widest = 0;
        QString widestText;
        for (int r = 0; r < rows; ++r) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty()) continue;
            // Free text (a name, a note: it holds letters) may be elided when the full text
            // is its tooltip; numbers and dates, whose format fixes their widest text, must fit.
            const bool freeText = std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.isLetter(); });
            if (freeText && view.textElideMode() != Qt::ElideNone &&
                index.data(Qt::ToolTipRole).toString() == text)
                continue;
            // What the delegate really draws, with the font, margins and decoration of the
            // painting: a fit measured some other way can still end in an ellipsis.
            QSize cell = view.visualRect(index).size();
            if (cell.isEmpty()) cell = QSize(width, view.fontMetrics().height() + 6);
            const Painted painted = paintedCell(view, index, cell.width(), cell.height());
            // A delegate that draws no text at all (an image for a code) hides nothing.
            if (!painted.text.isEmpty() && (painted.text != withoutBlanks(text) || painted.pastEdge))
                out << QStringLiteral("%1 column %2: \"%3\" is drawn as \"%4\"%5 in its %6 px")
                           .arg(what)
                           .arg(c)
                           .arg(text, painted.text,
                                painted.pastEdge ? QStringLiteral(" cut at the edges") : QString())
                           .arg(cell.width());
            const QVariant f = index.data(Qt::FontRole);
            const QFontMetrics fm(f.isValid() ? f.value<QFont>() : view.font());
            int w = 0;
            for (const QString& line : text.split(QLatin1Char('\n')))
                w = std::max(w, fm.horizontalAdvance(line));
            w += 2 * margin;
            if (w > widest) {
                widest = w;
                widestText = text;
            }
        }
        if (widest > width)
            out << QStringLiteral("%1 column %2: \"%3\" needs %4 px, the column has %5")
                       .arg(what)
                       .arg(c)
                       .arg(widestText)
                       .arg(widest)
                       .arg(width);
        const QString title = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (title.trimmed().isEmpty()) continue;
        const QFontMetrics hfm(header->font());
        const int need = hfm.horizontalAdvance(title) + 2 * headerMargin;
        if (need > width) {
            const QString tip = model->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString();
            if (tip != title || header->textElideMode() == Qt::ElideNone)
                out << QStringLiteral("%1 column %2: header \"%3\" needs %4 px, the column has %5, "
                                      "and it is not elided with its text as tooltip")
                           .arg(what)
                           .arg(c)
                           .arg(title)
                           .arg(need)
                           .arg(width);
        }
        // The section as the header paints it: a highlighted section's bold title, elided with
        // the plain font's measure, is wider than its ellipsis allows and is cut on both sides.
        const Painted painted = paintedSection(*header, c, width);
        const QString full = withoutBlanks(title);
        const bool elided = painted.text.endsWith(QChar(0x2026)) &&
                            full.startsWith(painted.text.chopped(1)) &&
                            model->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString() == title;
        if (painted.pastEdge || (painted.text != full && !elided))
            out << QStringLiteral("%1 column %2: header \"%3\" is drawn as \"%4\"%5 in its %6 px")
                       .arg(what)
                       .arg(c)
                       .arg(title, painted.text,
                            painted.pastEdge ? QStringLiteral(" cut at the edges") : QString())
                       .arg(width);
    }
    return out;
}

QStringList controls(QWidget& w) {
    QStringList out;
    const QString name = w.objectName();
    for (QLabel* l : w.findChildren<QLabel*>()) {
        if (!l->isVisible() || l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText)
            continue;
        if (!l->pixmap().isNull()) continue;
        const QFontMetrics fm(l->font());
        int need = 0;
        for (const QString& line : l->text().split(QLatin1Char('\n')))
            need = std::max(need, fm.horizontalAdvance(line));
        need += 2 * l->margin() + l->indent() * (l->indent() > 0 ? 1 : 0);
        if (need > l->contentsRect().width())
            out << QStringLiteral("%1/%2: label \"%3\" needs %4 px, it has %5")
                       .arg(name, l->objectName(), l->text())
                       .arg(need)
                       .arg(l->contentsRect().width());
    }
    // Charts, grids and memos lie inside the window: one pushed past its edge is cut.
    const QRect inside = w.rect();
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (!c->isVisible() || (!qobject_cast<ChartWidget*>(c) && !qobject_cast<QAbstractItemView*>(c) &&
                                !qobject_cast<QPlainTextEdit*>(c)))
            continue;
        const QRect at(c->mapTo(&w, QPoint(0, 0)), c->size());
        if (!inside.contains(at))
            out << QStringLiteral("%1/%2 at (%3,%4 %5x%6) is cut by the window's edge (%7x%8)")
                       .arg(name, c->objectName())
                       .arg(at.x())
                       .arg(at.y())
                       .arg(at.width())
                       .arg(at.height())
                       .arg(inside.width())
                       .arg(inside.height());
    }
    // A memo that does not wrap shows its widest line without scrolling sideways.
    for (QPlainTextEdit* e : w.findChildren<QPlainTextEdit*>()) {
        if (!e->isVisible() || e->lineWrapMode() != QPlainTextEdit::NoWrap) continue;
        if (e->toPlainText().isEmpty() || e->horizontalScrollBar()->maximum() <= 0) continue;
        out << QStringLiteral("%1/%2: its widest line is %3 px wider than the memo")
                   .arg(name, e->objectName())
                   .arg(e->horizontalScrollBar()->maximum());
    }
    // A read-only memo that the window sizes to its text shows every line: a last line
    // behind a scroll bar goes unread.
    for (QPlainTextEdit* e : w.findChildren<QPlainTextEdit*>()) {
        if (!e->isVisible() || !e->isReadOnly() || e->toPlainText().isEmpty()) continue;
        if (e->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) continue;
        if (e->verticalScrollBar()->maximum() <= 0) continue;
        const int lines = e->document()->blockCount();
        const int room = e->viewport()->height() / std::max(1, e->fontMetrics().lineSpacing());
        // Long logs scroll by design; a short text the memo nearly holds is cut.
        if (lines > 2 * room) continue;
        out << QStringLiteral("%1/%2: its %3 lines need a scroll bar, its last line is cut")
                   .arg(name, e->objectName())
                   .arg(lines);
    }
    // A closed list box shows its chosen item's whole text in its edit field.
    for (QComboBox* b : w.findChildren<QComboBox*>()) {
        if (!b->isVisible() || b->isEditable() || b->currentText().isEmpty()) continue;
        QStyleOptionComboBox opt;
        opt.initFrom(b);
        opt.editable = false;
        opt.currentText = b->currentText();
        const QRect field = b->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                       QStyle::SC_ComboBoxEditField, b);
        const int need = QFontMetrics(b->font()).horizontalAdvance(b->currentText());
        if (need > field.width())
            out << QStringLiteral("%1/%2: list box text \"%3\" needs %4 px, it has %5")
                       .arg(name, b->objectName(), b->currentText())
                       .arg(need)
                       .arg(field.width());
    }
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->text().isEmpty()) continue;
        if (!qobject_cast<QCheckBox*>(b) && !qobject_cast<QRadioButton*>(b)) continue;
        if (b->sizeHint().width() > b->width())
            out << QStringLiteral("%1/%2: \"%3\" needs %4 px, it has %5")
                       .arg(name, b->objectName(), b->text())
                       .arg(b->sizeHint().width())
                       .arg(b->width());
    }
    return out;
}

namespace {

// Pictures for a look by eye, only when PULSE_CONTENT_SHOTS names a folder.
QString shotFile(const QString& what, const char* suffix) {
    const QString folder = qEnvironmentVariable("PULSE_CONTENT_SHOTS");
    if (folder.isEmpty()) return QString();
    QDir().mkpath(folder);
    static int counter = 0;
    QString name = what;
    for (QChar& c : name)
        if (!c.isLetterOrNumber()) c = QLatin1Char('_');
    return QDir(folder).filePath(QStringLiteral("%1_%2.%3").arg(++counter, 4, 10, QLatin1Char('0')).arg(name, QLatin1String(suffix)));
}

} // namespace

void shoot(QWidget& widget, const QString& what) {
    const QString shot = shotFile(what.isEmpty() ? widget.objectName() : what, "png");
    if (!shot.isEmpty()) widget.grab().save(shot);
}

QStringList window(QWidget& w, const QString& what) {
    QStringList out = controls(w);
    const QString name = w.objectName();
    for (QAbstractItemView* v : w.findChildren<QAbstractItemView*>()) {
        if (!v->isVisible()) continue;
        out << gridColumns(*v, name + QLatin1Char('/') + v->objectName());
    }
    for (ChartWidget* c : w.findChildren<ChartWidget*>()) {
        if (!c->isVisible() || c->width() < 8 || c->height() < 8) continue;
        c->redrawNow();
        out << chart(c->model(), c->size(), name + QLatin1Char('/') + c->objectName());
    }
    // Once the charts were drawn as checked.
    shoot(w, what);
    return out;
}

namespace {

constexpr double kPxPerMm = 10.0; // fine enough that rounding of font sizes does not matter

// The report's own font at the scale above.
QFont reportFont(double points, bool bold) {
    return ::reportFont(points, bold, kPxPerMm);
}

bool drawsNothing(const LaidOutItem& item) {
    if (item.kind != ReportObjectKind::Memo || !item.memo) return false;
    return item.text.trimmed().isEmpty() && !item.memo->frame && !item.memo->background.isValid();
}

QString itemName(const LaidOutItem& item) {
    return item.name.isEmpty() ? QStringLiteral("(unnamed)") : item.name;
}

void checkMemo(const LaidOutItem& item, const QString& where, QStringList& out) {
    const ReportMemo& m = *item.memo;
    if (item.text.trimmed().isEmpty()) return;
    // At the size the memo is printed in: its own, or smaller for a text that needs it.
    const QFont font = reportFont(fittedMemoPoints(m, item.text, item.rectMm.size()), m.bold);
    const QFontMetricsF fm(font);
    const double pad = kMemoPaddingMm * kPxPerMm;
    const QRectF box(0, 0, item.rectMm.width() * kPxPerMm - 2 * pad, item.rectMm.height() * kPxPerMm - 2 * pad);
    checkWrappedColumns(item, font, box.width(), where, out);
    const QRectF used =
        fm.boundingRect(box, static_cast<int>(m.alignment) | Qt::TextWordWrap, item.text);
    // Word wrap cannot break a word: a word wider than the box runs out of it sideways. The
    // blank at the box's far sides still shows text.
    const double slack = pad;
    if (used.height() > box.height() + slack || used.width() > box.width() + slack)
        out << QStringLiteral("%1: the text of %2 needs %3 x %4 mm, its box holds %5 x %6 mm: \"%7\"")
                   .arg(where, itemName(item))
                   .arg((used.width() + 2 * pad) / kPxPerMm, 0, 'f', 1)
                   .arg((used.height() + 2 * pad) / kPxPerMm, 0, 'f', 1)
                   .arg(item.rectMm.width(), 0, 'f', 1)
                   .arg(item.rectMm.height(), 0, 'f', 1)
                   .arg(item.text.left(60));
}

void checkTable(const LaidOutItem& item, const QString& where, QStringList& out) {
    const ReportTable& t = *item.table;
    const double pad = 1.0 * kPxPerMm;
    auto fits = [&](const QString& text, bool bold, const ReportColumn& col, const char* part) {
        if (text.isEmpty()) return;
        const QFontMetricsF fm(reportFont(t.fontPoints, bold));
        const double need = fm.horizontalAdvance(text) + 2 * pad;
        const double height = fm.height();
        if (need > col.widthMm * kPxPerMm + 0.5 || height > t.rowHeightMm * kPxPerMm + 0.5)
            out << QStringLiteral("%1: table %2 %3 \"%4\" needs %5 mm, its column has %6 mm")
                       .arg(where, itemName(item), QLatin1String(part), text)
                       .arg(need / kPxPerMm, 0, 'f', 1)
                       .arg(col.widthMm, 0, 'f', 1);
    };
    for (std::size_t c = 0; c < t.columns.size(); ++c) {
        if (t.headerVisible) fits(t.columns[c].title, true, t.columns[c], "header");
        for (const QStringList& row : item.rows)
            if (static_cast<int>(c) < row.size())
                for (const QString& line : row[static_cast<int>(c)].split(QLatin1Char('\n')))
                    fits(line, false, t.columns[c], "cell");
    }
    checkTableRows(item, where, out);
}

} // namespace

QStringList reportPage(const LaidOutPage& page, const QString& what) {
    QStringList out;
    const QRectF paper(QPointF(0, 0), page.sizeMm);
    const double tolerance = 0.2; // mm
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        const LaidOutItem& a = page.items[i];
        if (drawsNothing(a)) continue;
        if (!paper.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(a.rectMm))
            out << QStringLiteral("%1: %2 lies outside the page").arg(what, itemName(a));
        for (std::size_t j = i + 1; j < page.items.size(); ++j) {
            const LaidOutItem& b = page.items[j];
            if (drawsNothing(b)) continue;
            const QRectF common = a.rectMm.intersected(b.rectMm);
            if (common.width() > tolerance && common.height() > tolerance)
                out << QStringLiteral("%1: %2 and %3 overlap by %4 x %5 mm")
                           .arg(what, itemName(a), itemName(b))
                           .arg(common.width(), 0, 'f', 1)
                           .arg(common.height(), 0, 'f', 1);
        }
        switch (a.kind) {
        case ReportObjectKind::Memo:
            if (a.memo) checkMemo(a, what, out);
            break;
        case ReportObjectKind::Table:
            if (a.table) checkTable(a, what, out);
            break;
        case ReportObjectKind::Chart:
            if (a.chart) {
                const QSize px(static_cast<int>(std::lround(a.rectMm.width() * 96.0 / 25.4)),
                               static_cast<int>(std::lround(a.rectMm.height() * 96.0 / 25.4)));
                out << chart(*a.chart, px, what + QLatin1Char(' ') + itemName(a));
            }
            break;
        }
    }
    return out;
}

QStringList report(Report& r, const QString& what0) {
    const QString what = named(what0, r.title.isEmpty() ? QStringLiteral("report") : r.title);
    const QString pdf = shotFile(what, "pdf");
    if (!pdf.isEmpty()) exportReportPdf(r, pdf);
    LaidOutReport laid;
    ReportLayoutOptions options;
    options.printedAt = QDateTime(QDate(2026, 12, 17), QTime(10, 5));
    if (!layoutReport(r, laid, options)) return {what + QStringLiteral(": layout cancelled")};
    QStringList out;
    for (std::size_t p = 0; p < laid.pages.size(); ++p)
        out << reportPage(laid.pages[p], QStringLiteral("%1 page %2").arg(what).arg(p + 1));
    return out;
}

bool mentions(const QStringList& problems, const QString& text) {
    return std::any_of(problems.begin(), problems.end(), [&](const QString& p) { return p.contains(text); });
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCoreApplication::processEvents();
    }
}

void forEachLanguage(LanguageManager& languages,
                     const std::function<void(int language, const QString& tag)>& body) {
    const char* tags[] = {"", "ru", "en", "zh"};
    for (int language : {LanguageManager::Russian, LanguageManager::English, LanguageManager::Chinese}) {
        languages.setActiveLanguage(language);
        settle();
        body(language, QString::fromLatin1(tags[language]));
    }
    languages.setActiveLanguage(LanguageManager::Russian);
    settle();
}

} // namespace contentcheck
