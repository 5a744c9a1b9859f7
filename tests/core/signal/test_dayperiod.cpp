/*
 * Checks that a day number picks one of six elements by its hour, after rounding to the
 * millisecond, and that a time of zero or below is replaced by the latest time among the channel
 * curves.
 */
#include "core/signal/dayperiod.h"
#include "core/text/daytime.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

double at(int h, int m, int s = 0, int ms = 0) {
    return daytime::fromDateTime(QDateTime(QDate(2026, 3, 14), QTime(h, m, s, ms)));
}

// Element 0 spans midnight, from 23:00 to 02:59, so both of its parts are listed. The other rows
// hold the first and last minute of each range.
TEST(DayPeriod, HourTable) {
    const TPULS_MAN::Curves none{};
    struct Case {
        int h, m;
        int element;
    } cases[] = {
        {0, 0, 0},   {2, 59, 0},  {3, 0, 3},   {6, 59, 3},  {7, 0, 2},
        {10, 59, 2}, {11, 0, 1},  {14, 59, 1}, {15, 0, 4},  {18, 59, 4},
        {19, 0, 5},  {22, 59, 5}, {23, 0, 0},  {23, 30, 0}, {23, 59, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TPULS_MAN::DayPeriodIndex(none, at(c.h, c.m)), c.element) << c.h << ":" << c.m;
}

TEST(DayPeriod, HourIsRoundedToTheMillisecondFirst) {
    const TPULS_MAN::Curves none{};
    // 02:59:59.9996 shows as 03:00:00.000 on a clock.
    const double t = std::floor(at(12, 0)) + (3 * 3600.0 - 0.0004) / 86400.0;
    EXPECT_EQ(HourOfDayNumber(t), 3);
    EXPECT_EQ(TPULS_MAN::DayPeriodIndex(none, t), 3);
    EXPECT_EQ(HourOfDayNumber(std::floor(at(0, 0)) + 1 - 0.0001 / 86400.0), 0)
        << "the last instant of a day rounds to midnight";
    EXPECT_EQ(HourOfDayNumber(at(2, 59, 59, 999)), 2);
}

TEST(DayPeriod, ChannelTimesStandInForAMissingTime) {
    TPULS_MAN man;
    EXPECT_EQ(LatestChannelValue(man.curves), 0.0);
    EXPECT_EQ(man.DayPeriodIndex(man.curves, 0.0), 0) << "hour 00";

    man.curves[0].recordTime = at(11, 30); // the sum curve does not count
    man.curves[19].recordTime = at(16, 0); // nor does a curve after the channels
    man.curves[7].recordTime = at(4, 0);
    man.curves[18].recordTime = at(8, 15); // the latest channel decides
    man.curves[12].recordTime = at(5, 0);
    EXPECT_EQ(LatestChannelValue(man.curves), at(8, 15));
    // Hour 8 gives element 2. Curve 0 at 11:30 would have given 1 and curve 19 at 16:00 would have
    // given 4.
    EXPECT_EQ(TPULS_MAN::DayPeriodIndex(man.curves, 0.0), 2);
    EXPECT_EQ(TPULS_MAN::DayPeriodIndex(man.curves, -3.0), 2);
    EXPECT_EQ(TPULS_MAN::DayPeriodIndex(man.curves, at(20, 0)), 5) << "a given time wins";

    man.curves[18].Reset();
    EXPECT_EQ(LatestChannelValue(man.curves), at(5, 0));
}

} // namespace
