/*
 * Renders the SVG images for two users: icons, through an engine that draws at the size asked, and
 * grid cells, through the delegate. recordImage picks the resource and wraps it in an engine, and
 * the delegate paints that same icon into a pixmap of its own. Both keep finished pixmaps by size
 * and device pixel ratio, so a repaint mostly costs a lookup and a copy.
 */
#include "platform/widgets/recordimages.h"

#include <QHash>
#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Renders the SVG at whatever size is asked, without the icon-engine plugin; each size and
// mode is rendered once, since a button or grid repaints its image far more often.
class SvgEngine : public QIconEngine {
public:
    explicit SvgEngine(const QString& path) : path_(path) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, rendered(rect.size(), ratio, mode));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        return rendered(size, 1.0, mode);
    }
    // The clone starts with an empty cache and renders its images anew.
    QIconEngine* clone() const override { return new SvgEngine(path_); }

private:
    QPixmap rendered(const QSize& size, qreal ratio, QIcon::Mode mode) {
        const QString key = QStringLiteral("%1x%2@%3/%4")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(ratio)
                                .arg(int(mode));
        auto found = cache_.constFind(key);
        if (found != cache_.cend()) return *found;
        // The pixmap is measured in device pixels but painted in logical ones: 16x16 at ratio 1.5
        // gives 24x24 pixels, while the render rectangle below stays 16x16.
        QPixmap pm(size * ratio);
        pm.setDevicePixelRatio(ratio);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        if (mode == QIcon::Disabled) p.setOpacity(0.45);
        QSvgRenderer renderer(path_);
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
        p.end();
        // Emptied as a whole before the insert, so the cache never holds more than 17 pixmaps.
        if (cache_.size() > 16) cache_.clear();
        return *cache_.insert(key, pm);
    }

    QString path_;
    QHash<QString, QPixmap> cache_;
};

} // namespace

QIcon recordImage(RecordImage image) {
    const char* name = "man";
    switch (image) {
    case RecordImage::Man: name = "man"; break;
    case RecordImage::Woman: name = "woman"; break;
    case RecordImage::Registration: name = "registration"; break;
    case RecordImage::JobStart: name = "import_start"; break;
    case RecordImage::JobStop: name = "import_stop"; break;
    }
    // The icon takes ownership of the engine.
    return QIcon(new SvgEngine(QStringLiteral(":/widgets/images/%1.svg").arg(QLatin1String(name))));
}

void RecordImageDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QVariant value = index.data(Qt::EditRole);
    // A row without a record (a placeholder) shows nothing here.
    if (!value.isValid()) return;
    painter->save();
    painter->fillRect(option.rect, Qt::white);
    const RecordImage image = kind_ == Registration ? RecordImage::Registration
                              : value.toInt() != 0  ? RecordImage::Woman
                                                    : RecordImage::Man;
    const int side = std::min({option.rect.width(), option.rect.height(), 16});
    // QRect::center rounds down, hence the + 1: in a cell 40 wide at x 0 the centre is 19, and a
    // side of 16 starts at 12, leaving 12 pixels on each side.
    const QRect target(option.rect.center().x() - side / 2 + 1,
                       option.rect.center().y() - side / 2 + 1, side, side);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The side is at most 16 and fits the low 16 bits; the ratio in hundredths (1.25 gives 125)
    // starts at bit 16 and the image at bit 48, so the parts cannot overlap.
    const quint64 key = (quint64(image) << 48) | (quint64(qRound(ratio * 100)) << 16) | quint64(side);
    auto cached = rendered_.constFind(key);
    if (cached == rendered_.cend()) {
        QPixmap pm(QSize(side, side) * ratio);
        pm.setDevicePixelRatio(ratio);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        // The engine reads the ratio from the pixmap being painted, so it renders at the same
        // sharpness.
        recordImage(image).paint(&p, QRect(0, 0, side, side));
        p.end();
        cached = rendered_.insert(key, pm);
    }
    painter->drawPixmap(target, *cached);
    painter->restore();
}
