// The run log: newest first, stamp and ": " before the text, cut to 2001 lines at most.
#include "sensor/sensorlog.h"

#include "core/text/daytime.h"

#include <gtest/gtest.h>

TEST(SensorLog, NewestFirstWithItsStampAndAtMost2001Lines) {
    const double day = daytime::fromDateTime(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 12)));
    SensorLog log([&] { return day; });
    int lastDropped = -1;
    log.onAdded = [&](const QString&, int dropped) { lastDropped = dropped; };
    log.add("first");
    log.add("12:00:00:000 ttyS1 Open Ok 0");
    EXPECT_EQ(log.line(0), "05-03-2024 07:08:09:012: 12:00:00:000 ttyS1 Open Ok 0");
    EXPECT_EQ(log.line(1), "05-03-2024 07:08:09:012: first");
    EXPECT_EQ(log.line(2), "");

    // Two lines are in already, so i = 2 to 2000 adds 1999 more and fills the log to exactly 2001
    // with nothing dropped.
    for (int i = 2; i < 2001; ++i)
        log.add(QString::number(i));
    EXPECT_EQ(log.count(), 2001);
    EXPECT_EQ(lastDropped, 0);
    log.add("next");
    EXPECT_EQ(log.count(), 2001);
    EXPECT_EQ(lastDropped, 1);
    EXPECT_TRUE(log.line(0).endsWith(": next"));
    EXPECT_TRUE(log.line(2000).endsWith(": 12:00:00:000 ttyS1 Open Ok 0")) << "the oldest went";

    log.add(QString(6000, 'x'));
    // The stamp and its ": " take 10 + 1 + 12 + 2 = 25 characters. The text is cut to 5115 on its
    // own, so the stamp does not count towards that limit.
    EXPECT_EQ(log.line(0).size(), 25 + 5115);
}
