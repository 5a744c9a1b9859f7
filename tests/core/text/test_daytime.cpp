/*
 * Checks that dates and times turn into day numbers and back, and that day numbers are formatted
 * by pattern. A day number is a double whose whole part counts days from 30-12-1899 and whose
 * fraction is the time of day. The last test changes the process's time zone through a scope
 * object, which has to stay alive while the format calls run.
 */
#include "core/text/daytime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace {

TEST(DayTime, DayNumbersOfKnownDates) {
    EXPECT_DOUBLE_EQ(daytime::fromDate(QDate(1899, 12, 30)), 0.0);
    EXPECT_DOUBLE_EQ(daytime::fromDate(QDate(1900, 1, 1)), 2.0);
    EXPECT_DOUBLE_EQ(daytime::fromDate(QDate(2000, 1, 1)), 36526.0);
    EXPECT_DOUBLE_EQ(daytime::fromDateTime(QDateTime(QDate(2000, 1, 1), QTime(18, 0))), 36526.75);
    // The time is taken away from a negative whole day: 6:00 is 0.25, so this is -1 - 0.25 = -1.25
    // and not -0.75.
    EXPECT_DOUBLE_EQ(daytime::fromDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_EQ(daytime::toDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
}

// Before 30-12-1899 the fraction counts forward from the whole day: date and time come
// back as they went in, never a day later with the time mirrored.
TEST(DayTime, DateAndTimeBeforeTheEpochKeepTheirDayAndTime) {
    struct Case {
        QDate date;
        QTime time;
        double dayNumber;
    };
    const Case cases[] = {
        {QDate(1880, 3, 15), QTime(14, 30), -7229 - 14.5 / 24},
        {QDate(1899, 12, 29), QTime(6, 0), -1.25},
        {QDate(1899, 12, 30), QTime(18, 0), 0.75},
        {QDate(1800, 1, 1), QTime(0, 0), -36522},
        {QDate(2000, 1, 1), QTime(18, 0), 36526.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        const double v = daytime::fromDateAndTime(c.date, c.time);
        EXPECT_DOUBLE_EQ(v, c.dayNumber);
        EXPECT_EQ(daytime::toDate(v), c.date);
        EXPECT_EQ(daytime::toTime(v), c.time);
        // Both ways in must give the identical double, so this compares exactly, while the
        // hand-worked dayNumber is allowed a few units in the last place.
        EXPECT_EQ(daytime::fromDateTime(QDateTime(c.date, c.time)), v);
    }
    EXPECT_FALSE(daytime::toTime(std::nan("")).isValid());
}

TEST(DayTime, RoundTripsToTheMillisecond) {
    const QDateTime samples[] = {
        QDateTime(QDate(2026, 12, 17), QTime(4, 45, 51, 123)),
        QDateTime(QDate(1950, 2, 28), QTime(23, 59, 59, 999)),
        QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
    };
    for (const auto& dt : samples)
        EXPECT_EQ(daytime::toDateTime(daytime::fromDateTime(dt)), dt) << dt.toString().toStdString();
    // A fraction that rounds up to the next midnight moves to the next day.
    EXPECT_EQ(daytime::toDateTime(1.0 - 1e-10), QDateTime(QDate(1899, 12, 31), QTime(0, 0)));
    EXPECT_FALSE(daytime::toDateTime(std::nan("")).isValid());
    // 1e300 is finite but far beyond the calendar, so it has to be refused as NaN is.
    EXPECT_FALSE(daytime::toDateTime(1e300).isValid());
}

TEST(DayTime, CalendarDateIgnoresTheTimeOfDay) {
    // 1e-7 of a day is 8.64 ms, so this is still 1 January, at about 23:59:59.991.
    EXPECT_EQ(daytime::toDate(36526.9999999), QDate(2000, 1, 1)) << "no rounding into the next day";
    EXPECT_EQ(daytime::toDate(-1.25), QDate(1899, 12, 29));
    EXPECT_FALSE(daytime::toDate(std::nan("")).isValid());
}

TEST(DayTime, FormatsThePatternsOfTheProgram) {
    // Day, month, hour, minute and second are single digits, so padding shows: dd gives 07 where d
    // gives 7.
    const QDateTime dt(QDate(2024, 5, 7), QTime(9, 5, 3, 42));
    const double v = daytime::fromDateTime(dt);
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"dd-mm-yyyy hh:nn:ss:zzz", "07-05-2024 09:05:03:042"},
        {"dd.mm.yy", "07.05.24"},
        {"yyyy-mm-dd hh:nn", "2024-05-07 09:05"},
        {"hh:mm", "09:05"},
        {"d.m.yyyy h:n:s", "7.5.2024 9:5:3"},
        {"'at' hh\"h\"", "at 09h"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(daytime::format(c.pattern, v).toStdString(), c.expected) << c.pattern;
    EXPECT_EQ(daytime::format("d mmmm yyyy hh:nn", v, QLocale(QLocale::English)), "7 May 2024 09:05");
    // Without a locale argument the month name is Russian; only its first letters are compared, so
    // both май and мая pass.
    const QString ru = daytime::format("d mmmm yyyy", v);
    EXPECT_TRUE(ru.startsWith(QString::fromUtf8("7 ма"))) << ru.toStdString();
    EXPECT_TRUE(daytime::format("dd", std::nan("")).isEmpty());
}

// Sets the process's time zone for a scope.
class TimeZoneScope {
public:
    // qgetenv gives an empty array for an unset variable as well as for an empty one, so had_
    // keeps the two apart for the destructor.
    explicit TimeZoneScope(const char* zone) : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope() {
        if (had_) qputenv("TZ", old_);
        else qunsetenv("TZ");
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    bool had_;
    QByteArray old_;
};

TEST(DayTime, FormatsTheWallClockEvenInTheHourAClockChangeSkips) {
    const TimeZoneScope berlin("Europe/Berlin");
    // 31-03-2024: clocks in Berlin went from 02:00 straight to 03:00.
    const double skipped = daytime::fromDate(QDate(2024, 3, 31)) + 2.5 / 24;
    EXPECT_EQ(daytime::format("dd.mm.yyyy hh:nn", skipped).toStdString(), "31.03.2024 02:30");
    // 12.25 / 24 is 12:15 on a summer day, when Berlin is two hours ahead of UTC, so an applied
    // offset would show.
    const double summer = daytime::fromDate(QDate(2024, 7, 1)) + 12.25 / 24;
    EXPECT_EQ(daytime::format("dd.mm.yyyy hh:nn", summer).toStdString(), "01.07.2024 12:15");
}

} // namespace
