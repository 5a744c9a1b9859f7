/*
 * Exercises a packet that holds sampled channels together with a person's data and a running
 * sample count. Samples enter through SetChannel, which also fills the TPLS entry of the same
 * position and adds to SampleTotal; Clear and Assign then act on that filled state. The tests feed
 * in ramps, whose values give away which recording and which index a sample came from.
 */
#include "core/wave/pulswavepacket.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Element i equals start + i, so a copied sample identifies its source: ramp(128, 10.0) has 15 at
// index 5, ramp(128, -50.0) has -45.
std::vector<double> ramp(int n, double start) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[std::size_t(i)] = start + i;
    return v;
}

TEST(PulsWavePacket, ConstructedEmpty) {
    TPulsWavePacket p;
    EXPECT_EQ(p.UserID, -1);
    EXPECT_EQ(p.RegID, -1);
    EXPECT_EQ(p.SampleTotal, 0);
    EXPECT_EQ(p.Gender, 0);
    EXPECT_EQ(p.Trigram, 0);
    EXPECT_DOUBLE_EQ(p.Created, 0.0);
    EXPECT_TRUE(p.FIO.isEmpty() && p.Type.isEmpty() && p.Id_Sensor.isEmpty());
    for (const TEDATA& w : p.Channel) {
        EXPECT_EQ(w.count(), 0);
        // The transform size is set from construction, before a channel has samples.
        EXPECT_EQ(w.transformSize(), 128);
    }
}

TEST(PulsWavePacket, ClearKeepsTypeSensorGenderTrigram) {
    TPulsWavePacket p;
    const auto w = ramp(128, 1.0);
    p.SetChannel(w.data(), 128, 0.8, 5);
    p.FIO = "Иванов И.И.";
    p.Type = TPulsWavePacket::kTypeTrigram;
    p.Id_Sensor = "VZ-00042";
    p.Created = 45000.5;
    p.UserID = 7;
    p.RegID = 9;
    p.Age = 40;
    p.Gender = 1;
    p.Trigram = 1;
    p.Clear();
    EXPECT_EQ(p.UserID, -1);
    EXPECT_EQ(p.RegID, -1);
    EXPECT_EQ(p.Age, 0);
    EXPECT_EQ(p.SampleTotal, 0);
    EXPECT_TRUE(p.FIO.isEmpty());
    EXPECT_DOUBLE_EQ(p.Created, 0.0);
    EXPECT_EQ(p.Channel[5].count(), 0);
    EXPECT_DOUBLE_EQ(p.TPLS[5], 0.0);
    // The literal pins the text behind kTypeTrigram as well as its survival.
    EXPECT_EQ(p.Type, "Trigram 1-16");
    EXPECT_EQ(p.Id_Sensor, "VZ-00042");
    EXPECT_EQ(p.Gender, 1);
    EXPECT_EQ(p.Trigram, 1);
}

TEST(PulsWavePacket, SetChannelTable) {
    TPulsWavePacket p;
    const auto w = ramp(128, 0.0);
    struct Case {
        const double* data;
        int count;
        int k;
        int result;
        int totalAfter;
    };
    // SampleTotal counts accepted samples, not held ones: refilling position 3 takes it from 128
    // to 256, and 64 more at position 15 make 320. The refused rows (positions 16 and -1, a null
    // pointer, a zero count) return 0 and leave it there.
    const Case cases[] = {
        {w.data(), 128, 3, 1, 128}, {w.data(), 128, 3, 1, 256}, // same position twice
        {w.data(), 64, 15, 1, 320}, {w.data(), 128, 16, 0, 320}, {w.data(), 128, -1, 0, 320},
        {nullptr, 128, 4, 0, 320},  {w.data(), 0, 4, 0, 320},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(p.SetChannel(c.data, c.count, 0.75, c.k), c.result) << c.k << "/" << c.count;
        EXPECT_EQ(p.SampleTotal, c.totalAfter) << c.k << "/" << c.count;
    }
    EXPECT_EQ(p.Channel[3].count(), 128);
    EXPECT_DOUBLE_EQ(p.Channel[3].values()[127], 127.0);
    EXPECT_DOUBLE_EQ(p.TPLS[3], 0.75);
    EXPECT_EQ(p.Channel[15].count(), 64);
    EXPECT_EQ(p.Channel[4].count(), 0);

    // Refused data still empties the position.
    p.SetChannel(w.data(), 128, 0.9, 4);
    p.SetChannel(nullptr, 0, 0.0, 4);
    EXPECT_EQ(p.Channel[4].count(), 0);
    EXPECT_DOUBLE_EQ(p.TPLS[4], 0.0);
}

TEST(PulsWavePacket, AssignIsATrueCopy) {
    TPulsWavePacket src;
    const auto a = ramp(128, 10.0);
    src.SetChannel(a.data(), 128, 0.9, 0);
    src.SetChannel(a.data(), 128, 1.1, 11);
    // Only position 11 gets coefficients, so the later check shows that Assign carries them along.
    src.Channel[11].Transform();
    src.FIO = "Петрова А.А.";
    src.Type = TPulsWavePacket::kTypeTrigram;
    src.Id_Sensor = "S-1";
    src.Created = 45123.25;
    src.UserID = 3;
    src.RegID = 8;
    src.Age = 33;
    src.Gender = 1;
    src.Trigram = 1;

    // The target holds an older recording at positions the source leaves empty.
    TPulsWavePacket dst;
    // Positions 1 to 10 hold old samples that the empty source positions must replace, or the
    // count comparison below fails. SampleTotal has to become the source's 2 * 128 = 256, not be
    // added to the target's 12 * 128.
    const auto old = ramp(128, -50.0);
    for (int k = 0; k < 12; ++k)
        dst.SetChannel(old.data(), 128, 0.7, k);

    dst.Assign(src);
    EXPECT_EQ(dst.Gender, 1);
    EXPECT_EQ(dst.Trigram, 1);
    EXPECT_EQ(dst.FIO, src.FIO);
    EXPECT_EQ(dst.Type, "Trigram 1-16");
    EXPECT_EQ(dst.Id_Sensor, "S-1");
    EXPECT_DOUBLE_EQ(dst.Created, 45123.25);
    EXPECT_EQ(dst.UserID, 3);
    EXPECT_EQ(dst.RegID, 8);
    EXPECT_EQ(dst.Age, 33);
    EXPECT_EQ(dst.SampleTotal, 256);
    for (int k = 0; k < TPulsWavePacket::kChannels; ++k) {
        EXPECT_EQ(dst.Channel[k].count(), src.Channel[k].count()) << k;
        EXPECT_DOUBLE_EQ(dst.TPLS[k], src.TPLS[k]) << k;
    }
    EXPECT_DOUBLE_EQ(dst.Channel[0].values()[5], 15.0);
    ASSERT_TRUE(dst.Channel[11].hasCoefficients());
    EXPECT_DOUBLE_EQ(dst.Channel[11].cosCoef()[0], src.Channel[11].cosCoef()[0]);

    // A deep copy: changing the source afterwards leaves the copy alone.
    src.Channel[0].values()[5] = -1.0;
    EXPECT_DOUBLE_EQ(dst.Channel[0].values()[5], 15.0);

    // Assigning a packet to itself changes nothing.
    TPulsWavePacket& self = dst.Assign(dst);
    EXPECT_EQ(&self, &dst);
    // Emptying the target before reading the source would lose these samples, since both are the
    // same object.
    EXPECT_EQ(dst.Channel[11].count(), 128);
    EXPECT_EQ(dst.SampleTotal, 256);
}

} // namespace
