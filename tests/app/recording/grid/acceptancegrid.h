#pragma once
// The acceptance grid: realistic simulated pulses through the real sensor panel and the
// real recording window, in virtual time, in automatic mode, at the panel's defaults (or
// at filter settings under trial). Each case reports whether a recording was completed
// and saved, in how much sensor time, how many beats the collector accepted against the
// beats the sensor produced, the rate shown against the true mean rate, and how well the
// stored waves match the true beat after the same filters.

#include "sensor/sensoroptions.h"
#include "tools/sensorsim/pulsemodel.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace grid {

enum class Method { TwelvePositions = 0, Trigram = 1 };

struct Case {
    Method method = Method::TwelvePositions;
    sensorsim::PulseModel model;
    std::string name() const;
    // Test names and failure messages show the case by its name.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name(); }
};

struct Result {
    bool completed = false; // stored all positions and saved within the time limit
    int methodUsed = -1;    // the panel's method during the run (Method's values)
    double sensorSeconds = 0;
    int acceptedBeats = 0;
    int trueBeats = 0;
    double trueRate = 0;
    // The rate the recording shows: the median of its stored positions' rates (each the
    // mean over one series of beats), its relative error, and the worst position's error.
    double shownRate = 0;
    double rateError = 0;
    double worstRateError = 0;
    // The lowest correlation of a stored position's wave with the true beat's.
    double correlation = 0;
    int positions = 0;
    // The live trace (what the recorder chart draws), from 2 s after the stream began: the
    // lowest peak to peak over 4 s windows, and the largest distance from zero, in mV.
    double tracePeakToPeak = 0;
    double tracePeak = 0;
    // The stored averaged beats: the fewest whole-number levels one of them spans (the
    // "Пульс" page draws whole numbers, so fewer than about a hundred show as steps).
    double beatLevels = 0;
    // Trigram: whether the stored period is the length of one true beat (within 3 %), and
    // its distance from the nearest true beat interval.
    bool periodOneBeat = true;
    double periodError = 0;
    // Offers the template refused, by the check that refused them.
    int symmetryRejects = 0, correlationRejects = 0, rateRejects = 0;
    bool rateOk() const { return completed && rateError <= 0.03; }
    bool shapeOk() const { return completed && correlation >= 0.9; }
    bool traceOk() const { return tracePeakToPeak >= 350 && tracePeak <= 700; }
};

// Sensor time a recording may take: twelve positions 150 s, the trigram 60 s.
double timeLimitS(Method method);

// The filter page's settings under trial; nullopt: the panel's own defaults.
using Filters = std::optional<SensorFilterControls>;

Result runCase(const Case& c, const Filters& filters = std::nullopt);

// The whole grid: rates 50-140, beat-to-beat variation up to 60 ms, breathing wander and
// amplitude changes up to 20 %, noise up to 3 %, a weak and a strong notch, both sensor
// kinds, both methods.
std::vector<Case> fullGrid();
// A representative part of it for CI: the corners and the middle of each range.
std::vector<Case> ciSubset();

// The part the filter search tries every candidate on: per method, sensor kind and rate,
// the roughest case and a mixed one.
std::vector<Case> searchSet();

// "lf1=4 hf1=6 s0=500 ku=2 ..." (0 or absent: the stage off; sizes not named keep their
// defaults).
bool parseFilters(const std::string& text, SensorFilterControls& out, std::string& error);
std::string describeFilters(const SensorFilterControls& f);

std::string tableHeader();
std::string tableRow(const Case& c, const Result& r);

struct Summary {
    int cases = 0, completed = 0, rateOk = 0, shapeOk = 0;
    double meanSeconds = 0;
    double worstRateError = 0, lowestCorrelation = 1;
    int traceOk = 0, periodWrong = 0;
    double lowestTrace = 1e300, highestPeak = 0;
    void add(const Result& r);
    std::string text() const;
};

} // namespace grid
