/*
 * Exercises the text form of a registration in both directions: from a record to lines and a file,
 * and back again. TPulseBuffer carries the record together with its Lines, so calls go in pairs:
 * WriteText fills Lines before SaveText stores them, and LoadText fills Lines before ReadText
 * turns them into the record. Tests of the reader alone hand lists of lines to regtext::Parse and
 * look at ok, error, errorLine and the record. The older numbered form goes through the same
 * reader, but becomes samples only when the buffer has been given a mask.
 */
#include "archive/pulse_buffer.h"
#include "archive/registration_text.h"
#include "core/text/textfile.h"

#include "tests/archive/pulse_fixture.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <functional>

namespace {

// An empty array stands for a file that could not be opened, so a missing golden file shows up as
// a difference. Opening without QIODevice::Text leaves CR LF untouched for the byte comparison.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

TEST(RegistrationText, WritesTheGoldenFile) {
    TPulseBuffer buffer;
    static_cast<TPulseRecord&>(buffer) = fixtureRecord();
    // WriteText has to replace the list, not extend it: with this line kept there would be 151
    // lines instead of 150.
    buffer.AddLine(QStringLiteral("left over from an earlier import"));
    buffer.WriteText();
    ASSERT_EQ(buffer.Lines.size(), regtext::kLineCount);

    TestDir dir;
    const QString written = dir.path(QStringLiteral("out.vz4r"));
    ASSERT_TRUE(buffer.SaveText(written));
    const QByteArray actual = readBytes(written);
    const QByteArray golden = readBytes(QStringLiteral(PULSE_APP_TEST_DATA "/fixture.vz4r"));
    if (actual != golden) {
        QFile::copy(written, QStringLiteral("/tmp/fixture.actual.vz4r"));
        FAIL() << "written file differs from the golden one; see /tmp/fixture.actual.vz4r";
    }
    // Every character of the fixture fits CP1251: no BOM, 150 lines each ending in CR LF.
    EXPECT_FALSE(golden.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(golden.count("\r\n"), regtext::kLineCount);
    EXPECT_EQ(golden.count('\n'), regtext::kLineCount);
}

TEST(RegistrationText, KeepsValuesThroughTheFile) {
    TPulseRecord source = fixtureRecord();
    // A key has one line of the file, so line breaks cannot survive: CR LF becomes one blank, not
    // two, and so does a lone LF. The '=' and ';' are in the text because both act as separators
    // elsewhere in the format.
    source.Reg.NOTES = QStringLiteral("строка 1\r\nстрока 2\nи 3; a=b == c");
    // The file has a single DatePls for the 12 channels. Slot 0 supplies it, so after reading the
    // other slots carry this value too, whatever they held before.
    source.Wave[0].DatePls = 46001.000123;
    TPulseBuffer out;
    static_cast<TPulseRecord&>(out) = source;
    out.WriteText();
    ASSERT_EQ(out.Lines.size(), regtext::kLineCount);

    TestDir dir;
    const QString path = dir.path(QStringLiteral("r.vz4r"));
    ASSERT_TRUE(out.SaveText(path));
    TPulseBuffer in;
    QString error;
    ASSERT_TRUE(in.LoadText(path, &error)) << error.toStdString();
    ASSERT_TRUE(in.ReadText(&error)) << error.toStdString();

    EXPECT_EQ(in.User, source.User);
    EXPECT_EQ(in.Reg.NOTES, QStringLiteral("строка 1 строка 2 и 3; a=b == c"));
    EXPECT_EQ(in.Reg.TYPE, source.Reg.TYPE);
    EXPECT_EQ(in.Reg.ID_SENSOR, source.Reg.ID_SENSOR);
    EXPECT_EQ(in.Reg.CREATED, source.Reg.CREATED);
    EXPECT_EQ(in.Reg.FILE, source.Reg.FILE);
    EXPECT_EQ(in.Reg.RATING, source.Reg.RATING);
    // If the fixture gave both fields the same text, reading them swapped would go unnoticed.
    EXPECT_NE(in.User.ADDRESS0, in.User.ADDRESSX);
    // Registration and wave IDs are the archive's business, not the file's.
    EXPECT_EQ(in.Reg.ID, 0);
    for (int k = 0; k < kArchiveChannels; ++k) {
        SCOPED_TRACE(k);
        const TWaveSlot& a = source.Wave[k];
        const TWaveSlot& b = in.Wave[k];
        EXPECT_EQ(b.CHANNEL, k + 1);
        // TPLS goes into the file with three decimals: 0.8126 would come back as 0.813.
        EXPECT_DOUBLE_EQ(b.TPLS, std::round(a.TPLS * 1000.0) / 1000.0);
        EXPECT_EQ(b.CREATED, a.CREATED);
        EXPECT_EQ(b.DatePls, source.Wave[0].DatePls);
        // Samples are written with two decimals, which shifts a value by at most 0.005; the 1e-12
        // allows for binary rounding at that limit.
        for (int i = 0; i < kWaveSamples; ++i)
            ASSERT_NEAR(b.Y[i], a.Y[i], 0.005 + 1e-12) << i;
    }
    for (int k = kArchiveChannels; k < kWaveSlots; ++k)
        EXPECT_EQ(in.Wave[k], TWaveSlot{});

    // Written again, the normalised text is the same text.
    QStringList first = out.Lines;
    in.WriteText();
    EXPECT_EQ(in.Lines.mid(1, 18), first.mid(1, 18));
    EXPECT_EQ(in.Lines.mid(21), first.mid(21));
}

TEST(RegistrationText, TextOutsideCp1251IsWrittenAsUtf8WithBom) {
    TPulseBuffer out;
    static_cast<TPulseRecord&>(out) = fixtureRecord();
    // This character has no CP1251 code, and one such character switches the whole file to UTF-8,
    // marked by the BOM at its start.
    out.User.NAME1 = QStringLiteral("王");
    out.WriteText();
    TestDir dir;
    const QString path = dir.path(QStringLiteral("u.vz4r"));
    ASSERT_TRUE(out.SaveText(path));
    EXPECT_TRUE(readBytes(path).startsWith("\xEF\xBB\xBF"));
    TPulseBuffer in;
    ASSERT_TRUE(in.LoadText(path));
    ASSERT_TRUE(in.ReadText());
    EXPECT_EQ(in.User.NAME1, QStringLiteral("王"));
    EXPECT_EQ(in.User.NAME2, out.User.NAME2);
}

TEST(RegistrationText, AcceptsCrLfAndLfLineEnds) {
    TPulseBuffer out;
    static_cast<TPulseRecord&>(out) = fixtureRecord();
    out.WriteText();
    TestDir dir;
    TPulseRecord read[2];
    const char* ends[2] = {"\r\n", "\n"};
    for (int e = 0; e < 2; ++e) {
        const QString path = dir.path(QString::number(e));
        textfile::WriteOptions options;
        options.lineEnd = QString::fromLatin1(ends[e]);
        ASSERT_TRUE(textfile::writeLines(path, out.Lines, nullptr, options));
        TPulseBuffer in;
        ASSERT_TRUE(in.LoadText(path));
        ASSERT_EQ(in.Lines.size(), regtext::kLineCount);
        ASSERT_TRUE(in.ReadText());
        read[e] = in;
    }
    EXPECT_EQ(read[0], read[1]);
    // Two equal but empty records would pass the check above, hence the comparison with the
    // source.
    EXPECT_EQ(read[0].User, out.User);
}

// The lines with a zero data line for every index they lack: a complete file.
QStringList withDataLines(QStringList lines) {
    // The reader refuses a file that has begun its waves but lacks data lines, so short test
    // inputs are completed here. A line counts as present when it starts with the exact
    // three-digit key: one Data[010]= line gets 127 zero lines after it, 128 in total.
    for (int i = 0; i < kWaveSamples; ++i) {
        const QString key = QStringLiteral("Data[%1]=").arg(i, 3, 10, QLatin1Char('0'));
        bool present = false;
        for (const QString& line : lines)
            present = present || line.startsWith(key);
        if (!present) lines << key + QStringLiteral(" 0.00;");
    }
    return lines;
}

// One input and its expected outcome. check runs for refused input too, where it can look at
// errorLine: lines count from 1, and 0 means that no single line is at fault.
struct ReaderCase {
    const char* name;
    QStringList lines;
    bool ok;
    std::function<void(const regtext::ParseResult&)> check;
};

TEST(RegistrationText, ReaderCases) {
    const TPulseRecord empty;
    const ReaderCase cases[] = {
        {"Born with a decimal comma",
         {"Id=3", "Born=36666,5 = 20-05-2000 12:00"},
         true,
         [](auto& r) { EXPECT_EQ(r.record.User.BORN, 36666.5); }},
        {"Born with a decimal point",
         {"Id=3", "Born=36666.5 = 20-05-2000 12:00"},
         true,
         [](auto& r) { EXPECT_EQ(r.record.User.BORN, 36666.5); }},
        {"Born without the readable date",
         {"Born=36666.25"},
         true,
         [](auto& r) { EXPECT_EQ(r.record.User.BORN, 36666.25); }},
        {"data index is decimal, a short list gives zeros",
         withDataLines({"Data[010]= 1.25; -2.50"}), true,
         [](auto& r) {
             // The position in the list selects the channel and the index selects the sample, so
             // -2.50 is sample 10 of channel 2.
             EXPECT_EQ(r.record.Wave[0].Y[10], 1.25);
             EXPECT_EQ(r.record.Wave[1].Y[10], -2.5);
             // Read as octal, 010 would have landed here.
             EXPECT_EQ(r.record.Wave[0].Y[8], 0.0);
             for (int k = 2; k < kArchiveChannels; ++k)
                 EXPECT_EQ(r.record.Wave[k].Y[10], 0.0);
             // Data lines alone still name their channels.
             for (int k = 0; k < kArchiveChannels; ++k)
                 EXPECT_EQ(r.record.Wave[k].CHANNEL, k + 1);
             EXPECT_EQ(r.record.Wave[12].CHANNEL, 0);
         }},
        {"data index 128 is skipped",
         {"Id=1", "Data[128]= 5.00; 5.00;"},
         true,
         [](auto& r) {
             // Valid indexes are 0 to 127. A skipped line does not count as the start of the waves
             // either, or the file would be refused for its 128 missing data lines.
             for (int k = 0; k < kWaveSlots; ++k) {
                 EXPECT_EQ(r.record.Wave[k].Y, TWaveSlot{}.Y);
                 EXPECT_EQ(r.record.Wave[k].CHANNEL, 0);
             }
         }},
        {"data with a broken index is skipped",
         {"Id=1", "Data[1x]= 5.00;", "Data[]= 5.00;", "Data[99999999999]= 5.00;"},
         true,
         [&](auto& r) { EXPECT_EQ(r.record.Wave, empty.Wave); }},
        {"more than 12 values: the rest is ignored",
         withDataLines({"Tpls=1;2;3;4;5;6;7;8;9;10;11;12;13;14;"}), true,
         [](auto& r) {
             EXPECT_EQ(r.record.Wave[11].TPLS, 12.0);
             EXPECT_EQ(r.record.Wave[12].TPLS, 0.0);
             EXPECT_EQ(r.record.Wave[12].CHANNEL, 0);
         }},
        {"a missing Id gives patient 0",
         {"FIO=Петров", "Gender=1"},
         true,
         [](auto& r) {
             EXPECT_EQ(r.record.User.ID, 0);
             EXPECT_EQ(r.record.User.GENDER, 1);
             EXPECT_EQ(r.record.User.FIO, QStringLiteral("Петров"));
         }},
        {"a non-integer Gender is an error",
         {"Id=4", "FIO=Петров", "Gender=1.5"},
         false,
         [](auto& r) { EXPECT_EQ(r.errorLine, 3); }},
        {"an Id beyond int is an error",
         {"Id=99999999999"},
         false,
         [](auto& r) { EXPECT_EQ(r.errorLine, 1); }},
        {"an empty RATING is an error", {"Id=1", "RATING="}, false, [](auto&) {}},
        {"integers may carry blanks",
         {"Id= 12 ", "RATING=-3"},
         true,
         [](auto& r) {
             EXPECT_EQ(r.record.User.ID, 12);
             EXPECT_EQ(r.record.Reg.RATING, -3);
         }},
        {"keys inside NOTES change nothing",
         {"NOTES=after Born=1 and Id=9, Data[001]= 7;"},
         true,
         [](auto& r) {
             // A key counts only at the start of its line, so the Data[001] in this text begins no
             // wave and asks for no further data lines.
             EXPECT_EQ(r.record.Reg.NOTES, QStringLiteral("after Born=1 and Id=9, Data[001]= 7;"));
             EXPECT_EQ(r.record.User.BORN, 0.0);
             EXPECT_EQ(r.record.User.ID, 0);
             EXPECT_EQ(r.record.Wave[0].Y[1], 0.0);
         }},
        {"a text value keeps every '=' and its blanks",
         {"NOTES= a=b = c ", "FIO=="},
         true,
         [](auto& r) {
             // The line is split at its first '=' and the rest is the value, untrimmed. FIO== thus
             // gives the single character '='.
             EXPECT_EQ(r.record.Reg.NOTES, QStringLiteral(" a=b = c "));
             EXPECT_EQ(r.record.User.FIO, QStringLiteral("="));
         }},
        {"a BOM and blanks before the key",
         {QStringLiteral("\uFEFF  Id=5"), "\tGender=1"},
         true,
         [](auto& r) {
             EXPECT_EQ(r.record.User.ID, 5);
             EXPECT_EQ(r.record.User.GENDER, 1);
         }},
        {"keys are matched with their case",
         {"Id=5", "id=6", "fio=x"},
         true,
         [](auto& r) {
             EXPECT_EQ(r.record.User.ID, 5);
             EXPECT_EQ(r.record.User.FIO, QString());
         }},
        {"a later line wins",
         {"Id=5", "Id=6"},
         true,
         [](auto& r) { EXPECT_EQ(r.record.User.ID, 6); }},
        {"date lines of the waves fill all 12 slots",
         {"DatePls=45000.5 = x", "CreatedPls=45001,25"},
         true,
         [](auto& r) {
             // One date line serves the 12 channels. Text after the second '=' is not read, as the
             // x shows.
             for (int k = 0; k < kArchiveChannels; ++k) {
                 EXPECT_EQ(r.record.Wave[k].DatePls, 45000.5);
                 EXPECT_EQ(r.record.Wave[k].CREATED, 45001.25);
             }
             EXPECT_EQ(r.record.Wave[12].CREATED, 0.0);
         }},
        {"an unreadable number reads as 0", withDataLines({"Tpls=x;;0,5"}), true,
         [](auto& r) {
             // Unlike integers and dates, a bad entry in a list is no error: x and the empty entry
             // become 0 and still hold their place, so 0,5 stays third.
             EXPECT_EQ(r.record.Wave[0].TPLS, 0.0);
             EXPECT_EQ(r.record.Wave[1].TPLS, 0.0);
             EXPECT_EQ(r.record.Wave[2].TPLS, 0.5);
         }},
        {"no line of a registration",
         {"hello", "", "Foo=1"},
         false,
         [](auto& r) { EXPECT_EQ(r.errorLine, 0); }},
        {"an empty file", {}, false, [](auto&) {}},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const regtext::ParseResult r = regtext::Parse(c.lines);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.error.isEmpty(), c.ok);
        EXPECT_FALSE(r.olderForm);
        c.check(r);
    }
}

// A date field holds a day number of the calendar; a date written out, a word or a day
// beyond the years 1800-9999 is refused with its line and field, not stored as some day.
TEST(RegistrationText, DateFieldsMustBeDayNumbersOfTheCalendar) {
    struct Case {
        const char* line;
        bool ok;
        double value; // of the field, when ok
    };
    // The edges of the range are day -36522, 1 January 1800, and day 2958465, 31 December 9999.
    // The .75 still belongs to that last day, at 18:00, while 2958466 is refused. An empty value
    // is accepted as 0, yet a partly readable one such as 45000,5x is not.
    const Case cases[] = {
        {"Born=31.02.1980", false, 0},
        {"Born=15.03.1980", false, 0},
        {"Born=1980-03-15", false, 0},
        {"Born=abc", false, 0},
        {"Born=-700000", false, 0},
        {"Born=1e15", false, 0},
        {"Born=nan", false, 0},
        {"Modified=inf", false, 0},
        {"CreatedReg=2958466", false, 0},
        {"DatePls=-36523 = 31-12-1799 00:00", false, 0},
        {"CreatedPls=45000,5x", false, 0},
        {"Created=99999999999999999999", false, 0},
        {"Born=", true, 0.0},
        {"Born=36666,5 = 20-05-2000 12:00", true, 36666.5},
        {"Born= -7230.6041666667 = 15-03-1880 14:30 ", true, -7230.6041666667},
        {"Born=-36522", true, -36522},
        {"CreatedReg=2958465.75", true, 2958465.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QString line = QString::fromUtf8(c.line);
        const QString key = line.left(line.indexOf(u'='));
        const regtext::ParseResult r = regtext::Parse(QStringList{"Id=3", line});
        EXPECT_EQ(r.ok, c.ok) << r.error.toStdString();
        if (c.ok) {
            // An accepted case with a further date key needs its own branch here: anything but
            // Born and CreatedReg is compared with User.CREATED.
            const double stored = key == u"Born"         ? r.record.User.BORN
                                  : key == u"CreatedReg" ? r.record.Reg.CREATED
                                                         : r.record.User.CREATED;
            EXPECT_EQ(stored, c.value);
        } else {
            EXPECT_EQ(r.errorLine, 2);
            EXPECT_TRUE(r.error.contains(key)) << r.error.toStdString();
        }
    }
}

// A file cut anywhere after its data lines began is refused and says which lines it lacks;
// zeros in their place would pass for the registration's samples.
TEST(RegistrationText, CutFileIsRefusedNamingTheMissingLines) {
    const QStringList whole = regtext::Write(fixtureRecord());
    ASSERT_EQ(whole.size(), regtext::kLineCount);
    struct Case {
        const char* name;
        QStringList lines;
        const char* missing; // in the error; nullptr when the file is read
    };
    QStringList gap = whole;
    // 22 key lines come before the data, so index 72 holds Data[050].
    gap.removeAt(22 + 50);
    // The first 59 lines are 22 key lines and Data[000] to Data[036], so 037 to 127 are missing.
    // Cut to 149 lines, just Data[127] is gone. The Tpls line, the 22nd, already begins the waves:
    // with it and no data the file is refused, while the 21 lines before it are accepted.
    const Case cases[] = {
        {"whole", whole, nullptr},
        {"cut after 59 lines", whole.mid(0, 59), "Data[037]\u2013Data[127]"},
        {"cut after Tpls", whole.mid(0, 22), "Data[000]\u2013Data[127]"},
        {"last line lost", whole.mid(0, 149), "Data[127]"},
        {"a line lost inside", gap, "Data[050]"},
        {"cut before Tpls: no wave was begun", whole.mid(0, 21), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const regtext::ParseResult r = regtext::Parse(c.lines);
        EXPECT_EQ(r.ok, c.missing == nullptr) << r.error.toStdString();
        if (c.missing) {
            EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.missing))) << r.error.toStdString();
        }
    }
    TPulseBuffer buffer;
    buffer.Lines = whole.mid(0, 59);
    QString error;
    EXPECT_FALSE(buffer.ReadText(&error));
    EXPECT_EQ(static_cast<const TPulseRecord&>(buffer), TPulseRecord{});
}

TEST(RegistrationText, FailedReadLeavesTheBufferAlone) {
    TPulseBuffer buffer;
    static_cast<TPulseRecord&>(buffer) = fixtureRecord();
    const TPulseRecord before = buffer;
    // The first three lines are good and the fourth fails, so a reader that filled the buffer line
    // by line would leave the new name mixed with the earlier patient's data.
    buffer.Lines = QStringList{"Id=9", "FIO=Другой", "NAME1=Другой", "Gender=женский"};
    QString error;
    EXPECT_FALSE(buffer.ReadText(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("4"))) << error.toStdString();
    EXPECT_EQ(static_cast<const TPulseRecord&>(buffer), before);

    // A good file replaces all of it: nothing of the earlier patient stays.
    buffer.Lines = QStringList{"FIO=Другой"};
    EXPECT_TRUE(buffer.ReadText());
    TPulseRecord expected;
    expected.User.FIO = QStringLiteral("Другой");
    EXPECT_EQ(static_cast<const TPulseRecord&>(buffer), expected);
}

// The older form numbers lines 1..22 "01".."22" and keeps per channel 64 cosine and 64 sine
// coefficients under a mask.
QStringList olderFormLines() {
    // withDataLines adds the 126 data lines not given here. Without them the file would be
    // incomplete, and the tests could not tell that refusal from the one for a missing mask.
    return withDataLines({"01=15",
                          "02=27000,5 = 01-12-1973 12:00",
                          "03=45000.25",
                          "04=45100.5",
                          "05=1",
                          "06=Сидорова А.",
                          "07=Сидорова",
                          "08=Анна",
                          "09=Ильинична",
                          "10=контакт",
                          "11=Орёл",
                          "12=a@b.c",
                          "13=Курск",
                          "14=VEZ-3",
                          "15=Ce-May 12",
                          "16=2",
                          "17=45100.75",
                          "18=f.txt",
                          "19=заметка",
                          "20=45100.5",
                          "21=45100.75",
                          "22= 0.800; 0.900;",
                          "Data[001]= 2.50; 0.00;",
                          "Data[065]= 0.00; 3.00;"});
}

TEST(RegistrationText, OlderFormIsParsedButRefusedWithoutItsMask) {
    const regtext::ParseResult r = regtext::Parse(olderFormLines());
    // Refused, yet with olderForm set and the record filled in, so a caller of Parse can still see
    // which patient the file belongs to.
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.olderForm);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(r.recognised, 150);
    const TPulseRecord& p = r.record;
    EXPECT_EQ(p.User.ID, 15);
    EXPECT_EQ(p.User.BORN, 27000.5);
    EXPECT_EQ(p.User.CREATED, 45000.25);
    EXPECT_EQ(p.User.MODIFIED, 45100.5);
    EXPECT_EQ(p.User.GENDER, 1);
    EXPECT_EQ(p.User.FIO, QStringLiteral("Сидорова А."));
    EXPECT_EQ(p.User.NAME1, QStringLiteral("Сидорова"));
    EXPECT_EQ(p.User.NAME2, QStringLiteral("Анна"));
    EXPECT_EQ(p.User.NAME3, QStringLiteral("Ильинична"));
    EXPECT_EQ(p.User.JOB, QStringLiteral("контакт"));
    EXPECT_EQ(p.User.ADDRESS0, QStringLiteral("Орёл"));
    EXPECT_EQ(p.User.ADDRESSJ, QStringLiteral("a@b.c"));
    EXPECT_EQ(p.User.ADDRESSX, QStringLiteral("Курск"));
    EXPECT_EQ(p.Reg.ID_SENSOR, QStringLiteral("VEZ-3"));
    EXPECT_EQ(p.Reg.TYPE, QStringLiteral("Ce-May 12"));
    EXPECT_EQ(p.Reg.RATING, 2);
    EXPECT_EQ(p.Reg.CREATED, 45100.75);
    EXPECT_EQ(p.Reg.FILE, QStringLiteral("f.txt"));
    EXPECT_EQ(p.Reg.NOTES, QStringLiteral("заметка"));
    EXPECT_EQ(p.Wave[3].DatePls, 45100.5);
    EXPECT_EQ(p.Wave[3].CREATED, 45100.75);
    EXPECT_EQ(p.Wave[1].TPLS, 0.9);
    EXPECT_EQ(p.Wave[1].CHANNEL, 2);

    TPulseBuffer buffer;
    buffer.Lines = olderFormLines();
    QString error;
    EXPECT_FALSE(buffer.ReadText(&error));
    EXPECT_EQ(error, r.error);
    // ReadText does not hand on the fields that Parse did read: the buffer's record stays as it
    // was.
    EXPECT_EQ(static_cast<const TPulseRecord&>(buffer), TPulseRecord{});
}

TEST(RegistrationText, OlderFormWithAMaskBecomesSamples) {
    auto mask = std::make_shared<regtext::OlderFormMask>();
    (*mask)[1][0] = 0.5; // stored 2.50 is the cosine amplitude 2.0 of harmonic 1
    TPulseBuffer buffer;
    // Has to precede ReadText, which refuses the older form without a mask.
    buffer.SetOlderFormMask(mask);
    buffer.Lines = olderFormLines();
    QString error;
    ASSERT_TRUE(buffer.ReadText(&error)) << error.toStdString();
    for (int i = 0; i < kWaveSamples; ++i) {
        // The 128 samples make one turn of harmonic 1: at i = 0 channel 1 gives 2.0 and channel 2
        // gives 0.0, at i = 32 they give 0.0 and 3.0.
        const double theta = 2.0 * std::numbers::pi * i / kWaveSamples;
        EXPECT_NEAR(buffer.Wave[0].Y[i], 2.0 * std::cos(theta), 1e-9) << i;
        // Data line 65 is sine coefficient 1 of channel 2.
        EXPECT_NEAR(buffer.Wave[1].Y[i], 3.0 * std::sin(theta), 1e-9) << i;
        EXPECT_NEAR(buffer.Wave[5].Y[i], 0.0, 1e-12) << i;
    }
    EXPECT_EQ(buffer.User.ID, 15);
}

TEST(RegistrationText, ExportFileName) {
    TUserRecord user;
    TRegRecord reg;
    user.FIO = QStringLiteral("Иванова М/П");
    // A NUL cannot stand in a file name any more than the slash can; both become '_'. This one
    // yields the first of the two underscores before N42, the other is the separator.
    user.FIO += QChar(0);
    reg.ID = 42;
    reg.CREATED = fixtureDay(2026, 12, 17, 9, 5);
    EXPECT_EQ(regtext::ExportFileName(user, reg),
              QStringLiteral("Иванова М_П__N42_17122026_0905.vz4r"));

    TPulseBuffer buffer;
    buffer.User.FIO = QStringLiteral("Петров И.");
    buffer.Reg.ID = 3;
    buffer.Reg.CREATED = fixtureDay(2000, 1, 2, 23, 59);
    EXPECT_EQ(buffer.ExportFileName(), QStringLiteral("Петров И._N3_02012000_2359.vz4r"));
}

TEST(RegistrationText, ClearWavesKeepsTheRestOfTheRecord) {
    TPulseBuffer buffer;
    static_cast<TPulseRecord&>(buffer) = fixtureRecord();
    const TPulseRecord before = buffer;
    buffer.ClearWaves();
    // Besides the waves, ID and the three name parts are emptied, while FIO, BORN and the
    // registration stay.
    EXPECT_EQ(buffer.User.ID, 0);
    EXPECT_TRUE(buffer.User.NAME1.isEmpty() && buffer.User.NAME2.isEmpty() &&
                buffer.User.NAME3.isEmpty());
    EXPECT_EQ(buffer.User.FIO, before.User.FIO);
    EXPECT_EQ(buffer.User.BORN, before.User.BORN);
    EXPECT_EQ(buffer.Reg, before.Reg);
    // The loop covers the slots beyond the 12 channels too. TPLS and samples go to zero; CHANNEL
    // and CREATED remain, so a slot still knows its channel.
    for (int k = 0; k < kWaveSlots; ++k) {
        EXPECT_EQ(buffer.Wave[k].TPLS, 0.0);
        EXPECT_EQ(buffer.Wave[k].Y, TWaveSlot{}.Y);
        EXPECT_EQ(buffer.Wave[k].CHANNEL, before.Wave[k].CHANNEL);
        EXPECT_EQ(buffer.Wave[k].CREATED, before.Wave[k].CREATED);
    }
}

} // namespace
