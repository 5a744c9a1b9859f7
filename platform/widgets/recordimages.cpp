#include "platform/widgets/recordimages.h"

#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Renders the SVG at whatever size is asked, without the icon-engine plugin.
class SvgEngine : public QIconEngine {
public:
    explicit SvgEngine(const QString& path) : path_(path) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QSvgRenderer renderer(path_);
        if (mode == QIcon::Disabled) painter->setOpacity(0.45);
        renderer.render(painter, QRectF(rect));
        painter->setOpacity(1.0);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    QIconEngine* clone() const override { return new SvgEngine(path_); }

private:
    QString path_;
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
    const QRect target(option.rect.center().x() - side / 2 + 1,
                       option.rect.center().y() - side / 2 + 1, side, side);
    recordImage(image).paint(painter, target);
    painter->restore();
}
