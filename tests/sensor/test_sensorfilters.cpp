// Identification and the filter archive "sensor.cds" with the simulated sensor in virtual
// time: the factory row, the latest row applied, per-sensor rows, ids that look like
// filter syntax, rows on disk at once, a damaged file; the automatic recording restarts;
// commands that arrive inside the driver's waits; the hidden options write.
#include "tests/sensor/panelfixture.h"

#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

using sensorsim::Identity;
using sensorsim::Script;

// Walks the rows and puts the cursor back afterwards, because callers go on to use the current
// row: BtnSetFiltreClick, for one, applies the row the cursor is on.
QStringList rowNames(Dataset& ds) {
    QStringList names;
    const int keep = ds.recNo();
    for (bool ok = ds.first(); ok && !ds.eof(); ok = ds.next()) {
        names << ds.field(u"NAME").asString();
        if (ds.recNo() == ds.recordCount()) break;
    }
    ds.setRecNo(keep);
    return names;
}

} // namespace

TEST(SensorFilters, FirstIdentificationMakesTheFactoryRowAndAppliesIt) {
    Identity own;
    own.options = "  4;  4;  4;  0;500;  4- 1.0;  0- 0.0; 1.000;0.5- 30.0;0.8-  2.5;";
    PanelFixture f(own);
    f.takeCalls();
    f.panel->BtnGetIdClick();
    EXPECT_EQ(f.c().EditSN, "VEZ V3.207D4-01234");
    EXPECT_EQ(f.host.hint, "ttyS1 - VEZ V3.207D4 - 01234 - 1.0 SRS");
    EXPECT_EQ(f.c().EditTypeSensor, "VEZ V3.207D4 - Auto");
    EXPECT_EQ(f.panel->Port.IsOpen, 0) << "closed again; the recording opens it itself";
    EXPECT_EQ(f.takeCalls(), (QStringList{"paused 1", "paused 0"}));
    EXPECT_EQ(text(f.panel->Info.SensorId), "VEZ V3.207D4-01234");

    // The sensor's own options: "  4;  4;  4;  0;500;  4- 1.0;  0- 0.0; 1.000;..."
    const SensorFilterControls& c = f.c().filters;
    EXPECT_TRUE(c.CheckLf1 && c.CheckLf2 && c.CheckHf1 && c.CheckS0 && c.CheckS1);
    EXPECT_FALSE(c.CheckHf2 || c.CheckS2);
    EXPECT_EQ(c.EditS0, 500);
    EXPECT_EQ(f.panel->InputFilter.S0On, 1);

    ASSERT_TRUE(f.panel->filtersLoaded());
    Dataset& ds = f.panel->store.dataset();
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.field(u"NAME").asString(), "Factory settings");
    EXPECT_EQ(ds.field(u"SENSOR_ID").asString(), "VEZ V3.207D4-01234");
    EXPECT_EQ(ds.field(u"Options").asString().toStdString(), BuildOptionsText(c));
    EXPECT_DOUBLE_EQ(ds.field(u"CREATED").asDouble(), f.day);
    EXPECT_TRUE(QFile::exists(f.dir.path("sensor.cds")));
}

TEST(SensorFilters, WithoutOwnOptionsNothingIsAppliedAndTheFileIsMade) {
    Identity id;
    id.options = "";
    PanelFixture f(id);
    f.panel->BtnGetIdClick();
    EXPECT_EQ(f.c().EditSN, "VEZ V3.207D4-01234");
    EXPECT_EQ(f.c().EditTypeSensor, "...");
    EXPECT_TRUE(QFile::exists(f.dir.path("sensor.cds")));
    // Without an options text from the sensor there is no factory row to make: the file is created
    // empty and the controls keep their defaults.
    EXPECT_EQ(f.panel->store.visibleCount(), 0);
    EXPECT_EQ(f.c().filters, SensorFilterControls());
}

TEST(SensorFilters, SavingTwiceWithoutRowsNumbersFromOne) {
    Identity id;
    id.serial = "00042";
    id.options = "";
    PanelFixture f(id);
    f.panel->BtnGetIdClick();
    f.panel->BtnSaveFitreClick();
    f.panel->BtnSaveFitreClick();
    // The number behind the serial counts the sensor's rows including the new one: 1 and 2 here,
    // but 2 and 3 where a factory row comes first.
    EXPECT_EQ(rowNames(f.panel->store.dataset()), (QStringList{"00042_1", "00042_2"}));
    // Without a factory row the next identification applies none of them.
    f.c().filters.CheckLf1 = true;
    // Both rows were saved while CheckLf1 was off, so applying either would clear it. That it
    // stays set shows that none was applied.
    f.panel->BtnGetIdClick();
    EXPECT_TRUE(f.c().filters.CheckLf1);
    EXPECT_EQ(f.c().EditTypeSensor, "...");
}

TEST(SensorFilters, SavedRowsAreNumberedAndTheLatestIsAppliedNextTime) {
    Identity id;
    id.serial = "00042";
    PanelFixture f(id);
    f.panel->BtnGetIdClick();
    // The fixture's day is the clock for the CREATED and CHANGE stamps. It moves before each save,
    // apply and identification, so no two of these stamps are equal and the latest row is
    // unambiguous.
    f.day += 1;
    f.c().filters = SensorFilterControls();
    f.c().filters.CheckLf1 = true;
    f.c().filters.EditLf1 = 33;
    f.panel->BtnSaveFitreClick();
    f.day += 1;
    f.c().filters.EditLf1 = 44;
    f.panel->BtnSaveFitreClick();
    Dataset& ds = f.panel->store.dataset();
    EXPECT_EQ(rowNames(ds), (QStringList{"Factory settings", "00042_2", "00042_3"}));

    // Make the first numbered row the latest by applying it.
    ds.setRecNo(2);
    f.day += 1;
    // Record numbers start at 1 and the factory row comes first, so record 2 is "00042_2" with
    // EditLf1 33. Applying it stamps its CHANGE one day after "00042_3" was created, which makes
    // it the latest.
    f.panel->BtnSetFiltreClick();
    EXPECT_EQ(f.c().filters.EditLf1, 33);
    EXPECT_DOUBLE_EQ(ds.field(u"CHANGE").asDouble(), f.day);

    // Cleared first, so that the 33 checked below can come only from the row the identification
    // applies. The row applied last wins, not the one with the highest number.
    f.c().filters = SensorFilterControls();
    f.day += 1;
    f.panel->BtnGetIdClick();
    EXPECT_TRUE(f.c().filters.CheckLf1);
    EXPECT_EQ(f.c().filters.EditLf1, 33);
    EXPECT_EQ(ds.field(u"NAME").asString(), "00042_2");
    EXPECT_DOUBLE_EQ(ds.field(u"CHANGE").asDouble(), f.day) << "applied rows are stamped";
}

TEST(SensorFilters, EachSensorSeesOnlyItsRowsWhateverItsId) {
    PanelFixture f;
    f.panel->LoadSensorFilters(); // opens the file with no sensor identified
    SensorFilterStore& store = f.panel->store;
    const QStringList ids{"VEZ V3.207D4-01234", "x' OR '1'='1", "it's", "VEZ V3.207D4-99999"};
    for (const QString& id : ids)
        ASSERT_TRUE(store.appendRow("row " + id, id, " 10;", f.day));
    // Runs after all four rows exist, so a filter that lets another sensor's rows through would
    // return more than 1.
    for (const QString& id : ids) {
        int factory = -1;
        EXPECT_EQ(store.selectSensor(id, &factory), 1) << id.toStdString();
        EXPECT_EQ(factory, 0);
        EXPECT_EQ(store.dataset().field(u"NAME").asString(), "row " + id);
    }
    // Pasted between quotes unchanged, this id would form a condition that is true for every row;
    // taken as plain text it matches none.
    EXPECT_EQ(store.selectSensor("' OR ''='"), 0);
}

TEST(SensorFilters, RowsReachTheFileAtOnce) {
    PanelFixture f;
    f.panel->BtnGetIdClick();
    f.panel->BtnSaveFitreClick();
    {
        // A second Dataset reads the file while the panel still has its own open, so a row held in
        // memory alone would be missing. The two expected rows are the factory row and the saved
        // one.
        Dataset other;
        other.setFileName(f.dir.path("sensor.cds"));
        ASSERT_TRUE(other.open());
        EXPECT_EQ(other.recordCount(), 2);
    }
    ASSERT_TRUE(f.panel->store.deleteCurrent());
    Dataset other;
    other.setFileName(f.dir.path("sensor.cds"));
    ASSERT_TRUE(other.open());
    EXPECT_EQ(other.recordCount(), 1);
}

TEST(SensorFilters, ADamagedFileIsReportedOnceAndLeftAsItIs) {
    PanelFixture f;
    struct View : SensorPanelView {
        QStringList shown;
        void filterArchiveFailed(const QString& m) override { shown << m; }
    } view;
    f.panel->setView(&view);
    const QByteArray junk("this is no dataset file\n");
    {
        QFile file(f.dir.path("sensor.cds"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(junk);
    }
    EXPECT_EQ(f.panel->LoadSensorFilters(), 0);
    EXPECT_EQ(f.panel->LoadSensorFilters(), 0);
    ASSERT_EQ(view.shown.size(), 1);
    EXPECT_TRUE(view.shown[0].contains("sensor.cds"));
    EXPECT_TRUE(f.panel->log.line(0).contains("sensor.cds"));
    EXPECT_FALSE(f.panel->filtersLoaded());
    // With no archive loaded, neither command may touch the file. A save that started a new
    // archive here would overwrite the contents that the comparison below expects to find.
    f.panel->BtnSaveFitreClick();
    f.panel->BtnSetFiltreClick();
    QFile file(f.dir.path("sensor.cds"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), junk);
    // view is declared after f and destroyed before it, so the panel has to let go of the pointer
    // here.
    f.panel->setView(nullptr);
}

TEST(SensorFilters, FailedIdentificationLeavesDotsAndThePortClosed) {
    Script script;
    script.inf = Script::Reply::Silent;
    PanelFixture f({}, script);
    f.takeCalls();
    f.panel->BtnGetIdClick();
    EXPECT_EQ(f.c().EditSN, "...");
    EXPECT_EQ(f.c().EditTypeSensor, "...");
    EXPECT_EQ(f.panel->Port.IsOpen, 0);
    EXPECT_EQ(f.takeCalls(), (QStringList{"paused 1", "paused 0"}));
    EXPECT_EQ(f.host.hint, "");
}

TEST(SensorFilters, IdentificationErrorsRestartARequestedRecordingTwice) {
    Script script;
    script.inf = Script::Reply::Silent; // error 102
    PanelFixture f({}, script);
    f.rec.requested = true;
    f.takeCalls();
    QStringList restarts;
    for (int i = 0; i < 3; ++i) {
        // A failure only posts the restart; it runs in drain, once the identification has
        // returned. The first two failures give a stop and a start each, the third clears the
        // request instead and sets the counter back to 0.
        f.panel->BtnGetIdClick();
        EXPECT_FALSE(f.calls.contains("stop")) << "nothing runs inside the identification";
        f.poster.drain();
        for (const QString& c : f.takeCalls())
            if (!c.startsWith("paused")) restarts << c;
    }
    EXPECT_EQ(restarts, (QStringList{"stop", "start", "stop", "start", "clearRun"}));
    EXPECT_FALSE(f.rec.requested);
    EXPECT_EQ(f.panel->AutoRestarts, 0);
}

TEST(SensorFilters, NoRestartForOtherErrorsOrWithoutARecording) {
    PanelFixture f;
    f.rec.requested = true;
    // Three conditions are broken one at a time: the error number is 91, then it is 102 but the
    // message does not come from SensorInfo, then number and message fit but no recording exists.
    // The drain would run a posted restart, so its absence in the calls counts.
    f.panel->Port.LastError = 91;
    f.panel->OnSensorStatus("12:00:00:000 ttyS1 SensorInfo Error=91");
    f.panel->Port.LastError = 102;
    f.panel->OnSensorStatus("12:00:00:000 ttyS1 Open_ Error=102");
    f.recordingExists = false;
    f.panel->OnSensorStatus("12:00:00:000 ttyS1 SensorInfo Error=102");
    f.poster.drain();
    EXPECT_EQ(f.panel->AutoRestarts, 0);
    EXPECT_FALSE(f.calls.contains("stop"));
}

TEST(SensorFilters, ARestartWaitsWhileTheDriverIsBusy) {
    PanelFixture f;
    f.rec.requested = true;
    f.panel->Port.LastError = 103;
    // The posted restart finds the driver in the middle of something: it tries later.
    BusyGuard busy(f.panel->Port);
    f.panel->OnSensorStatus("x SensorInfo Error=103");
    f.poster.drain();
    EXPECT_FALSE(f.calls.contains("stop"));
}

TEST(SensorFilters, CommandsInsideTheDriversWaitsDoNothing) {
    struct Case {
        const char* name;
        std::function<void(PanelFixture&)> outer;
    } cases[] = {
        {"identification", [](PanelFixture& f) { f.panel->BtnGetIdClick(); }},
        {"open retries",
         [](PanelFixture& f) {
             // The port is listed but taken: the open waits between its attempts.
             f.line->failStep(serial::FakeSerialLine::Step::Open, EBUSY);
             f.panel->Port.Open("ttyS1");
             f.line->failStep(serial::FakeSerialLine::Step::Open, 0);
             f.panel->Port.Close();
         }},
        {"run",
         [](PanelFixture& f) {
             f.panel->Port.Open("ttyS1");
             f.panel->Port.Run();
             f.panel->Port.Close();
         }},
    };
    for (const auto& c : cases) {
        PanelFixture f;
        int inner = 0;
        bool wasBusy = true;
        f.timing.hook = [&] {
            // Tries the commands in the first wait alone and merely counts the others. The count
            // is checked at the end, since a hook that never ran would prove nothing.
            if (inner++ > 0) return;
            wasBusy = wasBusy && f.panel->Port.Busy();
            // Either command would use the line if it were let through, so an unchanged number of
            // line calls shows that both returned early.
            const int opens = f.line->calls().size();
            f.panel->BtnGetIdClick();
            f.panel->LedSensorDblClick();
            EXPECT_EQ(int(f.line->calls().size()), opens) << c.name << ": nothing touched the line";
        };
        c.outer(f);
        f.timing.hook = nullptr;
        EXPECT_GT(inner, 0) << c.name;
        EXPECT_TRUE(wasBusy) << c.name;
        EXPECT_FALSE(f.panel->Port.Busy()) << c.name;
    }
    // And the outer identification completed.
    PanelFixture f;
    // This hook tries in every wait, without a counter. It ends only because the inner call
    // returns before it waits itself; otherwise the hook would call itself without end.
    f.timing.hook = [&] { f.panel->BtnGetIdClick(); };
    f.panel->BtnGetIdClick();
    f.timing.hook = nullptr;
    EXPECT_EQ(f.c().EditSN, "VEZ V3.207D4-01234");
}

TEST(SensorFilters, HiddenWriteStoresTheFilterFieldsInTheSensor) {
    PanelFixture f;
    f.panel->BtnGetIdClick();
    f.c().filters = SensorFilterControls();
    f.c().filters.CheckLf1 = true;
    f.c().filters.EditLf1 = 17;
    f.c().filters.CheckKu = true;
    f.c().filters.EditKu = 2.0;
    const std::string written = BuildOptionsText(f.c().filters);
    // The right click and the timer's tick bring up the lamp, and the double click on the lamp
    // does the write. Afterwards lamp and timer are off and the port is closed again.
    f.panel->TabSheet6MouseDown(Qt::RightButton);
    f.panel->TimerSaveToSensorTimer();
    ASSERT_TRUE(f.panel->lampVisible());
    f.panel->LedSensorDblClick();
    EXPECT_FALSE(f.panel->lampVisible());
    EXPECT_FALSE(f.panel->saveTimerActive());
    EXPECT_EQ(f.panel->Port.IsOpen, 0);
    CHARx trimmed(written);
    trimmed.Trim();
    EXPECT_EQ(f.sim.options(), trimmed.c_str());

    // The sensor gives the fields back at the next identification.
    f.panel->BtnGetIdClick();
    CHARx options(f.panel->Port.Info.Options);
    options.Trim();
    EXPECT_EQ(text(options), trimmed.c_str());
}
