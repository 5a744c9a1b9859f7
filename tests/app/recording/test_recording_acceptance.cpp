// Real pulses record at the panel's defaults: the representative part of the acceptance
// grid (slow and clean, middle, fast with every disturbance at its top; pressure and
// piezo sensors; both methods) through the real sensor panel and recording window in
// virtual time, automatic mode. tools/pulsegrid/run_grid.py runs the whole grid.

#include "acceptancegrid.h"

#include <gtest/gtest.h>

namespace {

class Acceptance : public testing::TestWithParam<grid::Case> {};

std::string caseName(const testing::TestParamInfo<grid::Case>& info) {
    std::string n = std::to_string(info.index) + "_" + info.param.name();
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

} // namespace

TEST_P(Acceptance, RecordsWithTheTrueRateAndShape) {
    const grid::Case& c = GetParam();
    const grid::Result r = grid::runCase(c);
    SCOPED_TRACE(grid::tableRow(c, r));
    ASSERT_TRUE(r.completed) << "no recording within " << grid::timeLimitS(c.method) << " s of sensor time";
    EXPECT_LE(r.sensorSeconds, grid::timeLimitS(c.method));
    EXPECT_LE(r.rateError, 0.03) << "shown " << r.shownRate << ", true " << r.trueRate;
    EXPECT_GE(r.correlation, 0.9);
    // The collector cannot accept more beats than the sensor produced.
    EXPECT_LE(r.acceptedBeats, r.trueBeats);
}

INSTANTIATE_TEST_SUITE_P(Grid, Acceptance, testing::ValuesIn(grid::ciSubset()), caseName);
