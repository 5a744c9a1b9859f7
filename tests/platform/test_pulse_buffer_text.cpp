// The registration text file: the exact 150 lines, round trips, and the reader's cases.
#include "core/textfile.h"
#include "platform/pulse_buffer.h"
#include "support/tempdir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks the registration text in both directions. WriteText and SaveTextFile turn a filled record
// into lines or a file, ReadText and LoadTextFile turn them back, and ParseRegistrationText shows
// what the parser gets from an older form that ReadText then refuses. The shared fixture gives
// each channel and sample its own value, so a swapped index shows up as a wrong number.
void fillFixture(TPulseRecord& b) {
    b.User = {7,      29000.5,    45000.25,   45100.75, 1,       "Петрова А. И.", "Петрова",
              "Анна", "Ивановна", "тел. 123", "Москва", "a@b.c", "Казань"};
    b.Reg = {3, 7, 2, 45100.75, "Ce-May 12", "итог = норма", "", "VEZ-00042"};
    for (int k = 0; k < 12; ++k) {
        TWaveSlot& s = b.Waves[std::size_t(k)];
        s = TWaveSlot{k + 1, 7, 3, k + 1, 0.812 + k * 0.01, 0.0, 45100.75, {}};
        // Channel k is shifted up by k: the first sample of channel 0 is -32, and the last sample
        // of channel 11 is 63 * 0.5 + 11 = 42.5.
        for (int i = 0; i < 128; ++i)
            s.Y[std::size_t(i)] = (i - 64) * 0.5 + k;
    }
}

TEST(RegistrationText, GoldenLines) {
    TPulseBuffer b(nullptr);
    fillFixture(b);
    b.WriteText();
    // 22 lines of fields and pulse values, then one data line for each of the 128 samples.
    ASSERT_EQ(b.Lines.size(), 150);
    // Dates are written as a day number followed by a readable form. Day 0 is 30-12-1899 and the
    // fraction is the time of day, so .25 is 06:00 and .75 is 18:00. Each data line holds one
    // sample across all twelve channels, not one channel across its samples.
    const QStringList head{
        "Id=7",
        "Born=29000.5 = 25-05-1979 12:00",
        "Created=45000.25 = 15-03-2023 06:00",
        "Modified=45100.75 = 23-06-2023 18:00",
        "Gender=1",
        "FIO=Петрова А. И.",
        "NAME1=Петрова",
        "NAME2=Анна",
        "NAME3=Ивановна",
        "JOB=тел. 123",
        "ADDRESS0=Москва",
        "ADDRESSJ=a@b.c",
        "ADDRESSX=Казань",
        "ID_SENSOR=VEZ-00042",
        "TYPE=Ce-May 12",
        "RATING=2",
        "CreatedReg=45100.75 = 23-06-2023 18:00",
        "FILE=",
        "NOTES=итог = норма",
        "DatePls=0 = 30-12-1899 00:00",
        "CreatedPls=45100.75 = 23-06-2023 18:00",
        "Tpls= 0.812; 0.822; 0.832; 0.842; 0.852; 0.862; 0.872; 0.882; 0.892; 0.902; 0.912; 0.922;",
        "Data[000]=-32.00;-31.00;-30.00;-29.00;-28.00;-27.00;-26.00;-25.00;-24.00;-23.00;-22.00;-"
        "21.00;",
    };
    for (int i = 0; i < head.size(); ++i)
        EXPECT_EQ(b.Lines[i], head[i]) << "line " << i + 1;
    EXPECT_EQ(b.Lines[149], "Data[127]= 31.50; 32.50; 33.50; 34.50; 35.50; 36.50; 37.50; 38.50; "
                            "39.50; 40.50; 41.50; 42.50;");
    // The name joins FIO, the registration's number 3, and 45100.75 written as date and time.
    EXPECT_EQ(b.ExportFileName(), "Петрова А. И._N3_23062023_1800.vz4r");
    // A slash would be taken as a directory separator, so it turns into an underscore.
    b.User.FIO = "a/b";
    EXPECT_EQ(b.ExportFileName(), "a_b_N3_23062023_1800.vz4r");
}

TEST(RegistrationText, RoundTripThroughAFile) {
    TestDir dir;
    TPulseBuffer out(nullptr);
    fillFixture(out);
    // A field has one line in the file, so the line break must become a single space. The second
    // equals sign belongs to the value, since only the first ends the key.
    out.Reg.NOTES = "первая строка\r\nвторая = с равенством";
    // More digits than the file keeps: TPLS is written with three decimals and samples with two,
    // so 0.81249 returns as 0.812 and 12.3456 as 12.35.
    out.Waves[2].TPLS = 0.81249;
    out.Waves[5].Y[7] = 12.3456;
    QString error;
    ASSERT_TRUE(out.SaveTextFile(dir.path("r.vz4r"), &error)) << error.toStdString();
    // All the fixture's characters exist in CP1251, so the writer has no need for UTF-8.
    EXPECT_EQ(textfile::readLines(dir.path("r.vz4r")).encoding, textfile::Encoding::Cp1251);

    TPulseBuffer in(nullptr);
    ASSERT_TRUE(in.LoadTextFile(dir.path("r.vz4r"), &error)) << error.toStdString();
    EXPECT_EQ(in.Reg.NOTES, "первая строка вторая = с равенством");
    EXPECT_EQ(in.Reg.TYPE, out.Reg.TYPE);
    EXPECT_EQ(in.Reg.ID_SENSOR, out.Reg.ID_SENSOR);
    // Exact equality is possible because the reader uses the day number and not the readable form
    // after it, which stops at minutes.
    EXPECT_EQ(in.Reg.CREATED, out.Reg.CREATED) << "date-times come back exactly";
    EXPECT_EQ(in.User.MODIFIED, out.User.MODIFIED);
    EXPECT_EQ(in.User.BORN, out.User.BORN);
    EXPECT_EQ(in.User.ADDRESS0, "Москва");
    EXPECT_EQ(in.User.ADDRESSX, "Казань");
    EXPECT_EQ(in.User.ID, 7);
    EXPECT_EQ(in.Reg.RATING, 2);
    EXPECT_DOUBLE_EQ(in.Waves[2].TPLS, 0.812);
    EXPECT_DOUBLE_EQ(in.Waves[5].Y[7], 12.35);
    EXPECT_DOUBLE_EQ(in.Waves[11].Y[127], 42.5);
    // The file has no key for channels; the reader numbers the slots from 1 by position.
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(in.Waves[std::size_t(k)].CHANNEL, k + 1);
    // A character outside CP1251 makes the file UTF-8 with a BOM, read back alike.
    out.User.NAME1 = "李";
    ASSERT_TRUE(out.SaveTextFile(dir.path("u.vz4r"), &error));
    ASSERT_TRUE(in.LoadTextFile(dir.path("u.vz4r"), &error));
    EXPECT_EQ(in.User.NAME1, "李");
}

// Lines of a minimal file plus the case's own.
QStringList withLines(const QStringList& extra) {
    // The leading Id gives a known 5, which the NOTES case relies on to show that an Id inside the
    // note does not replace it.
    return QStringList{"Id=5"} + extra;
}

TEST(RegistrationText, ReaderCases) {
    // One reader case: the lines to read and the checks to make on the resulting record. The text
    // of each case must be accepted, even where a value is skipped or read as 0.
    struct Case {
        const char* name;
        QStringList lines;
        std::function<void(const TPulseRecord&)> check;
    };
    const std::vector<Case> cases = {
        {"Born with a comma", withLines({"Born=29000,5 = 25-05-1979 12:00"}),
         [](const TPulseRecord& r) { EXPECT_EQ(r.User.BORN, 29000.5); }},
        {"Born with a point", withLines({"Born=29000.5"}),
         [](const TPulseRecord& r) { EXPECT_EQ(r.User.BORN, 29000.5); }},
        {"decimal index", withLines({"Data[010]=1;2;3;"}),
         [](const TPulseRecord& r) {
             EXPECT_EQ(r.Waves[0].Y[10], 1.0);
             EXPECT_EQ(r.Waves[2].Y[10], 3.0);
             EXPECT_EQ(r.Waves[3].Y[10], 0.0) << "a short list gives zeros";
             EXPECT_EQ(r.Waves[3].CHANNEL, 4) << "a data line gives every slot its channel";
             // Taken as octal, 010 would mean 8 and the value would land here.
             EXPECT_EQ(r.Waves[0].Y[8], 0.0);
         }},
        {"index 128 skipped", withLines({"Data[128]=1;", "Data[-1]=1;"}),
         [](const TPulseRecord& r) {
             // An index outside 0 to 127 drops the whole line, so not even the channels are
             // assigned.
             EXPECT_EQ(r.Waves[0].CHANNEL, 0);
             for (double y : r.Waves[0].Y)
                 EXPECT_EQ(y, 0.0);
         }},
        {"no Id", {"Gender=1"}, [](const TPulseRecord& r) { EXPECT_EQ(r.User.ID, 0); }},
        {"keys inside NOTES change nothing",
         withLines({"NOTES=see Born=1 and Id=9", "Born=29000.5"}),
         [](const TPulseRecord& r) {
             // A key counts only at the start of a line, so the text of a note cannot set other
             // fields.
             EXPECT_EQ(r.Reg.NOTES, "see Born=1 and Id=9");
             EXPECT_EQ(r.User.ID, 5);
             EXPECT_EQ(r.User.BORN, 29000.5);
         }},
        {"BOM and blanks before a key",
         {"\xEF\xBB\xBF Id=8", "  Gender= 1"},
         [](const TPulseRecord& r) {
             EXPECT_EQ(r.User.ID, 8);
             EXPECT_EQ(r.User.GENDER, 1);
         }},
        {"Tpls and pulse dates reach every slot",
         withLines({"Tpls= 0.5;0,75", "DatePls=45000", "CreatedPls=45001.5 = x"}),
         [](const TPulseRecord& r) {
             // Semicolons separate the values, which leaves both the point and the comma free as
             // decimal marks.
             EXPECT_EQ(r.Waves[0].TPLS, 0.5);
             EXPECT_EQ(r.Waves[1].TPLS, 0.75);
             EXPECT_EQ(r.Waves[11].TPLS, 0.0);
             EXPECT_EQ(r.Waves[11].CHANNEL, 12);
             // The file has a single line for each pulse date, and its value is copied to all
             // twelve slots.
             EXPECT_EQ(r.Waves[11].DatePls, 45000);
             EXPECT_EQ(r.Waves[11].CREATED, 45001.5);
         }},
        {"unreadable number is 0", withLines({"Created=abc"}),
         [](const TPulseRecord& r) { EXPECT_EQ(r.User.CREATED, 0.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPulseBuffer b(nullptr);
        QStringList lines;
        for (const QString& l : c.lines)
            lines << l;
        b.Lines = lines;
        QString error;
        ASSERT_TRUE(b.ReadText(&error)) << error.toStdString();
        c.check(b);
    }
}

TEST(RegistrationText, LineEndsLfAndCrLfReadAlike) {
    TestDir dir;
    for (const char* end : {"\n", "\r\n"}) {
        QFile f(dir.path("e.vz4r"));
        // Opened without text mode, so the line ends reach the file just as given on each
        // platform.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The name is UTF-8 without a BOM, so the loader also has to recognise that encoding from
        // the bytes.
        f.write(QByteArray("Id=4") + end + "NAME1=" + QString("Иванов").toUtf8() + end +
                "Gender=1" + end);
        // Closing writes out the buffered bytes before the file is opened again for reading.
        f.close();
        TPulseBuffer b(nullptr);
        QString error;
        ASSERT_TRUE(b.LoadTextFile(dir.path("e.vz4r"), &error)) << error.toStdString();
        EXPECT_EQ(b.User.ID, 4);
        EXPECT_EQ(b.User.NAME1, "Иванов");
        EXPECT_EQ(b.User.GENDER, 1);
    }
}

TEST(RegistrationText, NonIntegerIsAnErrorAndChangesNothing) {
    // A letter, a fraction, an empty value, trailing text and a number too large for an int.
    // Integers are strict, unlike dates, where unreadable text becomes 0.
    for (const char* bad : {"Gender=x", "Gender=1.5", "Id=", "RATING=12a", "Id=99999999999"}) {
        TPulseBuffer b(nullptr);
        fillFixture(b);
        // The bad line comes last, after two good ones, so values stored line by line would
        // already have replaced the 7 and the name.
        b.Lines = QStringList{"Id=1", "NAME1=Other", QString::fromUtf8(bad)};
        QString error;
        EXPECT_FALSE(b.ReadText(&error)) << bad;
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(b.User.ID, 7) << bad;
        EXPECT_EQ(b.User.NAME1, "Петрова") << bad;
    }
}

TEST(RegistrationText, OlderFormIsParsedButRefused) {
    // In the older form two-digit numbers replace the keys, and each equals the line's position in
    // the current layout: 05 is Gender, the fifth line, and 22 is Tpls. Data lines look the same
    // in both.
    QStringList lines{"01=12",        "02=29000,5", "05=1",     "06=Ф И.",     "07=Фамилия",
                      "15=Ce-May 12", "17=45000.5", "19=notes", "22=0.5;0.6;", "Data[001]=1;2;"};
    ParsedRegistrationText parsed;
    QString error;
    // The parser accepts the older form and only flags it; the refusal comes from ReadText.
    ASSERT_TRUE(ParseRegistrationText(lines, &parsed, &error));
    EXPECT_TRUE(parsed.olderForm);
    EXPECT_EQ(parsed.record.User.ID, 12);
    EXPECT_EQ(parsed.record.User.BORN, 29000.5);
    EXPECT_EQ(parsed.record.User.GENDER, 1);
    EXPECT_EQ(parsed.record.User.FIO, "Ф И.");
    EXPECT_EQ(parsed.record.User.NAME1, "Фамилия");
    EXPECT_EQ(parsed.record.Reg.TYPE, "Ce-May 12");
    EXPECT_EQ(parsed.record.Reg.CREATED, 45000.5);
    EXPECT_EQ(parsed.record.Reg.NOTES, "notes");
    EXPECT_EQ(parsed.record.Waves[1].TPLS, 0.6);
    EXPECT_EQ(parsed.record.Waves[1].Y[1], 2.0);

    TPulseBuffer b(nullptr);
    fillFixture(b);
    b.Lines = lines;
    EXPECT_FALSE(b.ReadText(&error));
    EXPECT_TRUE(error.contains("older form"));
    EXPECT_EQ(b.User.ID, 7);
}

} // namespace
