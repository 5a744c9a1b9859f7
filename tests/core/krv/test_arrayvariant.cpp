/*
 * Checks how ArrayVariant packs bytes and doubles into its stored value and reads them back.
 */
#include "core/krv/arrayvariant.h"
#include "core/krv/krv_record.h"

#include <gtest/gtest.h>

namespace {

TEST(ArrayVariant, BoundsCountAndRoundTrip) {
    std::vector<unsigned char> record(kDataKrvSize, 0xAB);
    ArrayVariant v;
    v.SetBytes(record.data(), static_cast<int>(record.size()));
    // The stored value carries one zero byte after the data, so its top index equals the byte
    // count 24144, and 24144 / 8 = 3018 doubles.
    EXPECT_EQ(v.HighBound(), 24144);
    EXPECT_EQ(v.count, 3018);
    EXPECT_EQ(v.value->at(24144), '\0');

    const double d[3] = {1.5, -2.25, 1e-300};
    ArrayVariant w;
    w.SetDoubles(d, 3);
    EXPECT_EQ(w.HighBound(), 24);
    ArrayVariant back;
    EXPECT_EQ(back.FromVariant(w.value), 1);
    ASSERT_EQ(back.count, 3);
    EXPECT_EQ(back.doubles, std::vector<double>(d, d + 3));

    EXPECT_EQ(back.FromVariant(std::nullopt), 0);
    EXPECT_EQ(back.count, 0);
    EXPECT_TRUE(back.doubles.empty());
}

} // namespace
