#include "platform/widgets/datetyping.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>

namespace datetyping {

namespace {

enum Part { Day, Month, Year };

// The order of day, month and year in a format; Russian order when the format names none.
std::array<Part, 3> orderOf(const QString& format) {
    std::array<std::pair<qsizetype, Part>, 3> at{{{format.indexOf(QLatin1Char('d')), Day},
                                                  {format.indexOf(QLatin1Char('M')), Month},
                                                  {format.indexOf(QLatin1Char('y')), Year}}};
    for (const auto& p : at)
        if (p.first < 0) return {Day, Month, Year};
    std::sort(at.begin(), at.end());
    return {at[0].second, at[1].second, at[2].second};
}

int widthOf(Part p) {
    return p == Year ? 4 : 2;
}

} // namespace

QString editFormat(const QLocale& locale) {
    QString f = locale.dateFormat(QLocale::ShortFormat);
    static const QRegularExpression year(QStringLiteral("y+")), month(QStringLiteral("M+")),
        day(QStringLiteral("d+"));
    f.replace(year, QStringLiteral("yyyy"));
    f.replace(month, QStringLiteral("MM"));
    f.replace(day, QStringLiteral("dd"));
    if (!f.contains(QLatin1String("dd")) || !f.contains(QLatin1String("MM")) ||
        !f.contains(QLatin1String("yyyy")))
        return QStringLiteral("dd.MM.yyyy");
    return f;
}

namespace {

// The one separator character typed between the numbers (blanks aside); null when there is
// none or more than one kind.
QChar typedSeparator(const QString& text) {
    QChar found;
    for (QChar c : text) {
        if (c.isDigit() || c.isSpace()) continue;
        if (!found.isNull() && c != found) return {};
        found = c;
    }
    return found;
}

QChar separatorOf(const QString& format) {
    for (QChar c : format)
        if (!c.isLetter()) return c;
    return {};
}

// The order of numbers split by separators. Each language's separator brings its own
// order when it is not the interface's: "." and "-" day first (15.03.1980, and the
// program's own 15-03-1980), "/" month first (03/15/1980). A year of four digits first is
// always year, month, day (1980-03-15, 1980/3/15); one last moves the order to a year-last one.
std::array<Part, 3> typedOrder(const QStringList& numbers, QChar separator, const QString& format) {
    constexpr std::array<Part, 3> yearFirst{Year, Month, Day};
    const std::array<Part, 3> ofSeparator = separator == u'/'
                                                ? std::array<Part, 3>{Month, Day, Year}
                                                : std::array<Part, 3>{Day, Month, Year};
    if (numbers[0].size() > 2) return yearFirst;
    std::array<Part, 3> order = orderOf(format);
    if (!separator.isNull() && separator != separatorOf(format)) order = ofSeparator;
    if (numbers[2].size() > 2 && order[2] != Year) order = ofSeparator;
    return order;
}

} // namespace

std::optional<QDate> parse(const QString& text, const QString& format, const QDate& today) {
    std::array<Part, 3> order = orderOf(format);
    static const QRegularExpression separators(QStringLiteral("[^0-9]+"));
    QStringList numbers = text.trimmed().split(separators, Qt::SkipEmptyParts);
    if (numbers.size() == 3) order = typedOrder(numbers, typedSeparator(text.trimmed()), format);
    if (numbers.size() == 1) {
        // Digits alone: cut in the format's widths; a short year is the last two digits.
        const QString digits = numbers.front();
        const int full = widthOf(order[0]) + widthOf(order[1]) + widthOf(order[2]);
        const int shortYear = full - 2;
        if (digits.size() != full && !(digits.size() == shortYear && order[2] == Year))
            return std::nullopt;
        numbers.clear();
        int at = 0;
        for (const Part p : order) {
            const int w = (p == Year && digits.size() == shortYear) ? 2 : widthOf(p);
            numbers << digits.mid(at, w);
            at += w;
        }
    }
    if (numbers.size() != 3) return std::nullopt;
    int value[3] = {0, 0, 0};
    int yearDigits = 0;
    for (int i = 0; i < 3; ++i) {
        if (numbers[i].size() > widthOf(order[i])) return std::nullopt;
        value[order[i]] = numbers[i].toInt();
        if (order[i] == Year) yearDigits = int(numbers[i].size());
    }
    if (yearDigits <= 2) {
        const int century = today.year() / 100 * 100;
        value[Year] += century;
        if (QDate(value[Year], value[Month], value[Day]) > today) value[Year] -= 100;
    } else if (yearDigits != 4) {
        return std::nullopt;
    }
    const QDate date(value[Year], value[Month], value[Day]);
    if (!date.isValid()) return std::nullopt;
    return date;
}

QString pattern(const QString& format) {
    QString out = format;
    out.replace(QLatin1String("yyyy"), QCoreApplication::translate("DateBox", "гггг"));
    out.replace(QLatin1String("MM"), QCoreApplication::translate("DateBox", "мм"));
    out.replace(QLatin1String("dd"), QCoreApplication::translate("DateBox", "дд"));
    return out;
}

} // namespace datetyping
