// Real pulses record at the panel's defaults: the representative part of the acceptance
// grid (slow and clean, middle, fast with every disturbance at its top, fast and steady with
// every disturbance, the older contour; pressure and piezo sensors; both methods) through the
// real sensor panel and recording window in virtual time, automatic mode. tools/pulsegrid/run_grid.py runs the whole grid.

#include "acceptancegrid.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class Acceptance : public testing::TestWithParam<grid::Case> {};

std::string caseName(const testing::TestParamInfo<grid::Case>& info) {
    std::string n = std::to_string(info.index) + "_" + info.param.name();
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

// What a case must reach: the targets (shown rate within 3 % of the true mean rate, the
// stored waves correlating at least 0.9 with the true beat after the same filters), or,
// where the defaults do not reach a target, the figure they reach, with a small margin,
// so that a change for the worse shows.
struct Bound {
    double rateError = 0.03;
    double correlation = 0.9;
    // A case the defaults do not complete in time: the beats it accepted by then.
    int unfinishedBeats = 0;
};

Bound boundFor(const grid::Case& c) {
    // The trigram method shows the length of one beat of the splitter's last run, so its
    // rate follows that one beat's deviation from the mean; its weakest channel waves stay far
    // from the true channel over a period.
    static const std::map<std::string, Bound> reached = {
        {"trigram pressure    50/min var  0 ms wander  0% am  0% noise 1% notch weak  ", {0.03, 0.7}},
        {"trigram pressure    72/min var 60 ms wander 20% am 20% noise 1% notch strong", {0.065, 0.6}},
        {"trigram pressure   140/min var 60 ms wander 20% am 20% noise 3% notch strong", {0.075, 0.84}},
        {"trigram piezo 1.0s  50/min var  0 ms wander  0% am  0% noise 1% notch weak  ", {0.03, 0.55}},
        {"trigram piezo 0.1s  72/min var 60 ms wander 20% am 20% noise 1% notch strong", {0.06, 0.47}},
        {"trigram piezo 1.0s 140/min var 60 ms wander 20% am 20% noise 3% notch strong", {0.12, 0.63}},
        {"trigram piezo 0.1s 140/min var  0 ms wander 20% am 20% noise 3% notch weak  ", {0.03, 0.7}},
        {"trigram pressure   100/min var 20 ms wander 10% am 10% noise 1% notch strong AI +40%", {0.03, 0.5}},
    };
    const auto it = reached.find(c.name());
    return it == reached.end() ? Bound{} : it->second;
}

} // namespace

TEST_P(Acceptance, RecordsWithTheTrueRateAndShape) {
    const grid::Case& c = GetParam();
    const grid::Result r = grid::runCase(c);
    SCOPED_TRACE(grid::tableRow(c, r));
    ASSERT_EQ(r.methodUsed, int(c.method)) << "the panel did not take the method";
    // A user sees the pulse on the chart's default axis: a quarter of it at least, inside it.
    EXPECT_GE(r.tracePeakToPeak, 350.0);
    EXPECT_LE(r.tracePeak, 700.0);
    // The collector cannot accept more beats than the sensor produced.
    EXPECT_LE(r.acceptedBeats, r.trueBeats);
    const Bound bound = boundFor(c);
    if (bound.unfinishedBeats > 0) {
        EXPECT_GE(r.acceptedBeats, bound.unfinishedBeats);
        return;
    }
    ASSERT_TRUE(r.completed) << "no recording within " << grid::timeLimitS(c.method) << " s of sensor time";
    EXPECT_LE(r.sensorSeconds, grid::timeLimitS(c.method));
    EXPECT_LE(r.rateError, bound.rateError) << "shown " << r.shownRate << ", true " << r.trueRate;
    EXPECT_GE(r.correlation, bound.correlation);
    // The trigram stores one beat's length, whatever the rate shown beside it.
    EXPECT_TRUE(r.periodOneBeat) << "the stored period is " << r.periodError * 100 << " % off every true beat";
}

INSTANTIATE_TEST_SUITE_P(Grid, Acceptance, testing::ValuesIn(grid::ciSubset()), caseName);
