// The archive's KRV command opens a KRV window on the current registration of a fixture
// archive: the window computes on that recording and prints the registration's notes.
#include "archive_window_fixture.h"
#include "core/krv/channelorder.h"
#include "core/krv/krv_tables.h"
#include "platform/reports/report.h"
#include "support/fakeshelllinks.h"
#include "tests/views/krv/krv_fixture.h"
#include "views/krv/krvopen.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

TEST(KrvFromArchive, ArchiveCommandOpensAComputingKrvWindow) {
    ArchiveWindowFixture f;
    // The values set here come back as expectations below: GENDER 1 as both the recording's gender
    // and the tables' group, the date as "17.12.2026 10:05" in the window title, and NOTES as the
    // printed memo.
    f.prepare([](ArchiveData& a) {
        addPatient(a, QStringLiteral("Борисова"), QStringLiteral("Анна"));
        a.UserDataSet.edit();
        a.UserDataSet.field(u"GENDER").setInt(1);
        a.UserDataSet.post();
        addRegistration(a, dayOf(2026, 12, 17, 10, 5));
        a.RegDataSet.edit();
        a.RegDataSet.field(u"NOTES").setString(QStringLiteral("Пульс ровный"));
        a.RegDataSet.post();
    });
    auto& c = f.open();
    writeKrvCellFile(f.dir.path());

    TTabChange tables(f.dir.path());
    FakeMainWindowLink main;
    QMdiArea area;
    area.resize(1300, 900);
    main.area = &area;
    // The test keeps its own reference to this state while makeQi builds each ScriptedQi on the
    // same object, so the test can call finishAll after the window has been opened.
    auto qi = std::make_shared<ScriptedQiState>();
    qi->fillDistinct();
    std::vector<QString> printedNotes;
    KrvWindowContext ctx;
    ctx.main = &main;
    ctx.tables = &tables;
    ctx.iniPath = f.dir.path("FormSetting.ini");
    ctx.signFolder = f.dir.path();
    ctx.makeQi = [qi] { return std::make_unique<ScriptedQi>(qi); };
    // Stands in for the preview: it only copies the text of Memo15, so the notes can be compared
    // after PrintReport.
    ctx.preview = [&](Report& r, QWidget*) {
        printedNotes.push_back(r.findMemo(QStringLiteral("Memo15"))->text());
    };
    TKrvForm* opened = nullptr;
    AnalysisOpeners openers;
    // Captures by reference, so ctx and opened must outlive the click that runs it.
    openers.openKrv = [&](const TPulsWavePacket& packet, const QString& notes) {
        opened = OpenKrvForArchive(ctx, packet, notes);
    };
    c.setAnalysisOpeners(openers);

    c.OpenAnalysisBtnClick();
    // Stops the test here if the button opened nothing, as every later check dereferences opened.
    ASSERT_TRUE(opened);
    EXPECT_EQ(area.subWindowList().size(), 1);
    // Archive channel 2 (samples 1000 + i/2) lands in slot ChannelOrder[1].
    EXPECT_EQ(opened->recording.Channel[static_cast<std::size_t>(ChannelOrder[1])].values()[0], 1000.0);
    EXPECT_EQ(opened->recording.Gender, 1);
    EXPECT_EQ(tables.group, 1);
    EXPECT_TRUE(opened->windowTitle().contains(QStringLiteral("17.12.2026 10:05")));
    // The engine count, the chart value and the live period are read only after this call.
    qi->finishAll();
    EXPECT_EQ(opened->engine().done, 1);
    EXPECT_NE(opened->charts().chart9.findSeries(QStringLiteral("Series23"))->y(0), 0.0);
    // Curve 8 is slot ChannelOrder[1]: the archive's channel 2 with its period.
    EXPECT_DOUBLE_EQ(opened->engine().live.w[8], 0.81);
    opened->PrintReport();
    EXPECT_EQ(printedNotes, std::vector<QString>{QStringLiteral("Пульс ровный")});
    area.closeAllSubWindows();
}
