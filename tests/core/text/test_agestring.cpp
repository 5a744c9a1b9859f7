#include "core/text/agestring.h"
#include "core/text/daytime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double day(int y, int m, int d, int hour = 0) {
    return daytime::fromDateTime(QDateTime(QDate(y, m, d), QTime(hour, 0)));
}

TEST(AgeString, CountsYearsMonthsAndDays) {
    struct Case {
        double born;
        double reference;
        const char* text;
        int years, months, days;
    };
    const Case cases[] = {
        // The days of the incomplete month are counted to the end of the birth month.
        {day(2000, 5, 20), day(2020, 5, 10), "19.11.22", 19, 11, 22},
        // Born at noon: the half day to the next month is cut off.
        {day(2000, 5, 20, 12), day(2020, 5, 10), "19.11.21", 19, 11, 21},
        {day(1990, 3, 10), day(2020, 3, 10), "30.00.00", 30, 0, 0},
        {day(1990, 3, 10), day(2020, 2, 10), "29.11.00", 29, 11, 0},
        {day(1990, 12, 31), day(2021, 1, 1), "30.00.02", 30, 0, 2},
        // A short birth month: February 2001 has 28 days.
        {day(2001, 2, 20), day(2001, 4, 5), "0.01.14", 0, 1, 14},
        // Born later on the day of the reference.
        {day(2020, 5, 10, 20), day(2020, 5, 10, 8), "0.00.00", 0, 0, 0},
        // The time of day of the reference does not count.
        {day(1990, 3, 10), day(2020, 3, 10, 23), "30.00.00", 30, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = AgeString(c.born, c.reference);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        EXPECT_EQ(AgeText, text);
        EXPECT_EQ(AgeYears, c.years);
        EXPECT_EQ(AgeMonths, c.months);
        EXPECT_EQ(AgeDays, c.days);
    }
}

TEST(AgeString, UnknownBirthDateGivesCrosses) {
    AgeString(day(1990, 3, 10), day(2020, 3, 10));
    // Unknown, outside the calendar, or after the reference (a birth date in the future).
    for (double born : {0.5, 0.0, -3.0, std::nan(""), 1e300, day(2099, 1, 1), day(9999, 12, 31),
                        day(2020, 3, 11)}) {
        EXPECT_EQ(AgeString(born, day(2020, 3, 10)), QStringLiteral("xxx.xx.xx")) << born;
        EXPECT_EQ(AgeYears, 0);
        EXPECT_EQ(AgeMonths, 0);
        EXPECT_EQ(AgeDays, 0);
    }
}

TEST(AgeString, ZeroReferenceMeansNow) {
    const QDate today = QDate::currentDate();
    const double born = daytime::fromDate(today.addYears(-40));
    EXPECT_TRUE(AgeString(born, 0.0).startsWith(QStringLiteral("40.00.")));
    EXPECT_EQ(AgeYears, 40);
}

} // namespace
