#pragma once
// The spectral signature views of the VEZ analysis window without widgets: a closed trace
// of arrows whose coordinates are twice the even and twice the odd part of an object
// wave's Fourier series about a phase that starts at the series' peak and that the wheel
// or a timer turns.

#include "core/wave/tedata.h"

#include <QString>

class ChartSeries;

namespace vez {

inline constexpr const char* kSignatureSeries = "Series14"; // Chart12
inline constexpr int kSignatureTimerMs = 40;
inline constexpr double kSignatureTimerStep = 0.1;
inline constexpr double kSignatureWheelStep = 0.05;

// A label's text and whether it is shown.
struct LabelState {
    QString text;
    bool visible = false;
};

struct TSignumFaze {
    LabelState phaseLabel;  // the phase in percent of the wave
    double savedPhase = 0.0; // phase after the last step
    ChartSeries* arrows = nullptr; // where the trace is drawn; null: computed only
    TEDATA wave{TEDATA::kDefaultTransformSize};
    double peakPosition = 0.0;
    double harmonicFrom = 0.0;
    double harmonicTo = 0.0;
    double endsOnly = 0.0; // 1: only the two end harmonics of the range
    double phase = 0.0;
    int mode = 0;
};

// The harmonic range of a mode: 0 harmonics 1..16, 1 harmonics 2 and 8, 2 harmonics 4 and 6.
struct SignatureMode {
    int from;
    int to;
    bool endsOnly;
};
SignatureMode SignatureModeOf(int mode);

// SeriesAt of the wave at the position over the range; the wave's LastValue is the result.
TEDATA& EvalHarmonicRange(TEDATA& wave, double position, double from, double to,
                          bool endsOnly);

// Loads a copy of the wave (transformed) and the mode's range, then finds the peak.
void SetupSignumFaze(TSignumFaze& s, const TEDATA& wave, int mode, bool userStepped);
// The first position (quarter-sample steps) where the series is greatest, if above 0; the
// label hidden, or shown at the phase last reached once the user has stepped.
void FindSignumPeak(TSignumFaze& s, bool userStepped);
// Draws the trace at the current phase (the peak until the user has stepped), then
// advances the phase by `step`; below 0 it becomes the wave's count.
void StepSignum(TSignumFaze& s, double step, bool userStepped);

// The label's text for a phase: "f=" and the phase in percent of n, truncated to two
// decimals.
QString PhaseLabelText(double phase, int n);

} // namespace vez
