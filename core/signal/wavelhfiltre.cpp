/*
 * Runs each sample through a chain of switchable stages, every one working on the value the
 * previous one left. Stage memory lives in the object, so samples must arrive in order and one
 * instance serves one signal.
 */
#include "core/signal/wavelhfiltre.h"

#include <algorithm>

namespace {

// The length a stage runs with, or 0 when it sits out this sample.
int activeLength(std::uint8_t on, int length) {
    // A length of 1, zero or below also counts as off, so no filter is called with a window under
    // 2.
    if (!on) return 0;
    length = std::min(length, kMaxFilterLength);
    return length >= 2 ? length : 0;
}

} // namespace

TWaveLHFiltre::TWaveLHFiltre() {
    Reset();
}

void TWaveLHFiltre::Reset() {
    Lf1 = Lf2 = Lf3 = Hf1 = Hf2 = Hf3 = S0 = S1 = S2 = 0;
    Invert = 0;
    Lf1On = Lf2On = Lf3On = Hf1On = Hf2On = Hf3On = S0On = S1On = S2On = KuOn = 0;
    FilterOn = 0;
    // Ku is 0 here, so switching KuOn on before setting it silences every output but the bypass.
    Input = Output = Ku = S1u = S2u = 0.0;
    Bypass = 1;
    Stage0.Reset();
    Stage1.Reset();
    Stage2.Reset();
    for (TWAVE_FILTR* f : {&LfFilter1, &LfFilter2, &LfFilter3, &HfFilter1, &HfFilter2, &HfFilter3})
        f->Reset();
}

double TWaveLHFiltre::Apply(double x) {
    if (Invert) x = -x;
    Input = x;
    double v = x;
    if (KuOn) {
        v *= Ku;
        x = v; // the unfiltered output carries the gain too
    }
    // Subtracts the leaky level, whereas S1 and S2 replace the value with theirs.
    if (int n = activeLength(S0On, S0)) v -= TWAVE_FILTR::InitLeaky(Stage0, v, n, 1.0);
    if (int n = activeLength(S1On, S1)) v = TWAVE_FILTR::InitLeaky(Stage1, v, n, S1u);
    if (int n = activeLength(Hf1On, Hf1)) v = HfFilter1.Slope(v, n);
    if (int n = activeLength(Lf1On, Lf1)) v = LfFilter1.MovingAverage(v, n);
    if (int n = activeLength(Hf2On, Hf2)) v = HfFilter2.Slope(v, n);
    if (int n = activeLength(Lf2On, Lf2)) v = LfFilter2.MovingAverage(v, n);
    if (int n = activeLength(Hf3On, Hf3)) v = HfFilter3.Slope(v, n);
    if (int n = activeLength(Lf3On, Lf3)) v = LfFilter3.MovingAverage(v, n);
    if (int n = activeLength(S2On, S2)) v = TWAVE_FILTR::InitLeaky(Stage2, v, n, S2u);

    // The stages have run even under bypass, so their states are current when it ends. With input
    // 3, Invert on and Ku 2 switched on, bypass gives -3 and FilterOn 0 gives -6.
    Output = Bypass ? Input : (FilterOn ? v : x);
    return Output;
}
