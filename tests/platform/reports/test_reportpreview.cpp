#include "platform/reports/reportpreview.h"
#include "platform/reports/samplereport.h"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

TEST(ReportPreview, ShowsThePagesWithTheExportsAndCloses) {
    SampleReport sample;
    QStringList actions;
    QStringList overflowing;
    bool closed = false;
    // The preview is modal: look at it once it is up, then close it.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(w);
            if (!dialog || !dialog->isVisible()) continue;
            // As wide as the preview opens on its own (its page commands' width): every
            // command is on show, none behind a tool bar's overflow arrow.
            dialog->resize(720, 600);
            QApplication::processEvents();
            for (QToolBar* bar : dialog->findChildren<QToolBar*>()) {
                for (QAction* a : bar->actions())
                    actions << a->text();
                for (QWidget* ext : bar->findChildren<QWidget*>(QStringLiteral("qt_toolbar_ext_button")))
                    if (ext->isVisible()) overflowing << bar->objectName();
            }
            dialog->reject();
            closed = true;
            poll.stop();
        }
    });
    poll.start(100);
    showReportPreview(sample.report());
    EXPECT_TRUE(closed);
    for (const char* name : {"PDF", "HTML", "XLSX", "RTF", "Почта"})
        EXPECT_TRUE(actions.contains(name)) << name;
    EXPECT_TRUE(overflowing.isEmpty()) << overflowing.join(QLatin1Char(' ')).toStdString();
}

TEST(ReportPreview, FileNamesFromTitlesAreSafe) {
    EXPECT_EQ(reportFileName("КРВ анализ - Иванов И.И.", "pdf"), "КРВ анализ - Иванов И.И..pdf");
    EXPECT_EQ(reportFileName("a/b\\c:d*e?f\"g<h>i|j", "rtf"), "a_b_c_d_e_f_g_h_i_j.rtf");
    EXPECT_EQ(reportFileName("../x", "html"), "report.._x.html");
    EXPECT_EQ(reportFileName("  ", "xlsx"), "report.xlsx");
}
