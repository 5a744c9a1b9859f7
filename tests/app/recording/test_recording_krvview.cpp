// "Анализ" in the recording window opens the real KRV window on the unsaved recording: the
// window analyses what the archive would give back for the same recording once stored.

#include "tests/app/archive/archive_window_fixture.h"
#include "core/krv/krv_tables.h"
#include "core/system/mainthreadposter.h"
#include "platform/shell/windowregistry.h"
#include "recording_fixture.h"
#include "tests/views/krv/krv_fixture.h"
#include "views/krv/krvopen.h"

#include <QApplication>
#include <QMdiArea>
#include <QPointer>
#include <gtest/gtest.h>

#include <cmath>

// Opens the analysis window on an unsaved recording, then saves the same recording, loads it back
// and requires both packets to agree. The patient comes from a real archive, the twelve waves are
// made by formula, and BtnViewMsClick reaches the window through the openKrvUnsaved hook. Each
// case runs in a fresh archive, and the windows live in an inner scope so that they are gone
// before the archive and the task queue they use.
TEST(RecordingKrvView, TheKrvWindowShowsWhatTheStoredRecordingWillShow) {
    struct Case {
        int gender;
        bool correction;
        int method;
    };
    // Gender 1 runs with and without the correction, gender 0 without it, and the last case uses
    // the trigram method.
    for (const Case c : {Case{0, false, 0}, Case{1, true, 0}, Case{1, false, 0}, Case{0, false, 1}}) {
        ArchiveWindowFixture files;
        files.femaleCorrection = c.correction;
        files.prepare([&](ArchiveData& a) {
            addPatient(a, QStringLiteral("Ким"), QStringLiteral("Ксения"));
            a.UserDataSet.edit();
            a.UserDataSet.field(u"GENDER").setInt(c.gender);
            a.UserDataSet.field(u"BORN").setDouble(dayOf(1980, 3, 1));
            a.UserDataSet.post();
        });
        writeKrvCellFile(files.dir.path());
        TTabChange tables(files.dir.path());
        TaskQueuePoster poster;
        ArchiveWindowController& archive = files.open();
        // A copy, so the patient's data stay the same whatever the archive does with its current
        // row during the save.
        const ArchivePatient p = *archive.currentPatient();
        {
            WindowRegistry registry;
            FakeMainWindowLink mainLink;
            QMdiArea area;
            area.resize(1000, 700);
            mainLink.area = &area;
            KrvWindowContext krv;
            krv.main = &mainLink;
            krv.registry = &registry;
            krv.tables = &tables;
            krv.poster = &poster;
            krv.iniPath = files.dir.path(QStringLiteral("FormSetting.ini"));
            krv.signFolder = files.dir.path();
            krv.preview = [](Report&, QWidget*) {};

            RecordingFixture f;
            // The archive fixture got the same setting above. The unsaved path reads it from the
            // main window and the stored path from the archive, so the two must match for the
            // packets to be comparable.
            f.main.state.wkChecked = c.correction;
            // Both fields get the value, so the controller does not see a pending change of
            // method, which would clear the positions.
            f.panel.method = f.panel.methodItem = c.method;
            RecordingController::WindowHooks hooks;
            hooks.openKrvUnsaved = [&](const UnsavedRecording& u) { OpenKrvForUnsaved(krv, u); };
            f.rec->setHooks(hooks);
            // Takes over the panel's method before any wave is stored, since a change of method
            // empties the set.
            f.rec->UpdateCaptionAndMethod(0);
            ASSERT_TRUE(f.rec->BindPatient(p.ID, p.CREATED, p.FIO, p.GENDER, p.BORN));
            for (int pos = 0; pos < 12; ++pos) {
                TEDATA w;
                for (int i = 0; i < 128; ++i)
                    w.Append(10.0 * pos + std::sin(0.05 * i * (pos + 1)));
                // The lengths run from 300 to 377 samples, so the periods differ as well and a
                // mix-up of TPLS values would show.
                f.rec->Positions.StoreWave(w, 300.0 + 7 * pos, pos);
            }
            f.rec->BtnViewMsClick();
            auto* window = qobject_cast<TKrvForm*>(registry.KrvForm.data());
            ASSERT_NE(window, nullptr);
            // Taken by value, so the comparison does not depend on the window after the save.
            const TPulsWavePacket shown = window->recording;

            // The same recording stored and loaded back.
            ASSERT_EQ(archive.SaveRecording(f.rec->Recording, p.ID, p.CREATED, p.FIO).outcome,
                      SaveOutcome::Saved);
            TPulsWavePacket loaded;
            ASSERT_EQ(archive.LoadRegToPacket(&loaded), 1);
            for (int k = 0; k < 12; ++k) {
                const auto s = static_cast<std::size_t>(k);
                ASSERT_EQ(shown.Channel[s].count(), loaded.Channel[s].count()) << k;
                for (int i = 0; i < loaded.Channel[s].count(); ++i)
                    ASSERT_DOUBLE_EQ(shown.Channel[s].values()[static_cast<std::size_t>(i)],
                                     loaded.Channel[s].values()[static_cast<std::size_t>(i)])
                        << k << " " << i;
                EXPECT_NEAR(shown.TPLS[s], loaded.TPLS[s], 1e-6) << k; // stored to 6 decimals
            }
            EXPECT_EQ(shown.Trigram, loaded.Trigram);
            EXPECT_EQ(shown.Trigram, c.method);
            EXPECT_EQ(shown.FIO, loaded.FIO);
            EXPECT_EQ(shown.Gender, loaded.Gender);
            EXPECT_EQ(shown.Age, loaded.Age);
            EXPECT_EQ(shown.Age, 46);

            area.closeAllSubWindows();
            // Queued tasks run while the registry and the area still exist; the deferred deletions
            // follow, and a last drain after the scope takes what the destructors may have posted.
            poster.drain();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        poster.drain();
    }
}
