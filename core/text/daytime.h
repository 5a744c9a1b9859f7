#pragma once
// Date-times as day numbers: days since 30-12-1899, the fraction being the time of day.
// Every date-time the program stores or exchanges goes through these functions.

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace daytime {

// Local date-time to day number (millisecond resolution).
double fromDateTime(const QDateTime& dt);
double fromDate(const QDate& d);
// A calendar date and a wall-clock time as one day number. Before 30-12-1899 the number is
// negative and its fraction still counts forward from the whole day: 15-03-1880 14:30 is
// -7230.604..., not -7231 + 0.604. An invalid time reads as midnight.
double fromDateAndTime(const QDate& date, const QTime& time);
// The wall-clock time a day number reads (the inverse of the fraction rule above);
// an invalid QTime outside the calendar.
QTime toTime(double dayNumber);
// Day number to local date-time; the time is rounded to the millisecond.
// A non-finite value or one outside the years 1..9999 gives an invalid QDateTime.
QDateTime toDateTime(double dayNumber);
double now();
// The calendar date of a day number: its integer part; the time of day never moves it.
QDate toDate(double dayNumber);

// Formats a day number with the program's date patterns:
// d dd (day), ddd dddd (day names), m mm (month, or minutes right after h/hh),
// mmm mmmm (month names), yy yyyy, h hh, n nn (minutes), s ss, z zzz, and text in
// double or single quotes copied as it stands. Names come from the given locale.
QString format(const QString& pattern, double dayNumber,
               const QLocale& locale = QLocale(QLocale::Russian));
QString format(const QString& pattern, const QDateTime& dt,
               const QLocale& locale = QLocale(QLocale::Russian));

} // namespace daytime
