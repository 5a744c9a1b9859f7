// pulse-grid: runs the acceptance grid (or its CI part) through the real sensor panel and
// recording window in virtual time and prints a table per case and a summary per method
// and sensor kind. Used by tools/pulsegrid/run_grid.sh and search_filters.py.

#include "acceptancegrid.h"

#include <QApplication>
#include <QLocale>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

void usage() {
    std::puts("usage: pulse-grid [--subset|--search] [--method twelve|trigram] [--sensor pressure|piezo]\n"
              "                  [--part I/N] [--filters \"lf1=4 hf1=6 s0=500 ku=2 ...\"] [--match TEXT] [--quiet]\n"
              "Runs every case of the grid (or the CI subset, or the filter search's part); --part runs every N-th case from\n"
              "the I-th (for running it in several processes); --match only the cases whose name holds\n"
              "TEXT (\"AI\" the older contour's rows); --filters sets the filter page\n"
              "(0 or absent: off; inv=1 inverts); without it the panel's defaults apply.");
}

} // namespace

int main(int argc, char** argv) {
    // The platform plugin is chosen while QApplication is constructed, so this has to come first;
    // offscreen lets the real windows run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // On Unix QApplication takes the C locale from the environment, so the reset must follow its
    // construction. Otherwise a locale with a decimal comma would change how printf and the C
    // parsers treat numbers.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());

    bool subset = false, quiet = false, search = false;
    std::string match;
    // For method and sensor, -1 means no restriction and -2 marks an unknown value; part 0 of 1
    // runs everything.
    int method = -1, sensor = -1, part = 0, parts = 1;
    grid::Filters filters;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but stands last matches no branch below and ends in the
        // usage text with code 2.
        const bool more = i + 1 < argc;
        if (a == "--subset") {
            subset = true;
        } else if (a == "--search") {
            search = true;
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a == "--method" && more) {
            const std::string v = argv[++i];
            method = v == "trigram" ? 1 : v == "twelve" ? 0 : -2;
        } else if (a == "--sensor" && more) {
            const std::string v = argv[++i];
            sensor = v == "piezo" ? 1 : v == "pressure" ? 0 : -2;
        } else if (a == "--part" && more) {
            // Parts count from zero: with N = 4, 0/4 to 3/4 are accepted and 4/4 is refused.
            if (std::sscanf(argv[++i], "%d/%d", &part, &parts) != 2 || parts < 1 || part < 0 || part >= parts) {
                usage();
                return 2;
            }
        } else if (a == "--match" && more) {
            match = argv[++i];
        } else if (a == "--filters" && more) {
            SensorFilterControls f;
            std::string error;
            if (!grid::parseFilters(argv[++i], f, error)) {
                std::fprintf(stderr, "pulse-grid: %s\n", error.c_str());
                return 2;
            }
            filters = f;
        } else {
            usage();
            return a == "--help" ? 0 : 2;
        }
        if (method == -2 || sensor == -2) {
            usage();
            return 2;
        }
    }

    // With both options given, --search wins over --subset.
    const auto cases = search ? grid::searchSet() : subset ? grid::ciSubset() : grid::fullGrid();
    std::map<std::string, grid::Summary> summaries;
    if (!quiet) std::puts(grid::tableHeader().c_str());
    int index = -1;
    for (const grid::Case& c : cases) {
        if (method >= 0 && int(c.method) != method) continue;
        if (sensor >= 0 && int(c.model.sensor) != sensor) continue;
        if (!match.empty() && c.name().find(match) == std::string::npos) continue;
        // The index advances only for cases that passed the filters above, so the parts divide the
        // filtered list: 1/3 runs its cases 1, 4, 7 and so on, counted from 0. Processes sharing a
        // run need the same selection options, or cases are skipped or run twice.
        if (++index % parts != part) continue;
        const grid::Result r = grid::runCase(c, filters);
        if (!quiet) {
            std::puts(grid::tableRow(c, r).c_str());
            // Output to a pipe is block buffered, so without the flush a reader would not see each
            // row as its case ends.
            std::fflush(stdout);
        }
        const std::string m = c.method == grid::Method::Trigram ? "trigram" : "twelve";
        const std::string s = c.model.sensor == sensorsim::PulseModel::Sensor::Piezo ? "piezo" : "pressure";
        // Each result counts in two groups, created on first use, so a group without cases gets no
        // summary line.
        summaries[m + " all"].add(r);
        summaries[m + " " + s].add(r);
    }
    for (const auto& [name, s] : summaries)
        std::printf("SUMMARY %-16s %s\n", name.c_str(), s.text().c_str());
    // Zero means the run finished, even if cases missed their limits; those show only in the
    // printed figures.
    return 0;
}
