// The options text: writer formats, reader rules (defaults, token rules, clamping of values
// the editors cannot hold), writer-reader round trip, and the transfer into the chain.
#include "sensor/sensoroptions.h"

#include "core/signal/wavelhfiltre.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {

// Only the boxes are cleared. The edits keep what a new SensorFilterControls holds, so a caller
// that depends on one must set it.
SensorFilterControls allOff() {
    SensorFilterControls c;
    c.CheckLf1 = c.CheckLf2 = c.CheckLf3 = false;
    c.CheckHf1 = c.CheckHf2 = c.CheckHf3 = false;
    c.CheckS0 = c.CheckS1 = c.CheckS2 = false;
    c.CheckKu = false;
    return c;
}

// What the reader sets fields 1 to 8 to before it reads them: every stage off, gain 1.
// The panel's own defaults differ; a text from a sensor says what it switches on.
SensorFilterControls readerDefaults() {
    SensorFilterControls c = allOff();
    c.EditLf1 = c.EditLf2 = 4;
    c.EditHf1 = c.EditHf2 = 4.0;
    c.EditS0 = 500;
    c.EditS1 = c.EditS2 = 4;
    c.EditS1u = c.EditS2u = 1.0;
    // The one stage that is on by default: even an empty text, or a written gain of 0.000, leaves
    // it on at 1.
    c.CheckKu = true;
    c.EditKu = 1.0;
    return c;
}

} // namespace

// Lengths are padded to three columns, and a length with a gain to three, a dash and four. The
// last two fields are written as they are although no box but CheckLf1 is set.
TEST(OptionsText, WriterPadsEachFieldAndZeroesSwitchedOffOnes) {
    SensorFilterControls c = allOff();
    c.CheckLf1 = true;
    c.EditLf1 = 10;
    EXPECT_EQ(BuildOptionsText(c),
              " 10;  0;  0;  0;  0;  0- 0.0;  0- 0.0; 0.000;0.5- 27.0;0.5- 12.0;");

    c = allOff();
    c.CheckS2 = true;
    c.EditS2 = 20;
    c.EditS2u = 10.0;
    c.EditS1 = 7; // off: its length and gain are written 0
    c.EditS1u = 3.0;
    // The first five fields take four characters each, so offset 20 is the start of the S1 pair.
    // Two pairs of nine characters follow, and the last two characters are the start of the gain
    // field. 10.0 fills its four columns, so no space follows the dash.
    EXPECT_EQ(BuildOptionsText(c).substr(20, 20), "  0- 0.0; 20-10.0; 0");
}

TEST(OptionsText, WriterIgnoresACommaDecimalLocale) {
    const char* had = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because the next setlocale call may overwrite the storage behind the
    // returned pointer.
    const std::string previous = had ? had : "C";
    if (!std::setlocale(LC_NUMERIC, "ru_RU.UTF-8")) GTEST_SKIP() << "no ru_RU.UTF-8 locale";
    SensorFilterControls c = allOff();
    c.CheckKu = true;
    c.EditKu = 2.5;
    const std::string text = BuildOptionsText(c);
    // Put back before the check, since the locale belongs to the whole process and later tests
    // would inherit the comma. The skip above needs no such step: a setlocale that fails changes
    // nothing.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(text, "  0;  0;  0;  0;  0;  0- 0.0;  0- 0.0; 2.500;0.5- 27.0;0.5- 12.0;");
}

// Each row names only what differs from readerDefaults(), so a field that is 0, negative, not
// finite or missing must leave its stage off at the default length. In "99999;-5;" the first value
// is clamped to 10000 and the second leaves Lf2 off at 4. In "inf;nan;1e300;" the first two still
// use up their fields, so the third lands in Hf1 and is clamped to 10000.
TEST(OptionsText, ReaderTable) {
    struct Case {
        const char* name;
        const char* text;
        // Empty fields do not count as positions: ";;;10;" sets Lf1, not the fourth field. A
        // second dash is a separator and not a sign, so "20--1.0" is length 20 with gain 1.0.
        std::function<void(SensorFilterControls&)> expect; // from the reader's defaults
    } cases[] = {
        {"example", " 10;  0;  0;  0;500; 20- 1.0;  0- 0.0; 2.000;",
         [](SensorFilterControls& e) {
             e.CheckLf1 = true, e.EditLf1 = 10;
             e.CheckS0 = true, e.EditS0 = 500;
             e.CheckS1 = true, e.EditS1 = 20, e.EditS1u = 1.0;
             e.EditKu = 2.0;
         }},
        {"empty", "", [](SensorFilterControls&) {}},
        {"written 0.000 gain", "  0;  0;  0;  0;  0;  0- 0.0;  0- 0.0; 0.000;",
         [](SensorFilterControls&) {}},
        {"comma decimal", "10,5;",
         [](SensorFilterControls& e) { e.CheckLf1 = true, e.EditLf1 = 10; }},
        {"empty fields skipped", ";;;10;",
         [](SensorFilterControls& e) { e.CheckLf1 = true, e.EditLf1 = 10; }},
        {"double dash", "0;0;0;0;0;20--1.0;",
         [](SensorFilterControls& e) { e.CheckS1 = true, e.EditS1 = 20, e.EditS1u = 1.0; }},
        {"gain 0 reads 1", "0;0;0;0;0;0;30-0;",
         [](SensorFilterControls& e) { e.CheckS2 = true, e.EditS2 = 30, e.EditS2u = 1.0; }},
        {"not finite or huge", "inf;nan;1e300;",
         [](SensorFilterControls& e) { e.CheckHf1 = true, e.EditHf1 = 10000.0; }},
        {"huge length clamped", "99999;-5;",
         [](SensorFilterControls& e) { e.CheckLf1 = true, e.EditLf1 = 10000; }},
        {"Hf keeps its fraction", "0;0;4.9;",
         [](SensorFilterControls& e) { e.CheckHf1 = true, e.EditHf1 = 4.9; }},
    };
    for (const auto& c : cases) {
        // Start from settings the reader must reset or keep.
        SensorFilterControls got;
        // These belong to fields 1 to 8, so the reader must replace them even when the text is
        // empty: Lf2 goes back to off and 4, the gain to on and 1.
        got.CheckLf2 = true, got.EditLf2 = 77, got.CheckKu = false, got.EditKu = 9.0;
        // From here on the settings are ones that no row's text reaches, so they must come through
        // unchanged. The same values are put into the expected side below.
        got.CheckLf3 = true, got.EditLf3 = 12, got.CheckHf3 = true, got.EditHf3 = 6.5;
        got.CheckInvertY = true, got.FiltreEnabled = false, got.NoCheckAllProperty = true;
        got.EditFFT1 = 1.5;
        SensorFilterControls expected = readerDefaults();
        expected.CheckLf3 = true, expected.EditLf3 = 12, expected.CheckHf3 = true,
        expected.EditHf3 = 6.5;
        expected.CheckInvertY = true, expected.FiltreEnabled = false,
        expected.NoCheckAllProperty = true;
        expected.EditFFT1 = 1.5;
        c.expect(expected);
        ParseOptionsText(c.text, got);
        // The texts are compared first because a mismatch prints readably. The comparison after it
        // also covers what the text does not carry, such as Lf3, Hf3 and the invert box.
        EXPECT_EQ(BuildOptionsText(got), BuildOptionsText(expected)) << c.name;
        EXPECT_TRUE(got == expected) << c.name;
    }
}

// Each stage that the text carries is switched on, because an off stage is written as 0 and would
// come back with the reader's default length: an S1 that is off at 7 returns as 4. The gains fit
// the written decimals, one for S1 and S2 and three for Ku (3.125).
TEST(OptionsText, WriterThenReaderKeepsWhatTheFormatHolds) {
    SensorFilterControls c;
    c.CheckLf1 = true, c.EditLf1 = 12;
    c.CheckLf2 = true, c.EditLf2 = 3;
    c.CheckHf1 = true, c.EditHf1 = 7.0;
    c.CheckHf2 = true, c.EditHf2 = 25.0;
    c.CheckS0 = true, c.EditS0 = 750;
    c.CheckS1 = true, c.EditS1 = 40, c.EditS1u = 2.5;
    c.CheckS2 = true, c.EditS2 = 9, c.EditS2u = 12.5;
    c.CheckKu = true, c.EditKu = 3.125;
    SensorFilterControls back;
    ParseOptionsText(BuildOptionsText(c), back);
    EXPECT_TRUE(back == c);
}

// Each case changes one control and compares all the fields with the untouched baseline, so a
// control that also reaches a second field fails as surely as one that misses its own.
TEST(ApplyFilter, EachControlReachesExactlyItsField) {
    const SensorFilterControls base;
    TWaveLHFiltre ref;
    ApplyFilterSettings(base, ref);
    EXPECT_EQ(ref.Bypass, 0);
    EXPECT_EQ(ref.FilterOn, 1);
    EXPECT_EQ(ref.KuOn, 1);

    // The order of this list is what the case table's field numbers refer to: 0 to 8 are lengths,
    // 9 the inversion, 10 to 12 gains, 13 to 21 the stage switches, 22 to 24 KuOn, FilterOn and
    // Bypass. A field put in the middle shifts all the numbers after it.
    auto fields = [](const TWaveLHFiltre& f) {
        return std::vector<double>{double(f.Lf1),
                                   double(f.Lf2),
                                   double(f.Lf3),
                                   double(f.Hf1),
                                   double(f.Hf2),
                                   double(f.Hf3),
                                   double(f.S0),
                                   double(f.S1),
                                   double(f.S2),
                                   double(f.Invert),
                                   f.Ku,
                                   f.S1u,
                                   f.S2u,
                                   double(f.Lf1On),
                                   double(f.Lf2On),
                                   double(f.Lf3On),
                                   double(f.Hf1On),
                                   double(f.Hf2On),
                                   double(f.Hf3On),
                                   double(f.S0On),
                                   double(f.S1On),
                                   double(f.S2On),
                                   double(f.KuOn),
                                   double(f.FilterOn),
                                   double(f.Bypass)};
    };
    struct Case {
        const char* name;
        std::function<void(SensorFilterControls&)> change;
        int field;
        // The value expected in the filter, which may differ from the one entered: the Hf lengths
        // lose their fraction, so 4.9 arrives as 4 and 11.2 as 11.
        double value;
    } cases[] = {
        {"EditLf1", [](auto& c) { c.EditLf1 = 9; }, 0, 9},
        {"EditLf3", [](auto& c) { c.EditLf3 = 9; }, 2, 9},
        {"EditHf1 4.9", [](auto& c) { c.EditHf1 = 4.9; }, 3, 4},
        {"EditHf3", [](auto& c) { c.EditHf3 = 11.2; }, 5, 11},
        {"EditS1", [](auto& c) { c.EditS1 = 30; }, 7, 30},
        {"EditS2", [](auto& c) { c.EditS2 = 31; }, 8, 31},
        {"CheckInvertY", [](auto& c) { c.CheckInvertY = true; }, 9, 1},
        {"EditKu", [](auto& c) { c.EditKu = 2.5; }, 10, 2.5},
        {"EditS1u", [](auto& c) { c.EditS1u = 3.5; }, 11, 3.5},
        {"EditS2u", [](auto& c) { c.EditS2u = 4.5; }, 12, 4.5},
        {"CheckLf2", [](auto& c) { c.CheckLf2 = true; }, 14, 1},
        {"CheckHf3", [](auto& c) { c.CheckHf3 = true; }, 18, 1},
        {"CheckS2", [](auto& c) { c.CheckS2 = true; }, 21, 1},
        {"CheckKu", [](auto& c) { c.CheckKu = false; }, 22, 0},
        {"FiltreEnabled", [](auto& c) { c.FiltreEnabled = false; }, 23, 0},
        {"NoCheckAllProperty", [](auto& c) { c.NoCheckAllProperty = true; }, 24, 1},
    };
    const auto before = fields(ref);
    for (const auto& c : cases) {
        SensorFilterControls changed = base;
        c.change(changed);
        // A new filter for each case, so that nothing set by the case before can hide a missing
        // transfer.
        TWaveLHFiltre f;
        ApplyFilterSettings(changed, f);
        auto expected = before;
        expected[std::size_t(c.field)] = c.value;
        EXPECT_EQ(fields(f), expected) << c.name;
    }
}
