/*
 * Keeps window sizes as text rows and turns them back into numbers on request. Reading and writing
 * both look a row up through find, so they agree on which row belongs to a name. The number is
 * checked on reading, so setRows can take over rows holding any text.
 */
#include "views/vez/vezviewsizes.h"

#include "core/text/numtext.h"

namespace vez {

QStringList ViewSizeList::defaultRows() {
    return {QStringLiteral("X2=766"), QStringLiteral("Y2=212"), QStringLiteral("X0=512"),
            QStringLiteral("Y0=355"), QStringLiteral("X1=524"), QStringLiteral("Y1=356"),
            QStringLiteral("X3=688"), QStringLiteral("Y3=356"), QStringLiteral("X4=688"),
            QStringLiteral("Y4=356"), QStringLiteral("X5=722"), QStringLiteral("Y5=358"),
            QStringLiteral("X6=460"), QStringLiteral("Y6=358"), QStringLiteral("X8=722"),
            QStringLiteral("Y8=360")};
}

int ViewSizeList::find(const QString& name) const {
    // The equals sign is part of the prefix, so a search for X1 does not stop at a row such as
    // X10=500.
    const QString prefix = name + QLatin1Char('=');
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].startsWith(prefix)) return i;
    return -1;
}

std::optional<int> ViewSizeList::value(const QString& axis, int key) const {
    const QString name = axis + QString::number(key);
    const int i = find(name);
    if (i < 0) return std::nullopt;
    // Spaces around the number are dropped first, since the digit check would refuse the row for
    // them.
    const QString text = rows_[i].mid(name.size() + 1).trimmed();
    // Digits only: a sign, a fraction or an exponent makes the row unusable.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    const std::optional<long long> v = numtext::parseInt(text.toStdString());
    if (!v || *v <= 0 || *v > kLargest) return std::nullopt;
    return static_cast<int>(*v);
}

// Width and height are replaced independently: with the default rows, key 2 gives 766 by 212 and
// key 7 returns current unchanged.
QSize ViewSizeList::apply(int key, QSize current) const {
    if (const auto w = width(key)) current.setWidth(*w);
    if (const auto h = height(key)) current.setHeight(*h);
    return current;
}

void ViewSizeList::set(const QString& name, int value) {
    const QString row = name + QLatin1Char('=') + QString::number(value);
    const int i = find(name);
    if (i < 0)
        rows_.append(row);
    else
        rows_[i] = row;
}

void ViewSizeList::store(int key, QSize size) {
    set(QStringLiteral("X") + QString::number(key), size.width());
    set(QStringLiteral("Y") + QString::number(key), size.height());
}

} // namespace vez
