#include "sensor/vezspeed.h"

#include <cmath>

TVEZSpeed::TVEZSpeed(PortTiming* timing) : timing_(timing) {
    Reset();
}

void TVEZSpeed::Reset() {
    RateWork = Tick = PrevTick = Rate1 = Rate2 = Rate3 = 0;
    Window = 60;
    Warmup = 0;
    // The filters' own sums, not MsSum/SampleSum: Update leaves MsSum holding a single
    // interval whenever it returns early (an empty batch, the warm-up batch), and priming
    // from that would start the next stream at a rate far off the truth.
    const double msTotal = MsFilter.Sum();
    const double sampleTotal = SampleFilter.Sum();
    const double interval = msTotal >= 1.0 ? msTotal / Window : 32.0;
    const double batch = sampleTotal >= 1.0 ? sampleTotal / Window : 12.0;
    const double rate = Rate >= 1.0 ? Rate : 375.0;
    for (int i = 0; i < Window; ++i) {
        MsFilter.MovingAverage(interval, Window);
        SampleFilter.MovingAverage(batch, Window);
        RateFilter.MovingAverage(rate, Window);
    }
}

double TVEZSpeed::Update(int n) {
    PrevTick = Tick;
    Tick = (timing_ ? *timing_ : portTiming()).nowMs();
    MsSum = Tick - PrevTick;
    if (n < 1) return Rate;
    if (Warmup < 1) {
        ++Warmup;
        return Rate;
    }
    // Two batches on the same tick carry no interval to average.
    if (MsSum <= 0) return Rate;

    MsFilter.MovingAverage(MsSum, Window);
    SampleFilter.MovingAverage(n, Window);
    MsSum = MsFilter.Sum();
    SampleSum = SampleFilter.Sum();
    RawRate = MsSum > 0 ? SampleSum / MsSum * 1000.0 : 0.0;
    Rate = RateFilter.MovingAverage(RawRate, Window);
    Quality = 0;
    if (Rate > 0) Quality = 100.0 - std::fabs(RawRate - Rate) / Rate * 100.0;
    AvgQuality = QualityFilter.MovingAverage(Quality, Window);
    RateInt = static_cast<int>(Rate + 0.55555555);
    Rate = RateInt;
    Stable = (Rate > 0 && Rate == Rate1 && Rate == Rate2 && Rate == Rate3) ? 1 : 0;
    Rate3 = Rate2;
    Rate2 = Rate1;
    Rate1 = Rate;
    return Rate;
}
