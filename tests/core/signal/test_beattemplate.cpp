/*
 * Checks how a list of recent beats, and the template beat averaged from it, behave as beats are
 * offered through TryAdd. An accepted offer is stored as a copy at index 0 and worked into the
 * template, and a full list gives up its oldest beat. Offers are not independent: a refused beat
 * can still push out an old one, and it still becomes the wave that the next offer is correlated
 * with. Random waves test the averaging over many steps, while constant waves give means that are
 * easy to work out by hand.
 */
#include "core/signal/beattemplate.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

P5 beatOf(const std::vector<double>& w) {
    P5 p;
    p.wave.SetData(w.data(), static_cast<int>(w.size()));
    p.waveCount = static_cast<int>(w.size());
    return p;
}

// The generator is taken by reference so that successive calls give different waves; a copy would
// produce the same one again and again.
std::vector<double> randomWave(std::mt19937& rng, int n = 128) {
    std::uniform_real_distribution<double> u(-4, 4);
    std::vector<double> w(n);
    for (auto& v : w)
        v = u(rng);
    return w;
}

// Copies the samples out, so the result stays as it was when a later TryAdd changes the template.
std::vector<double> values(const TEDATA& w) {
    return std::vector<double>(w.values().data(), w.values().data() + w.count());
}

// After any sequence of accepted offers and evictions the template is the plain mean
// of the beats the list holds.
TEST(TP5LIST, RunningMeanIsThePlainMeanOfTheList) {
    std::mt19937 rng(11);
    for (int capacity : {1, 2, 3, 5, 10}) {
        TP5LIST list;
        list.capacity = capacity;
        // Fourteen offers overfill even capacity 10, so each capacity sees evictions: 4 of them at
        // 10 and 13 at 1.
        for (int step = 0; step < 14; ++step) {
            // The beat is destroyed at the end of each step, so the list needs its own copy for
            // the later Get(j) calls to be valid.
            P5 beat = beatOf(randomWave(rng));
            ASSERT_EQ(list.TryAdd(&beat), 1);
            ASSERT_EQ(list.count(), std::min(step + 1, capacity));
            // Summed afresh from the beats still held, so rounding that builds up in the running
            // mean, or an evicted beat left inside it, would show here.
            std::vector<double> mean(128, 0.0);
            for (int j = 0; j < list.count(); ++j)
                for (int i = 0; i < 128; ++i)
                    mean[i] += list.Get(j)->wave.values().data()[i];
            const auto t = values(list.templateBeat.wave);
            ASSERT_EQ(t.size(), 128u);
            for (int i = 0; i < 128; ++i)
                ASSERT_NEAR(t[i], mean[i] / list.count(), 1e-9)
                    << "capacity " << capacity << " step " << step << " index " << i;
        }
    }
}

TEST(TP5LIST, CapacityTwoExample) {
    TP5LIST list;
    list.capacity = 2;
    auto a = beatOf(std::vector<double>(128, 1.0));
    auto b = beatOf(std::vector<double>(128, 3.0));
    auto c = beatOf(std::vector<double>(128, 7.0));
    list.TryAdd(&a);
    EXPECT_DOUBLE_EQ(list.templateChange, 0.0) << "first beat";
    list.TryAdd(&b);
    EXPECT_DOUBLE_EQ(list.templateBeat.wave.values().data()[5], 2.0);
    // The list is full, so the oldest beat, 1.0, leaves and 7.0 goes in at index 0.
    list.TryAdd(&c);
    EXPECT_EQ(list.count(), 2);
    EXPECT_DOUBLE_EQ(list.templateBeat.wave.values().data()[5], 5.0) << "(remaining 3 + new 7) / 2";
    EXPECT_DOUBLE_EQ(list.Get(0)->wave.values().data()[0], 7.0);
    EXPECT_DOUBLE_EQ(list.Get(1)->wave.values().data()[0], 3.0);
    EXPECT_EQ(list.Get(2), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
}

TEST(TP5LIST, TemplateChangeAndExtremes) {
    TP5LIST list;
    std::vector<double> w(128, 0.0), v(128, 0.0);
    w[10] = 5; // maximum at 10, twice as the first extreme wins ties
    w[20] = 5;
    w[30] = -4;
    v[10] = 5;
    v[20] = 5;
    v[30] = -4;
    v[31] = -4;
    auto first = beatOf(w);
    auto second = beatOf(v);
    ASSERT_EQ(list.TryAdd(&first), 1);
    EXPECT_DOUBLE_EQ(list.templateChange, 0.0);
    ASSERT_EQ(list.TryAdd(&second), 1);
    // The two waves differ only at index 31, where the average becomes (0 - 4) / 2 = -2. The
    // maximum stays tied at 10 and 20 and the first one counts; relTime is measured back from the
    // end, 128 - 10 = 118.
    EXPECT_DOUBLE_EQ(list.templateBeat.value[P5::Maximum], 5.0);
    EXPECT_DOUBLE_EQ(list.templateBeat.relTime[P5::Maximum], 128 - 10);
    EXPECT_DOUBLE_EQ(list.templateBeat.value[P5::Minimum], -4.0);
    EXPECT_DOUBLE_EQ(list.templateBeat.relTime[P5::Minimum], 128 - 30);
    EXPECT_GT(list.templateChange, 0.0);
    EXPECT_LT(list.templateChange, 20.0);

    auto same = beatOf(values(list.templateBeat.wave));
    ASSERT_EQ(list.TryAdd(&same), 1);
    EXPECT_NEAR(list.templateChange, 0.0, 1e-6) << "adding the mean itself changes nothing";
}

TEST(TP5LIST, LandmarksAreMeansRelativeToTheStart) {
    TP5LIST list;
    list.rate = 372;
    auto a = beatOf(std::vector<double>(128, 1.0));
    auto b = beatOf(std::vector<double>(128, 2.0));
    // Relative to their own starts the beats have landmarks at 0, 10, 50, 100, 300 and at 0, 30,
    // 70, 100, 300. The means of the first four pairs are the 0, 20, 60 and 100 expected below.
    const double ta[] = {100, 110, 150, 200, 400};
    const double tb[] = {400, 430, 470, 500, 700};
    for (int k = 0; k < 5; ++k) {
        a.time[k] = ta[k];
        b.time[k] = tb[k];
    }
    a.interval = 300;
    b.interval = 310;
    b.periodic = 1;
    list.TryAdd(&a);
    EXPECT_EQ(list.templateBeat.time[P5::Maximum], 110) << "one beat: its own times";
    // With a second beat the template's times become offsets from Start. Averaging the absolute
    // times would give (110 + 430) / 2 = 270 for Maximum instead of 20.
    list.TryAdd(&b);
    EXPECT_DOUBLE_EQ(list.templateBeat.time[P5::Start], 0);
    EXPECT_DOUBLE_EQ(list.templateBeat.time[P5::Maximum], 20);
    EXPECT_DOUBLE_EQ(list.templateBeat.time[P5::DownCrossing], 60);
    EXPECT_DOUBLE_EQ(list.templateBeat.time[P5::Minimum], 100);
    EXPECT_DOUBLE_EQ(list.templateBeat.interval, 305);
    EXPECT_DOUBLE_EQ(list.templateBeat.rate, 372);
    EXPECT_EQ(list.templateBeat.periodic, 1);
    EXPECT_EQ(list.Get(0)->rate, 372) << "the list's copy carries the list's rate";
}

TEST(TP5LIST, ShortWaveIsResampledBeforeTheChecks) {
    TP5LIST list;
    std::vector<double> w(100);
    for (int i = 0; i < 100; ++i)
        w[i] = i;
    auto beat = beatOf(w);
    // TryAdd resamples the caller's own beat in place, so the offer changes both its wave and its
    // waveCount. The ramp keeps its end values, 0 and 99.
    ASSERT_EQ(list.TryAdd(&beat), 1);
    EXPECT_EQ(beat.wave.count(), 128);
    EXPECT_EQ(beat.waveCount, 128);
    ASSERT_EQ(list.templateBeat.wave.count(), 128);
    EXPECT_DOUBLE_EQ(list.templateBeat.wave.values().data()[0], 0.0);
    EXPECT_NEAR(list.templateBeat.wave.values().data()[127], 99.0, 1e-3);

    P5 empty;
    EXPECT_EQ(list.TryAdd(&empty), 0);
    EXPECT_EQ(list.TryAdd(nullptr), 0);
    EXPECT_EQ(list.count(), 1);
}

// Settings for a new list and the outcome of a single offer to it; accepted is therefore both the
// return value of TryAdd and the resulting count.
struct RejectCase {
    const char* name;
    int checksOn, symmetryCheck, symmetryThreshold;
    int correlationHistory, correlationThreshold;
    double rateThreshold;
    int accepted;
};

// A beat that is flat in its first half and rises in its second: symmetry 100; rate
// value 0 (no landmark times), so its rate quality is 0; the second offer of the
// same wave correlates 100 with the first, the first correlates 0 with zeros.
TEST(TP5LIST, ChecksAndTheirThresholds) {
    // After the first row, each row has at most one check in force, so a refusal has a single
    // possible cause. The first row sets limits this beat cannot meet and expects checksOn 0 to
    // override them.
    const RejectCase cases[] = {
        {"checks off", 0, 1, 1000, 2, 101, 50, 1},
        {"symmetry below", 1, 1, 101, 0, 0, 0, 0},
        {"symmetry met", 1, 1, 99, 0, 0, 0, 1},
        {"symmetry switch off", 1, 0, 101, 0, 0, 0, 1},
        {"correlation history 1 is off", 1, 0, 0, 1, 90, 0, 1},
        {"correlation against zeros", 1, 0, 0, 2, 90, 0, 0},
        {"rate quality 0", 1, 0, 0, 0, 0, 0.5, 0},
        {"rate threshold 0 is off", 1, 0, 0, 0, 0, 0, 1},
    };
    std::vector<double> w(128);
    // For i below 64 the mirrored sample is 64 - i, so the sum is 64 - i and the difference is its
    // negative. They correlate -100 over the first half, which makes the symmetry 100.
    for (int i = 0; i < 128; ++i)
        w[i] = i < 64 ? 0 : i - 63;
    for (const auto& c : cases) {
        TP5LIST list;
        list.checksOn = c.checksOn;
        list.symmetryCheck = c.symmetryCheck;
        list.symmetryThreshold = c.symmetryThreshold;
        list.correlationHistory = c.correlationHistory;
        list.correlationThreshold = c.correlationThreshold;
        list.rateThreshold = c.rateThreshold;
        auto beat = beatOf(w);
        EXPECT_EQ(list.TryAdd(&beat), c.accepted) << c.name;
        EXPECT_EQ(list.count(), c.accepted) << c.name;
        // The measurements are stored for refused beats too, and with the checks off, so the same
        // values are expected in all rows.
        EXPECT_DOUBLE_EQ(list.lastRateQuality, 0.0) << c.name;
        EXPECT_NEAR(list.lastSymmetry, 100.0, 1e-6) << c.name;
    }

    TP5LIST list;
    list.checksOn = 1;
    list.correlationHistory = 2;
    list.correlationThreshold = 90;
    auto first = beatOf(w), second = beatOf(w);
    // Refused, yet remembered as the previous wave. Otherwise the second offer would meet zeros
    // again and be refused as well.
    EXPECT_EQ(list.TryAdd(&first), 0);
    EXPECT_EQ(list.TryAdd(&second), 1) << "the second offer correlates 100";
    EXPECT_NEAR(list.lastCorrelation, 100.0, 1e-3);
}

TEST(TP5LIST, RateQualityAroundSevenPointTwo) {
    TP5LIST list;
    // The rise is 4 * 7.3 / ((1 - 0) * 4) = 7.3, which steps down to the rate value trunc(6.083) *
    // 1.2 = 7.2. That value has quality 100 and passes the threshold of 99. The rate is set on the
    // list, not on the beat.
    list.rate = 4 * 7.3;
    list.checksOn = 1;
    list.rateThreshold = 99;
    auto beat = beatOf(std::vector<double>(128, 1.0));
    beat.time[P5::Maximum] = 0;
    beat.time[P5::DownCrossing] = 1;
    EXPECT_EQ(list.TryAdd(&beat), 1);
    EXPECT_NEAR(list.lastRateQuality, 100.0, 1e-9);
}

TEST(TP5LIST, RejectedBeatStillEvicts) {
    TP5LIST list;
    list.capacity = 2;
    auto a = beatOf(std::vector<double>(128, 2.0));
    auto b = beatOf(std::vector<double>(128, 4.0));
    list.TryAdd(&a);
    list.TryAdd(&b);
    ASSERT_EQ(list.count(), 2);
    // Switched on only after the list is filled, because the first two beats would fail the rate
    // check as well.
    list.checksOn = 1;
    list.rateThreshold = 10; // every beat here has rate quality 0
    auto c = beatOf(std::vector<double>(128, 100.0));
    // Room is made even though the offer fails: the 2.0 beat goes, 100.0 is refused, and the mean
    // moves from 3 to 4 with one beat left.
    EXPECT_EQ(list.TryAdd(&c), 0);
    EXPECT_EQ(list.count(), 1);
    EXPECT_DOUBLE_EQ(list.Get(0)->wave.values().data()[0], 4.0);
    EXPECT_DOUBLE_EQ(list.templateBeat.wave.values().data()[0], 4.0)
        << "the template follows the eviction";
}

TEST(TP5LIST, CapacityBelowOneActsAsOne) {
    TP5LIST list;
    list.capacity = 0;
    auto a = beatOf(std::vector<double>(128, 2.0));
    auto b = beatOf(std::vector<double>(128, 5.0));
    list.TryAdd(&a);
    list.TryAdd(&b);
    // TryAdd writes the corrected capacity back to the field, so it reads 1 afterwards, and the
    // second beat has replaced the first.
    EXPECT_EQ(list.capacity, 1);
    EXPECT_EQ(list.count(), 1);
    EXPECT_DOUBLE_EQ(list.templateBeat.wave.values().data()[3], 5.0);
}

TEST(TP5LIST, DeleteAndReset) {
    TP5LIST list;
    for (double v : {1.0, 2.0, 3.0}) {
        auto b = beatOf(std::vector<double>(128, v));
        list.TryAdd(&b);
    }
    EXPECT_EQ(list.Delete(3), 0);
    EXPECT_EQ(list.Delete(-2), 0);
    // Index 0 is the newest beat, 3.0. The template stays at (1 + 2 + 3) / 3 = 2, although the two
    // beats left have a mean of 1.5.
    EXPECT_EQ(list.Delete(0), 1);
    EXPECT_EQ(list.count(), 2);
    EXPECT_DOUBLE_EQ(list.templateBeat.wave.values().data()[0], 2.0) << "Delete leaves the average";

    list.checksOn = 1;
    list.correlationHistory = 3;
    list.rate = 300;
    // -1 is a command, not an index: it empties the list and also resets the check switch,
    // correlation history and rate, which a caller must set again if it needs them. The other out
    // of range values above, 3 and -2, return 0.
    EXPECT_EQ(list.Delete(-1), 1);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.checksOn, 0);
    EXPECT_EQ(list.correlationHistory, 0);
    EXPECT_EQ(list.rate, 1.0);
    EXPECT_EQ(list.templateBeat.wave.count(), 0);
    EXPECT_EQ(list.capacity, 10) << "capacity is a setting and stays";
}

TEST(TP5LIST, WithoutAveragingTheTemplateIsTheNewestBeat) {
    TP5LIST list;
    list.averaging = 0;
    for (double v : {1.0, 2.0, 6.0}) {
        auto b = beatOf(std::vector<double>(128, v));
        list.TryAdd(&b);
        // From the second beat on, a mean would differ from the newest beat: 1.5 against 2, then 3
        // against 6. The list itself still grows with averaging off.
        EXPECT_DOUBLE_EQ(list.templateBeat.wave.values().data()[7], v);
    }
    EXPECT_EQ(list.count(), 3);
}

// Readers evaluate the template's series (the averaged-wave view); it must describe
// the averaged values, not the first beat whose coefficients the template copied.
TEST(TP5LIST, TemplateSeriesFollowsTheAverage) {
    TP5LIST list;
    std::vector<double> a(100), b(100);
    for (int i = 0; i < 100; ++i) {
        // Three sine cycles here and five cosine cycles below, over 100 samples, so both waves are
        // resampled to 128 when offered.
        a[i] = 3 * std::sin(6.283185307179586 * 3 * i / 100);
        b[i] = 2 * std::cos(6.283185307179586 * 5 * i / 100);
    }
    auto first = beatOf(a), second = beatOf(b);
    ASSERT_EQ(list.TryAdd(&first), 1);
    ASSERT_EQ(list.TryAdd(&second), 1);
    TEDATA& t = list.templateBeat.wave;
    ASSERT_EQ(t.count(), 128);
    double mean = 0;
    for (double v : t.values())
        mean += v / 128;
    double worst = 0;
    for (int i = 0; i < 128; ++i) {
        // The series is compared with deviations from the mean, hence the subtraction. At index 0
        // the average is (0 + 2) / 2 = 1, while a series still describing the first beat would
        // give about 0 there, far outside the 0.1 allowed.
        const double expected = t.values()[i] - mean;
        worst = std::max(worst, std::fabs(t.EvaluateAt(i).LastValue() - expected));
    }
    EXPECT_LT(worst, 0.1);
}

} // namespace
