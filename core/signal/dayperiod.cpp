/*
 * Turns a day number into an hour and the hour into an element row, falling back on the latest
 * channel time when the given one is not positive.
 */
#include "core/signal/dayperiod.h"

#include <cmath>

double LatestChannelValue(const TPULS_MAN::Curves& records) {
    double latest = 0.0;
    for (int i = TPULS_MAN::kFirstChannel; i < TPULS_MAN::kFirstChannel + TPULS_MAN::kChannels; ++i)
        if (records[i].recordTime > latest) latest = records[i].recordTime;
    return latest;
}

int HourOfDayNumber(double t) {
    if (!std::isfinite(t)) return 0;
    constexpr double kMsPerDay = 86400000.0;
    // The time of day of a negative day number is its fraction taken positive.
    const double fraction = std::fabs(t - std::trunc(t));
    long long ms = std::llround(fraction * kMsPerDay);
    // A time within half a millisecond of midnight rounds up to a full day and must wrap to hour
    // 0.
    if (ms >= static_cast<long long>(kMsPerDay)) ms = 0;
    return static_cast<int>(ms / 3600000);
}

int TPULS_MAN::DayPeriodIndex(const Curves& records, double t) {
    if (t <= 0) t = LatestChannelValue(records);
    const int hour = HourOfDayNumber(t);
    static constexpr int kBounds[] = {3, 7, 11, 15, 19, 23};
    static constexpr int kElements[] = {0, 3, 2, 1, 4, 5};
    for (int i = 0; i < 6; ++i)
        if (kBounds[i] > hour) return kElements[i];
    // Hour 23 passes the last bound and shares row 0 with hours 0 to 2.
    return 0;
}
