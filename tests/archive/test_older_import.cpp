// The older archive's import, driven step by step without a window.
#include "archive/older_archive_import.h"
#include "archive/recording_store.h"
#include "core/wave/pulswavepacket.h"
#include "support/olderarchivewriter.h"
#include "support/tempdir.h"
#include "tests/archive/archive_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A date and time as a count of days, the time of day being the fraction: .25 is 06:00. The
// fraction is there so that a value cut to whole days would not compare equal.
constexpr double kNow = 45500.25;

// The older files lie in one temporary folder and the archive that receives them in another, so an
// import cannot confuse the two. The jobs work on this one archive and flag, and must end before
// the fixture does.
struct ImportTest : ::testing::Test {
    TestDir older, target;
    ArchiveData archive;
    // Shared with the job, and 1 from a successful start until the import finishes, fails, is
    // stopped or is destroyed; then 0 again. SaveRecording is handed the same flag.
    int flag = 0;

    // The folder is empty, so opening it makes a new archive. A fatal failure here keeps the test
    // body from running.
    void SetUp() override {
        ASSERT_TRUE(archive.OpenArchive(target.path() + QLatin1Char('/')));
    }
    QString chosen() const { return older.path(QStringLiteral("tuser.cds")); }
    // A failed ASSERT returns from this helper only, and the calling test goes on. Calling it
    // again writes over the set already in the folder, which the tests with several cases rely on.
    void writeOlder(const olderarchive::Archive& a, const olderarchive::WriteOptions& o = {}) {
        QString error;
        ASSERT_TRUE(olderarchive::write(older.path(), a, &error, o)) << error.toStdString();
    }
    // With stepMs 0 the steps are not cut by time: one step does the whole reading, and after that
    // only a registration ends a step. The tests that count steps depend on this; the time limit
    // has its own test with its own clock.
    std::unique_ptr<OlderArchiveImport> makeJob() {
        OlderArchiveImport::Options o;
        o.now = [] { return kNow; };
        o.stepMs = 0;
        return std::make_unique<OlderArchiveImport>(archive, flag, o);
    }
    // Runs a whole import; the error that ended it, empty when it finished.
    QString importAll() {
        // step() returns false both when the import is finished and when it has failed, so only
        // error() tells the two ends apart. A start that fails returns its error without a step
        // being made.
        auto job = makeJob();
        if (!job->start(chosen())) return job->error();
        while (job->step()) {
        }
        return job->error();
    }
    // Counts the rows of the whole dataset. recordCount(), used elsewhere in these tests, sees
    // only the rows linked to the current patient or registration.
    int count(Dataset& ds) { return ds.totalRowCount(); }
    // The registrations of the archive patient with this NAME1, made current.
    bool selectPatient(const QString& name1) {
        // Registrations and pages are linked to the current patient, so after this their
        // recordCount() covers this patient alone. The name has to be given as the archive stores
        // it, trimmed and cut to length. Returns false when nobody has it.
        return archive.UserDataSet.locate(QStringLiteral("NAME1"), {name1});
    }
};

// The registrations of one patient differ in their minutes, 10, 11 and so on, which keeps their
// times apart. No waves are set here; such a registration arrives in the archive with 12 wave
// rows.
olderarchive::Patient patient(const QString& name1, int registrations = 1, int pages = 0) {
    olderarchive::Patient p;
    p.name1 = name1;
    p.name2 = QStringLiteral("Иван");
    p.name3 = QStringLiteral("Петрович");
    for (int r = 0; r < registrations; ++r) {
        olderarchive::Registration reg;
        reg.xm = QString::number(10 + r);
        p.registrations.push_back(reg);
    }
    for (int g = 0; g < pages; ++g)
        p.pages.push_back({QStringLiteral("страница %1").arg(g), 44000.0 + g});
    return p;
}

QByteArray digest(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A set with files missing is refused at the start, with the missing ones named in a fixed order:
// patients, registrations, waves, pages. Where tuser.cds itself is there, the message opens with
// an empty line, hence the empty first string in the first case; where it is missing, its own line
// comes first.
TEST_F(ImportTest, MissingFilesAreNamedAndNothingIsImported) {
    olderarchive::Archive a{{patient(QStringLiteral("Иванов"))}};
    struct Case {
        QStringList skip;
        QStringList expected; // the message's lines
    };
    const QString dir = QDir::toNativeSeparators(older.path());
    const Case cases[] = {
        {{"treg.cds", "thistory.cds"},
         {"", "DB file not found: " + dir + "/treg.cds", "DB file not found: " + dir + "/thistory.cds"}},
        {{"tuser.cds", "treg.cds", "twavepls.cds", "thistory.cds"},
         {"DB file not found: " + dir + "/tuser.cds", "DB file not found: " + dir + "/treg.cds",
          "DB file not found: " + dir + "/twavepls.cds",
          "DB file not found: " + dir + "/thistory.cds"}},
    };
    for (const Case& c : cases) {
        // skipFiles only leaves a file unwritten. Without this clearing, the tuser.cds and
        // twavepls.cds of the first case would still be found in the second, which expects them to
        // be missing.
        for (const QString& f : QDir(older.path()).entryList(QDir::Files))
            QFile::remove(older.path(f));
        olderarchive::WriteOptions o;
        o.skipFiles = c.skip;
        writeOlder(a, o);
        auto job = makeJob();
        EXPECT_FALSE(job->start(chosen()));
        EXPECT_TRUE(job->missingFiles());
        EXPECT_EQ(job->error(), c.expected.join(QLatin1Char('\n')));
        // A job whose start was refused does no work when stepped all the same.
        EXPECT_FALSE(job->step());
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(count(archive.UserDataSet), 0);
    }
}

// The lookup of the four files must not depend on the case of their names, nor on which file of
// the set was chosen: here it is the wave file instead of the patient file.
TEST_F(ImportTest, FilesNamedInCapitalsImportAndOlderFilesStayAsTheyWere) {
    olderarchive::WriteOptions o;
    o.upperCaseNames = true;
    writeOlder({{patient(QStringLiteral("Иванов"), 2, 1)}}, o);
    std::map<QString, QByteArray> before;
    for (const QString& f : QDir(older.path()).entryList(QDir::Files))
        before[f] = digest(older.path(f));
    ASSERT_EQ(before.size(), 4u);

    auto job = makeJob();
    ASSERT_TRUE(job->start(older.path(QStringLiteral("TWAVEPLS.CDS"))));
    // The flag goes up in start() itself, before the first step, so there is no gap in which a
    // recording could be stored.
    EXPECT_EQ(flag, 1);
    while (job->step()) {
    }
    EXPECT_EQ(job->error(), QString());
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(count(archive.UserDataSet), 1);
    EXPECT_EQ(count(archive.RegDataSet), 2);
    // Two registrations with 12 wave rows each.
    EXPECT_EQ(count(archive.WaveDataSet), 24);
    EXPECT_EQ(count(archive.HistoryDataSet), 1);
    // The job is destroyed before the second round of digests, so that whatever its end does to
    // the older files is covered too.
    job.reset();
    std::map<QString, QByteArray> after;
    for (const QString& f : QDir(older.path()).entryList(QDir::Files))
        after[f] = digest(older.path(f));
    // The maps are keyed by file name, so a file added, removed or renamed in the folder fails the
    // comparison just as a changed byte does.
    EXPECT_EQ(after, before);
}

TEST_F(ImportTest, UnreadableFileOrMissingFieldEndsTheStartWithOneError) {
    struct Case {
        const char* name;
        // Runs after a good set has been written. The first case overwrites one file of it with
        // plain text, the second writes the set again without one field.
        std::function<void()> spoil;
        QStringList named;
    };
    const Case cases[] = {
        {"not a dataset file",
         [&] {
             QFile f(older.path(QStringLiteral("treg.cds")));
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write("ID;IDUSER;DATEPLS\n1;1;20.05.2020\n");
         },
         {"treg.cds"}},
        {"no SEX",
         [&] {
             olderarchive::WriteOptions o;
             o.dropFile = QStringLiteral("tuser.cds");
             o.dropField = QStringLiteral("SEX");
             writeOlder({{patient(QStringLiteral("Иванов"))}}, o);
         },
         {"tuser.cds", "SEX"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeOlder({{patient(QStringLiteral("Иванов"))}});
        c.spoil();
        auto job = makeJob();
        EXPECT_FALSE(job->start(chosen()));
        // Tells this failure from absent files: the files are there but cannot be used.
        EXPECT_FALSE(job->missingFiles());
        for (const QString& n : c.named)
            EXPECT_TRUE(job->error().contains(n)) << job->error().toStdString();
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(count(archive.UserDataSet), 0);
        // A failed start leaves the patient list in the order it had before.
        EXPECT_EQ(archive.UserDataSet.indexFieldNames(), QStringLiteral("NAME1;NAME2;NAME3"));
    }
}

TEST_F(ImportTest, PatientRegistrationAndPageAreMapped) {
    // Spaces around the name, and below before the date and the minutes, have to be dropped on the
    // way.
    olderarchive::Patient p = patient(QStringLiteral("  Иванова "), 0, 1);
    p.sex = QStringLiteral("Ж");
    // Birth day and birth time are separate older fields and are added into one value: 36666 + 0.5
    // = 36666.5.
    p.date0 = 36666.0;
    p.time0 = 0.5;
    p.prof = QStringLiteral("инженер");
    p.place0 = QStringLiteral("Тверь");
    p.workplac = QStringLiteral("a@b.c");
    p.liveplac = QStringLiteral("Москва");
    p.pages[0] = {QStringLiteral("жалобы"), 44123.5};
    olderarchive::Registration reg;
    reg.datepls = QStringLiteral(" 20.05.2020");
    reg.xh = QStringLiteral("14");
    reg.xm = QStringLiteral(" 30");
    reg.xs = QStringLiteral("0");
    // The two texts are joined without a separator and cut at 240 characters: 200 of the diagnosis
    // leave room for 40 of the 50 characters of the appeal.
    reg.diagnos = QString(200, QLatin1Char('d'));
    reg.appeal = QString(50, QLatin1Char('a'));
    p.registrations.push_back(reg);
    writeOlder({{p}});
    ASSERT_EQ(importAll(), QString());

    Dataset& u = archive.UserDataSet;
    ASSERT_EQ(count(u), 1);
    EXPECT_EQ(u.field(u"NAME1").asString(), QStringLiteral("Иванова"));
    EXPECT_EQ(u.field(u"GENDER").asInt(), 1);
    EXPECT_DOUBLE_EQ(u.field(u"BORN").asDouble(), 36666.5);
    EXPECT_EQ(u.field(u"JOB").asString(), QStringLiteral("инженер"));
    EXPECT_EQ(u.field(u"ADDRESS0").asString(), QStringLiteral("Тверь"));
    EXPECT_EQ(u.field(u"ADDRESSJ").asString(), QStringLiteral("a@b.c"));
    EXPECT_EQ(u.field(u"ADDRESSX").asString(), QStringLiteral("Москва"));
    // The patient's creation time is the moment of the import, taken from the injected clock,
    // while registrations and pages keep their older dates.
    EXPECT_DOUBLE_EQ(u.field(u"CREATED").asDouble(), kNow);
    EXPECT_EQ(u.field(u"FIO").asString(), QStringLiteral("Иванова Иван П."));

    Dataset& r = archive.RegDataSet;
    ASSERT_EQ(r.recordCount(), 1);
    // 20.05.2020 is day 43971, and 14:30 is 870 of 1440 minutes, 0.6041666… of a day.
    EXPECT_DOUBLE_EQ(r.field(u"CREATED").asDouble(), 43971.604166666664);
    EXPECT_EQ(r.field(u"NOTES").asString(), QString(200, QLatin1Char('d')) + QString(40, QLatin1Char('a')));
    // These have no counterpart in the older data and must be null, not an empty text or 0.
    for (const char16_t* empty : {u"TYPE", u"ID_SENSOR", u"FILE", u"RATING"})
        EXPECT_TRUE(r.field(empty).isNull());
    EXPECT_EQ(archive.WaveDataSet.recordCount(), 12);

    Dataset& h = archive.HistoryDataSet;
    ASSERT_EQ(h.recordCount(), 1);
    EXPECT_EQ(h.field(u"TEXT").asString(), QStringLiteral("жалобы"));
    EXPECT_DOUBLE_EQ(h.field(u"CREATED").asDouble(), 44123.5);
    EXPECT_EQ(h.field(u"ID_USER").asInt(), u.field(u"ID").asInt());
}

// The comparison is exact: Ж and W give 1, while the lower-case ж gives 0 like an empty text.
TEST_F(ImportTest, GenderFollowsTheOlderSexText) {
    const std::pair<const char*, int> cases[] = {{"Ж", 1}, {"W", 1}, {"М", 0}, {"", 0}, {"ж", 0}};
    olderarchive::Archive a;
    for (const auto& [sex, gender] : cases) {
        // The sex text becomes part of the name, so each patient can be found again on his own.
        // None has a registration, and they are imported nonetheless.
        olderarchive::Patient p = patient(QStringLiteral("P") + QString::fromUtf8(sex), 0);
        p.sex = QString::fromUtf8(sex);
        a.patients.push_back(p);
    }
    writeOlder(a);
    ASSERT_EQ(importAll(), QString());
    for (const auto& [sex, gender] : cases) {
        ASSERT_TRUE(selectPatient(QStringLiteral("P") + QString::fromUtf8(sex)));
        EXPECT_EQ(archive.UserDataSet.field(u"GENDER").asInt(), gender) << sex;
    }
}

// A sample becomes (y - 2048) * 100 / 1024: 3072 gives 100, 0 gives -200 and 4095 gives 2047 * 100
// / 1024 = 199.90234375. The period is taken to single precision and then rounded to six decimals,
// so 1.0000005 ends as 1.0. The wave's date may use a comma or a dot, and a blank one is stored as
// null.
TEST_F(ImportTest, WaveValuesAreConverted) {
    olderarchive::Registration reg;
    struct Case {
        QString y, tpls, datepls;
        double wave, period;
        std::optional<double> created;
    };
    const Case cases[] = {
        {"2048", "0.812", "43971,5", 0.0, 0.812, 43971.5},
        {"3072", "1.0000005", "43971.5", 100.0, 1.0, 43971.5},
        {"0", " 0.9 ", " ", -200.0, 0.9, std::nullopt},
        {"4095", "1e-1", "", 199.90234375, 0.1, std::nullopt},
    };
    for (int c = 0; c < 4; ++c) {
        olderarchive::Wave w;
        // Channels 3 to 6 rather than 1 to 4, so a row numbered by its position instead of its
        // channel would fail the ID check below.
        w.chanal = c + 3;
        w.tpls = cases[c].tpls;
        w.datepls = cases[c].datepls;
        // Only sample 7 carries the value under test; the rest are 2048, which converts to 0.
        // Checking Y7 and Y0 together shows that the samples are not shifted by one.
        for (int i = 0; i < 128; ++i)
            w.y.append(i == 7 ? cases[c].y : QStringLiteral("2048"));
        reg.waves.push_back(w);
    }
    olderarchive::Patient p = patient(QStringLiteral("Иванов"), 0);
    p.registrations.push_back(reg);
    writeOlder({{p}});
    ASSERT_EQ(importAll(), QString());

    Dataset& w = archive.WaveDataSet;
    // A registration that brings its own waves gets just those rows; it is not filled up to 12.
    ASSERT_EQ(w.recordCount(), 4);
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        ASSERT_TRUE(w.locate(QStringLiteral("CHANNEL"), {c + 3}));
        EXPECT_EQ(w.field(u"ID").asInt(), c + 3);
        EXPECT_DOUBLE_EQ(w.field(u"Y7").asDouble(), cases[c].wave);
        EXPECT_DOUBLE_EQ(w.field(u"Y0").asDouble(), 0.0);
        EXPECT_NEAR(w.field(u"TPLS").asDouble(), cases[c].period, 1e-9);
        EXPECT_EQ(w.field(u"CREATED").isNull(), !cases[c].created.has_value());
        if (cases[c].created) {
            EXPECT_DOUBLE_EQ(w.field(u"CREATED").asDouble(), *cases[c].created);
        }
    }
}

// Spaces around the number, an exponent and a missing leading zero are accepted; a comma, trailing
// characters and an exponent without digits are not. The single-precision value nearest to
// 1.0000005 is about 1.00000048, slightly below the text's own value.
TEST(OlderImportText, PeriodNeedsADotAndIsRoundedToSinglePrecision) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"0.812", double(0.812f)}, {" 1.0000005 ", double(1.0000005f)}, {"2", 2.0},
        {"1.5e2", 150.0},          {"-.5", -0.5},                         {"0,812", std::nullopt},
        {"", std::nullopt},        {"1.2.3", std::nullopt},               {"abc", std::nullopt},
        {"1e", std::nullopt},      {"0.8x", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(olderimport::strToFloatDot(QString::fromUtf8(text)), expected) << text;
    // Single precision first: as a double the period would read 1.000001 at six decimals.
    EXPECT_LT(*olderimport::strToFloatDot(QStringLiteral("1.0000005")), 1.0000005);
}

TEST(OlderImportText, RegistrationDateAndTime) {
    struct Case {
        const char *date, *h, *m, *s;
        std::optional<double> day;
        // The part that was refused: 0 the date, 1 the hours, 2 the minutes, 3 the seconds; -1
        // when the whole was accepted. Day and month may have one digit, but the year needs four.
        int which;
    };
    const Case cases[] = {
        {"20.05.2020", "14", "30", "0", 43971.604166666664, -1},
        {"1.1.2000", "0", "0", "0", 36526.0, -1},
        {"31.02.2020", "0", "0", "0", std::nullopt, 0},
        {"20.05.20", "0", "0", "0", std::nullopt, 0},
        {"2020-05-20", "0", "0", "0", std::nullopt, 0},
        {"20.05.2020", "25", "0", "0", std::nullopt, 1},
        {"20.05.2020", "1", "60", "0", std::nullopt, 2},
        {"20.05.2020", "1", "0", "x", std::nullopt, 3},
        {"20.05.2020", "", "0", "0", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        // Set again for each case, so the number of an earlier refusal cannot pass for the result
        // of this one.
        int which = -1;
        const auto day = olderimport::registrationTime(QString::fromUtf8(c.date), c.h, c.m, c.s, &which);
        EXPECT_EQ(day.has_value(), c.day.has_value()) << c.date << " " << c.h;
        if (day && c.day) {
            EXPECT_DOUBLE_EQ(*day, *c.day);
        }
        EXPECT_EQ(which, c.which) << c.date << " " << c.h;
    }
}

// New identifiers go on from the highest in the archive, in the order of the older patients. With
// registration 40 and page 7 present, the first patient gets registrations 41 and 42 and pages 8
// and 9, the second gets 43 and 10.
TEST_F(ImportTest, IdentifiersContinueTheArchiveAndWaveRowsHangUnderTheirRegistration) {
    const int uid = addPatient(archive, QStringLiteral("Архивный"));
    Dataset& regs = archive.RegDataSet;
    regs.append();
    regs.field(u"ID").setInt(40);
    regs.field(u"ID_USER").setInt(uid);
    regs.field(u"CREATED").setDouble(40000.0);
    regs.post();
    Dataset& pages = archive.HistoryDataSet;
    pages.append();
    pages.field(u"ID").setInt(7);
    pages.field(u"ID_USER").setInt(uid);
    pages.post();

    olderarchive::WriteOptions o;
    o.paddedWaveKeys = true; // " 12" in the wave file against 12 in the registrations
    writeOlder({{patient(QStringLiteral("Первый"), 2, 2), patient(QStringLiteral("Второй"), 1, 1)}}, o);
    ASSERT_EQ(importAll(), QString());

    struct Expect {
        const char* name;
        std::vector<int> regs, pages;
    };
    const Expect expects[] = {{"Первый", {41, 42}, {8, 9}}, {"Второй", {43}, {10}}};
    for (const Expect& e : expects) {
        ASSERT_TRUE(selectPatient(QString::fromUtf8(e.name)));
        const int id = archive.UserDataSet.field(u"ID").asInt();
        std::vector<int> got;
        for (int i = 0; i < regs.recordCount(); ++i) {
            // setRecNo counts from 1, viewRow from 0. Making a registration current narrows the
            // wave dataset to its rows, which is why the 12 are counted inside the loop.
            regs.setRecNo(i + 1);
            got.push_back(regs.field(u"ID").asInt());
            Dataset& w = archive.WaveDataSet;
            EXPECT_EQ(w.recordCount(), 12);
            for (int k = 0; k < w.recordCount(); ++k) {
                EXPECT_EQ(w.viewRow(k).asInt(w.fieldIndex(u"ID_REG")), got.back());
                EXPECT_EQ(w.viewRow(k).asInt(w.fieldIndex(u"ID_USER")), id);
            }
        }
        // The view follows the dataset's index, not the ID, so the numbers are sorted before they
        // are compared.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, e.regs) << e.name;
        std::vector<int> gotPages;
        for (int i = 0; i < pages.recordCount(); ++i)
            gotPages.push_back(pages.viewRow(i).asInt(pages.fieldIndex(u"ID")));
        std::sort(gotPages.begin(), gotPages.end());
        EXPECT_EQ(gotPages, e.pages) << e.name;
    }
}

TEST_F(ImportTest, ImportingTwiceAddsNothingAndLongNamesAreFoundAgain) {
    // The archive keeps 30 characters of a name. The older name of 35 has to be cut before it is
    // looked up, or the second import would not recognise the patient and would add him again.
    olderarchive::Patient longName = patient(QString(35, QChar(u'Ш')), 1, 1);
    writeOlder({{longName, patient(QStringLiteral("Иванов"), 2, 2)}});
    // An archive patient equal to an older one gets its new registrations but none of its
    // pages.
    addPatient(archive, QStringLiteral("Иванов"), QStringLiteral("Иван"), QStringLiteral("Петрович"));
    archive.UserDataSet.edit();
    archive.UserDataSet.field(u"BORN").setDouble(36666.0);
    archive.UserDataSet.post();

    ASSERT_EQ(importAll(), QString());
    EXPECT_EQ(count(archive.UserDataSet), 2);
    // One registration of the long name and two of the other patient, 3 * 12 = 36 wave rows. The
    // single page belongs to the long name, the only patient this import adds.
    EXPECT_EQ(count(archive.RegDataSet), 3);
    EXPECT_EQ(count(archive.WaveDataSet), 36);
    EXPECT_EQ(count(archive.HistoryDataSet), 1);
    ASSERT_TRUE(selectPatient(QString(30, QChar(u'Ш'))));

    ASSERT_EQ(importAll(), QString());
    EXPECT_EQ(count(archive.UserDataSet), 2);
    EXPECT_EQ(count(archive.RegDataSet), 3);
    EXPECT_EQ(count(archive.WaveDataSet), 36);
    EXPECT_EQ(count(archive.HistoryDataSet), 1);
}

// A step moves the gauge to the next registration and returns; the storing opens the step after
// it. This way the window can show what is being worked on before the work is done.
TEST_F(ImportTest, EachRegistrationEndsAStepAfterItsGaugeMoved) {
    writeOlder({{patient(QStringLiteral("A"), 0), patient(QStringLiteral("B"), 2),
                 patient(QStringLiteral("C"), 1)}});
    auto job = makeJob();
    ASSERT_TRUE(job->start(chosen()));
    EXPECT_TRUE(job->progress().running);
    // A placeholder until the first patient is reached.
    EXPECT_EQ(job->progress().userName, QStringLiteral("...."));
    ASSERT_TRUE(job->step()); // the reading
    std::vector<QString> seen;
    while (job->step()) {
        const OlderImportProgress& p = job->progress();
        seen.push_back(p.userCount + QLatin1Char(' ') + p.regCount + QLatin1Char(' ') +
                       p.userName);
    }
    // Each gauge reads percent/total, with the percent cut to a whole number: the second of three
    // patients is 66/3, his first of two registrations 50/2. A has no registration and so ends no
    // step. The step that stores C's registration returns false, so it adds no line here, yet the
    // count below includes it.
    const std::vector<QString> expected{"66/3 50/2 B Иван П.", "66/3 100/2 B Иван П.",
                                        "100/3 100/1 C Иван П."};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(job->running());
    EXPECT_EQ(count(archive.RegDataSet), 3);
}

TEST_F(ImportTest, StopEndsAtTheNextStepWithCompleteRegistrations) {
    writeOlder({{patient(QStringLiteral("A"), 2, 1), patient(QStringLiteral("B"), 2, 1)}});
    {
        auto job = makeJob();
        ASSERT_TRUE(job->start(chosen()));
        ASSERT_TRUE(job->step()); // reading
        ASSERT_TRUE(job->step()); // A's first registration's gauge
        ASSERT_TRUE(job->step()); // A's first stored, the second's gauge
        // Only a request: the flag stays up until the next step, which ends the job before the
        // second registration, already on the gauge, is stored.
        job->requestStop();
        EXPECT_EQ(flag, 1);
        EXPECT_FALSE(job->step());
        EXPECT_FALSE(job->running());
        EXPECT_EQ(flag, 0);
    }
    EXPECT_EQ(count(archive.UserDataSet), 1);
    EXPECT_EQ(count(archive.RegDataSet), 1);
    EXPECT_EQ(count(archive.WaveDataSet), 12);
    // A patient's pages come after his registrations, so a stop between two of them leaves his
    // pages out.
    EXPECT_EQ(count(archive.HistoryDataSet), 0);
    // The sort orders and the display updates that the job changes for its run are put back after
    // a stop as well.
    EXPECT_EQ(archive.RegDataSet.indexName(), QStringLiteral("DateIndex"));
    EXPECT_EQ(archive.UserDataSet.indexFieldNames(), QStringLiteral("NAME1;NAME2;NAME3"));
    EXPECT_FALSE(archive.RegDataSet.controlsDisabled());

    // The rest comes with the next import, nothing twice; a found patient gets no pages.
    ASSERT_EQ(importAll(), QString());
    EXPECT_EQ(count(archive.UserDataSet), 2);
    EXPECT_EQ(count(archive.RegDataSet), 4);
    EXPECT_EQ(count(archive.WaveDataSet), 48);
    // This page is B's. A was already in the archive when the second import began, so his page
    // stays out for good.
    EXPECT_EQ(count(archive.HistoryDataSet), 1);
}

// The second registration is the faulty one. The first must stay with its 12 waves, and the second
// must leave no row behind, even where the bad value sits in its third or fifth wave and the waves
// before it convert well.
TEST_F(ImportTest, ConversionErrorEndsCleanlyAndLeavesWholeRegistrations) {
    struct Case {
        const char* name;
        std::function<void(olderarchive::Registration&)> spoil;
        QStringList named;
    };
    const Case cases[] = {
        {"sample",
         [](olderarchive::Registration& r) {
             r.waves = olderarchive::defaultWaves();
             for (int i = 0; i < 128; ++i)
                 r.waves[2].y.append(i == 5 ? QStringLiteral("20x8") : QStringLiteral("2048"));
         },
         {"twavepls.cds", "Y5", "20x8"}},
        {"period",
         [](olderarchive::Registration& r) {
             r.waves = olderarchive::defaultWaves();
             r.waves[4].tpls = QStringLiteral("0,812");
         },
         {"twavepls.cds", "TPLS", "0,812"}},
        {"date", [](olderarchive::Registration& r) { r.datepls = QStringLiteral("31.02.2020"); },
         {"treg.cds", "DATEPLS", "31.02.2020"}},
        {"hours", [](olderarchive::Registration& r) { r.xh = QStringLiteral("25"); },
         {"treg.cds", "XH", "25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new archive for each case: in a shared one the good registration would already be
        // there from the case before, and the counts would prove nothing.
        ArchiveData fresh;
        TestDir dir;
        ASSERT_TRUE(fresh.OpenArchive(dir.path() + QLatin1Char('/')));
        olderarchive::Patient p = patient(QStringLiteral("Иванов"), 2);
        c.spoil(p.registrations[1]);
        writeOlder({{p}});
        OlderArchiveImport::Options o;
        o.stepMs = 0;
        OlderArchiveImport job(fresh, flag, o);
        ASSERT_TRUE(job.start(chosen()));
        while (job.step()) {
        }
        // The message has to lead the user to the place: the file, the field and the text that
        // would not convert.
        for (const QString& n : c.named)
            EXPECT_TRUE(job.error().contains(n)) << job.error().toStdString();
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(fresh.RegDataSet.totalRowCount(), 1);
        EXPECT_EQ(fresh.WaveDataSet.totalRowCount(), 12);
        EXPECT_EQ(fresh.RegDataSet.indexName(), QStringLiteral("DateIndex"));
        EXPECT_FALSE(fresh.WaveDataSet.controlsDisabled());
        QString error;
        // The archive can still be saved, so the failed import has left no half-made record in the
        // way.
        EXPECT_TRUE(fresh.SaveArchive(&error)) << error.toStdString();
    }
}

// A registration already in the archive is passed over before its waves are converted, so a bad
// sample beneath it cannot end the import.
TEST_F(ImportTest, BadSampleUnderARegistrationAlreadyThereRaisesNothing) {
    olderarchive::Patient p = patient(QStringLiteral("Иванов"), 1);
    writeOlder({{p}});
    ASSERT_EQ(importAll(), QString());
    p.registrations[0].waves = olderarchive::defaultWaves();
    p.registrations[0].waves[0].y = QStringList{QStringLiteral("bad")};
    writeOlder({{p}});
    EXPECT_EQ(importAll(), QString());
    EXPECT_EQ(count(archive.WaveDataSet), 12);
}

TEST_F(ImportTest, ArchiveRefusesRecordingsWhileTheJobRuns) {
    writeOlder({{patient(QStringLiteral("Иванов"), 2)}});
    auto job = makeJob();
    ASSERT_TRUE(job->start(chosen()));
    ASSERT_TRUE(job->step());
    // The first step reads the files and the second stops at the gauge of the first registration,
    // so the job is in the middle of a patient when the recording is offered.
    ASSERT_TRUE(job->step());
    TPulsWavePacket packet;
    EXPECT_EQ(SaveRecording(archive, packet, archive.UserDataSet.field(u"ID").asInt(), flag).outcome,
              SaveOutcome::Refused);
    job.reset(); // destroying the job ends it
    EXPECT_EQ(flag, 0);
    EXPECT_FALSE(archive.RegDataSet.controlsDisabled());
}

TEST_F(ImportTest, TimeLimitEndsReadingAndPageStepsButNeverSplitsARegistration) {
    // 30 patients, 20 registrations, 240 wave rows, which is 12 for each registration, and 40
    // pages.
    olderarchive::Archive a = olderarchive::synthetic(30, 20, 240, 40);
    writeOlder(a);
    // The time passes by looks at the clock, not by real time, so the number of steps does not
    // depend on the speed of the machine. The job's options refer to this variable, so it is
    // declared before the job and outlives it.
    qint64 clock = 0;
    OlderArchiveImport::Options o;
    o.stepMs = 25;
    // Every look at the clock moves it on by 10 ms: a step sees its limit after three looks.
    o.elapsedMs = [&clock] { return clock += 10; };
    OlderArchiveImport job(archive, flag, o);
    ASSERT_TRUE(job.start(chosen()));
    int steps = 0;
    while (job.step()) {
        ++steps;
        // Checked between steps, where a window would get its turn: a limit reached in the middle
        // of a registration must not leave it with fewer than 12 waves.
        EXPECT_EQ(archive.WaveDataSet.totalRowCount(), archive.RegDataSet.totalRowCount() * 12);
    }
    EXPECT_EQ(job.error(), QString());
    EXPECT_EQ(count(archive.RegDataSet), 20);
    EXPECT_EQ(count(archive.UserDataSet), 30);
    EXPECT_EQ(count(archive.HistoryDataSet), 40);
    // Reading alone takes several steps (four files, three looks each at most), and the
    // patients and pages without registrations several more.
    EXPECT_GT(steps, 20 + 4);
}

} // namespace
