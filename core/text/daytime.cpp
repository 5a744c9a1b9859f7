/*
 * Converts between Qt dates and times and day numbers, doubles whose integer part counts days from
 * 1899-12-30 and whose fraction is the time of day, and prints such readings by a pattern. On the
 * way back, splitDayNumber does the range check and the rounding for toDateTime, toTime and the
 * day-number format, while toDate reads the day alone. Both format overloads reduce their input to
 * a date and a time for formatParts. Numbers that cannot be read give an invalid Qt value or an
 * empty string, so callers have to test the result.
 */
#include "core/text/daytime.h"

#include <cmath>

namespace daytime {

namespace {
constexpr qint64 kMsPerDay = 86400000;
const qint64 kEpochJulian = QDate(1899, 12, 30).toJulianDay();
} // namespace

double fromDate(const QDate& d) {
    return static_cast<double>(d.toJulianDay() - kEpochJulian);
}

double fromDateAndTime(const QDate& date, const QTime& time) {
    const double day = fromDate(date);
    // 06:00 on 1899-12-29 is -1 - 0.25 = -1.25. Below zero, a later time on the same day is
    // therefore a smaller number, so plain comparison does not follow the clock there.
    const double frac =
        time.isValid() ? static_cast<double>(time.msecsSinceStartOfDay()) / kMsPerDay : 0.0;
    // Before the epoch the integer part is the day and the fraction still counts forward.
    return day < 0 ? day - frac : day + frac;
}

double fromDateTime(const QDateTime& dt) {
    return fromDateAndTime(dt.date(), dt.time());
}

namespace {

// The calendar date and the wall-clock time a day number reads; false outside the years
// 1..9999 or for a non-finite value. No time zone is involved: a day number is a reading.
bool splitDayNumber(double dayNumber, QDate& date, QTime& time) {
    // The coarse limit keeps the conversion to an integer in range; the exact limit on years
    // follows once the date is known.
    if (!std::isfinite(dayNumber) || std::fabs(dayNumber) > 3.0e6) return false;
    double dayPart = std::trunc(dayNumber);
    qint64 ms = std::llround(std::fabs(dayNumber - dayPart) * kMsPerDay);
    qint64 day = static_cast<qint64>(dayPart);
    // Rounding can reach a full 86400000 ms, which QTime cannot hold: 1.9999999999 reads as day 2
    // at 00:00.
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        day += dayNumber < 0 ? -1 : 1;
    }
    date = QDate::fromJulianDay(kEpochJulian + day);
    if (!date.isValid() || date.year() < 1 || date.year() > 9999) return false;
    time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
    return true;
}

QString formatParts(const QString& pattern, const QDate& d, const QTime& t,
                    const QLocale& locale);

} // namespace

QDateTime toDateTime(double dayNumber) {
    QDate date;
    QTime time;
    if (!splitDayNumber(dayNumber, date, time)) return {};
    return QDateTime(date, time);
}

QTime toTime(double dayNumber) {
    QDate date;
    QTime time;
    // A day outside the accepted years makes the time invalid too, even though the fraction alone
    // could be read.
    if (!splitDayNumber(dayNumber, date, time)) return {};
    return time;
}

QDate toDate(double dayNumber) {
    // Uses neither the rounding nor the year limit of splitDayNumber: 2958466 gives a date in the
    // year 10000 here, while format returns an empty string for it.
    if (!std::isfinite(dayNumber) || std::fabs(dayNumber) > 3.0e6) return {};
    return QDate::fromJulianDay(kEpochJulian + static_cast<qint64>(std::trunc(dayNumber)));
}

double now() { return fromDateTime(QDateTime::currentDateTime()); }

// Formatting a day number reads its date and time directly: a local QDateTime would ask
// the system for the time zone at every cell of a grid.
QString format(const QString& pattern, double dayNumber, const QLocale& locale) {
    QDate date;
    QTime time;
    if (!splitDayNumber(dayNumber, date, time)) return QString();
    return formatParts(pattern, date, time, locale);
}

QString format(const QString& pattern, const QDateTime& dt, const QLocale& locale) {
    if (!dt.isValid()) return QString();
    return formatParts(pattern, dt.date(), dt.time(), locale);
}

namespace {

QString formatParts(const QString& pattern, const QDate& d, const QTime& t,
                    const QLocale& locale) {
    QString out;
    // Decides whether "m" or "mm" means minutes or month: minutes in "hh:mm", month in "dd.mm".
    // Minutes clear it again, so a second "mm" is the month.
    bool lastWasHour = false;
    const int n = static_cast<int>(pattern.size());
    auto runOf = [&](int i) {
        int j = i;
        const QChar c = pattern[i].toLower();
        while (j < n && pattern[j].toLower() == c) ++j;
        return j - i;
    };
    auto two = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
    for (int i = 0; i < n;) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        // Quoted text is copied as it stands and leaves lastWasHour alone, so "mm" still means
        // minutes behind a quoted word. An unclosed quote runs to the end of the pattern.
        if (c == u'"' || c == u'\'') {
            int j = i + 1;
            while (j < n && pattern[j] != c) out += pattern[j++];
            i = j < n ? j + 1 : j;
            continue;
        }
        const int len = runOf(i);
        if (lc == u'd') {
            if (len == 1) out += QString::number(d.day());
            else if (len == 2) out += two(d.day());
            else if (len == 3) out += locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else out += locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
            lastWasHour = false;
        } else if (lc == u'm') {
            if (lastWasHour && len <= 2) {
                out += len == 1 ? QString::number(t.minute()) : two(t.minute());
            } else if (len == 1) out += QString::number(d.month());
            else if (len == 2) out += two(d.month());
            else if (len == 3) out += locale.monthName(d.month(), QLocale::ShortFormat);
            else out += locale.monthName(d.month(), QLocale::LongFormat);
            lastWasHour = false;
        } else if (lc == u'y') {
            // Three or more letters give the full year, padded to four digits: 987 becomes "0987",
            // and "yy" gives "87".
            out += len <= 2 ? two(d.year() % 100) : QString::number(d.year()).rightJustified(4, u'0');
            lastWasHour = false;
        } else if (lc == u'h') {
            out += len == 1 ? QString::number(t.hour()) : two(t.hour());
            lastWasHour = true;
        } else if (lc == u'n') {
            out += len == 1 ? QString::number(t.minute()) : two(t.minute());
            lastWasHour = false;
        } else if (lc == u's') {
            out += len == 1 ? QString::number(t.second()) : two(t.second());
            lastWasHour = false;
        } else if (lc == u'z') {
            out += len < 3 ? QString::number(t.msec())
                           : QString::number(t.msec()).rightJustified(3, u'0');
            lastWasHour = false;
        } else {
            out += QString(len, c);
            // Separators between hour and minutes keep the "minutes" reading of "mm".
            if (c.isLetter()) lastWasHour = false;
        }
        // len is at least 1, so the loop moves on for any character.
        i += len;
    }
    return out;
}

} // namespace

} // namespace daytime
