// The archive window's logic on a real archive in a temporary folder.
#include "tests/app/archive/archive_window_fixture.h"

#include "core/text/daytime.h"
#include "core/text/textfile.h"
#include "core/wave/pulswavepacket.h"
#include "platform/translations/languagemanager.h"
#include "tests/support/fakeshelllinks.h"

#include <QRegularExpression>

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Reads raw bytes so that a test can show a file was left exactly as it was. A file that cannot be
// opened reads as empty.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Counts the emissions of a signal.
struct Spy {
    int n = 0;
    template <typename Sender, typename Signal> Spy(Sender* s, Signal sig) {
        // The generic parameter pack accepts a signal with any arguments. The sender is also the
        // context object, so the connection ends with the sender, and the lambda keeps this Spy's
        // address: a Spy must stay where it was built for as long as the signal can fire.
        QObject::connect(s, sig, s, [this](auto&&...) { ++n; });
    }
    int count() const { return n; }
};

QString fieldText(Dataset& ds, const char16_t* name) {
    return ds.field(name).asString();
}

// Asks the window to switch to `bad`, a folder whose registration file is no dataset.
bool switchToUnreadableFolder(ArchiveWindowFixture& f, ArchiveWindowController& c, TestDir& bad) {
    // The registration file is the only one put there, so it alone makes the open fail. A false
    // result means the file could not be written, and says nothing about how the switch went.
    QFile reg(bad.path("vz4_reg.cds"));
    if (!reg.open(QIODevice::WriteOnly)) return false;
    reg.write("not a dataset file at all");
    reg.close();
    f.dialogs.folder = bad.path();
    c.BtnPathBaseClick();
    return true;
}

} // namespace

TEST(ArchiveController, CaptionAfterCreationAndFolderSwitch) {
    ArchiveWindowFixture f;
    auto& c = f.open();
    EXPECT_EQ(c.state().caption, QStringLiteral("Архив - ") + f.folder);

    TestDir other;
    f.dialogs.folder = other.path(); // without the trailing separator
    c.BtnPathBaseClick();
    // The dialog returns the path bare and the archive keeps it with a slash at the end. File
    // names are appended straight to that path, so the slash has to be there.
    EXPECT_EQ(c.archive().ArchivePath, other.path() + QLatin1Char('/'));
    EXPECT_EQ(c.state().caption, QStringLiteral("Архив - ") + other.path() + QLatin1Char('/'));
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
    // Opening an empty folder is no error: the archive's files are created there during the
    // switch, with no save asked for.
    EXPECT_TRUE(QFileInfo::exists(other.path("vz4_user.cds")));

    // The dialog starts where it returned last.
    f.dialogs.folder.clear();
    c.BtnPathBaseClick();
    // An empty answer acts as a cancelled dialog. The start folder is the dialog's own last
    // answer, without the slash that ArchivePath carries.
    EXPECT_EQ(f.dialogs.lastStartFolder, other.path());
}

// A failed switch has to leave the old archive open and usable. Titles are compared with a copy of
// the state taken before, and the current patient is read again. The unreadable file must keep its
// bytes, since writing a fresh archive over it would destroy whatever it held.
TEST(ArchiveController, FolderWithUnreadableFileChangesNothing) {
    ArchiveWindowFixture f;
    f.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Иванов"), QStringLiteral("Иван"));
        addRegistration(a, 45000.5);
    });
    auto& c = f.open();
    const auto before = c.state();

    TestDir bad;
    ASSERT_TRUE(switchToUnreadableFolder(f, c, bad));

    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors[0].startsWith(QStringLiteral("Нет файла БД:")));
    EXPECT_TRUE(f.dialogs.errors[0].contains(QStringLiteral("vz4_reg.cds")));
    EXPECT_EQ(c.archive().ArchivePath, f.folder);
    const auto after = c.state();
    EXPECT_EQ(after.caption, before.caption);
    EXPECT_EQ(after.patientsTitle, before.patientsTitle);
    EXPECT_EQ(after.recordsTitle, before.recordsTitle);
    EXPECT_EQ(fieldText(f.users(), u"NAME1"), QStringLiteral("Иванов"));
    EXPECT_EQ(fileBytes(bad.path("vz4_reg.cds")), QByteArray("not a dataset file at all"));
}

// The reason under "Нет файла БД:" comes from the dataset layer; it reads in the interface
// language active when the open fails, not in the layer's own words.
TEST(ArchiveController, ReasonOfAFailedOpenIsInTheInterfaceLanguage) {
    struct Case {
        int language;
        const char* lead;
        const char* reason;
    };
    const Case cases[] = {
        {LanguageManager::Russian, "Нет файла БД:", "не файл набора данных"},
        {LanguageManager::English, "No database file:", "not a dataset file"},
        {LanguageManager::Chinese, "无数据库文件：", "不是数据集文件"},
    };
    // Covers U+0400 to U+04FF, the Cyrillic block, to catch a part of the message that stayed
    // Russian inside a translated one.
    const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    LanguageManager languages;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.language);
        // Set before the fixture is built, so that the controller is also created in the language
        // of the case.
        languages.setActiveLanguage(k.language);
        ArchiveWindowFixture f;
        auto& c = f.open();
        TestDir bad;
        ASSERT_TRUE(switchToUnreadableFolder(f, c, bad));
        ASSERT_EQ(f.dialogs.errors.size(), 1);
        const QString& shown = f.dialogs.errors[0];
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(k.lead))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(k.reason))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("vz4_reg.cds"))) << shown.toStdString();
        // The Russian case is left out because its text is Cyrillic by nature. The message
        // includes the file name, so for the other languages the check also covers the path as
        // shown.
        if (k.language != LanguageManager::Russian) {
            EXPECT_FALSE(shown.contains(cyrillic)) << shown.toStdString();
        }
    }
}

TEST(ArchiveController, FailedOpenAtCreationLeavesNoArchive) {
    ArchiveWindowFixture f;
    // Written before open, so the failure happens while the window is being created and there is
    // no earlier archive to fall back on.
    QFile user(f.folder + QStringLiteral("vz4_user.cds"));
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("garbage");
    user.close();
    auto& c = f.open();
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors[0].startsWith(QStringLiteral("Нет файла БД:")));
    const auto s = c.state();
    EXPECT_FALSE(s.archiveOpen);
    EXPECT_FALSE(s.userPanelEnabled);
    EXPECT_FALSE(s.addPatientEnabled);
    EXPECT_TRUE(s.folderEnabled);
    // Both commands are called although their buttons are off, because a shortcut could still
    // reach them. With no archive they must do nothing, and patientCount still answers 0.
    c.AddPatientBtnClick();
    c.AddHistoryBtnClick();
    EXPECT_EQ(c.patientCount(), 0);
    // With nothing open there is nothing to save, so the end of the program is allowed. The bytes
    // checked next show that the close wrote no empty archive over the damaged file.
    EXPECT_TRUE(c.FormCloseQuery(true));
    EXPECT_EQ(fileBytes(f.folder + QStringLiteral("vz4_user.cds")), QByteArray("garbage"));

    // The folder command still works.
    TestDir other;
    f.dialogs.folder = other.path();
    c.BtnPathBaseClick();
    EXPECT_TRUE(c.state().archiveOpen);
}

TEST(ArchiveController, NoIdentifierLeftIsToldNotSilent) {
    ArchiveWindowFixture f;
    f.prepare([](ArchiveData& a) {
        // The largest IDs taken: none is left for a new patient or history page.
        addPatient(a, QStringLiteral("Анна"));
        a.UserDataSet.edit();
        // A new ID continues after the ones in use, and 2147483647 is the largest value of a
        // 32-bit signed integer, so one more would overflow. The same value is given to the
        // history page further down.
        a.UserDataSet.field(u"ID").setInt(2147483647);
        a.UserDataSet.post();
        addHistory(a, QStringLiteral("первая"));
        a.HistoryDataSet.edit();
        a.HistoryDataSet.field(u"ID").setInt(2147483647);
        a.HistoryDataSet.post();
    });
    auto& c = f.open();
    // Drops anything the open reported, so that the two entries checked below belong to the two
    // commands, in the order they were called.
    f.dialogs.errors.clear();
    c.AddPatientBtnClick();
    c.AddHistoryBtnClick();
    // The refused command must not leave a half-made row behind.
    EXPECT_EQ(c.patientCount(), 1);
    ASSERT_EQ(f.dialogs.errors.size(), 2);
    EXPECT_TRUE(f.dialogs.errors[0].contains(QStringLiteral("пациент")))
        << f.dialogs.errors[0].toStdString();
    EXPECT_TRUE(f.dialogs.errors[1].contains(QStringLiteral("истории")))
        << f.dialogs.errors[1].toStdString();
    for (const QString& e : f.dialogs.errors)
        EXPECT_TRUE(e.contains(QStringLiteral("2147483647"))) << e.toStdString();
}

TEST(ArchiveController, NewPatient) {
    ArchiveWindowFixture f;
    f.prepare([](ArchiveData& a) {
        for (int i = 0; i < 6; ++i)
            addPatient(a, QStringLiteral("П%1").arg(i));
    });
    auto& c = f.open();
    Spy page(&c, &ArchiveWindowController::patientPageRequested);
    c.AddPatientBtnClick();
    Dataset& u = f.users();
    // The six patients from the preparation hold the IDs 1 to 6, so the new one gets 7.
    EXPECT_EQ(u.field(u"ID").asInt(), 7);
    EXPECT_EQ(fieldText(u, u"NAME1"), QStringLiteral("Новый пациент"));
    // The second name is an underscore and the new ID. It keeps several patients with the same
    // default surname apart, and FIO below joins both parts to "Новый пациент _7".
    EXPECT_EQ(fieldText(u, u"NAME2"), QStringLiteral("_7"));
    EXPECT_EQ(u.field(u"GENDER").asInt(), 0);
    EXPECT_EQ(u.field(u"CREATED").asDouble(), f.clock);
    EXPECT_EQ(fieldText(u, u"FIO"), QStringLiteral("Новый пациент _7"));
    // The window has to be asked for the patient page at least once; a repeated signal does no
    // harm, so no exact count is demanded.
    EXPECT_GE(page.count(), 1);
    EXPECT_TRUE(c.state().newUserLabelVisible);
    c.SaveBtnClick();
    EXPECT_FALSE(c.state().newUserLabelVisible);

    // The accessor returns a reference, so a test can raise the flag that a running import would
    // hold. While it is up the command adds nothing and the count stays at 7.
    c.importFlag() = 1;
    c.AddPatientBtnClick();
    EXPECT_EQ(c.patientCount(), 7);
    c.importFlag() = 0;
}

TEST(ArchiveController, Counters) {
    ArchiveWindowFixture f;
    f.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Иванов"));
        for (int r = 0; r < 7; ++r)
            addRegistration(a, 45000.0 + r);
        addPatient(a, QStringLiteral("Петров"));
    });
    auto& c = f.open();
    // The current row is chosen by name and not by number, so the test does not depend on the
    // patient that happens to be current after the open.
    ASSERT_TRUE(f.users().locate(QStringLiteral("NAME1"), {QStringLiteral("Иванов")}));
    ASSERT_TRUE(f.regs().setRecNo(3));
    EXPECT_EQ(c.state().recordsTitle, QStringLiteral("Записи пульса  [3/7]"));
    EXPECT_EQ(c.state().patientsTitle, QStringLiteral("Реестр пациентов  [1/2]"));
    EXPECT_EQ(c.state().historyTitle, QStringLiteral("Журнал истории [0/0]"));
    // Deletes the third of seven. The cursor stays at position 3, now on the former fourth record,
    // which turns [3/7] into [3/6].
    c.BtnDeleteRegClick();
    EXPECT_EQ(c.state().recordsTitle, QStringLiteral("Записи пульса  [3/6]"));
}

TEST(ArchiveController, EmptyArchive) {
    ArchiveWindowFixture f;
    int krv = 0;
    auto& c = f.open();
    // The openers stand in the order KRV, VEZ and a third one. Only the first is filled, with a
    // counter that has to stay at 0 because there is no registration to analyse.
    c.setAnalysisOpeners({[&](const TPulsWavePacket&, const QString&) { ++krv; }, {}, {}});
    // The gate is switched on from outside, so the false recordGateEnabled checked below comes
    // from the missing patient and not from the switch.
    c.setRecordGateEnabled(true);
    const auto s = c.state();
    EXPECT_EQ(s.patientsTitle, QStringLiteral("Реестр пациентов  [0/0]"));
    EXPECT_FALSE(s.userPanelEnabled);
    EXPECT_FALSE(s.recordGateEnabled);
    EXPECT_FALSE(s.openAnalysisEnabled);
    EXPECT_EQ(ArchiveWindowController::messageMemo(0), QStringLiteral("Нет данных"));
    c.OpenAnalysisBtnClick();
    c.AddHistoryBtnClick();
    EXPECT_EQ(krv, 0);
    // A history page belongs to a patient, so without one the command must add no row. The total
    // is checked because a stray row without an owner might not show among the current patient's
    // pages.
    EXPECT_EQ(f.pages().totalRowCount(), 0);
    EXPECT_FALSE(c.currentPatient().has_value());
}

TEST(ArchiveController, AgeAndBirthTexts) {
    const double born = 36666.0; // 20-05-2000 00:00
    ASSERT_EQ(dayOf(2000, 5, 20), born);
    // The expected ages fit years of 365 days. From day 36666 to 15.05.2020, day 43966, there are
    // 7300 days, which is exactly 20 years; at 9:00 the day before it is 7299.375, still 19. A
    // birth time counts too: from 36666.6 it is 7299.4 days, so the same 15 May gives 19. Null and
    // values within day 0 mean that no date is set, while negative days are real dates.
    struct Case {
        QVariant born;
        double today;
        const char* age;
        const char* bornText;
    } cases[] = {
        {born, dayOf(2020, 5, 14, 9, 0), "19", "20.05.2000"},
        {born, dayOf(2020, 5, 15, 23, 0), "20", "20.05.2000"},
        {36666.6, dayOf(2020, 5, 15), "19", "20.05.2000"},
        {QVariant(), dayOf(2020, 5, 15), "", ""},
        {0.0, dayOf(2020, 5, 15), "", ""},
        {0.5, dayOf(2020, 5, 15), "", ""},
        // Before 1900 the day numbers are negative: still a birth date.
        {dayOf(1880, 3, 15, 14, 30), dayOf(2020, 5, 15), "140", "15.03.1880"},
        // A birth date after today has no age.
        {dayOf(2099, 1, 1), dayOf(2026, 12, 17), "", "01.01.2099"},
        {dayOf(9999, 12, 31), dayOf(2026, 12, 17), "", "31.12.9999"},
    };
    ArchiveWindowFixture f;
    auto& c = f.open();
    for (const Case& k : cases) {
        f.clock = k.today;
        EXPECT_EQ(c.ageText(k.born), QString::fromUtf8(k.age)) << k.born.toDouble();
        EXPECT_EQ(ArchiveWindowController::bornText(k.born), QString::fromUtf8(k.bornText));
    }
    const double t = dayOf(2020, 5, 20, 14, 30);
    // The blanks are part of the text: one in front and three between date and time here, and one
    // at the end in modifiedText below.
    EXPECT_EQ(ArchiveWindowController::createdText(t), QStringLiteral(" 20-05-2020   14:30"));
    EXPECT_EQ(ArchiveWindowController::modifiedText(t), QStringLiteral("20.05.20 14:30 "));
}

// When a patient's row becomes current and its MODIFIED is not set, it is filled with the date of
// that patient's newest registration. The four patients cover no registration, a null value, a
// value that counts as unset and a value that has to stay.
TEST(ArchiveController, ModifiedBackfill) {
    // Runs once in the default order and once by ID_USER, where the older registration comes
    // first. Taking the first row instead of the latest date would pass in one order and fail in
    // the other.
    for (const bool byIdUser : {false, true}) {
        ArchiveWindowFixture f;
        // The second value is 20.05.2020 14:30, as 14:30 is 870 of 1440 minutes, or 0.604166 of a
        // day.
        const double older = 43900.5, newer = 43971.604166666664;
        f.prepare([&](ArchiveData& a) {
            addPatient(a, QStringLiteral("Анисимов"));
            addPatient(a, QStringLiteral("Борисов"));
            // Inserted oldest first, so that an order by ID_USER shows the older first.
            addRegistration(a, older);
            addRegistration(a, newer);
            addPatient(a, QStringLiteral("Власов"));
            addRegistration(a, 44000.0);
            a.UserDataSet.edit();
            // Exactly 30000 still counts as unset, so this patient gets 44000.0 from the
            // registration.
            a.UserDataSet.field(u"MODIFIED").setDouble(30000.0);
            a.UserDataSet.post();
            addPatient(a, QStringLiteral("Горин"));
            addRegistration(a, 44000.0);
            a.UserDataSet.edit();
            // Just above 30000 counts as a real date and is kept, although the registration is
            // much later.
            a.UserDataSet.field(u"MODIFIED").setDouble(30000.5);
            a.UserDataSet.post();
        });
        auto& c = f.open(false);
        if (byIdUser) f.regs().setIndexFieldNames(QStringLiteral("ID_USER"));
        // Not while creating.
        f.users().setRecNo(2);
        // The start step has not run yet, so moving to the row must leave the field null.
        EXPECT_TRUE(f.users().field(u"MODIFIED").isNull());
        c.TimerCreateTimer();
        // The fill happens on a change of the current row. Row 2 is current already, so the cursor
        // has to leave it and come back.
        f.users().setRecNo(1);
        f.users().setRecNo(2);
        EXPECT_EQ(f.users().field(u"MODIFIED").asDouble(), newer) << byIdUser;
        // The fill posts its own edit; a row left in edit state would look like a change the user
        // had begun.
        EXPECT_EQ(f.users().state(), Dataset::State::Browse);
        f.users().setRecNo(3);
        EXPECT_EQ(f.users().field(u"MODIFIED").asDouble(), 44000.0);
        f.users().setRecNo(4);
        EXPECT_EQ(f.users().field(u"MODIFIED").asDouble(), 30000.5);
        EXPECT_TRUE(c.FormCloseQuery(false));

        // A second archive object reads the files again, which shows that the filled date was
        // written by the close and not merely held in memory.
        ArchiveData reopened;
        ASSERT_TRUE(reopened.OpenArchive(f.folder));
        ASSERT_TRUE(reopened.UserDataSet.locate(QStringLiteral("NAME1"), {QStringLiteral("Борисов")}));
        EXPECT_EQ(reopened.UserDataSet.field(u"MODIFIED").asDouble(), newer);
    }
}

TEST(ArchiveController, BirthDateAndTime) {
    ArchiveWindowFixture f;
    f.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Иванов"));
        a.UserDataSet.edit();
        a.UserDataSet.field(u"BORN").setDouble(36666.0);
        a.UserDataSet.post();
    });
    auto& c = f.open();
    EXPECT_FALSE(c.state().saveEnabled);
    c.BORNTIMEChange(QTime(14, 30));
    // Only the fraction changes: 14:30 is 870/1440 = 0.604166 and is added to day 36666.
    EXPECT_EQ(f.users().field(u"BORN").asDouble(), 36666.604166666664);
    EXPECT_TRUE(c.state().saveEnabled);
    c.DbBORNChange(QDate(2000, 5, 21));
    // The reverse case: the day goes up by one and the fraction set before is kept.
    EXPECT_EQ(f.users().field(u"BORN").asDouble(), 36667.604166666664);
    // Before 1900 the date and the time each stay as set, whichever is changed first.
    c.DbBORNChange(QDate(1880, 3, 15));
    // Compared as calendar date and time because the day number is negative here, and the whole
    // and fractional parts cannot be checked as simply as in the lines above.
    EXPECT_EQ(daytime::toDateTime(f.users().field(u"BORN").asDouble()),
              QDateTime(QDate(1880, 3, 15), QTime(14, 30)));
    c.BORNTIMEChange(QTime(9, 15));
    EXPECT_EQ(daytime::toDateTime(f.users().field(u"BORN").asDouble()),
              QDateTime(QDate(1880, 3, 15), QTime(9, 15)));
    c.DbBORNChange(QDate(1990, 1, 2));
    EXPECT_EQ(daytime::toDateTime(f.users().field(u"BORN").asDouble()),
              QDateTime(QDate(1990, 1, 2), QTime(9, 15)));
    c.GENDERChange(1);
    // The picture follows the gender at once, while the edit is still unsaved.
    EXPECT_EQ(c.state().photoIndex, 1);
    c.SaveBtnClick();
    EXPECT_FALSE(c.state().saveEnabled);
    EXPECT_EQ(f.users().field(u"GENDER").asInt(), 1);
}

TEST(ArchiveController, HistoryPage) {
    ArchiveWindowFixture f;
    f.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Анисимов"));
        addHistory(a, QStringLiteral("старая"));
        addHistory(a, QStringLiteral("старая 2"));
        addPatient(a, QStringLiteral("Борисов"));
    });
    auto& c = f.open();
    f.users().setRecNo(2);
    EXPECT_EQ(c.state().historyTitle, QStringLiteral("Журнал истории [0/0]"));
    EXPECT_FALSE(c.state().historyEditEnabled);
    c.AddHistoryBtnClick();
    // The page opens with the fixture's clock in words. The Russian locale puts the month in the
    // genitive, and the line break leaves the cursor's place for the text on a line of its own.
    EXPECT_EQ(fieldText(f.pages(), u"TEXT"), QStringLiteral("17 декабря 2026 14:05\n"));
    // The other patient's two pages hold 1 and 2, so page IDs run on across all patients and do
    // not start again for each.
    EXPECT_EQ(f.pages().field(u"ID").asInt(), 3);
    EXPECT_EQ(f.pages().field(u"ID_USER").asInt(), f.users().field(u"ID").asInt());
    EXPECT_EQ(f.pages().field(u"CREATED").asDouble(), f.clock);
    EXPECT_TRUE(c.state().historyEditEnabled);
    c.DelHistoryBtnClick();
    // recordCount covers the current patient's pages, whereas totalRowCount covers the whole
    // table; the other patient's two pages are not part of this zero.
    EXPECT_EQ(f.pages().recordCount(), 0);
}

TEST(ArchiveController, Deletes) {
    ArchiveWindowFixture f;
    f.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Анисимов"));
        addRegistration(a, 45000.1);
        addRegistration(a, 45000.2);
        addHistory(a, QStringLiteral("стр."));
        addPatient(a, QStringLiteral("Борисов"));
        addRegistration(a, 45000.3);
    });
    auto& c = f.open();
    f.users().setRecNo(1);

    // Every delete path is refused while the import flag is set.
    c.importFlag() = 1;
    EXPECT_FALSE(c.state().deleteEnabled);
    c.deletePatient();
    c.navigatorDeletePatient();
    c.BtnDeleteRegClick();
    c.deleteRegistrationKey();
    c.confirmDeleteRegistration();
    c.DelHistoryBtnClick();
    // The refusal comes before the question: a user must not be asked to confirm something that
    // will not be done.
    EXPECT_EQ(f.dialogs.confirmations, 0);
    EXPECT_EQ(f.users().totalRowCount(), 2);
    EXPECT_EQ(f.regs().totalRowCount(), 3);
    EXPECT_EQ(f.pages().totalRowCount(), 1);
    c.importFlag() = 0;

    // The asking paths keep the row on No.
    f.dialogs.confirmAnswer = false;
    c.confirmDeleteRegistration();
    c.navigatorDeletePatient();
    // One question from each of the two asking paths. The count is compared again after Alt+Del,
    // where it must still be 2.
    EXPECT_EQ(f.dialogs.confirmations, 2);
    EXPECT_EQ(f.regs().totalRowCount(), 3);
    EXPECT_EQ(f.users().totalRowCount(), 2);

    // Alt+Del asks nothing and takes pages, registrations and waves along.
    c.deletePatient();
    EXPECT_EQ(f.dialogs.confirmations, 2);
    EXPECT_EQ(f.users().totalRowCount(), 1);
    EXPECT_EQ(f.regs().totalRowCount(), 1);
    EXPECT_EQ(f.pages().totalRowCount(), 0);
    // A registration has twelve wave rows. Three make 36, and the deleted patient's two take 24 of
    // them along, which leaves the 12 of the remaining one.
    EXPECT_EQ(f.archive().WaveDataSet.totalRowCount(), 12);

    f.dialogs.confirmAnswer = true;
    // The cursor has moved to the remaining patient, so its single registration is the one
    // deleted, together with its last twelve wave rows.
    c.confirmDeleteRegistration();
    EXPECT_EQ(f.regs().totalRowCount(), 0);
    EXPECT_EQ(f.archive().WaveDataSet.totalRowCount(), 0);

    Spy page(&c, &ArchiveWindowController::patientPageRequested);
    c.deletePatient();
    EXPECT_EQ(c.patientCount(), 0);
    EXPECT_GE(page.count(), 1);
}

TEST(ArchiveController, RecordNumberAcrossRuns) {
    // With ten patients a stored number from 1 to 10 is used as it is. 11 lies past the end, and 0
    // and -3 before the start, so all three fall back to the first row.
    struct Case {
        int stored;
        int expected;
    } cases[] = {{10, 10}, {11, 1}, {-3, 1}, {0, 1}, {4, 4}};
    for (const Case& k : cases) {
        ArchiveWindowFixture f;
        f.prepare([](ArchiveData& a) {
            // Two-digit names, П00 to П09, sort in the order in which they were added, so a record
            // number means the same patient either way.
            for (int i = 0; i < 10; ++i)
                addPatient(a, QStringLiteral("П%1").arg(i, 2, 10, QLatin1Char('0')));
        });
        auto& c = f.open(false);
        // The number has to be set between creation and the start step, because the start step is
        // what moves the cursor to it.
        c.setStoredRecNo(k.stored);
        c.TimerCreateTimer();
        EXPECT_EQ(f.users().recNo(), k.expected) << k.stored;
        // The number handed back for the next run must be the corrected one, so an invalid value
        // does not survive.
        EXPECT_EQ(c.recNoUser(), k.expected);
    }
}

TEST(ArchiveController, UserCloseSavesPendingEdit) {
    ArchiveWindowFixture f;
    f.prepare([](ArchiveData& a) { addPatient(a, QStringLiteral("Иванов")); });
    auto& c = f.open();
    f.users().edit();
    f.users().field(u"NAME1").setString(QStringLiteral("Сидоров"));
    EXPECT_TRUE(c.FormCloseQuery(false));
    // The edit was never posted by the test, so the close has to post it first and save
    // afterwards; saving alone would lose the new surname.
    EXPECT_FALSE(f.archive().hasUnsavedChanges());
    ArchiveData reopened;
    ASSERT_TRUE(reopened.OpenArchive(f.folder));
    EXPECT_EQ(reopened.UserDataSet.field(u"NAME1").asString(), QStringLiteral("Сидоров"));
}

TEST(ArchiveController, CloseRefusedDuringImport) {
    ArchiveWindowFixture f;
    f.prepare([](ArchiveData& a) { addPatient(a, QStringLiteral("Иванов")); });
    auto& c = f.open();
    // Leaves an unsaved patient behind, so that a close would have something to write. Unchanged
    // bytes then show that the refusal comes before any save, for a user's close and for the end
    // of the program alike.
    c.AddPatientBtnClick();
    const QByteArray before = fileBytes(f.folder + QStringLiteral("vz4_user.cds"));
    c.importFlag() = 1;
    EXPECT_FALSE(c.FormCloseQuery(false));
    EXPECT_FALSE(c.FormCloseQuery(true));
    EXPECT_EQ(fileBytes(f.folder + QStringLiteral("vz4_user.cds")), before);
    c.importFlag() = 0;
}

TEST(ArchiveController, FailedSaveAtClosing) {
    TestDir parent;
    ArchiveWindowFixture f;
    // The archive lies one level below a folder of the test's own, so that it can be renamed away
    // and back while the controller is open.
    f.folder = parent.path(QStringLiteral("arch")) + QLatin1Char('/');
    QDir().mkpath(f.folder);
    f.prepare([](ArchiveData& a) { addPatient(a, QStringLiteral("Иванов")); });
    auto& c = f.open();
    c.AddPatientBtnClick();
    const QString moved = parent.path(QStringLiteral("away"));
    // With its folder gone a save must fail, yet the files themselves are kept for the later part
    // of the test.
    ASSERT_TRUE(QDir().rename(parent.path(QStringLiteral("arch")), moved));

    // A user's close shows the error and still closes (minimises); the change stays.
    EXPECT_TRUE(c.FormCloseQuery(false));
    EXPECT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.archive().hasUnsavedChanges());

    // At the end: Cancel keeps the program running.
    f.dialogs.choices = {ArchiveDialogs::FailedSaveChoice::Cancel};
    EXPECT_FALSE(c.FormCloseQuery(true));
    EXPECT_TRUE(f.archive().hasUnsavedChanges());

    // Retry after the folder is back saves.
    f.dialogs.choices = {ArchiveDialogs::FailedSaveChoice::Retry};
    ASSERT_TRUE(QDir().rename(moved, parent.path(QStringLiteral("arch"))));
    EXPECT_TRUE(c.FormCloseQuery(true));
    EXPECT_FALSE(f.archive().hasUnsavedChanges());
    ArchiveData reopened;
    ASSERT_TRUE(reopened.OpenArchive(f.folder));
    // The patient from the preparation and the one added before the folder went away: the change
    // outlived both failed closes.
    EXPECT_EQ(reopened.UserDataSet.recordCount(), 2);
}

TEST(ArchiveController, FailedSaveDiscardEnds) {
    TestDir parent;
    ArchiveWindowFixture f;
    f.folder = parent.path(QStringLiteral("arch")) + QLatin1Char('/');
    QDir().mkpath(f.folder);
    auto& c = f.open();
    c.AddPatientBtnClick();
    ASSERT_TRUE(QDir().rename(parent.path(QStringLiteral("arch")), parent.path(QStringLiteral("x"))));
    // The folder stays away, so Retry fails again and leads to a second question. Discard then
    // ends the program without the new patient being saved.
    f.dialogs.choices = {ArchiveDialogs::FailedSaveChoice::Retry,
                         ArchiveDialogs::FailedSaveChoice::Discard};
    EXPECT_TRUE(c.FormCloseQuery(true));
    EXPECT_EQ(f.dialogs.failedSaveQuestions, 2);
}

TEST(ArchiveController, OpenAnalysis) {
    ArchiveWindowFixture f;
    f.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Анисимов"));
        addPatient(a, QStringLiteral("Борисова"));
        a.UserDataSet.edit();
        a.UserDataSet.field(u"GENDER").setInt(1);
        a.UserDataSet.post();
        addRegistration(a, 45000.5);
        a.RegDataSet.edit();
        a.RegDataSet.field(u"NOTES").setString(QStringLiteral("заметка"));
        a.RegDataSet.post();
    });
    auto& c = f.open();
    std::vector<std::pair<TPulsWavePacket, QString>> krv;
    std::vector<bool> vezRequests;
    TPulsWavePacket vezPacket;
    c.setAnalysisOpeners({[&](const TPulsWavePacket& p, const QString& notes) {
                              // The packet is copied during the call, so the checks below do not
                              // depend on how long the caller keeps its own.
                              krv.emplace_back();
                              krv.back().first.Assign(p);
                              krv.back().second = notes;
                          },
                          [&](const RegistrationLoader& load, bool request) {
                              // This opener gets a loader in place of a finished packet: the
                              // receiver passes its own packet and the registration is read
                              // straight into it.
                              load(&vezPacket);
                              vezRequests.push_back(request);
                          },
                          {}});
    // Without a registration nothing opens.
    f.users().setRecNo(1);
    c.OpenAnalysisBtnClick();
    c.BtnVezClick();
    EXPECT_TRUE(krv.empty());
    EXPECT_TRUE(vezRequests.empty());

    f.users().setRecNo(2);
    // A request meant for the VEZ window. Opening the KRV window must leave it standing, which is
    // checked below before BtnVezClick uses it up.
    c.OpenThreeMatrices = 1;
    c.OpenAnalysisBtnClick();
    ASSERT_EQ(krv.size(), 1u);
    EXPECT_EQ(krv[0].second, QStringLiteral("заметка"));
    // Archive channel 1 in slot 1, channel 2 in slot 7 (the fixture's samples are k*1000+i/2).
    EXPECT_EQ(krv[0].first.Channel[1].values()[0], 0.0);
    // Archive channel 2 has k = 1 in the fixture's formula, so its first sample is 1000 and tells
    // it apart from channel 1, which starts at 0.
    EXPECT_EQ(krv[0].first.Channel[7].values()[0], 1000.0);
    EXPECT_EQ(c.OpenThreeMatrices, 1);

    c.BtnVezClick();
    ASSERT_EQ(vezRequests.size(), 1u);
    EXPECT_TRUE(vezRequests[0]);
    // Handed on once and then cleared, so the next VEZ window does not open with an old request.
    EXPECT_EQ(c.OpenThreeMatrices, 0);
    EXPECT_EQ(vezPacket.Channel[1].values()[0], 0.0);

    // A woman's registration with the correction on: channel 1 in slot 3.
    f.femaleCorrection = true;
    // The patient was a woman before as well, with channel 1 in slot 1. Only the flag has changed,
    // and it is read at each opening, so the window need not be opened again.
    c.OpenAnalysisBtnClick();
    ASSERT_EQ(krv.size(), 2u);
    EXPECT_EQ(krv[1].first.Channel[3].values()[0], 0.0);
    // The second sample is needed as proof: 0.0 alone could come from an empty channel, while 0.5
    // is i/2 for i = 1.
    EXPECT_EQ(krv[1].first.Channel[3].values()[1], 0.5);
}

TEST(ArchiveController, SaveRecordingUnderCapturedPatient) {
    ArchiveWindowFixture f;
    f.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Анисимов"));
        addPatient(a, QStringLiteral("Борисов"));
    });
    auto& c = f.open();
    f.users().setRecNo(1);
    // A recording is bound to the patient who was current when it was started. ID, CREATED and FIO
    // are kept for the save, since the user may move to another row in the meantime.
    const auto captured = c.currentPatient();
    ASSERT_TRUE(captured.has_value());
    EXPECT_EQ(captured->FIO, QStringLiteral("Анисимов"));
    f.users().setRecNo(2);

    TPulsWavePacket packet;
    packet.Created = 46000.25;
    packet.Type = QStringLiteral("Ce-May 12");
    std::vector<double> wave(128, 1.5);
    for (int k = 0; k < 12; ++k)
        packet.SetChannel(wave.data(), 128, 0.8, k);
    auto r = c.SaveRecording(packet, captured->ID, captured->CREATED, captured->FIO);
    EXPECT_EQ(r.outcome, SaveOutcome::Saved);
    // Борисов was current before the save. The recording still goes to the captured patient, and
    // the cursor moves to that patient.
    EXPECT_EQ(fieldText(f.users(), u"NAME1"), QStringLiteral("Анисимов"));
    // The registration carries the packet's own time and not the moment of saving.
    EXPECT_EQ(f.regs().field(u"CREATED").asDouble(), 46000.25);

    // Refused while the import flag is set.
    c.importFlag() = 1;
    r = c.SaveRecording(packet, captured->ID, captured->CREATED, captured->FIO);
    EXPECT_EQ(r.outcome, SaveOutcome::Refused);
    c.importFlag() = 0;

    // The patient deleted and its ID given to a new one: refused, naming the patient.
    f.users().setRecNo(1);
    c.deletePatient();
    ASSERT_TRUE(f.users().locate(QStringLiteral("NAME1"), {QStringLiteral("Борисов")}));
    c.deletePatient();
    // Gives the next patient a different creation date. With the archive empty the numbering
    // starts again at 1, so the ID alone could no longer tell the two people apart.
    f.clock += 1;
    c.AddPatientBtnClick();
    EXPECT_EQ(f.users().field(u"ID").asInt(), captured->ID);
    // The ID exists again but CREATED differs, so the pair does not match. Without the second half
    // the recording would be filed under a stranger.
    EXPECT_FALSE(c.HasPatient(captured->ID, captured->CREATED));
    r = c.SaveRecording(packet, captured->ID, captured->CREATED, captured->FIO);
    EXPECT_EQ(r.outcome, SaveOutcome::Refused);
    EXPECT_EQ(r.error, QStringLiteral("Пациент Анисимов (ID 1) не найден в открытом архиве; "
                                      "запись не сохранена."));
    // The recording saved earlier went with its patient, and the refused ones left no row.
    EXPECT_EQ(f.regs().totalRowCount(), 0);
}

TEST(ArchiveController, SaveRecordingAfterFolderSwitch) {
    ArchiveWindowFixture f;
    f.prepare([](ArchiveData& a) { addPatient(a, QStringLiteral("Анисимов")); });
    auto& c = f.open();
    const auto captured = c.currentPatient();
    TestDir other;
    {
        ArchiveData a;
        a.OpenArchive(other.path() + QLatin1Char('/'));
        addPatient(a, QStringLiteral("Чужой")); // ID 1, another CREATED
        a.UserDataSet.edit();
        // Sets the date apart from the captured one. Both archives have a patient with ID 1, so
        // only CREATED shows that this is somebody else.
        a.UserDataSet.field(u"CREATED").setDouble(40000.0);
        a.UserDataSet.post();
        a.SaveArchive();
    }
    f.dialogs.folder = other.path();
    c.BtnPathBaseClick();
    ASSERT_EQ(c.archive().ArchivePath, other.path() + QLatin1Char('/'));
    TPulsWavePacket packet;
    packet.Created = 46000.25;
    const auto r = c.SaveRecording(packet, captured->ID, captured->CREATED, captured->FIO);
    EXPECT_EQ(r.outcome, SaveOutcome::Refused);
    EXPECT_TRUE(r.error.contains(QStringLiteral("Анисимов")));
    EXPECT_EQ(f.regs().totalRowCount(), 0);
}

TEST(ArchiveController, BufferCommands) {
    ArchiveWindowFixture f;
    f.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Анисимов"));
        addRegistration(a, 45000.5);
        addPatient(a, QStringLiteral("Борисов"));
    });
    auto& c = f.open();
    EXPECT_FALSE(c.state().pasteUserEnabled);
    f.users().setRecNo(1);
    // After this the buffer holds the current patient and registration, which is what turns both
    // paste commands on.
    c.N3Click();
    EXPECT_TRUE(c.state().pasteUserEnabled);
    EXPECT_TRUE(c.state().pasteRegEnabled);

    f.users().setRecNo(2);
    c.BtnImportRegFromBufferClick();
    EXPECT_EQ(c.importFlag(), 0);
    EXPECT_EQ(f.regs().recordCount(), 1);
    c.BtnImportRegFromBufferClick(); // an equal one exists: refused
    // The flag must be lowered after a refused paste too; left up, it would block deleting, saving
    // recordings and closing.
    EXPECT_EQ(c.importFlag(), 0);
    EXPECT_EQ(f.regs().recordCount(), 1);

    c.BtnImportUserFromBufferClick(); // the equal patient exists
    EXPECT_EQ(c.patientCount(), 2);

    // The buffer still holds valid data, so the paste items are off here because of the flag
    // alone.
    c.importFlag() = 1;
    EXPECT_FALSE(c.state().pasteUserEnabled);
    EXPECT_FALSE(c.state().pasteRegEnabled);
    EXPECT_FALSE(c.state().fileImportEnabled);
    EXPECT_FALSE(c.state().folderEnabled);
    c.importFlag() = 0;
}

TEST(ArchiveController, ExportAndImportFiles) {
    ArchiveWindowFixture f;
    f.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Иванов"), QStringLiteral("Иван"), QStringLiteral("Иванович"));
        // Eleven registrations take the IDs 1 to 11, so the one added after the loop gets 12, the
        // number that the file name below has to show.
        for (int r = 0; r < 11; ++r)
            addRegistration(a, 40000.0 + r);
        addRegistration(a, 43971.604166666664);
        addPatient(a, QStringLiteral("Петров"));
    });
    auto& c = f.open();
    ASSERT_TRUE(f.users().locate(QStringLiteral("NAME1"), {QStringLiteral("Иванов")}));
    ASSERT_TRUE(f.regs().locate(QStringLiteral("ID"), {12}));
    TestDir out;
    f.dialogs.saveFile = out.path(QStringLiteral("export.vz4r"));
    c.BtnExportRegToFileClick();
    // Surname, first name and the initial of the patronymic, then N12, then 43971.604166 written
    // as 20.05.2020 and 14:30 without separators.
    EXPECT_EQ(f.dialogs.lastProposedName,
              QStringLiteral("Иванов Иван И._N12_20052020_1430.vz4r"));
    ASSERT_TRUE(QFileInfo::exists(f.dialogs.saveFile));

    // Imported as a registration of another patient.
    ASSERT_TRUE(f.users().locate(QStringLiteral("NAME1"), {QStringLiteral("Петров")}));
    Spy focus(&c, &ArchiveWindowController::gridsFocusRequested);
    f.dialogs.openFile = f.dialogs.saveFile;
    c.BtnImportRegFromFileClick();
    EXPECT_EQ(f.regs().recordCount(), 1);
    // The exact comparison shows that the time passes through the text file without losing any of
    // its digits.
    EXPECT_EQ(f.regs().field(u"CREATED").asDouble(), 43971.604166666664);
    EXPECT_EQ(c.importFlag(), 0);
    EXPECT_EQ(focus.count(), 1);
    EXPECT_TRUE(f.dialogs.errors.isEmpty());

    // A file without "Id=" leaves the paste items off.
    QStringList lines = c.buffer().Lines;
    // The first line holds the Id. Without it the buffer is not taken as a registration, even
    // though the remaining lines are intact.
    lines.removeFirst();
    QFile noId(out.path(QStringLiteral("noid.vz4r")));
    ASSERT_TRUE(noId.open(QIODevice::WriteOnly));
    noId.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    noId.close();
    f.dialogs.openFile = noId.fileName();
    c.BtnImportUserFromFileClick();
    EXPECT_FALSE(c.state().pasteUserEnabled);
    EXPECT_FALSE(c.state().pasteRegEnabled);

    // A bad value shows one error and pastes nothing.
    lines = c.buffer().Lines;
    QStringList bad = lines;
    bad[0] = QStringLiteral("Id=5");
    bad[4] = QStringLiteral("Gender=x");
    // No patient has this name, so an unchanged count comes from the unreadable gender and not
    // from an equal patient that exists already.
    bad[6] = QStringLiteral("NAME1=Новый");
    QFile badFile(out.path(QStringLiteral("bad.vz4r")));
    ASSERT_TRUE(badFile.open(QIODevice::WriteOnly));
    badFile.write(bad.join(QStringLiteral("\r\n")).toUtf8());
    badFile.close();
    f.dialogs.openFile = badFile.fileName();
    const int patients = c.patientCount();
    c.BtnImportUserFromFileClick();
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_EQ(c.patientCount(), patients);
}

// A UTF-8 registration file with a byte that is no UTF-8 is imported as it reads, and the
// user is told which file and how many bytes were lost.
TEST(ArchiveController, ImportTellsOfBytesThatAreNoUtf8) {
    ArchiveWindowFixture f;
    f.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Иванов"), QStringLiteral("Иван"), QStringLiteral("Иванович"));
        addRegistration(a, 43971.5);
    });
    auto& c = f.open();
    TestDir out;
    f.dialogs.saveFile = out.path(QStringLiteral("export.vz4r"));
    c.BtnExportRegToFileClick();
    // Another patient, in UTF-8, with the second letter of every name's first byte lost.
    QByteArray bytes = c.buffer().Lines.join(QStringLiteral("\r\n")).toUtf8();
    // In this UTF-16 literal \xFF is the character U+00FF, which toUtf8 writes as the two bytes C3
    // BF. The replacement also hits the patronymic, because "Иванович" begins with "Иванов".
    bytes.replace(QStringLiteral("Иванов").toUtf8(), QStringLiteral("С\xFFдоров").toUtf8());
    // Turns the pair into a lone FF, a byte that does not occur in UTF-8 at all.
    bytes.replace("\xC3\xBF", "\xFF");
    QFile file(out.path(QStringLiteral("marred.vz4r")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    const int patients = c.patientCount();
    f.dialogs.openFile = file.fileName();
    c.BtnImportUserFromFileClick();
    // The changed name makes this a different person, so a patient is added and not refused as an
    // equal one.
    EXPECT_EQ(c.patientCount(), patients + 1);
    EXPECT_EQ(f.users().field(u"NAME1").asString(), QStringLiteral("С\uFFFDдоров"));
    ASSERT_EQ(f.dialogs.errors.size(), 1);
    EXPECT_TRUE(f.dialogs.errors[0].contains(QStringLiteral("marred.vz4r")))
        << f.dialogs.errors[0].toStdString();
    EXPECT_TRUE(f.dialogs.errors[0].contains(QStringLiteral("UTF-8")));
    // The number of lost bytes is counted from the data, since the name occurs in more than one
    // place in the file.
    EXPECT_EQ(f.dialogs.errors[0],
              textfile::invalidBytesWarning(file.fileName(), bytes.count('\xFF')));

    // A clean file of the same content is imported without a word.
    f.dialogs.errors.clear();
    // The export made at the start was never altered, so the same path must run without a message.
    f.dialogs.openFile = f.dialogs.saveFile;
    c.BtnImportRegFromFileClick();
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
}

namespace {

// The recording window's fake, which may do something of its own inside BtnStartClick.
struct RecordingFake : FakeRecordingShellLink {
    using FakeRecordingShellLink::FakeRecordingShellLink;
    std::function<void()> onStart;
    // The base call comes first, so the start is in the log even when onStart closes the window.
    // Nothing may follow onStart here, because this object may be gone by then.
    void BtnStartClick() override {
        FakeRecordingShellLink::BtnStartClick();
        if (onStart) onStart();
    }
};

// Runs the recording command against a fake window. The hooks and the fake write to one list, so a
// test can compare the exact order of steps. The mode, stream and method values are read at each
// call and may change later, but heldElsewhere must be set before open.
struct RecordingCommand {
    ArchiveWindowFixture f;
    QStringList calls;
    std::unique_ptr<RecordingFake> window;
    // The defaults stand for the registration mode, a sensor that does not stream and the method
    // with twelve positions.
    int regMode = 1, stream = -1, method = 0;
    bool made = false;
    // Another program holding the folder when the window opens it.
    bool heldElsewhere = false;
    std::unique_ptr<ArchiveData> holder;

    ArchiveWindowController& open() {
        f.prepare([](ArchiveData& a) {
            addPatient(a, QStringLiteral("Анисимов"));
            addPatient(a, QStringLiteral("Борисова"));
            a.UserDataSet.edit();
            a.UserDataSet.field(u"GENDER").setInt(1);
            a.UserDataSet.field(u"BORN").setDouble(36666.5);
            a.UserDataSet.post();
        });
        f.open();
        // The environment is the controller's own copy: rebuild it with the recording hooks.
        ArchiveWindowController::Environment env;
        env.now = [this] { return f.clock; };
        env.startFolder = f.folder;
        env.regMode = [this] { return regMode; };
        env.streamState = [this] { return stream; };
        env.pulseMethod = [this] { return method; };
        env.sensorPort = [] { return nullptr; };
        // Null until a window exists, and that is what makes the controller ask for a new one.
        env.recordingWindow = [this]() -> RecordingShellLink* { return window.get(); };
        env.makeRecordingWindow = [this]() -> RecordingShellLink* {
            made = true;
            calls << QStringLiteral("make");
            window = std::make_unique<RecordingFake>(&calls);
            return window.get();
        };
        env.showRecordingWindow = [this](bool normal) {
            calls << (normal ? QStringLiteral("showNormal") : QStringLiteral("show"));
        };
        if (heldElsewhere) {
            // The first controller has to let go of the folder before the holder can take it. The
            // controller built below then finds it held and opens it read-only.
            f.controller.reset();
            holder = std::make_unique<ArchiveData>();
            holder->OpenArchive(f.folder);
        }
        // The assignment destroys the first controller before FormCreate runs, so the new one can
        // open the folder for writing.
        f.controller = std::make_unique<ArchiveWindowController>(env, f.dialogs);
        f.controller->FormCreate();
        f.controller->TimerCreateTimer();
        return *f.controller;
    }
};

} // namespace

TEST(ArchiveRecordingCommand, NothingWithoutPatientOrGate) {
    RecordingCommand r;
    auto& c = r.open();
    c.OpenRecordingForm(); // gate off
    EXPECT_TRUE(r.calls.isEmpty());
    // The gate is on from here, so the missing patient alone has to stop the command.
    c.setRecordGateEnabled(true);
    r.f.users().setRecNo(1);
    c.deletePatient();
    c.deletePatient();
    ASSERT_EQ(c.patientCount(), 0);
    c.BtnRegClick();
    EXPECT_TRUE(r.calls.isEmpty());
}

TEST(ArchiveRecordingCommand, MakesStartsAndBindsTheWindow) {
    for (const int mode : {1, 2}) {
        RecordingCommand r;
        r.regMode = mode;
        auto& c = r.open();
        c.setRecordGateEnabled(true);
        r.f.users().setRecNo(2);
        c.OpenRecordingForm();
        const QString page = mode == 2 ? QStringLiteral("rec.showMonitorPage")
                                       : QStringLiteral("rec.showRecorderPage");
        // The new window gets its port and page before it is shown, and the start comes before the
        // patient is bound. The binding carries the ID 2, the name and the gender 1. The caption
        // comes last, when everything it may show is set.
        EXPECT_EQ(r.calls, (QStringList{"make", "rec.setSensorPort", page, "showNormal",
                                        "rec.BtnStartClick", "rec.setAutoRegDown",
                                        "rec.BindPatient 2 Борисова 1", "show",
                                        "rec.UpdateCaptionAndMethod 0"}))
            << mode;
    }
}

TEST(ArchiveRecordingCommand, AReadOnlyArchiveStartsNoRecordingAndSaysWhy) {
    RecordingCommand r;
    r.heldElsewhere = true;
    auto& c = r.open();
    // Checks the setup itself: were the archive writable, the test would say nothing about the
    // refusal.
    ASSERT_TRUE(c.archive().isReadOnly());
    r.f.dialogs.errors.clear(); // the open's own notice
    c.setRecordGateEnabled(true);
    r.f.users().setRecNo(2);
    c.BtnRegClick();
    // The refusal comes before the window is made, so the user is not left with a recorder whose
    // result could not be saved.
    EXPECT_FALSE(r.made);
    EXPECT_TRUE(r.calls.isEmpty()) << r.calls.join(',').toStdString();
    ASSERT_EQ(r.f.dialogs.errors.size(), 1);
    EXPECT_TRUE(r.f.dialogs.errors[0].contains(QString::fromUtf8("Запись не начата")));
    EXPECT_TRUE(r.f.dialogs.errors[0].contains(c.archive().ReadOnlyReason()));
    // The message shows the folder in the platform's own form, with backslashes on Windows, so the
    // expected path is converted as well.
    EXPECT_TRUE(r.f.dialogs.errors[0].contains(QDir::toNativeSeparators(r.f.dir.path())))
        << "names the folder";
}

TEST(ArchiveRecordingCommand, StreamingSelectsTheFirstEmptyPosition) {
    RecordingCommand r;
    auto& c = r.open();
    c.setRecordGateEnabled(true);
    // The window exists beforehand, so the command has to reuse it and must not call the hook that
    // makes one.
    r.window = std::make_unique<RecordingFake>(&r.calls);
    r.window->autoReg = true;
    r.window->firstEmpty = 4;
    r.stream = 1;
    c.OpenRecordingForm();
    EXPECT_FALSE(r.made);
    // The sensor streams already, and another start would disturb the running recording.
    EXPECT_FALSE(r.calls.contains(QStringLiteral("rec.BtnStartClick")));
    EXPECT_TRUE(r.calls.contains(QStringLiteral("rec.SelectChannel 4")));

    // The trigram method selects nothing.
    r.calls.clear();
    r.method = 1;
    c.OpenRecordingForm();
    // The position is not even asked for, since a trigram recording does not go through the twelve
    // positions.
    EXPECT_FALSE(r.calls.contains(QStringLiteral("rec.FirstEmptyChannel")));

    // BtnRegClick puts the existing window on its page with BtnAutoReg down first.
    r.calls.clear();
    r.method = 0;
    r.window->autoReg = false;
    // The window starts in full screen with the button up, the state that BtnRegClick has to undo
    // before it goes on as OpenRecordingForm does.
    r.window->fullScreen = true;
    c.BtnRegClick();
    EXPECT_EQ(r.calls.mid(0, 3), (QStringList{"rec.setFullScreenMonitor 0", "rec.showRecorderPage",
                                              "rec.setAutoRegDown"}));
    // The fake began with autoReg false, so the position is chosen after the button has been put
    // down.
    EXPECT_TRUE(r.calls.contains(QStringLiteral("rec.SelectChannel 4")));
}

TEST(ArchiveRecordingCommand, WindowClosedDuringStart) {
    RecordingCommand r;
    auto& c = r.open();
    c.setRecordGateEnabled(true);
    r.window = std::make_unique<RecordingFake>(&r.calls);
    // A start can let the user close the window. The pointer fetched before it is then invalid,
    // and the controller has to ask for the window again.
    r.window->onStart = [&r] { r.window.reset(); };
    c.OpenRecordingForm();
    // Neither binding nor showing follows, and no new window is made in place of the closed one.
    EXPECT_EQ(r.calls.last(), QStringLiteral("rec.BtnStartClick"));
    EXPECT_EQ(r.window, nullptr);
}

TEST(ArchiveRecordingCommand, PatientChangedDuringStartIsNotBound) {
    RecordingCommand r;
    auto& c = r.open();
    c.setRecordGateEnabled(true);
    r.f.users().setRecNo(1);
    r.window = std::make_unique<RecordingFake>(&r.calls);
    // Moves the cursor to the other patient in the middle of the start.
    r.window->onStart = [&r] { r.f.users().setRecNo(2); };
    c.OpenRecordingForm();
    // The patient is captured before the start, so the recording stays with ID 1 and gender 0
    // whatever row is current afterwards.
    EXPECT_TRUE(r.calls.contains(QStringLiteral("rec.BindPatient 1 Анисимов 0")));
    // A second start while this one runs is ignored.
    r.calls.clear();
    // The start calls the command again from inside itself. Without a guard each start would lead
    // to another one without end.
    r.window->onStart = [&c] { c.OpenRecordingForm(); };
    c.OpenRecordingForm();
    EXPECT_EQ(r.calls.count(QStringLiteral("rec.BtnStartClick")), 1);
}

TEST(ArchiveController, FolderSwitchWritesThePreviousFolderFirst) {
    ArchiveWindowFixture f;
    f.prepare([](ArchiveData& a) { addPatient(a, QStringLiteral("Иванов")); });
    auto& c = f.open();
    f.users().edit();
    f.users().field(u"NAME1").setString(QStringLiteral("Сидоров")); // not posted
    TestDir other;
    f.dialogs.folder = other.path();
    c.BtnPathBaseClick();
    EXPECT_TRUE(f.dialogs.errors.isEmpty());
    // The new folder was empty, so a count of 0 shows that the controller now works on the other
    // archive.
    EXPECT_EQ(c.patientCount(), 0);
    ArchiveData previous;
    // Read back from the old folder: the switch has to post the open edit and save it there before
    // the datasets are replaced.
    ASSERT_TRUE(previous.OpenArchive(f.folder));
    EXPECT_EQ(previous.UserDataSet.field(u"NAME1").asString(), QStringLiteral("Сидоров"));
}
