// Seeded random mutations of registration text files: the reader must neither crash nor
// hang nor trip the sanitizers, whatever it is given, and what it accepts must write out
// as a file that it reads back.
#include "archive/pulse_buffer.h"
#include "archive/registration_text.h"
#include "core/text/textfile.h"

#include "tests/archive/pulse_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct Seeds {
    QStringList head; // key lines of both forms
    QStringList data; // data lines
};

Seeds seedLines() {
    const QStringList written = regtext::Write(fixtureRecord());
    Seeds seeds;
    seeds.head = written.mid(0, 22);
    seeds.data = written.mid(22);
    seeds.head << "01=15"
               << "02=27000,5 = 01-12-1973 12:00"
               << "05=1"
               << "22= 0.800; 0.900;" << QStringLiteral("\uFEFFId=5") << "NOTES=a=b Id=9"
               << "Tpls=x;;0,5"
               << "Born=1e308"
               << "Born=-1e308";
    seeds.data << "Data[065]= 0.00; 3.00;"
               << "Data[1x]= 5;"
               << "Data[127]=1e308;-1e308;";
    return seeds;
}

class Mutator {
public:
    explicit Mutator(unsigned seed) : rng_(seed) {}

    QStringList file(const Seeds& seeds) {
        // Short files most of the time, so that many shapes are tried per second; now and
        // then one of full length.
        QStringList lines;
        const int count = pick(256) == 0 ? 160 : 1 + pick(6);
        for (int i = 0; i < count; ++i) {
            const QStringList& from = pick(4) == 0 ? seeds.data : seeds.head;
            lines << from[pick(int(from.size()))];
        }
        const int edits = 1 + pick(6);
        for (int e = 0; e < edits; ++e)
            mutate(lines);
        // Through bytes and back, so the decoding and line splitting get the damage too.
        if (pick(32) == 0) {
            QByteArray bytes = textfile::encodeForExchange(lines.join(QStringLiteral("\r\n")));
            if (!bytes.isEmpty()) bytes[pick(int(bytes.size()))] = char(pick(256));
            lines = textfile::splitLines(textfile::decode(bytes));
        }
        return lines;
    }

private:
    int pick(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    QChar randomChar() {
        static const QString alphabet = QStringLiteral("=;[]0123456789,.-+eE xДа\t\r\n\uFEFF]=[");
        switch (pick(10)) {
        case 0:
            return QChar(char16_t(pick(0x10000)));
        case 1:
            return QChar(char16_t(pick(128)));
        default:
            return alphabet[pick(int(alphabet.size()))];
        }
    }

    void mutate(QStringList& lines) {
        if (lines.isEmpty()) {
            lines << QString();
        }
        QString& line = lines[pick(int(lines.size()))];
        const int at = pick(int(line.size()) + 1);
        switch (pick(8)) {
        case 0:
            line.insert(at, randomChar());
            break;
        case 1:
            line.remove(at, 1 + pick(4));
            break;
        case 2:
            if (at < line.size()) line[at] = randomChar();
            break;
        case 3:
            line.truncate(at);
            break;
        case 4:
            line.insert(at, QString::number(pick(1000) - 500) + randomChar());
            break;
        case 5:
            line.insert(at, QString(1 + pick(30), QChar(u'9')));
            break;
        case 6:
            lines.removeAt(pick(int(lines.size())));
            break;
        default:
            lines.insert(pick(int(lines.size()) + 1), QString(pick(3), randomChar()));
            break;
        }
    }

    std::mt19937 rng_;
};

TEST(RegistrationTextFuzz, MutatedFilesReadSafely) {
    const Seeds seeds = seedLines();
    auto mask = std::make_shared<regtext::OlderFormMask>();
    Mutator mutator(20261217u);
    int accepted = 0, refused = 0;
    constexpr int kFiles = 100000;
    for (int n = 0; n < kFiles; ++n) {
        const QStringList lines = mutator.file(seeds);
        const regtext::ParseResult r = regtext::Parse(lines, (n % 32 == 0) ? mask.get() : nullptr);
        if (!r.ok) {
            ++refused;
            ASSERT_FALSE(r.error.isEmpty()) << n;
            continue;
        }
        ++accepted;
        // An accepted record is written and read again; that text is the same text.
        if (n % 256 == 0) {
            const QStringList written = regtext::Write(r.record);
            ASSERT_EQ(written.size(), regtext::kLineCount) << n;
            const regtext::ParseResult again = regtext::Parse(written);
            ASSERT_TRUE(again.ok) << n << " " << again.error.toStdString();
            ASSERT_EQ(regtext::Write(again.record), written) << n;
        }
    }
    // Both outcomes were exercised.
    EXPECT_GT(accepted, kFiles / 10);
    EXPECT_GT(refused, kFiles / 100);
}

} // namespace
