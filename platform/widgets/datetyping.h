#pragma once
// Dates as the user types them in the interface language's order. Kept apart from the date
// box so the reading can be checked without a window.

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

namespace datetyping {

// The edit format of a locale's short date: numbers only, day and month of two digits and
// a year of four (a birth date needs its century), in the locale's order and separator.
QString editFormat(const QLocale& locale);

// The date `text` stands for in `format`'s order of day, month and year: its numbers split
// by any separators, or its digits alone ("15031980" for "dd.MM.yyyy"). The separators of
// every interface language are taken in each: "." or "-" between numbers not in the
// format's own separator read day first, "/" month first, and a four-digit year first
// reads year, month, day. A two-digit year takes the latest century that does not put
// the date after `today`. nullopt when the text names no date of the calendar.
std::optional<QDate> parse(const QString& text, const QString& format, const QDate& today);

// The input pattern shown in an empty box: the format with its letters in the interface
// language ("дд.мм.гггг").
QString pattern(const QString& format);

} // namespace datetyping
