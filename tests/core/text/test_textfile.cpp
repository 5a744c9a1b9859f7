#include "core/system/oserror.h"
#include "core/text/textfile.h"
#include "tests/support/tempdir.h"
#include "tests/support/writefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <atomic>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeRaw(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(TextFile, ReadsEveryEncodingAndLineEnd) {
    TestDir tmp;
    const QString ru = QString::fromUtf8("Пульс");
    struct Case {
        const char* name;
        QByteArray bytes;
        textfile::Encoding encoding;
    };
    const QByteArray cp = QByteArray("\xCF\xF3\xEB\xFC\xF1", 5); // "Пульс" in CP1251
    const Case cases[] = {
        {"crlf-utf8", ru.toUtf8() + "\r\nb\r\n", textfile::Encoding::Utf8},
        {"lf-bom", QByteArray("\xEF\xBB\xBF") + ru.toUtf8() + "\nb", textfile::Encoding::Utf8Bom},
        {"cr-cp1251", cp + "\rb\r", textfile::Encoding::Cp1251},
        {"mixed", ru.toUtf8() + "\r\nb\n", textfile::Encoding::Utf8},
    };
    for (const auto& c : cases) {
        const QString path = tmp.path(c.name);
        writeRaw(path, c.bytes);
        auto r = textfile::readLines(path);
        ASSERT_TRUE(r.ok) << c.name;
        EXPECT_EQ(r.lines, QStringList({ru, "b"})) << c.name;
        EXPECT_EQ(r.encoding, c.encoding) << c.name;
    }
    EXPECT_EQ(textfile::splitLines("a\r\n\r\nb"), QStringList({"a", "", "b"}));
}

// A UTF-8 file with a few bad bytes (a cut copy, one byte flipped) stays UTF-8 and tells
// how many bytes read as U+FFFD; read as CP1251 every name of it would turn to mojibake.
// CP1251 text stays CP1251, even where two of its letters happen to form UTF-8.
TEST(TextFile, Utf8WithAFewBadBytesStaysUtf8AndCountsThem) {
    const QByteArray ginseng = QString::fromUtf8("Женьшень; корень").toUtf8();
    struct Case {
        const char* name;
        QByteArray bytes;
        textfile::Encoding encoding;
        qsizetype invalid;
        const char* text; // UTF-8 of the decoded text
    };
    const Case cases[] = {
        {"utf-8", ginseng, textfile::Encoding::Utf8, 0, "Женьшень; корень"},
        {"one bad byte", ginseng.left(4) + "\xFF" + ginseng.mid(4), textfile::Encoding::Utf8, 1,
         "Же\uFFFDньшень; корень"},
        {"a cut sequence at the end", ginseng + "\xD0", textfile::Encoding::Utf8, 1,
         "Женьшень; корень\uFFFD"},
        {"with a BOM", "\xEF\xBB\xBF" + ginseng + "\xC0", textfile::Encoding::Utf8Bom, 1,
         "Женьшень; корень\uFFFD"},
        {"ascii", "Ginseng; root", textfile::Encoding::Utf8, 0, "Ginseng; root"},
        // "ЛЁН лён" in CP1251: "ЛЁ" is also a UTF-8 sequence.
        {"cp1251", QByteArray("\xCB\xA8\xCD \xEB\xB8\xED"), textfile::Encoding::Cp1251, 0,
         "ЛЁН лён"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        textfile::Encoding encoding{};
        qsizetype invalid = -1;
        const QString text = textfile::decode(c.bytes, &encoding, &invalid);
        EXPECT_EQ(encoding, c.encoding);
        EXPECT_EQ(invalid, c.invalid);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
    TestDir tmp;
    writeRaw(tmp.path("bad.txt"), ginseng + "\n\xFE" + ginseng);
    const textfile::ReadResult read = textfile::readLines(tmp.path("bad.txt"));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.invalidBytes, 1);
    EXPECT_EQ(read.lines.value(0), QString::fromUtf8("Женьшень; корень"));
    // The warning every reader shows names the file and the count.
    EXPECT_TRUE(read.warning.contains(tmp.path("bad.txt"))) << read.warning.toStdString();
    EXPECT_TRUE(read.warning.contains(QStringLiteral(" 1 "))) << read.warning.toStdString();
    EXPECT_EQ(textfile::readText(tmp.path("bad.txt")).warning, read.warning);
    writeRaw(tmp.path("good.txt"), ginseng);
    EXPECT_TRUE(textfile::readLines(tmp.path("good.txt")).warning.isEmpty());
}

TEST(TextFile, WritesCp1251WhenItFitsElseUtf8WithBom) {
    TestDir tmp;
    const QString ru = QString::fromUtf8("Ёлка №1");
    ASSERT_TRUE(textfile::writeLines(tmp.path("a.txt"), {ru, "x"}));
    QByteArray bytes = readAll(tmp.path("a.txt"));
    EXPECT_EQ(bytes, QByteArray("\xA8\xEB\xEA\xE0 \xB9" "1\r\nx\r\n"));
    auto r = textfile::readLines(tmp.path("a.txt"));
    EXPECT_EQ(r.lines, QStringList({ru, "x"}));

    const QString zh = QString::fromUtf8("脉 Пульс");
    ASSERT_TRUE(textfile::writeLines(tmp.path("b.txt"), {zh}));
    bytes = readAll(tmp.path("b.txt"));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    r = textfile::readLines(tmp.path("b.txt"));
    EXPECT_EQ(r.lines, QStringList({zh}));
    EXPECT_EQ(r.encoding, textfile::Encoding::Utf8Bom);
}

// The lines are encoded one by one into the file; the bytes must be those of the whole
// text joined and encoded at once, whichever encoding the lines choose, across the
// writer's buffer boundaries, with every line end option.
TEST(TextFile, LineByLineWritingGivesTheBytesOfTheJoinedText) {
    TestDir tmp;
    const QString ru = QString::fromUtf8("Трава тёплая, №5");
    const QString zh = QString::fromUtf8("当归");
    const QString high(QChar(char16_t(0xD834)));
    const QString low(QChar(char16_t(0xDD1E)));
    QStringList many;
    for (int i = 0; i < 3000; ++i) many << ru + QString::number(i);
    QStringList manyOutside = many;
    manyOutside[2999] += zh;
    const QString longLine = QString(200000, QChar(u'Ж'));
    struct Case {
        const char* name;
        QStringList lines;
    };
    const Case cases[] = {
        {"none", {}},
        {"one empty line", {QString()}},
        {"empty lines between", {ru, QString(), QString(), QStringLiteral("x"), QString()}},
        {"cp1251", {ru, QStringLiteral("plain")}},
        {"outside cp1251", {ru, zh, QString()}},
        {"euro sign fits", {QString::fromUtf8("5 €")}},
        {"control characters", {QString(QChar(u'\0')) + QStringLiteral("\t\x01")}},
        {"surrogate pair", {QStringLiteral("a") + high + low + QStringLiteral("b")}},
        {"lone surrogates at the line ends", {QStringLiteral("a") + high, low + QStringLiteral("b")}},
        {"many lines", many},
        {"many lines, the last outside", manyOutside},
        {"a line longer than the buffer", {ru, longLine, longLine + zh}},
    };
    struct Ends {
        QString lineEnd;
        bool trailing;
    };
    const Ends ends[] = {{QStringLiteral("\r\n"), true},
                         {QStringLiteral("\r\n"), false},
                         {QStringLiteral("\n"), true},
                         {QString(), true},
                         {QString::fromUtf8("¶\r\n"), true},
                         {QString::fromUtf8("脉"), false}};
    for (const Case& c : cases) {
        for (const Ends& e : ends) {
            QString joined = c.lines.join(e.lineEnd);
            if (e.trailing && !c.lines.isEmpty()) joined += e.lineEnd;
            const QString path = tmp.path("lines.txt");
            ASSERT_TRUE(textfile::writeLines(path, c.lines, nullptr, {e.lineEnd, e.trailing}));
            ASSERT_EQ(readAll(path), textfile::encodeForExchange(joined))
                << c.name << " / end " << e.lineEnd.toStdString() << " / trailing " << e.trailing;
        }
    }
    // The two branches the table must reach.
    textfile::Encoding chosen;
    textfile::encodeForExchange(many.join(QString()), &chosen);
    EXPECT_EQ(chosen, textfile::Encoding::Cp1251);
    textfile::encodeForExchange(manyOutside.join(QString()), &chosen);
    EXPECT_EQ(chosen, textfile::Encoding::Utf8Bom);
}

TEST(TextFile, FailedWriteReportsAndKeepsTheOldFile) {
    TestDir tmp;
    QString error;
    EXPECT_FALSE(textfile::writeLines(tmp.path("missing/dir/a.txt"), {"x"}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(textfile::readLines(tmp.path("nothing.txt")).ok);
}

// Every way of writing a text file, each made to fail at the start, in its first piece and
// late in the file: each says so and leaves the old file as it was, with nothing beside it.
TEST(TextFile, AWriteFailingAnywhereInTheFileSaysSoAndKeepsTheOldFile) {
    TestDir tmp;
    const QString path = tmp.path("a.txt");
    ASSERT_TRUE(textfile::writeLines(path, QStringList(100, QString::fromUtf8("старая строка"))));
    const QByteArray before = readAll(path);
    QStringList lines;
    for (int i = 0; i < 20000; ++i)
        lines << QString::fromUtf8("строка %1 с текстом подлиннее").arg(i);
    QStringList utf8Lines = lines;
    utf8Lines.last() += QChar(0x4E2D); // starts the file over in UTF-8 at its very end
    struct Writer {
        const char* what;
        std::function<bool(QString*)> write;
    };
    const Writer writers[] = {
        {"lines in CP1251", [&](QString* e) { return textfile::writeLines(path, lines, e); }},
        {"lines in UTF-8", [&](QString* e) { return textfile::writeLines(path, utf8Lines, e); }},
        {"bytes",
         [&](QString* e) { return textfile::writeBytes(path, lines.join("\n").toUtf8(), e); }},
    };
    for (const Writer& w : writers) {
        for (const rlim_t limit : {rlim_t(0), rlim_t(1000), rlim_t(300 * 1024)}) {
            SCOPED_TRACE(std::string(w.what) + " failing after " + std::to_string(limit));
            QString error;
            {
                FileSizeLimit limited(limit);
                ASSERT_TRUE(limited.ok());
                EXPECT_FALSE(w.write(&error));
            }
            EXPECT_TRUE(error.contains(oserror::reason(EFBIG))) << error.toStdString();
            EXPECT_EQ(readAll(path), before);
            EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});
        }
    }
}

// A full disk, as a user meets it: the rewrite of a small file fails and says why, the
// old file stays whole, and so does a larger one that meets the end of the disk late.
TEST(TextFile, OnAFullDiskTheWriteFailsAndTheOldFileStays) {
    SmallDisk disk(512);
    if (!disk.ok()) GTEST_SKIP() << "no small disk can be mounted here";
    const QString path = disk.path("a.txt");
    const QStringList small(200, QStringLiteral("0123456789"));
    ASSERT_TRUE(textfile::writeLines(path, small));
    const QByteArray before = readAll(path);
    ASSERT_EQ(before.size(), 2400);
    for (const qint64 room : {qint64(0), qint64(64 * 1024)}) {
        SCOPED_TRACE(room);
        disk.fill(room);
        QString error;
        const QStringList larger(room / 8, QStringLiteral("0123456789"));
        EXPECT_FALSE(textfile::writeLines(path, room ? larger : small, &error));
        EXPECT_TRUE(error.contains(oserror::reason(ENOSPC))) << error.toStdString();
        EXPECT_EQ(readAll(path), before);
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({"a.txt", "filler"}));
        QFile::remove(disk.path("filler"));
    }
}

// A name swapped again and again between a plain file and a link to a pipe: every read and
// write answers (a pipe opened for reading would hold it), and the pipe stays a pipe.
TEST(TextFile, ANameSwappedToALinkToAPipeNeitherHoldsAReadNorIsWrittenThrough) {
    TestDir tmp;
    const QByteArray pipe = QFile::encodeName(tmp.path("pipe"));
    const QByteArray plain = QFile::encodeName(tmp.path("plain"));
    const QByteArray name = QFile::encodeName(tmp.path("name.txt"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0644), 0);
    writeRaw(tmp.path("plain"), "a\r\n");
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        const QByteArray link = name + ".link", copy = name + ".copy";
        while (!stop.load()) {
            ::symlink(pipe.constData(), link.constData());
            ::rename(link.constData(), name.constData());
            ::link(plain.constData(), copy.constData());
            ::rename(copy.constData(), name.constData());
        }
    });
    int read = 0, written = 0;
    for (int i = 0; i < 2000; ++i) {
        read += textfile::readLines(tmp.path("name.txt")).ok;
        written += textfile::writeLines(tmp.path("name.txt"), {QStringLiteral("b")});
    }
    stop.store(true);
    swapper.join();
    struct stat st {};
    ASSERT_EQ(::stat(pipe.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    RecordProperty("reads", read);
    RecordProperty("writes", written);
}

} // namespace

// The table the exchange writer encodes with agrees with the system's code page on every
// character: the same bytes where it fits, UTF-8 where it does not.
TEST(TextFile, NamesThatAreNoPlainFilesAreNeitherReadNorReplaced) {
    TestDir tmp;
    struct Case {
        const char* what;
        std::function<bool(const QString&)> make;
        bool followed; // a link to a plain file reads and writes through the link
    };
    const Case cases[] = {
        {"a pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p), 0644) == 0; },
         false},
        {"a folder", [](const QString& p) { return QDir().mkdir(p); }, false},
        {"a link to nothing", [&](const QString& p) { return QFile::link(p + ".gone", p); },
         false},
        {"a link to a plain file",
         [&](const QString& p) {
             writeRaw(p + ".target", "a\n");
             return QFile::link(p + ".target", p);
         },
         true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = tmp.path(QStringLiteral("name%1.txt").arg(++n));
        ASSERT_TRUE(c.make(path));
        const textfile::ReadResult read = textfile::readLines(path);
        EXPECT_EQ(read.ok, c.followed) << read.error.toStdString();
        if (!c.followed) {
            EXPECT_EQ(read.error.count(QFileInfo(path).fileName()), 1) << read.error.toStdString();
            QString error;
            EXPECT_FALSE(textfile::writeLines(path, {QStringLiteral("b")}, &error));
            EXPECT_FALSE(error.isEmpty());
            EXPECT_FALSE(QFileInfo(path).isFile()) << "left as it was";
            EXPECT_FALSE(QFileInfo::exists(path + ".gone")) << "nothing made at a link's target";
        }
    }
}

TEST(TextFile, ExchangeEncodingMatchesTheSystemCodePageForEveryCharacter) {
    ASSERT_TRUE(QStringEncoder("windows-1251").isValid());
    for (int u = 1; u < 0x10000; ++u) {
        if (u >= 0xD800 && u < 0xE000) continue;
        const QString text = QStringLiteral("a") + QChar(char16_t(u));
        QStringEncoder enc("windows-1251");
        const QByteArray expected = enc.encode(text);
        textfile::Encoding chosen;
        const QByteArray got = textfile::encodeForExchange(text, &chosen);
        if (enc.hasError()) {
            ASSERT_EQ(chosen, textfile::Encoding::Utf8Bom) << u;
            ASSERT_FALSE(textfile::fitsCp1251(text)) << u;
        } else {
            ASSERT_EQ(chosen, textfile::Encoding::Cp1251) << u;
            ASSERT_EQ(got, expected) << u;
        }
    }
}
