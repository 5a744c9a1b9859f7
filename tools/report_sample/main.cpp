// report_sample OUT.pdf [--png FOLDER]
// Writes the sample report as PDF; with --png also every page as page-N.png.
#include "core/text/numtext.h"
#include "platform/reports/reportexport.h"
#include "platform/reports/reportpaint.h"
#include "platform/reports/samplereport.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    // Without a display, and with no platform chosen by the user, Qt has to draw offscreen. The
    // variable must be set before QApplication is built, which is when Qt picks its platform.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Comes after QApplication, whose construction applies the environment's locale on Unix and
    // would undo an earlier pin.
    numtext::pinNumericLocale();
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: report_sample OUT.pdf [--png FOLDER]\n");
        return 2;
    }
    SampleReport sample;
    QString error;
    if (!exportReportPdf(sample.report(), args[1], &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // indexOf gives -1 when the option is absent. An option without a folder after it is ignored,
    // and only the PDF is written.
    const int png = static_cast<int>(args.indexOf(QStringLiteral("--png")));
    if (png > 0 && png + 1 < args.size()) {
        LaidOutReport laid;
        layoutReport(sample.report(), laid);
        QDir().mkpath(args[png + 1]);
        for (std::size_t i = 0; i < laid.pages.size(); ++i) {
            const QString file =
                QDir(args[png + 1]).filePath(QStringLiteral("page-%1.png").arg(i + 1));
            // A folder that could not be created shows up here, as a failed save of the first
            // page.
            if (!renderReportPage(laid.pages[i], 110).save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    std::printf("%s\n", qPrintable(args[1]));
    return 0;
}
