// pulse-ts-check <catalogue.ts>...: lists every unfinished or damaged translation and
// exits with 1 when there is one.
#include "tools/tscheck/tscheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList files = app.arguments().mid(1);
    if (files.isEmpty()) {
        err << "usage: pulse-ts-check <catalogue.ts>...\n";
        // Wrong usage has its own exit code, apart from the 1 for problems found.
        return 2;
    }
    int problems = 0;
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            err << path << ": cannot be read\n";
            // An unreadable file counts as a problem, and the remaining files are still checked.
            ++problems;
            continue;
        }
        for (const QString& p : tscheck::checkCatalogue(file, path)) {
            err << p << '\n';
            ++problems;
        }
    }
    if (problems) err << problems << " problem(s)\n";
    // The count itself would not do as exit status: Unix keeps eight bits, so 256 would read as
    // success.
    return problems ? 1 : 0;
}
