/*
 * Checks how TVEZInfo splits a sensor's reply into name, version word, serial and combined id, and
 * what survives a reply without a model or an assignment. Each test works on its own objects, but
 * inside the later two the order of calls matters, since they check what earlier calls left
 * behind.
 */
#include "sensor/vezinfo.h"

#include <gtest/gtest.h>

namespace {

// A null c_str() reads as "", because std::string must not be built from null; the checks
// therefore cannot tell null from empty.
auto text = [](const CHARx& c) { return std::string(c.c_str() ? c.c_str() : ""); };

TEST(VezInfo, ParseTable) {
    struct Case {
        const char* reply;
        int result;
        const char* name;
        const char* versionWord;
        // Compared as text, so the leading zero of "01234" counts; "77.5" yields "77".
        const char* serial;
        // Name, a dash and Serial; the dash stays when the serial is empty, as in "VEZ V3.207D4-".
        const char* sensorId;
        // Starts at the model, so leading noise is gone, as are the trailing blank and line end.
        const char* idText;
    };
    const Case cases[] = {
        {"VEZ V3.207D4 - 01234 - 1", 1, "VEZ V3.207D4", "V3.207D4", "01234", "VEZ V3.207D4-01234",
         "VEZ V3.207D4 - 01234 - 1"},
        {"\x07#noise Inf VEZ V3.207D4 - 01234 - 1.0 SRS \r\n", 1, "VEZ V3.207D4", "V3.207D4",
         "01234", "VEZ V3.207D4-01234", "VEZ V3.207D4 - 01234 - 1.0 SRS"},
        {"VEZ V3.207D4", 1, "VEZ V3.207D4", "V3.207D4", "", "VEZ V3.207D4-", "VEZ V3.207D4"},
        {"VEZ V3.207D4 - 77.5 - x", 1, "VEZ V3.207D4", "V3.207D4", "77", "VEZ V3.207D4-77",
         "VEZ V3.207D4 - 77.5 - x"},
        {"VEZ V3.207D4 --- 555", 1, "VEZ V3.207D4", "V3.207D4", "555", "VEZ V3.207D4-555",
         "VEZ V3.207D4 --- 555"},
    };
    for (const auto& c : cases) {
        TVEZInfo info;
        EXPECT_EQ(info.Parse(c.reply), c.result) << c.reply;
        EXPECT_EQ(text(info.Name), c.name) << c.reply;
        EXPECT_EQ(text(info.VersionWord), c.versionWord) << c.reply;
        EXPECT_EQ(text(info.Serial), c.serial) << c.reply;
        EXPECT_EQ(text(info.SensorId), c.sensorId) << c.reply;
        EXPECT_EQ(text(info.IdText), c.idText) << c.reply;
    }
}

TEST(VezInfo, TextWithoutModelKeepsAllButNameAndSerial) {
    TVEZInfo info;
    ASSERT_EQ(info.SetText("VEZ V3.207D4 - 01234 - 1"), 1);
    info.Options.SetText("a;b");
    EXPECT_EQ(info.Parse("ACME MODEM V2.1 - 555"), 0);
    EXPECT_EQ(text(info.Name), "");
    EXPECT_EQ(text(info.Serial), "");
    EXPECT_EQ(text(info.IdText), "VEZ V3.207D4 - 01234 - 1");
    EXPECT_EQ(text(info.SensorId), "VEZ V3.207D4-01234");
    EXPECT_EQ(info.Parse(nullptr), 0);
}

TEST(VezInfo, AssignCopiesOnlyTheIdentification) {
    TVEZInfo from;
    from.SetText("VEZ V3.207D4 - 42 - 1");
    // These three differ from what the target must end with, so copying any of them would fail the
    // test.
    from.Type.SetText("V1.2");
    from.Options.SetText("1;2;");
    from.Version = 1.2;
    TVEZInfo to;
    EXPECT_EQ(to.Assign(from), 1);
    EXPECT_EQ(text(to.SensorId), "VEZ V3.207D4-42");
    EXPECT_EQ(text(to.Type), "V1.0 SRS");
    EXPECT_EQ(text(to.Options), "");
    EXPECT_DOUBLE_EQ(to.Version, 1.0);

    // An empty identification empties name and serial and keeps the rest.
    TVEZInfo empty;
    // A marker: the field was empty until here, so a reset by the next Assign would show.
    to.Options.SetText("kept");
    EXPECT_EQ(to.Assign(empty), 0);
    EXPECT_EQ(text(to.Name), "");
    EXPECT_EQ(text(to.Serial), "");
    EXPECT_EQ(text(to.SensorId), "VEZ V3.207D4-42");
    EXPECT_EQ(text(to.Options), "kept");
}

} // namespace
