// pulse-older-archive FOLDER [PATIENTS REGISTRATIONS WAVE_ROWS PAGES [SEED]]
// Writes "tuser.cds", "treg.cds", "twavepls.cds" and "thistory.cds" with the older layout
// into FOLDER (created when missing), filled with seeded synthetic rows.
#include "olderarchivewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.isEmpty() || args.size() > 6) {
        err << "usage: pulse-older-archive FOLDER [PATIENTS REGISTRATIONS WAVE_ROWS PAGES "
               "[SEED]]\n";
        return 2;
    }
    int counts[] = {20, 60, 720, 30};
    unsigned seed = 1;
    for (int i = 1; i < args.size(); ++i) {
        bool ok = false;
        const int v = args[i].toInt(&ok);
        if (!ok || v < 0) {
            err << "not a count: " << args[i] << "\n";
            return 2;
        }
        if (i <= 4)
            counts[i - 1] = v;
        else
            seed = unsigned(v);
    }
    if (!QDir().mkpath(args[0])) {
        err << "cannot create " << args[0] << "\n";
        return 1;
    }
    QString error;
    const auto archive = olderarchive::synthetic(counts[0], counts[1], counts[2], counts[3], seed);
    if (!olderarchive::write(args[0], archive, &error)) {
        err << error << "\n";
        return 1;
    }
    return 0;
}
