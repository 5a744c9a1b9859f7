/*
 * Moves herbs between the base and text files, and opens base files of several layouts, to check
 * what is written, what is asked and what is left alone. The fixture keeps a base in a temporary
 * program folder and an exchange object working on it, with prompts that record their texts and
 * give a preset answer. An import writes into a base named after its text file and leaves it open,
 * so most tests then check the path, the names and the previous file. Both clocks stand still,
 * which makes new IDs predictable.
 */
#include "core/text/textfile.h"
#include "platform/datasets/dataset_file.h"
#include "support/tempdir.h"
#include "views/recipe/herbexchangecommands.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Returns an empty array for a file that cannot be opened, so a comparison means something only
// while the file exists.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void addHerb(HerbDataSet& h, const QString& name, std::vector<double> vector = {}) {
    Dataset& ds = h.data();
    ASSERT_TRUE(ds.append());
    ds.field(HerbDataSet::NAME).setString(name);
    if (!vector.empty()) {
        ASSERT_TRUE(h.setCurrentVector(vector));
    }
    ASSERT_TRUE(ds.post()) << ds.lastError().toStdString();
}

// Lists the names in view order, so expected lists are sorted by name and lack filtered herbs.
QStringList names(const Dataset& ds) {
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i) out << ds.viewRow(i).asString(HerbDataSet::NAME);
    return out;
}

// A base in the program folder and the exchange commands on it, with recorded prompts.
struct HerbExchangeTest : ::testing::Test {
    // The exchange works on the base and the base on files in the folder, so the declaration order
    // lets them go in the opposite direction.
    TestDir dir;
    HerbDataSet base;
    QStringList questions, messages;
    bool answer = true;
    std::unique_ptr<HerbBaseExchange> exchange;

    void SetUp() override {
        // Set before opening, so that the first herb already gets its ID from the fixed clock.
        base.setClock([] { return qint64(1700000000); });
        ASSERT_EQ(base.openBase(QString(), dir.path()), HerbDataSet::OpenResult::Opened);
        // Questions return "answer", so a test can play both a yes and a no and then count what
        // was asked.
        exchange = std::make_unique<HerbBaseExchange>(
            base, dir.path(),
            HerbBaseExchange::Prompts{[this](const QString& q) {
                                          questions << q;
                                          return answer;
                                      },
                                      [this](const QString& m) { messages << m; }});
        // The exchange has a clock of its own. Set to the same second as the base's, it lets the
        // tests foresee the IDs of imported herbs.
        exchange->setClock([] { return qint64(1700000000); });
    }
    // Uses EXPECT because an ASSERT cannot stand in a function that returns a value.
    QString write(const QString& name, const QStringList& lines) {
        EXPECT_TRUE(textfile::writeLines(dir.path(name), lines));
        return dir.path(name);
    }
};

// A dataset file with the given field names (floats after the herb layout's types).
void writeLayout(const QString& path, const QStringList& fieldNames,
                 const std::function<void(Dataset&)>& fill = {}) {
    QList<FieldDef> own = HerbDataSet::fieldDefs();
    QList<FieldDef> defs;
    for (int i = 0; i < fieldNames.size(); ++i) {
        // The type goes by position, not by name: an extra field placed at 30 gets the Bytes type
        // of Ms72, while anything from position 40 on becomes a float.
        FieldDef d = i < own.size() ? own[i] : FieldDef{QString(), FieldType::Float, 0, false};
        d.name = fieldNames[i];
        defs << d;
    }
    Dataset ds;
    ds.setFieldDefs(defs);
    ds.createDataSet();
    // Records have to be added after the dataset is created and before it is saved.
    if (fill) fill(ds);
    ASSERT_TRUE(ds.saveToFile(path)) << ds.lastError().toStdString();
}

QStringList herbLayoutNames() {
    QStringList out;
    for (const FieldDef& d : HerbDataSet::fieldDefs()) out << d.name;
    return out;
}

} // namespace

TEST_F(HerbExchangeTest, ExportFollowsOrderAndFilterAndKeepsTheCurrentHerb) {
    addHerb(base, QStringLiteral("Бадьян"), {0.5});
    addHerb(base, QStringLiteral("Аир"));
    addHerb(base, QStringLiteral("Вяз"));
    Dataset& ds = base.data();
    ds.setFilter([](const RowRef& r) { return r.asString(HerbDataSet::NAME) != QStringLiteral("Вяз"); });
    ds.setFiltered(true);
    ds.locate(QStringLiteral("NAME"), {QStringLiteral("Бадьян")});
    // The edit is left open on purpose. The export must post it first, which the taste in the file
    // and the browse state afterwards show.
    ds.edit();
    ds.field(HerbDataSet::TASTE).setString(QStringLiteral("сладкий"));

    ASSERT_TRUE(exchange->exportTo(dir.path("out.txt")));
    const textfile::ReadResult read = textfile::readLines(dir.path("out.txt"));
    ASSERT_TRUE(read.ok);
    // A header and two herbs; "Вяз" is filtered out. "Аир" comes first although it was added
    // second, because the export follows the index. Empty texts are written as "..." and a missing
    // vector as zeros.
    ASSERT_EQ(read.lines.size(), 3);
    EXPECT_TRUE(read.lines[1].startsWith(QStringLiteral("Аир; ...; ...; ...; ...; ...; {  0.00;")));
    EXPECT_TRUE(read.lines[2].startsWith(QStringLiteral("Бадьян; ...; ...; сладкий; ...; ...; {  0.50;")));
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(ds.currentRow().asString(HerbDataSet::NAME), QStringLiteral("Бадьян"));

    EXPECT_FALSE(exchange->exportTo(dir.path("missing/folder/out.txt")));
    // One message for the failed export also shows that the successful one before it was silent.
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(HerbExchangeTest, ImportReplacesIntoItsTargetWithDistinctIds) {
    addHerb(base, QStringLiteral("Old"));
    QStringList lines{QStringLiteral("Fields;NAME; NAME_FULL; PARTS; TASTE; TEMP; CINDICATIONS; Ms72; ")};
    // Four padded digits make the order of names the order of numbers: 7 becomes 0007. The vector
    // follows after just two texts, so its braces mark it, not its column. Decimal commas are
    // possible as values are parted by semicolons.
    for (int k = 0; k < 1000; ++k) lines << QStringLiteral("herb %1; full; {0,5; -1}").arg(k, 4, 10, QChar('0'));
    const QString file = write(QStringLiteral("herbs.v2.txt"), lines);

    ASSERT_TRUE(exchange->importFrom(file, HerbBaseExchange::ImportMode::Replace));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(questions.isEmpty());
    // The target name is cut at the first dot: herbs.v2.txt gives herbs.cds, not herbs.v2.cds.
    EXPECT_EQ(base.path(), dir.path("herbs.cds"));
    EXPECT_TRUE(base.held());
    Dataset& ds = base.data();
    ASSERT_EQ(ds.recordCount(), 1000);
    EXPECT_EQ(ds.recNo(), 1);
    ASSERT_TRUE(ds.setIndexName(QStringLiteral("DEFAULT_ORDER")) || ds.setIndexFieldNames(QStringLiteral("ID")));
    // Sorted by ID, row i must be line i of the import: all 1000 fall into one fixed second, so
    // the IDs run from 1700000000 to 1700000999.
    ds.setIndexFieldNames(QStringLiteral("ID"));
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(ds.viewRow(i).asInt(HerbDataSet::ID), 1700000000 + i);
        EXPECT_EQ(ds.viewRow(i).asString(HerbDataSet::NAME), QStringLiteral("herb %1").arg(i, 4, 10, QChar('0')));
    }
    ds.locate(QStringLiteral("NAME"), {QStringLiteral("herb 0500")});
    ds.setIndexName(QStringLiteral("Name"));
    // A change of index reorders the view but must keep the current record.
    EXPECT_EQ(ds.currentRow().asString(HerbDataSet::NAME), QStringLiteral("herb 0500"));
    // The line gave two values; the rest of the 72 are filled with zeros.
    std::vector<double> expected(72, 0.0);
    expected[0] = 0.5;
    expected[1] = -1;
    EXPECT_EQ(base.currentVector(), expected);

    // The file holds the import; the old base kept its herb.
    HerbDataSet reread;
    ASSERT_NE(reread.openFile(dir.path("Herb.cds")), HerbDataSet::OpenResult::Failed);
    EXPECT_EQ(names(reread.data()), QStringList{QStringLiteral("Old")});
}

TEST_F(HerbExchangeTest, EmptyOrUnreadableImportChangesNothing) {
    addHerb(base, QStringLiteral("Keep"));
    ASSERT_TRUE(base.save());
    const QByteArray before = fileHash(dir.path("Herb.cds"));
    // A header and blank lines hold no herb. The name is chosen so that the target would be
    // Herb.cds, the open base itself, where a careless replace would wipe out the herb in it.
    const QString empty = write(QStringLiteral("Herb.txt"),
                                {QStringLiteral("Fields;NAME; Ms72; "), QString(), QStringLiteral("  ")});
    EXPECT_FALSE(exchange->importFrom(empty, HerbBaseExchange::ImportMode::Replace));
    EXPECT_FALSE(exchange->importFrom(dir.path("nothing.txt"), HerbBaseExchange::ImportMode::Replace));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("не найдено ни одного ресурса")));
    EXPECT_TRUE(messages[1].contains(QStringLiteral("Не удается прочитать")));
    EXPECT_EQ(fileHash(dir.path("Herb.cds")), before);
    EXPECT_EQ(base.path(), dir.path("Herb.cds"));
    EXPECT_EQ(names(base.data()), QStringList{QStringLiteral("Keep")});
}

// A file of no herbs, one of more herbs than any base, and one that cannot be read each
// leave the base as it was and say why; a UTF-8 file with a bad byte is imported with a
// warning about the names it marred.
TEST_F(HerbExchangeTest, ImportSaysWhyItRefusesOrWhatItMarred) {
    addHerb(base, QStringLiteral("Keep"));
    ASSERT_TRUE(base.save());
    const QByteArray before = fileHash(dir.path("Herb.cds"));
    QStringList many;
    // The <= makes one herb more than the limit allows.
    for (int k = 0; k <= herbexchange::kMaxImportHerbs; ++k)
        many << QStringLiteral("h%1;").arg(k);
    struct Case {
        const char* name;
        QString file;
        QStringList words;
    };
    const Case cases[] = {
        {"lines of words",
         write(QStringLiteral("words.txt"), {QStringLiteral("A; a"), QStringLiteral("just words")}),
         {QStringLiteral("words.txt"), QStringLiteral("строка 2")}},
        {"too many herbs",
         write(QStringLiteral("many.txt"), many),
         {QStringLiteral("many.txt"), QString::number(herbexchange::kMaxImportHerbs)}},
        {"no such file",
         dir.path("nothing.txt"),
         {QStringLiteral("nothing.txt"), QStringLiteral(": ")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        EXPECT_FALSE(exchange->importFrom(c.file, HerbBaseExchange::ImportMode::Replace));
        ASSERT_EQ(messages.size(), 1);
        for (const QString& w : c.words)
            EXPECT_TRUE(messages[0].contains(w)) << messages[0].toStdString();
        EXPECT_EQ(fileHash(dir.path("Herb.cds")), before);
        EXPECT_EQ(names(base.data()), QStringList{QStringLiteral("Keep")});
    }

    messages.clear();
    const QByteArray bad = QStringLiteral("Женьшень; корень\nЛакрица; корень\n").toUtf8();
    // Cyrillic letters take two bytes in UTF-8, so three bytes end in the middle of the second
    // letter. The byte FF never occurs in UTF-8. Just the first name is damaged; the second line
    // must arrive whole.
    ASSERT_TRUE(textfile::writeBytes(dir.path("bad.txt"), bad.left(3) + "\xFF" + bad.mid(3)));
    EXPECT_TRUE(exchange->importFrom(dir.path("bad.txt"), HerbBaseExchange::ImportMode::Add));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("UTF-8"))) << messages[0].toStdString();
    EXPECT_TRUE(names(base.data()).contains(QStringLiteral("Лакрица")));
}

TEST_F(HerbExchangeTest, AddKeepsTheBaseAndAppends) {
    addHerb(base, QStringLiteral("Old"), {0.25, 0.5});
    // Hides every herb before the import. The old one must still be carried over, and both must be
    // visible afterwards.
    base.data().setFilter([](const RowRef&) { return false; });
    base.data().setFiltered(true);
    const QString file = write(QStringLiteral("more.txt"), {QStringLiteral("New; {1}")});
    ASSERT_TRUE(exchange->importFrom(file, HerbBaseExchange::ImportMode::Add));
    EXPECT_EQ(base.path(), dir.path("more.cds"));
    EXPECT_EQ(names(base.data()), (QStringList{QStringLiteral("New"), QStringLiteral("Old")}));
    base.data().locate(QStringLiteral("NAME"), {QStringLiteral("Old")});
    EXPECT_EQ(base.currentVector(), (std::vector<double>{0.25, 0.5}));
    // Row 0 is "New" and row 1 "Old". The clock has not moved, so the new ID is larger only
    // because it was counted on from the old one.
    EXPECT_GT(base.data().viewRow(0).asInt(HerbDataSet::ID), base.data().viewRow(1).asInt(HerbDataSet::ID));
}

TEST_F(HerbExchangeTest, TargetsThatExistAskAndHeldOnesAreRefused) {
    const QString file = write(QStringLiteral("base.txt"), {QStringLiteral("New;")});
    // Puts an empty but valid herb base where the import of base.txt would write.
    writeLayout(dir.path("base.cds"), herbLayoutNames());
    const QByteArray before = fileHash(dir.path("base.cds"));

    answer = false;
    EXPECT_FALSE(exchange->importFrom(file, HerbBaseExchange::ImportMode::Replace));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("уже существует")));
    EXPECT_EQ(fileHash(dir.path("base.cds")), before);
    EXPECT_EQ(base.path(), dir.path("Herb.cds"));

    {
        // A second holder of the target, released at the end of this scope so that the import
        // after it can succeed.
        HerbDataSet other;
        ASSERT_EQ(other.openFile(dir.path("base.cds")), HerbDataSet::OpenResult::Opened);
        // The answer is now yes, so the refusal comes from the other holder and not from the user.
        // The single message also shows that the declined question before gave none.
        answer = true;
        EXPECT_FALSE(exchange->importFrom(file, HerbBaseExchange::ImportMode::Replace));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QStringLiteral("открыт в другом окне рецепта")));
        EXPECT_EQ(fileHash(dir.path("base.cds")), before);
    }
    EXPECT_TRUE(exchange->importFrom(file, HerbBaseExchange::ImportMode::Replace));
    EXPECT_EQ(names(base.data()), QStringList{QStringLiteral("New")});
    // Importing again onto the open base asks nothing.
    questions.clear();
    EXPECT_TRUE(exchange->importFrom(file, HerbBaseExchange::ImportMode::Add));
    EXPECT_TRUE(questions.isEmpty());
    // The herb is added to itself: equal names are allowed and make two records.
    EXPECT_EQ(base.data().recordCount(), 2);
}

TEST_F(HerbExchangeTest, TextRoundTripThroughTheBase) {
    // Names and texts that clash with the format: the separator, a herb called like the header's
    // first word, a line break, braces and a backslash.
    addHerb(base, QStringLiteral("A;B"), {0.25});
    addHerb(base, QStringLiteral("Fields"));
    base.data().locate(QStringLiteral("NAME"), {QStringLiteral("A;B")});
    base.data().edit();
    base.data().field(HerbDataSet::CINDICATIONS).setString(QStringLiteral("строка 1\r\nстрока 2 {x}"));
    base.data().field(HerbDataSet::PARTS).setString(QStringLiteral("C:\\dir"));
    ASSERT_TRUE(base.data().post());
    ASSERT_TRUE(exchange->exportTo(dir.path("round.txt")));
    const QStringList exported = textfile::readLines(dir.path("round.txt")).lines;
    // The header says that the texts are escaped, so the import can tell such a file from a plain
    // one.
    EXPECT_TRUE(exported[0].contains(QStringLiteral("Escaped")));

    ASSERT_TRUE(exchange->importFrom(dir.path("round.txt"), HerbBaseExchange::ImportMode::Replace));
    EXPECT_EQ(names(base.data()), (QStringList{QStringLiteral("A;B"), QStringLiteral("Fields")}));
    base.data().first();
    EXPECT_EQ(base.data().currentRow().asString(HerbDataSet::CINDICATIONS),
              QStringLiteral("строка 1\r\nстрока 2 {x}"));
    EXPECT_EQ(base.data().currentRow().asString(HerbDataSet::PARTS), QStringLiteral("C:\\dir"));
    ASSERT_TRUE(exchange->exportTo(dir.path("again.txt")));
    // A second export has to give the same lines, so nothing was lost or escaped twice on the way.
    EXPECT_EQ(textfile::readLines(dir.path("again.txt")).lines, exported);
}

TEST_F(HerbExchangeTest, OriginalFormatFileComesBackByteForByte) {
    QStringList lines{QStringLiteral("Fields;NAME; NAME_FULL; PARTS; TASTE; TEMP; CINDICATIONS; Ms72; ")};
    QString vec;
    // Each value takes six characters before its semicolon, the width the export itself writes,
    // and every fifth one is negative.
    for (int k = 0; k < 72; ++k) vec += QStringLiteral("%1;").arg(k % 5 == 0 ? QStringLiteral(" -0.75") : QStringLiteral("  0.10"));
    // The path has a backslash, but the header does not announce escaping, so it must be read and
    // written back as it stands. The herbs are listed by name, the order in which the export
    // writes them.
    lines << QStringLiteral("Аир; Acorus; корневище; горький; тёплый; C:\\x; {") + vec + u'}';
    lines << QStringLiteral("Бадьян; ...; ...; ...; ...; ...; {") + vec + u'}';
    const QString file = write(QStringLiteral("orig.txt"), lines);
    ASSERT_TRUE(exchange->importFrom(file, HerbBaseExchange::ImportMode::Replace));
    ASSERT_TRUE(exchange->exportTo(dir.path("back.txt")));
    QFile a(file), b(dir.path("back.txt"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Compares raw bytes, which covers the encoding and the line ends as well.
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST_F(HerbExchangeTest, BaseKindsOfFiles) {
    const QStringList own = herbLayoutNames();
    QStringList lower;
    for (const QString& n : own) lower << n.toLower();
    // Has the length of an older base, but position 5, PARTS, bears another name, so the count of
    // fields alone is not enough.
    QStringList renamed = own.mid(0, 30);
    renamed[5] = QStringLiteral("OTHER");
    // Kind 1 is the present layout, whatever the case of its names. Kind 2 is an older one that
    // has at least the first 30 fields: 30 and 35 qualify, 29 does not. Kind 0 is a dataset of
    // something else, and a file that cannot be read gives -1.
    const struct {
        const char* file;
        QStringList names;
        int kind;
    } cases[] = {
        {"own.cds", own, 1},           {"lower.cds", lower, 1},
        {"older.cds", own.mid(0, 30), 2}, {"older35.cds", own.mid(0, 35), 2},
        {"short.cds", own.mid(0, 29), 0}, {"renamed.cds", renamed, 0},
        {"stats.cds", {QStringLiteral("ID"), QStringLiteral("DataMC")}, 0},
    };
    addHerb(base, QStringLiteral("Keep"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        writeLayout(dir.path(c.file), c.names);
        QString error;
        EXPECT_EQ(HerbBaseExchange::checkHerbBaseFile(dir.path(c.file), &error), c.kind);
        if (c.kind == 0) {
            EXPECT_FALSE(exchange->openBaseFile(dir.path(c.file)));
            EXPECT_EQ(base.path(), dir.path("Herb.cds"));
            EXPECT_EQ(names(base.data()), QStringList{QStringLiteral("Keep")});
        }
    }
    ASSERT_TRUE(textfile::writeLines(dir.path(".cds"), {QStringLiteral("not a dataset")}));
    QString error;
    EXPECT_EQ(HerbBaseExchange::checkHerbBaseFile(dir.path(".cds"), &error), -1);
    EXPECT_FALSE(error.isEmpty());
    // The refusals above may have left messages, and the next check expects exactly one: the text
    // that the check of the file returned.
    messages.clear();
    EXPECT_FALSE(exchange->openBaseFile(dir.path(".cds")));
    EXPECT_EQ(messages, QStringList{error});
    EXPECT_EQ(base.path(), dir.path("Herb.cds"));

    ASSERT_TRUE(exchange->openBaseFile(dir.path("lower.cds")));
    // Names in lower case need no conversion, so the file is opened where it is.
    EXPECT_EQ(base.path(), dir.path("lower.cds"));
    HerbDataSet again;
    ASSERT_NE(again.openFile(dir.path("Herb.cds")), HerbDataSet::OpenResult::Failed);
    EXPECT_EQ(names(again.data()), QStringList{QStringLiteral("Keep")});
}

TEST_F(HerbExchangeTest, OlderBaseConverts) {
    TestDir elsewhere;
    auto fillOlder = [](Dataset& ds) {
        ds.append();
        ds.field(HerbDataSet::ID).setInt(77);
        ds.field(HerbDataSet::NAME).setString(QStringLiteral("Старый"));
        ds.field(HerbDataSet::RATE).setDouble(3);
        ds.field(HerbDataSet::GALL_BLADDER).setDouble(0.25);
        ds.field(HerbDataSet::LIVER).setDouble(0.5);
        ds.field(HerbDataSet::PERICARDIUM).setDouble(-1);
        ds.post();
    };
    QStringList olderNames = herbLayoutNames().mid(0, 30);
    // Two more fields after the common 30, one unknown and one with a known name at another
    // position.
    olderNames << QStringLiteral("EXTRA") << QStringLiteral("E");
    writeLayout(elsewhere.path("old.cds"), olderNames, fillOlder);

    ASSERT_TRUE(exchange->openBaseFile(elsewhere.path("old.cds")));
    EXPECT_TRUE(questions.isEmpty());
    // A converted base goes into the program folder under its old name. There was no such file
    // yet, so nothing had to be asked.
    EXPECT_EQ(base.path(), dir.path("old.cds"));
    Dataset& ds = base.data();
    ASSERT_EQ(ds.recordCount(), 1);
    // Conversion keeps the old ID instead of drawing a new one from the clock.
    EXPECT_EQ(ds.currentRow().asInt(HerbDataSet::ID), 77);
    EXPECT_EQ(ds.currentRow().asString(HerbDataSet::NAME), QStringLiteral("Старый"));
    EXPECT_EQ(ds.currentRow().asDouble(HerbDataSet::RATE), 3);
    EXPECT_DOUBLE_EQ(ds.currentRow().asDouble(HerbDataSet::LIVER), 0.5);
    EXPECT_TRUE(ds.currentRow().isNull(HerbDataSet::E)); // "E" sits elsewhere in the older file
    // An older base has one number per organ, which is repeated for six factors at steps of 6. The
    // gall bladder's 0.25 goes to 0, 6, ... 30, the liver's 0.5 to 36, 42, ... 66 and the
    // pericardium's -1 to 41, 47, ... 71.
    std::vector<double> expected(72, 0.0);
    for (int f = 0; f < 6; ++f) {
        expected[f * 6] = 0.25;
        expected[36 + f * 6] = 0.5;
        expected[41 + f * 6] = -1;
    }
    EXPECT_EQ(base.currentVector(), expected);
    // The layout is read from the file on disk, so this proves that the conversion was saved and
    // not just done in memory.
    EXPECT_TRUE(HerbDataSet::isHerbLayout([&] {
        QList<FieldDef> f;
        QList<IndexDef> i;
        QString e;
        DatasetStorage::readDefinitions(dir.path("old.cds"), &f, &i, &e);
        return f;
    }()));

    // In the program folder itself: converted in place without a question.
    writeLayout(dir.path("inplace.cds"), olderNames, fillOlder);
    ASSERT_TRUE(exchange->openBaseFile(dir.path("inplace.cds")));
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(base.path(), dir.path("inplace.cds"));

    // An older "Herb.cds" from elsewhere while the program folder's one is open: asked first.
    ASSERT_EQ(base.openFile(dir.path("Herb.cds")), HerbDataSet::OpenResult::Opened);
    addHerb(base, QStringLiteral("Current"));
    writeLayout(elsewhere.path("Herb.cds"), olderNames, fillOlder);
    answer = false;
    // The target is the base now open, with a herb in it. A no leaves that herb in place; the yes
    // below replaces it with the converted one.
    EXPECT_FALSE(exchange->openBaseFile(elsewhere.path("Herb.cds")));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(names(base.data()), QStringList{QStringLiteral("Current")});
    answer = true;
    EXPECT_TRUE(exchange->openBaseFile(elsewhere.path("Herb.cds")));
    EXPECT_EQ(base.path(), dir.path("Herb.cds"));
    EXPECT_EQ(names(base.data()), QStringList{QStringLiteral("Старый")});
}
