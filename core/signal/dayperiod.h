#pragma once
// The element of the hour of a recording, and the per-curve records whose times stand
// in for a recording time that is not known.

#include <array>

// One curve of a recording: 0 the sum, 1..6 the pair sums, 7..18 the twelve channels.
struct TSIN {
    // Day number of the curve's recording; 0 when unknown.
    double recordTime = 0.0;
    void Reset() { recordTime = 0.0; }
};

class TPULS_MAN {
public:
    static constexpr int kCurves = 20;
    static constexpr int kFirstChannel = 7;
    static constexpr int kChannels = 12;
    using Curves = std::array<TSIN, kCurves>;

    // Element row (0..5) of the hour of day number t; a t that is not positive is
    // replaced by the latest channel time. The hour is that of t rounded to the
    // millisecond, as a clock would show it.
    static int DayPeriodIndex(const Curves& records, double t);

    Curves curves;
};

// The latest recordTime of the twelve channel records; 0 when none is positive.
double LatestChannelValue(const TPULS_MAN::Curves& records);

// Hour 0..23 of a day number, from its time of day rounded to the millisecond.
int HourOfDayNumber(double t);
