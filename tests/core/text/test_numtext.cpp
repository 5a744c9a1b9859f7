/*
 * Checks number parsing and formatting against tables of known texts, against std::to_chars as the
 * exact reference, and under a locale that writes a decimal comma. The fixed-decimal texts get the
 * heaviest testing: one helper builds the reference text, another compares both fixed formatters
 * for a value, and the loops feed it ties, neighbouring doubles and random values. The table of
 * general texts is used twice, in the default run and again under the comma locale, so both must
 * give the same text. The locale test changes state of the whole process and puts it back at its
 * end.
 */
#include "core/text/numtext.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* text;
    bool ok;
    // Compared only when ok is true; rows that must be refused carry 0 as a filler.
    double value;
};

TEST(NumText, ParseTable) {
    const ParseCase cases[] = {
        {"3.14", true, 3.14},     {"3,14", true, 3.14},       {",5", true, 0.5},
        {".5", true, 0.5},        {"-.5", true, -0.5},        {"+2", true, 2.0},
        {"1.5E-10", true, 1.5e-10}, {"2.50E+10", true, 2.5e10}, {" 7 ", true, 7.0},
        {"abc", false, 0},        {"", false, 0},             {"1.2.3", false, 0},
        {"-", false, 0},          {"1e", false, 0},
    };
    for (const auto& c : cases) {
        auto v = numtext::parseDouble(c.text);
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        // A wrong has_value is already reported above; testing v as well keeps an empty optional
        // from being dereferenced.
        if (c.ok && v) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
    }
}

TEST(NumText, PrefixReportsWhatItUsed) {
    // Starts at a count that no call here can return, so a call that leaves it untouched fails the
    // check.
    std::size_t used = 99;
    EXPECT_DOUBLE_EQ(numtext::parseDoublePrefix("  12,5abc", &used), 12.5);
    // Leading blanks count as used: two blanks and the four characters of 12,5 make 6.
    EXPECT_EQ(used, 6u);
    EXPECT_DOUBLE_EQ(numtext::parseDoublePrefix("1e+3x", &used), 1000.0);
    EXPECT_EQ(used, 4u);
    EXPECT_DOUBLE_EQ(numtext::parseDoublePrefix("4ex", &used), 4.0);
    // An exponent letter without digits is given back, so only the 4 is used. The whole-text
    // parser refuses the similar "1e" instead.
    EXPECT_EQ(used, 1u);
    EXPECT_DOUBLE_EQ(numtext::parseDoublePrefix("x", &used), 0.0);
    // The result 0.0 alone could be a real zero; a used count of 0 tells that no number was found.
    EXPECT_EQ(used, 0u);
}

TEST(NumText, FormatTable) {
    EXPECT_EQ(numtext::formatShortest(0.1), "0.1");
    EXPECT_EQ(numtext::formatShortest(3.0), "3");
    EXPECT_EQ(numtext::formatFixed(2.675, 2), "2.67"); // binary value is below 2.675
    // The double nearest to -0.005 lies slightly further from zero than -0.005, so it is no tie
    // and rounds away to -0.01.
    EXPECT_EQ(numtext::formatFixed(-0.005, 2), "-0.01");
    EXPECT_EQ(numtext::formatFixedWidth(1.5, 6, 2), "  1.50");
    for (double v : {0.1, 1.0 / 3.0, 1e-300, -12345.678, 44000.123456789})
        EXPECT_EQ(*numtext::parseDouble(numtext::formatShortest(v)), v);
}

// Sums of truncated values carry binary noise in the last digits; fifteen significant
// digits hide it where the shortest round-trip text would show it.
const std::pair<double, const char*> kGeneralCases[] = {
    {37.150000000000006, "37.15"},
    {-2.0100000000000002, "-2.01"},
    {100.0, "100"},
    {0.00001, "0.00001"},
    {0.000001, "1E-6"},
    {-0.0, "0"},
    {0.0, "0"},
    {0.4, "0.4"},
    {94.87, "94.87"},
    {-1.5e-7, "-1.5E-7"},
    {123456789012345.0, "123456789012345"},
    {1e15, "1E15"},
    {2.5e20, "2.5E20"},
    {999999999999999.9, "1E15"}, // rounding carries into the exponent
    {0.1 + 0.2, "0.3"},
    {1.0 / 3.0, "0.333333333333333"},
};

TEST(NumText, GeneralFifteenDigitsTable) {
    for (const auto& [value, text] : kGeneralCases)
        EXPECT_EQ(numtext::formatGeneral15(value), text) << value;
    // The general format writes these names in capitals, unlike the fixed format, which gives
    // "-inf". -HUGE_VAL is minus infinity.
    EXPECT_EQ(numtext::formatGeneral15(std::nan("")), "NAN");
    EXPECT_EQ(numtext::formatGeneral15(-HUGE_VAL), "-INF");
}

// The fixed texts are rounded in integer arithmetic where that is exact; they must be the
// library's exact decimal expansion byte for byte: ties to even on the binary value, the
// sign of a negative value that rounds to zero, the edges of the fast range and beyond.
std::string exactFixed(double value, int decimals) {
    // The largest double has 309 digits before the point; with a sign, the point and 40 decimals
    // that makes 351 characters, so 512 is enough for the calls here.
    std::array<char, 512> buf;
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::fixed, decimals);
    // to_chars writes no terminating zero, so the returned end pointer sets the length.
    return std::string(buf.data(), res.ptr);
}

void expectFixedAsExact(double value, int decimals) {
    const std::string expected = exactFixed(value, decimals);
    // ASSERT leaves only this helper, so the calling loops go on with the next value. The hexfloat
    // output names the exact double that failed.
    ASSERT_EQ(numtext::formatFixed(value, decimals), expected)
        << std::hexfloat << value << " decimals " << decimals;
    std::array<char, numtext::kFixedMaxChars + 16> buf;
    char* end = numtext::formatFixedWidthTo(buf.data(), value, 12, decimals);
    ASSERT_EQ(std::string(buf.data(), end), numtext::formatFixedWidth(value, 12, decimals));
}

TEST(NumText, FixedTextsAreTheExactExpansion) {
    // Ties, signed zeros, subnormals and very large values. At two decimals 0.125 is an exact tie
    // and gives 0.12, while its upper neighbour from nextafter gives 0.13.
    const double kTable[] = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, -0.625, 2.675,
                             -0.005, 0.015, 1.005, -0.001, 0.004999999999999999, 0.995,
                             -0.995, 9.995, 99.995, 1e-300, -1e-320, 5e-324, 0.1 + 0.2,
                             1.0 / 3.0, -2.0 / 3.0, 12345.678, 44000.123456789, 999999.995,
                             1e9, 1e10 - 0.005, 1e12, 1e12 - 1, 4503599627370495.5, 1e15,
                             1e22, -1e300, 1.7976931348623157e308, 0.49999999999999994,
                             std::nextafter(0.125, 1.0), std::nextafter(0.125, 0.0)};
    for (int decimals = 0; decimals <= 18; ++decimals)
        for (double v : kTable) expectFixedAsExact(v, decimals);
    EXPECT_EQ(numtext::formatFixed(std::nan(""), 2), exactFixed(std::nan(""), 2));
    EXPECT_EQ(numtext::formatFixed(-HUGE_VAL, 2), "-inf");
    EXPECT_EQ(numtext::formatFixed(0.5, 60), exactFixed(0.5, 40)) << "decimals capped at 40";
    // A negative count of decimals acts as 0, and the tie 2.5 then goes to the even 2.
    EXPECT_EQ(numtext::formatFixed(2.5, -3), "2");

    // Every two- and three-decimal value of the herbs' range, and each one's neighbours.
    for (int k = -100000; k <= 100000; ++k) {
        const double v = k / 1000.0;
        // One step between doubles can change the rounding: 2.675 is stored just below its decimal
        // value and gives 2.67, the next double up gives 2.68.
        for (double w : {v, std::nextafter(v, -1e9), std::nextafter(v, 1e9)})
            for (int decimals : {1, 2, 3}) expectFixedAsExact(w, decimals);
    }
    // Exact binary halves are the ties, at many scales.
    for (int shift = 1; shift <= 40; ++shift)
        for (int m = -300; m <= 300; ++m)
            for (int decimals : {0, 2, 6}) expectFixedAsExact(std::ldexp(m, -shift), decimals);
    // Random values of every magnitude.
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 100000; ++i) {
        // The exponent runs from -60 to 39, so the values reach from tiny fractions to about
        // 5.5e11.
        const double v = std::ldexp(unit(random), int(random() % 100) - 60);
        expectFixedAsExact(v, int(random() % 19));
    }
}

// The program must write and read '.' even when the user's locale uses ','.
TEST(NumText, CommaDecimalLocaleChangesNothing) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the text that the returned pointer
    // refers to.
    std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "ru_RU.UTF-8"))
        GTEST_SKIP() << "ru_RU.UTF-8 is not installed";
    char probe[32];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the locale really is comma-decimal";

    EXPECT_EQ(numtext::formatFixed(1.5, 2), "1.50");
    EXPECT_EQ(numtext::formatShortest(0.25), "0.25");
    for (const auto& [value, text] : kGeneralCases)
        EXPECT_EQ(numtext::formatGeneral15(value), text) << value;
    EXPECT_DOUBLE_EQ(*numtext::parseDouble("0.25"), 0.25);
    // The comma is accepted as a decimal mark by the parser itself, whatever the locale.
    EXPECT_DOUBLE_EQ(*numtext::parseDouble("0,25"), 0.25);
    {
        numtext::ScopedCLocale c;
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        EXPECT_STREQ(probe, "1.5");
    }
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the guard restores the thread's locale";
    // Unlike the guard, this has no scope that ends it: plain snprintf writes a point from here
    // until the locale is set again.
    numtext::pinNumericLocale();
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1.5");
    // Later tests run in the same process and would otherwise inherit the changed locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace
