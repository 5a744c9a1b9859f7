// The recording window's hand-off: the packet built from the positions, the save outcomes
// against a fake archive and against the archive window's logic over a real archive, and
// the view of the unsaved recording.

#include "archive/pulse_buffer.h"
#include "archive/recording_store.h"
#include "tests/app/archive/archive_window_fixture.h"
#include "core/krv/channelorder.h"
#include "core/text/daytime.h"
#include "recording_fixture.h"
#include "views/krv/krvsources.h"

#include <QFile>
#include <gtest/gtest.h>

#include <optional>

namespace {

// The wave is a ramp of 128 samples that starts at the level and climbs by 0.01, so waveOf(6) runs
// from 6.00 to 7.27. Its first sample doubles as a tag that tells later which position a channel
// was filled from.
TEDATA waveOf(double level) {
    TEDATA w;
    std::vector<double> v(128);
    for (int i = 0; i < 128; ++i)
        v[static_cast<std::size_t>(i)] = level + 0.01 * i;
    w.SetData(v.data(), 128);
    return w;
}

// Reads back the tag set by waveOf. An empty wave gives -1, which cannot be mistaken for a tag,
// since the tests here use 0 to 11, 40 and 41.
double levelOf(const TEDATA& w) {
    return w.count() > 0 ? w.values()[0] : -1.0;
}

// Gives each of the twelve positions a wave tagged with its own index and a period of its own:
// position 0 gets 380, position 6 gets 402.8. With equal periods a mix-up of positions would show
// in the waves but go unnoticed in TPLS.
void fillAll(RecordingController& rec) {
    for (int p = 0; p < 12; ++p)
        rec.Positions.StoreWave(waveOf(p), 380.0 * (1 + p * 0.01), p);
}

// Runs the controller with hooks that write down what it would show or open, so a test can compare
// whole lists of texts. The lambdas capture this, so the object must stay where it was built: a
// copy would still report into the original.
struct Handoff : RecordingFixture {
    QStringList messages, mainMessages;
    std::vector<UnsavedRecording> views;
    Handoff() {
        RecordingController::WindowHooks hooks;
        hooks.closeWindow = [this] { ++closes; };
        hooks.message = [this](const QString& t) { messages << t; };
        hooks.mainMessage = [this](const QString& t) { mainMessages << t; };
        hooks.openKrvUnsaved = [this](const UnsavedRecording& u) { views.push_back(u); };
        rec->setHooks(hooks);
        // The clock stands still. Created can therefore be compared with a second call of now, and
        // the age worked out from a birthday does not drift with the day the tests run.
        rec->now = [] { return daytime::fromDateTime(QDateTime(QDate(2026, 12, 17), QTime(10, 20, 30))); };
        rec->UpdateCaptionAndMethod(0);
    }
};

// The archive window's entries over its logic on a real archive.
struct ControllerArchive : ArchiveLink {
    // Held by reference, so the controller has to outlive this link. ArchiveHandoff sees to that
    // by declaring files before link.
    ArchiveWindowController& c;
    QStringList analyses;
    // -1 means that setOpenThreeMatrices was not called, which keeps that case apart from a call
    // with 0 or 1.
    int threeMatrices = -1;
    explicit ControllerArchive(ArchiveWindowController& controller) : c(controller) {}
    int patientCount() const override { return c.patientCount(); }
    // These three do nothing: the tests drive the recording controller directly and need neither
    // the gate nor the forms from the archive side.
    void setRecordGateEnabled(bool) override {}
    void BtnRegClick() override {}
    void OpenRecordingForm() override {}
    std::optional<ArchivePatient> currentPatient() const override { return c.currentPatient(); }
    SaveRecordingResult SaveRecording(const TPulsWavePacket& p, int ID, double CREATED,
                                      const QString& FIO) override {
        return c.SaveRecording(p, ID, CREATED, FIO);
    }
    bool HasPatient(int ID, double CREATED) const override { return c.HasPatient(ID, CREATED); }
    std::shared_ptr<const TPulseRecord> RecordingAsRecord(const TPulsWavePacket& p, int ID,
                                                          double CREATED) const override {
        return c.RecordingAsRecord(p, ID, CREATED);
    }
    void setOpenThreeMatrices(int r) override { threeMatrices = r; }
    // Notes the ID of the registration that is current at the moment of the click. A test can then
    // see that the analysis was asked for on the row just stored, not merely that it was asked
    // for.
    void OpenAnalysisBtnClick() override {
        analyses << QString::number(c.archive().RegDataSet.field(u"ID").asInt());
    }
};

int regCount(ArchiveData& a) {
    return a.RegDataSet.totalRowCount();
}

// The hand-off over the archive window's logic on a real archive of one or two patients
// (Анисимова, Борисов), the window bound to the first with its twelve positions stored.
// Offers to keep the recording as a file are recorded instead of shown.
struct ArchiveHandoff {
    // The order of the members matters. The controller in f.rec is given a bare pointer to link,
    // and link refers to the controller that files opened. Destruction runs in reverse, so each
    // user goes before what it uses.
    ArchiveWindowFixture files;
    std::unique_ptr<ArchiveData> holder; // another program on the folder, when asked for
    std::unique_ptr<ControllerArchive> link;
    Handoff f;
    QStringList offers;
    std::vector<std::shared_ptr<const TPulseRecord>> kept;
    bool bound = false;

    // Builds the whole chain in dependency order: the archive on disk, a possible other holder,
    // the archive window, the link, then the recording controller, which is bound and filled last.
    // Every test thus starts with twelve unsaved positions.
    explicit ArchiveHandoff(int patients, bool heldElsewhere = false) {
        files.prepare([patients](ArchiveData& a) {
            addPatient(a, QStringLiteral("Анисимова"), QStringLiteral("Анна"));
            if (patients > 1) addPatient(a, QStringLiteral("Борисов"), QStringLiteral("Борис"));
        });
        // The other holder has to open the folder before files.open() does. The archive window
        // then comes second and finds itself read-only; in the opposite order it would be the
        // holder that comes late.
        if (heldElsewhere) {
            holder = std::make_unique<ArchiveData>();
            holder->OpenArchive(files.folder);
        }
        link = std::make_unique<ControllerArchive>(files.open());
        // Replaces the controller that the Handoff constructor made over the fake archive.
        // Whatever was set on the old one is gone: the hooks are set again below, but the fixed
        // clock is not, so Created must not be compared with a constant in these tests.
        f.rec = std::make_unique<RecordingController>(f.panel, f.main, link.get());
        RecordingController::WindowHooks hooks;
        hooks.closeWindow = [this] { ++f.closes; };
        hooks.message = [this](const QString& t) { f.messages << t; };
        hooks.mainMessage = [this](const QString& t) { f.mainMessages << t; };
        // The text and the record are stored together, so offers[i] and kept[i] belong to the same
        // offer and a check of one size covers both lists.
        hooks.offerToKeepAsFile = [this](const QString& t,
                                         std::shared_ptr<const TPulseRecord> r) {
            offers << t;
            kept.push_back(std::move(r));
        };
        f.rec->setHooks(hooks);
        f.rec->finishCreation();
        f.rec->UpdateCaptionAndMethod(0);
        // The ID and CREATED must be those of the first patient in the prepared archive, because a
        // patient is recognised by the pair. The fourth argument is the gender, 1 for a woman,
        // which decides the channel order seen later. The result is kept in a member since a gtest
        // ASSERT cannot be used in a constructor; each test that relies on the binding asserts it.
        bound = f.rec->BindPatient(1, 45000.5, QStringLiteral("Анисимова А."), 1, 20000);
        fillAll(*f.rec);
    }
    ArchiveWindowController& archive() { return *files.controller; }
    // The kept record as a registration file would carry it, read back.
    TPulseRecord roundTrip(const TPulseRecord& r) {
        const QString path = files.dir.path(QStringLiteral("kept.vz4r"));
        QString error;
        EXPECT_TRUE(WriteRegistrationFile(r, path, &error)) << error.toStdString();
        TPulseBuffer back;
        EXPECT_TRUE(back.LoadText(path, &error)) << error.toStdString();
        EXPECT_TRUE(back.ReadText(&error)) << error.toStdString();
        return back;
    }
};

} // namespace

TEST(RecordingHandoff, BuildRecordingTable) {
    struct Case {
        int method;
        int figure;
        // Entry i is the position whose wave must end up in channel i. In the second row channel 0
        // expects position 6, so level 6 and period 402.8, and channel 6 expects position 0. The
        // two Trigram rows show that figure 0 swaps nothing under method 1.
        std::array<int, 12> positionOfChannel;
        const char* type;
    };
    const Case cases[] = {
        {0, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "Ce-May 12"},
        {0, 0, {6, 7, 2, 3, 4, 5, 0, 1, 8, 9, 10, 11}, "Ce-May 12"},
        {1, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "Trigram 1-16"},
        {1, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "Trigram 1-16"},
    };
    for (const Case& c : cases) {
        Handoff f;
        f.panel.method = f.panel.methodItem = c.method;
        f.rec->UpdateCaptionAndMethod(0);
        f.rec->Positions.SetMode(c.figure);
        f.rec->Positions.sensorText = QStringLiteral("ttyS1 - \tVEZ V3.207D4");
        fillAll(*f.rec);
        f.rec->BuildRecording();
        const TPulsWavePacket& p = f.rec->Recording;
        EXPECT_EQ(p.Type, QLatin1String(c.type));
        EXPECT_EQ(p.Id_Sensor, QStringLiteral("ttyS1 - \tVEZ V3.207D4"));
        EXPECT_DOUBLE_EQ(p.Created, f.rec->now());
        for (int i = 0; i < 12; ++i) {
            const int s = c.positionOfChannel[static_cast<std::size_t>(i)];
            EXPECT_DOUBLE_EQ(levelOf(p.Channel[static_cast<std::size_t>(i)]), s) << c.method << c.figure << i;
            // The expected period is looked up by position, not by channel: wave and period have
            // to move together when positions are swapped.
            EXPECT_DOUBLE_EQ(p.TPLS[static_cast<std::size_t>(i)],
                             f.rec->Positions.period[static_cast<std::size_t>(s)]);
        }
        // Building the packet already drops the unsaved mark. A save that fails afterwards
        // therefore has to end with the mark at 1 again, which the tests of refused saves check.
        EXPECT_EQ(f.rec->Positions.unsaved, 0);
    }
    // After "Очистить" only the positions recorded since count.
    Handoff f;
    // All twelve positions are filled before the clearing, so anything left over from the first
    // set would raise the count of waves or leave a period behind.
    fillAll(*f.rec);
    f.rec->BtnClearClick();
    f.rec->Positions.StoreWave(waveOf(40), 380, 0);
    f.rec->Positions.StoreWave(waveOf(41), 380, 1);
    f.rec->BuildRecording();
    int waves = 0;
    // Counts the waves instead of naming channels, because where positions 0 and 1 land depends on
    // the figure. A channel without a wave must also carry a period of 0, not the one recorded
    // before the clearing.
    for (int i = 0; i < 12; ++i) {
        const bool has = f.rec->Recording.Channel[static_cast<std::size_t>(i)].count() > 0;
        waves += has;
        if (!has) {
            EXPECT_DOUBLE_EQ(f.rec->Recording.TPLS[static_cast<std::size_t>(i)], 0.0) << i;
        }
    }
    EXPECT_EQ(waves, 2);
}

TEST(RecordingHandoff, SaveOutcomesWithAFakeArchive) {
    const QString noPatient = QStringLiteral(
        "Запись не сохранена: в архиве не выбран пациент. Выберите пациента в архиве и нажмите "
        "«Сохранить в архиве».");
    // No patient anywhere: nothing stored.
    {
        Handoff f;
        fillAll(*f.rec);
        EXPECT_FALSE(f.rec->BtnSaveClick());
        // Comparing the whole list proves both the text and that it was said once.
        EXPECT_EQ(f.messages, QStringList{noPatient});
        EXPECT_EQ(f.calls.filter("archive.").size(), 0);
        EXPECT_EQ(f.rec->Positions.unsaved, 1);
        EXPECT_TRUE(f.rec->handOverPending);
        EXPECT_EQ(f.closes, 0);
    }
    // Refused by the store (the import flag): the store's text, the set kept.
    {
        Handoff f;
        // The window is not bound to anyone in this block, so the save falls back on the patient
        // current in the archive; PatientId becomes 2 and stays so after the refusal.
        f.archive.patient = ArchivePatient{2, 45000.5, QStringLiteral("Б Б.Б."), 0, 0};
        // Just the error text is set. The outcome keeps its default, which the controller handles
        // as a refusal.
        f.archive.saveResult.error = QStringLiteral("Идёт импорт");
        fillAll(*f.rec);
        EXPECT_FALSE(f.rec->BtnSaveClick());
        EXPECT_EQ(f.messages, QStringList{QStringLiteral("Идёт импорт")});
        EXPECT_EQ(f.rec->PatientId, 2) << "the patient is still there";
        EXPECT_EQ(f.rec->Positions.unsaved, 1);
        EXPECT_EQ(f.rec->Positions.AllFilled(), 1);
        // saveEnabled is looked at after a tick of TimerLed, so that it reflects the state after
        // the refused save. The button must be on again, or the recording could not be saved a
        // second time.
        f.rec->TimerLed();
        EXPECT_TRUE(f.rec->saveEnabled);
        EXPECT_EQ(f.calls.filter("archive.OpenAnalysis").size(), 0);
        EXPECT_EQ(f.closes, 0);
    }
    // Stored but not written: as saved, plus the message on the main window; a second
    // click stores nothing.
    {
        Handoff f;
        f.archive.patient = ArchivePatient{2, 45000.5, QStringLiteral("Б Б.Б."), 0, 0};
        // No offer of a file comes into play: Handoff sets no hook for it and the last member of
        // the result is null. The reason reaches the user as a text on the main window instead.
        f.archive.saveResult = {SaveOutcome::StoredNotWritten, 9, QStringLiteral("диск полон"), nullptr};
        fillAll(*f.rec);
        EXPECT_TRUE(f.rec->BtnSaveClick());
        EXPECT_FALSE(f.rec->BtnSaveClick());
        // The joined log fixes the order as well as the number of calls: the recording is stored
        // first, then the analysis is opened, and the second click adds nothing.
        EXPECT_EQ(f.calls.filter("archive.").join(','),
                  "archive.SaveRecording 2,archive.OpenAnalysisBtnClick");
        EXPECT_EQ(f.archive.openThreeMatrices, 1);
        EXPECT_EQ(f.mainMessages,
                  QStringList{QStringLiteral("Запись добавлена в архив, но файлы архива не "
                                             "записаны: диск полон. Архив попробует записать "
                                             "их при следующем сохранении.")});
        EXPECT_EQ(f.closes, 1);
        EXPECT_TRUE(f.messages.isEmpty());
    }
}

TEST(RecordingHandoff, SaveThroughTheArchiveWindowsLogic) {
    ArchiveHandoff k(2);
    ASSERT_TRUE(k.bound);
    ArchiveWindowFixture& files = k.files;
    ArchiveWindowController& archive = k.archive();
    ControllerArchive& link = *k.link;
    Handoff& f = k.f;
    // The other patient is current in the archive: the recording still goes to the bound one.
    ASSERT_TRUE(files.users().locate(QStringLiteral("ID"), {2}));
    const int before = regCount(archive.archive());
    ASSERT_TRUE(f.rec->BtnSaveClick());
    EXPECT_FALSE(f.rec->BtnSaveClick()) << "a double click stores once";
    EXPECT_EQ(regCount(archive.archive()), before + 1);
    // The save has moved the archive back to the bound patient, and the new registration is the
    // current row. That is why its ID can be read from RegDataSet right after.
    EXPECT_EQ(files.users().field(u"ID").asInt(), 1);
    const int regId = archive.archive().RegDataSet.field(u"ID").asInt();
    EXPECT_EQ(link.analyses, QStringList{QString::number(regId)});
    EXPECT_EQ(link.threeMatrices, 1);
    EXPECT_EQ(f.closes, 1);
    EXPECT_TRUE(f.mainMessages.isEmpty());
    EXPECT_TRUE(k.offers.isEmpty());
    // Loaded back, analysis slot ChannelOrder[k] holds the wave of position k (figure 0 for
    // a woman swaps positions 0/6 and 1/7 into the channels).
    TPulsWavePacket loaded;
    ASSERT_EQ(archive.LoadRegToPacket(&loaded), 1);
    // This k hides the fixture of the same name inside the loop. The tolerance of 1e-9 is far
    // tighter than the 0.006 used for registration files, so the trip through the archive has to
    // keep the samples practically unchanged.
    for (int k = 0; k < 12; ++k) {
        const int position = TPulseLoadManager::order[static_cast<std::size_t>(k)];
        EXPECT_NEAR(levelOf(loaded.Channel[static_cast<std::size_t>(ChannelOrder[static_cast<std::size_t>(k)])]),
                    position, 1e-9) << k;
    }
}

TEST(RecordingHandoff, ARecordingAReadOnlyArchiveCannotTakeMayBeKeptAsAFile) {
    ArchiveHandoff k(1, true);
    ASSERT_TRUE(k.bound);
    ASSERT_TRUE(k.files.archive().isReadOnly());
    const int before = regCount(k.files.archive());
    EXPECT_FALSE(k.f.rec->BtnSaveClick());
    EXPECT_EQ(regCount(k.files.archive()), before) << "nothing stored that can never be saved";
    EXPECT_FALSE(k.files.archive().hasUnsavedChanges());
    EXPECT_EQ(k.f.rec->Positions.unsaved, 1) << "the recording stays in the window";
    EXPECT_EQ(k.f.closes, 0);
    // The reason for the refusal is told once, inside the offer, and not repeated as a message.
    EXPECT_TRUE(k.f.messages.isEmpty());
    ASSERT_EQ(k.offers.size(), 1);
    EXPECT_TRUE(k.offers[0].contains(k.files.archive().ReadOnlyReason())) << k.offers[0].toStdString();
    ASSERT_TRUE(k.kept[0]);
    const TPulseRecord back = k.roundTrip(*k.kept[0]);
    EXPECT_EQ(back.User.NAME1, QStringLiteral("Анисимова"));
    EXPECT_EQ(back.User.NAME2, QStringLiteral("Анна"));
    EXPECT_EQ(back.Reg.TYPE, k.f.rec->Recording.Type);
    // Wave is indexed from 0 while CHANNEL counts from 1, so Wave[0] carries 1 and Wave[11]
    // carries 12. Sample 5 lies 0.05 above the level; the tolerance of 0.006 leaves room for
    // rounding to two decimals, yet is smaller than the 0.01 between neighbouring samples.
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(back.Wave[std::size_t(c)].CHANNEL, c + 1);
        EXPECT_NEAR(back.Wave[std::size_t(c)].Y[5],
                    k.f.rec->Recording.Channel[std::size_t(c)].values()[5], 0.006)
            << c;
    }
}

TEST(RecordingHandoff, ARecordingTheFilesDidNotTakeMayBeKeptAtTheHandOffAndAtTheEnd) {
    ArchiveHandoff k(1);
    ASSERT_TRUE(k.bound);
    // Someone writes the registrations behind the program's back: every later save of
    // this archive is refused.
    {
        // A separate Dataset on the same file plays the other writer. It adds a row and saves
        // while the archive under test still holds the contents it read earlier.
        Dataset other;
        other.setFileName(k.files.dir.path(archive::kRegFile));
        ASSERT_TRUE(other.open());
        other.append();
        other.field(u"ID").setInt(77);
        other.field(u"ID_USER").setInt(1);
        ASSERT_TRUE(other.post());
        ASSERT_TRUE(other.save()) << other.lastError().toStdString();
    }
    // The click counts as successful although the files were not written, since the registration
    // is already in memory. Reporting a failure would invite a second click and a duplicate.
    EXPECT_TRUE(k.f.rec->BtnSaveClick()) << "stored in the archive's memory";
    ASSERT_EQ(k.offers.size(), 1);
    EXPECT_TRUE(k.offers[0].contains(archive::kRegFile)) << k.offers[0].toStdString();
    EXPECT_TRUE(k.f.mainMessages.isEmpty()) << "the offer tells it";
    // The offered record already carries the ID of its registration, so it was made after the row
    // was stored.
    EXPECT_NE(k.kept[0]->Reg.ID, 0);

    // The end: the save fails again, and the recording goes to a file the user names.
    ArchiveWindowController& c = *k.files.controller;
    const QString path = k.files.dir.path(QStringLiteral("end.vz4r"));
    // The dialog answers have to be in place before FormCloseQuery, which asks for them while it
    // runs.
    k.files.dialogs.saveFile = path;
    k.files.dialogs.choices = {ArchiveDialogs::FailedSaveChoice::KeepRecordingsAsFiles};
    EXPECT_TRUE(c.FormCloseQuery(true));
    EXPECT_EQ(k.files.dialogs.failedSaveQuestions, 1);
    // One recording is waiting: the row stored by this program. The row with ID 77 exists in the
    // file alone and is not counted.
    EXPECT_EQ(k.files.dialogs.lastUnwrittenRecordings, 1);
    EXPECT_TRUE(k.files.dialogs.lastProposedName.endsWith(QStringLiteral(".vz4r")));
    TPulseBuffer back;
    QString error;
    ASSERT_TRUE(back.LoadText(path, &error)) << error.toStdString();
    ASSERT_TRUE(back.ReadText(&error)) << error.toStdString();
    EXPECT_EQ(back.User.NAME1, QStringLiteral("Анисимова"));
    EXPECT_EQ(back.Wave[11].CHANNEL, 12);

    // Without a recording of this program waiting, keeping files is not offered.
    ArchiveHandoff plain(1);
    plain.files.users().edit();
    plain.files.users().field(u"JOB").setString(QStringLiteral("x"));
    plain.files.users().post();
    // With the edit posted and the users file gone, the save at the close fails for a reason that
    // has nothing to do with registrations. The answer is Cancel, so the close is refused.
    QFile::remove(plain.files.dir.path(archive::kUserFile));
    plain.files.dialogs.choices = {ArchiveDialogs::FailedSaveChoice::Cancel};
    EXPECT_FALSE(plain.files.controller->FormCloseQuery(true));
    EXPECT_EQ(plain.files.dialogs.lastUnwrittenRecordings, 0);
}

TEST(RecordingHandoff, ABoundPatientGoneFromTheArchiveUnbindsTheWindow) {
    // Runs once with the patient simply deleted and once with a different patient under the same
    // ID. The pair 1 and 45000.5 must not match 1 and 46000.25; a check by ID alone would store
    // the recording under a stranger.
    for (bool recreated : {false, true}) {
        ArchiveHandoff k(2);
        ASSERT_TRUE(k.bound);
        ArchiveWindowFixture& files = k.files;
        ArchiveWindowController& archive = k.archive();
        Handoff& f = k.f;
        // deleteRecord works on the current row, so the bound patient has to be located first.
        ASSERT_TRUE(files.users().locate(QStringLiteral("ID"), {1}));
        files.users().deleteRecord();
        if (recreated) {
            // Another folder's patient with the same ID and another CREATED.
            files.users().append();
            files.users().field(u"ID").setInt(1);
            files.users().field(u"NAME1").setString(QStringLiteral("Волков"));
            files.users().field(u"CREATED").setDouble(46000.25);
            files.users().post();
        }
        const int before = regCount(archive.archive());
        EXPECT_FALSE(f.rec->BtnSaveClick());
        ASSERT_EQ(f.messages.size(), 1);
        EXPECT_TRUE(f.messages[0].contains(QStringLiteral("Анисимова А."))) << f.messages[0].toStdString();
        EXPECT_TRUE(f.messages[0].endsWith(QStringLiteral(
            "Запись осталась в окне: выберите пациента в архиве и нажмите «Сохранить в архиве».")));
        // The window lets go of the lost patient but does not take the current one within the same
        // click: the count of registrations stays as it was. The user gets to choose before
        // anything is stored.
        EXPECT_EQ(f.rec->PatientId, 0);
        EXPECT_EQ(regCount(archive.archive()), before);
        EXPECT_EQ(f.closes, 0);
        EXPECT_EQ(f.rec->Positions.unsaved, 1);
        EXPECT_TRUE(k.offers.isEmpty());
        // The next click stores under the patient then current.
        ASSERT_TRUE(files.users().locate(QStringLiteral("ID"), {2}));
        EXPECT_TRUE(f.rec->BtnSaveClick());
        EXPECT_EQ(f.rec->PatientId, 2);
        EXPECT_EQ(regCount(archive.archive()), before + 1);
        EXPECT_EQ(archive.archive().RegDataSet.field(u"ID_USER").asInt(), 2);
    }
}

TEST(RecordingHandoff, ViewHandsTheUnsavedRecordingOver) {
    // Both states of the checkbox are tried, so a femaleCorrection fixed at one value would fail
    // one of the passes.
    for (bool correction : {false, true}) {
        Handoff f;
        f.main.state.wkChecked = correction;
        ASSERT_TRUE(f.rec->BindPatient(7, 45000.5, QStringLiteral("Ким К.К."), 1,
                                       daytime::fromDateTime(QDateTime(QDate(1980, 3, 1), QTime(0, 0)))));
        fillAll(*f.rec);
        f.rec->BtnViewMsClick();
        ASSERT_EQ(f.views.size(), 1u);
        const UnsavedRecording& u = f.views[0];
        EXPECT_EQ(u.fio, QStringLiteral("Ким К.К."));
        EXPECT_EQ(u.userId, 7);
        EXPECT_EQ(u.gender, 1);
        // From 1 March 1980 to the fixed date of 17 December 2026 the birthday has already passed
        // in the last year, which makes 46 full years.
        EXPECT_EQ(u.age, 46);
        EXPECT_EQ(u.femaleCorrection, correction);
        // Archive order: channel 0 holds position 6 for the woman's figure.
        EXPECT_DOUBLE_EQ(levelOf(u.packet.Channel[0]), 6.0);
        EXPECT_EQ(u.packet.Type, QStringLiteral("Ce-May 12"));
        // Viewing works from the packet alone: nothing is stored and the archive is not called at
        // all.
        EXPECT_EQ(f.calls.filter("archive.").size(), 0);
        // After the hand-over the next tick turns the save button off, while the window itself
        // stays open.
        f.rec->TimerLed();
        EXPECT_FALSE(f.rec->saveEnabled);
        EXPECT_EQ(f.closes, 0);
    }
}

namespace {

// The close of a window that holds the recording of ArchiveHandoff: the questions asked
// are answered from a list, the file dialog from another (an empty path: cancelled).
struct CloseAnswers {
    ArchiveHandoff& k;
    std::vector<RecordingController::CloseChoice> choices;
    QStringList paths;
    QStringList questions;
    QStringList proposed;
    explicit CloseAnswers(ArchiveHandoff& handoff) : k(handoff) {
        // Starts from the hooks already set and adds two. setHooks replaces the whole set, so a
        // fresh one would lose the recording of messages, offers and closes. The new lambdas point
        // to this object, which must live as long as closes are asked.
        RecordingController::WindowHooks hooks = k.f.rec->hooks();
        hooks.askBeforeClose = [this](const QString& text) {
            questions << text;
            // An unexpected question is answered with Cancel. It is still added to questions, so
            // the window stays open and the count gives it away, where front() on an empty list
            // would be undefined.
            if (choices.empty()) return RecordingController::CloseChoice::Cancel;
            const auto c = choices.front();
            choices.erase(choices.begin());
            return c;
        };
        hooks.chooseRegistrationFile = [this](const QString& name) {
            proposed << name;
            return paths.isEmpty() ? QString() : paths.takeFirst();
        };
        k.f.rec->setHooks(hooks);
    }
};

} // namespace

// A close that would lose recorded positions asks: save in the archive, keep as a
// registration file, discard or cancel; what is answered happens and nothing else.
TEST(RecordingHandoff, ACloseAsksBeforeRecordedPositionsAreLost) {
    using C = RecordingController::CloseChoice;
    struct Case {
        const char* name;
        std::vector<C> choices;
        QStringList paths; // relative to the folder; "-" an unwritable path
        bool closes;
        // Counts every time the user is asked. A file that is not chosen or not written leads back
        // to the question: KeepAsFile with an empty path, then Discard, makes two questions and a
        // closed window.
        int questions;
        int stored;       // registrations added to the archive
        const char* file; // the file written, if any
    };
    const Case cases[] = {
        {"save", {C::Save}, {}, true, 1, 1, nullptr},
        {"keep as file", {C::KeepAsFile}, {"kept.vz4r"}, true, 1, 0, "kept.vz4r"},
        {"file dialog cancelled, then discard", {C::KeepAsFile, C::Discard}, {""}, true, 2, 0,
         nullptr},
        {"file not written, then cancel", {C::KeepAsFile, C::Cancel}, {"-"}, false, 2, 0,
         nullptr},
        {"discard", {C::Discard}, {}, true, 1, 0, nullptr},
        {"cancel", {C::Cancel}, {}, false, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveHandoff k(2);
        ASSERT_TRUE(k.bound);
        CloseAnswers answers(k);
        answers.choices = c.choices;
        // Turns the short forms of the table into paths. An empty one stays empty and means a
        // cancelled dialog; "-" points into a folder that does not exist, so the writing fails and
        // the error can be recognised by the word "missing".
        for (const QString& p : c.paths)
            answers.paths << (p == QLatin1String("-")
                                  ? k.files.dir.path(QStringLiteral("missing/folder/x.vz4r"))
                                  : p.isEmpty() ? QString() : k.files.dir.path(p));
        // Another patient is current in the archive: the recording still belongs to the
        // bound one.
        ASSERT_TRUE(k.files.users().locate(QStringLiteral("ID"), {2}));
        const int before = regCount(k.archive().archive());

        EXPECT_EQ(k.f.rec->FormCloseQuery(), c.closes);
        EXPECT_EQ(answers.questions.size(), c.questions);
        ASSERT_FALSE(answers.questions.isEmpty());
        EXPECT_TRUE(answers.questions[0].contains(QStringLiteral("Анисимова А.")))
            << answers.questions[0].toStdString();
        EXPECT_TRUE(answers.questions[0].contains(QStringLiteral("12 из 12")))
            << answers.questions[0].toStdString();
        EXPECT_EQ(regCount(k.archive().archive()), before + c.stored);
        EXPECT_TRUE(k.link->analyses.isEmpty()) << "a close opens no analysis";
        EXPECT_EQ(k.f.closes, 0) << "the window closes by its own close";
        if (c.stored) {
            // The registration belongs to patient 1 although patient 2 was current when the close
            // began.
            EXPECT_EQ(k.archive().archive().RegDataSet.field(u"ID_USER").asInt(), 1);
            EXPECT_FALSE(k.archive().archive().hasUnsavedChanges()) << "the files are written";
        }
        // Reads the file back from disk instead of trusting the answer of the close, and so checks
        // that it was complete before the window was allowed to go.
        if (c.file) {
            ASSERT_EQ(answers.proposed.size(), 1);
            EXPECT_TRUE(answers.proposed[0].endsWith(QStringLiteral(".vz4r")));
            const QString path = k.files.dir.path(QLatin1String(c.file));
            TPulseBuffer back;
            QString error;
            ASSERT_TRUE(back.LoadText(path, &error)) << error.toStdString();
            ASSERT_TRUE(back.ReadText(&error)) << error.toStdString();
            EXPECT_EQ(back.User.NAME1, QStringLiteral("Анисимова"));
            EXPECT_EQ(back.User.NAME2, QStringLiteral("Анна"));
            EXPECT_EQ(back.Reg.TYPE, QStringLiteral("Ce-May 12"));
            EXPECT_NEAR(back.Wave[0].Y[0], 6.0, 0.006) << "archive order: the woman's position 6";
        }
        if (c.paths.contains(QStringLiteral("-"))) {
            ASSERT_EQ(answers.questions.size(), 2);
            EXPECT_TRUE(answers.questions[1].contains(QStringLiteral("missing")))
                << "the next question says why: " << answers.questions[1].toStdString();
        }
        if (!c.closes) {
            // Kept in the window, still to be saved, and asked again at the next close.
            EXPECT_EQ(k.f.rec->Positions.unsaved, 1);
            EXPECT_TRUE(k.f.rec->holdsUnsavedRecording());
            // The first close has used up the list of answers, so a new one is supplied. Discard
            // ends it with exactly one more question, which also shows that a refused close leaves
            // no answer remembered.
            answers.choices = {C::Discard};
            EXPECT_TRUE(k.f.rec->FormCloseQuery());
            EXPECT_EQ(answers.questions.size(), c.questions + 1);
        }
    }
}

// The common cases close without a question: nothing recorded, or the recording already
// handed to the archive; a save the archive refuses keeps the window open.
TEST(RecordingHandoff, ACloseAsksOnlyWhenSomethingWouldBeLost) {
    using C = RecordingController::CloseChoice;
    {
        ArchiveHandoff k(1);
        CloseAnswers answers(k);
        // The fixture comes with all positions filled; clearing them leaves nothing to lose.
        k.f.rec->BtnClearClick();
        EXPECT_TRUE(k.f.rec->FormCloseQuery());
        EXPECT_TRUE(answers.questions.isEmpty());
    }
    {
        ArchiveHandoff k(1);
        CloseAnswers answers(k);
        // A successful save takes away the unsaved mark, so the following close has no reason to
        // ask even though the waves were recorded in this window.
        ASSERT_TRUE(k.f.rec->BtnSaveClick());
        EXPECT_TRUE(k.f.rec->FormCloseQuery());
        EXPECT_TRUE(answers.questions.isEmpty());
    }
    {
        // One position is enough to ask about.
        ArchiveHandoff k(1);
        CloseAnswers answers(k);
        // Clears positions 1 to 11 and leaves position 0. Clearing single positions must not drop
        // the unsaved mark of the one that remains.
        for (int p = 1; p < 12; ++p) k.f.rec->Positions.ClearPosition(p);
        answers.choices = {C::Cancel};
        EXPECT_FALSE(k.f.rec->FormCloseQuery());
        ASSERT_EQ(answers.questions.size(), 1);
        EXPECT_TRUE(answers.questions[0].contains(QStringLiteral("1 из 12")))
            << answers.questions[0].toStdString();
    }
    {
        // A read-only archive refuses: said by the hand-off's offer, the window stays.
        ArchiveHandoff k(1, true);
        CloseAnswers answers(k);
        // Save is the single answer given. The archive refuses it, so the close must come back
        // false with the recording still held; returning true here would lose it.
        answers.choices = {C::Save};
        EXPECT_FALSE(k.f.rec->FormCloseQuery());
        EXPECT_EQ(k.offers.size(), 1);
        EXPECT_TRUE(k.f.rec->holdsUnsavedRecording());
    }
}
