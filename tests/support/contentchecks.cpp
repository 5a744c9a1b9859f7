#include "support/contentchecks.h"

#include "platform/charts/chartpaint.h"
#include "platform/charts/chartwidget.h"
#include "platform/reports/reportpaint.h"
#include "platform/reports/reportexport.h"
#include "platform/translations/languagemanager.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QPainter>
#include <QStyle>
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
        if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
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
        texts.push_back({text, transform_.map(QPolygonF(r))});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<DrawnText> texts;

private:
    QTransform transform_;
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

    const QRectF bounds = QRectF(QPointF(0, 0), QSizeF(pixels));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const QRectF r = texts[i].outline.boundingRect();
        if (!bounds.contains(r))
            out << QStringLiteral("%1 (%2x%3 px): text \"%4\" at (%5,%6 %7x%8) leaves the chart")
                       .arg(what)
                       .arg(pixels.width())
                       .arg(pixels.height())
                       .arg(texts[i].text)
                       .arg(r.x(), 0, 'f', 0)
                       .arg(r.y(), 0, 'f', 0)
                       .arg(r.width(), 0, 'f', 0)
                       .arg(r.height(), 0, 'f', 0);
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
    shoot(w, what);
    for (QAbstractItemView* v : w.findChildren<QAbstractItemView*>()) {
        if (!v->isVisible()) continue;
        out << gridColumns(*v, name + QLatin1Char('/') + v->objectName());
    }
    for (ChartWidget* c : w.findChildren<ChartWidget*>()) {
        if (!c->isVisible() || c->width() < 8 || c->height() < 8) continue;
        c->redrawNow();
        out << chart(c->model(), c->size(), name + QLatin1Char('/') + c->objectName());
    }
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
    const QFontMetricsF fm(reportFont(fittedMemoPoints(m, item.text, item.rectMm.size()), m.bold));
    const double pad = kMemoPaddingMm * kPxPerMm;
    const QRectF box(0, 0, item.rectMm.width() * kPxPerMm - 2 * pad, item.rectMm.height() * kPxPerMm - 2 * pad);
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
            if (static_cast<int>(c) < row.size()) fits(row[static_cast<int>(c)], false, t.columns[c], "cell");
    }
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
