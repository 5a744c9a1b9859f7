#include "core/text/numtext.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* text;
    bool ok;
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
        if (c.ok && v) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
    }
}

TEST(NumText, PrefixReportsWhatItUsed) {
    std::size_t used = 99;
    EXPECT_DOUBLE_EQ(numtext::parseDoublePrefix("  12,5abc", &used), 12.5);
    EXPECT_EQ(used, 6u);
    EXPECT_DOUBLE_EQ(numtext::parseDoublePrefix("1e+3x", &used), 1000.0);
    EXPECT_EQ(used, 4u);
    EXPECT_DOUBLE_EQ(numtext::parseDoublePrefix("4ex", &used), 4.0);
    EXPECT_EQ(used, 1u);
    EXPECT_DOUBLE_EQ(numtext::parseDoublePrefix("x", &used), 0.0);
    EXPECT_EQ(used, 0u);
}

TEST(NumText, FormatTable) {
    EXPECT_EQ(numtext::formatShortest(0.1), "0.1");
    EXPECT_EQ(numtext::formatShortest(3.0), "3");
    EXPECT_EQ(numtext::formatFixed(2.675, 2), "2.67"); // binary value is below 2.675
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
    EXPECT_EQ(numtext::formatGeneral15(std::nan("")), "NAN");
    EXPECT_EQ(numtext::formatGeneral15(-HUGE_VAL), "-INF");
}

// The program must write and read '.' even when the user's locale uses ','.
TEST(NumText, CommaDecimalLocaleChangesNothing) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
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
    EXPECT_DOUBLE_EQ(*numtext::parseDouble("0,25"), 0.25);
    {
        numtext::ScopedCLocale c;
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        EXPECT_STREQ(probe, "1.5");
    }
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the guard restores the thread's locale";
    numtext::pinNumericLocale();
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1.5");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace
