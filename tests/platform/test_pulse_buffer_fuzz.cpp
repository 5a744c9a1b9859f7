// The registration text reader on 100,000 mutated files: no crash, hang or sanitizer report,
// and a refused file never changes the buffer.
#include "platform/pulse_buffer.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Builds a valid registration text with WriteText, then feeds damaged versions of it to ReadText.
// The first loop takes short slices, mutates a few lines and checks that a refusal gives an error
// text and leaves the buffer alone. The second damages the whole text and only has to run to its
// end.
QStringList seedFile() {
    TPulseBuffer b(nullptr);
    b.User.ID = 3;
    b.User.BORN = 29000.5;
    b.User.NAME1 = "Петров";
    b.Reg.NOTES = "n=1";
    for (int k = 0; k < 12; ++k) {
        b.Waves[std::size_t(k)].TPLS = 0.8;
        for (int i = 0; i < 128; ++i)
            b.Waves[std::size_t(k)].Y[std::size_t(i)] = i - k;
    }
    b.WriteText();
    return b.Lines;
}

// Fragments that matter to the reader: separators, keys, a BOM, and numbers that are huge, signed,
// hexadecimal or not finite.
const char* const kPieces[] = {
    "=",   "[",    "]",       ";",     ",",     ".", " = ",          "Data[",        "]=",
    "02=", "Id=",  "Gender=", "Tpls=", "1e308", "-", "999999999999", "\xEF\xBB\xBF", "nan",
    "inf", "0x10", ";;;;",    "[]="};

QString mutateLine(QString line, QRandomGenerator& rng) {
    const int op = int(rng.bounded(6));
    // The position may equal the length, which lets an insertion land at the end of the line.
    // Replacing a character needs an existing one, so case 2 clamps it: in a line of 5, position 5
    // becomes 4.
    const int pos = line.isEmpty() ? 0 : int(rng.bounded(line.size() + 1));
    switch (op) {
    case 0:
        return line.left(pos);
    case 1:
        line.insert(pos, QString::fromUtf8(kPieces[rng.bounded(int(std::size(kPieces)))]));
        return line;
    case 2:
        if (!line.isEmpty())
            line[std::min<qsizetype>(pos, line.size() - 1)] =
                QChar(char16_t(rng.bounded(1, 0x500)));
        return line;
    case 3:
        return line.remove(pos, int(rng.bounded(8)));
    case 4:
        return line + line;
    default:
        return QString(int(rng.bounded(40)), QChar(char16_t(rng.bounded(32, 127))));
    }
}

TEST(RegistrationTextFuzz, MutatedFiles) {
    const QStringList seed = seedFile();
    // A fixed seed gives the same mutations on each run, so a failure can be repeated.
    QRandomGenerator rng(20261217);
    int accepted = 0;
    for (int n = 0; n < 100000; ++n) {
        QStringList lines;
        // Mostly small slices of the file, so that the run stays short.
        const int from = int(rng.bounded(seed.size()));
        const int count = int(rng.bounded(1, 12));
        for (int i = from; i < std::min<int>(seed.size(), from + count); ++i)
            lines << seed[i];
        const int mutations = int(rng.bounded(1, 5));
        for (int m = 0; m < mutations && !lines.isEmpty(); ++m) {
            const int i = int(rng.bounded(lines.size()));
            lines[i] = mutateLine(lines[i], rng);
        }
        // A quarter of the runs gain a line such as "Gender=Id=3", whose value is no integer, to
        // exercise the refusal path.
        if (rng.bounded(4) == 0)
            lines.insert(int(rng.bounded(lines.size() + 1)), "Gender=" + lines.value(0));
        TPulseBuffer b(nullptr);
        // A marker that must survive when the text is refused.
        b.User.NAME3 = "keep";
        b.Lines = lines;
        QString error;
        if (b.ReadText(&error)) {
            ++accepted;
        } else {
            ASSERT_FALSE(error.isEmpty());
            ASSERT_EQ(b.User.NAME3, "keep");
        }
    }
    // Guards against a run where nearly everything is refused and successful reading goes
    // untested.
    EXPECT_GT(accepted, 1000);
    // The whole file, too, mutated in many places at once.
    for (int n = 0; n < 200; ++n) {
        QStringList lines = seed;
        for (int m = 0; m < 50; ++m) {
            const int i = int(rng.bounded(lines.size()));
            lines[i] = mutateLine(lines[i], rng);
        }
        TPulseBuffer b(nullptr);
        b.Lines = lines;
        QString error;
        // The result is ignored because either outcome is acceptable for such damage.
        b.ReadText(&error);
    }
}

} // namespace
