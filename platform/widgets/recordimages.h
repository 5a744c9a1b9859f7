#pragma once
// The small images the archive's grids and the windows that show the archive's records
// draw: a man, a woman, a registration, and the start and stop marks of a long job.

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QStyledItemDelegate>

enum class RecordImage { Man, Woman, Registration, JobStart, JobStop };

// Drawn from the SVG resources at any size.
QIcon recordImage(RecordImage image);

// Paints a column as one image centred on white instead of its text: the gender column
// (man for 0, woman for anything else) or the registration mark.
class RecordImageDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum Kind { Gender, Registration };
    explicit RecordImageDelegate(Kind kind, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), kind_(kind) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    Kind kind_;
    // One rendering per image and size: a grid repaints every visible row at each move,
    // and parsing the SVG for each cell would cost more than the rest of the move.
    mutable QHash<quint64, QPixmap> rendered_;
};
