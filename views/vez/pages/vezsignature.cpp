/*
 * Turns an object wave into a trace of arrows that rotates with a phase. SetupSignumFaze loads the
 * wave and the harmonic range and finds the peak, and each StepSignum then draws at the current
 * phase before moving it on. All evaluations go through the state's own wave, which holds the
 * latest result, so a value has to be read before the next position is evaluated.
 */
#include "views/vez/pages/vezsignature.h"

#include "core/text/numtext.h"
#include "platform/charts/chartseries.h"

#include <cmath>

namespace vez {

SignatureMode SignatureModeOf(int mode) {
    switch (mode) {
    case 1:
        return {2, 8, true};
    case 2:
        return {4, 6, true};
    default:
        return {1, 16, false};
    }
}

TEDATA& EvalHarmonicRange(TEDATA& wave, double position, double from, double to,
                          bool endsOnly) {
    wave.SeriesAt(position, static_cast<int>(from), static_cast<int>(to), endsOnly);
    return wave;
}

namespace {
double seriesValue(TSignumFaze& s, double position) {
    return EvalHarmonicRange(s.wave, position, s.harmonicFrom, s.harmonicTo, s.endsOnly != 0.0)
        .LastValue();
}
} // namespace

void SetupSignumFaze(TSignumFaze& s, const TEDATA& wave, int mode, bool userStepped) {
    s.wave.Clear();
    s.wave.Assign(wave);
    s.wave.Transform();
    const SignatureMode m = SignatureModeOf(mode);
    // The range has to be in place before the peak search, which evaluates the series over it.
    s.mode = mode;
    s.harmonicFrom = m.from;
    s.harmonicTo = m.to;
    s.endsOnly = m.endsOnly ? 1.0 : 0.0;
    FindSignumPeak(s, userStepped);
}

void FindSignumPeak(TSignumFaze& s, bool userStepped) {
    double best = 0.0;
    s.peakPosition = 0.0;
    const int n = s.wave.count();
    for (int i = 0; i * 0.25 < n; ++i) {
        const double p = i * 0.25;
        const double v = seriesValue(s, p);
        // Strictly greater, so the first of several equal peaks wins, and a series that never
        // exceeds 0 leaves the peak at position 0.
        if (v > best) {
            best = v;
            s.peakPosition = p;
        }
    }
    s.phaseLabel.visible = userStepped;
    s.phase = userStepped ? s.savedPhase : s.peakPosition;
}

QString PhaseLabelText(double phase, int n) {
    // For a phase of 0.1 and n = 256, 3.90625 is cut to 3 and the label reads f=0.03%.
    const double percent = std::trunc(phase / n * 10000.0) * 0.01;
    return QStringLiteral("f=") + QString::fromStdString(numtext::formatGeneral15(percent)) + QStringLiteral("%");
}

void StepSignum(TSignumFaze& s, double step, bool userStepped) {
    const int n = s.wave.count();
    // A wave without values has no trace and no phase to show.
    if (n < 1) return;
    if (!userStepped) s.phase = s.peakPosition;
    s.phaseLabel.visible = userStepped;
    if (ChartSeries* arrows = s.arrows) {
        arrows->clear();
        arrows->reserve(4 * n);
        const QColor red(255, 0, 0), yellow(255, 255, 0);
        for (int i = 0; i * 0.25 < n; ++i) {
            const double t = i * 0.25;
            // With a series of period n, n - t + phase is the mirror of t + phase about the phase,
            // so sum and difference give the even and odd parts. The second pair lies half a
            // sample further and forms the arrow's other end; mode 2 swaps the ends.
            const double a = seriesValue(s, t + s.phase);
            const double b = seriesValue(s, n - t + s.phase);
            const double a2 = seriesValue(s, t + 0.5 + s.phase);
            const double b2 = seriesValue(s, n - (t + 0.5) + s.phase);
            const QColor& colour = t < n / 2.0 ? red : yellow;
            if (s.mode == 2)
                arrows->addArrow(b2 + a2, b2 - a2, b + a, b - a, QString(), colour);
            else
                arrows->addArrow(b + a, b - a, b2 + a2, b2 - a2, QString(), colour);
        }
    }
    s.phase += step;
    // A phase of 0.05 stepped by -0.1 gives -0.05 and restarts at n.
    if (s.phase < 0.0) s.phase = n;
    s.savedPhase = s.phase;
    s.phaseLabel.text = PhaseLabelText(s.savedPhase, n);
}

} // namespace vez
