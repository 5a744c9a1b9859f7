#include "core/herbs/herbfit.h"

#include <algorithm>
#include <charconv>
#include <cmath>

TRResource::TRResource() {
    Allocate();
}

int TRResource::Allocate() {
    const int n = VectorLength;
    if (n < 1) return 0;
    TargetVector.assign(n, 0.0);
    ResidualVector.assign(n, 0.0);
    EffectVector.assign(n, 0.0);
    allocated_ = n;
    return 1;
}

void TRResource::FreeVectors() {
    TargetVector = {};
    ResidualVector = {};
    EffectVector = {};
    allocated_ = 0;
}

int TRResource::length() const {
    return std::max(0, std::min(VectorLength, allocated_));
}

namespace {
// Values beyond what the caller's array holds count as 0.
int usable(int count, int n) {
    return count < 0 ? n : std::min(count, n);
}
} // namespace

int TRResource::SetTarget(const double* target, int count) {
    if (!target) return 0;
    const int n = length();
    const int m = usable(count, n);
    for (int i = 0; i < n; ++i) {
        TargetVector[i] = i < m ? target[i] : 0.0;
        ResidualVector[i] = 0.0;
    }
    return 1;
}

int TRResource::SetEffect(const double* herb, int count) {
    if (!herb) return 0;
    const int n = length();
    const int m = usable(count, n);
    for (int i = 0; i < n; ++i) {
        EffectVector[i] = i < m ? -herb[i] : 0.0;
        ResidualVector[i] = 0.0;
    }
    return 1;
}

void TRResource::ComputeNorm() {
    Norm = 0;
    for (int i = 0, n = length(); i < n; ++i)
        Norm += std::fabs(TargetVector[i]);
}

void TRResource::ComputeScale() {
    double see = 0, ste = 0;
    for (int i = 0, n = length(); i < n; ++i) {
        see += EffectVector[i] * EffectVector[i];
        ste += TargetVector[i] * EffectVector[i];
    }
    As = std::fabs(see) <= 0.0001 ? 0.0 : ste / see;
    AbsScale = std::fabs(As);
}

void TRResource::ComputeForce() {
    Fr = 0;
    for (int i = 0, n = length(); i < n; ++i)
        Fr += std::fabs(EffectVector[i] * AbsScale);
    Fd = Fr;
}

void TRResource::ComputeCorrelation() {
    const int n = length();
    double se = 0, st = 0, see = 0, stt = 0, ste = 0;
    for (int i = 0; i < n; ++i) {
        const double e = EffectVector[i], t = TargetVector[i];
        se += e;
        st += t;
        see += e * e;
        stt += t * t;
        ste += t * e;
    }
    Kr = 0;
    if (n < 1) return;
    const double sxy = ste - se * st / n;
    const double sxx = see - se * se / n;
    const double syy = stt - st * st / n;
    if (sxx * syy > 0) Kr = sxy / std::sqrt(sxx * syy) * 100;
}

void TRResource::ComputeResidual() {
    const int n = length();
    const double m = AbsScale;
    if (m == 0) {
        Fdr = 100.0;
        std::fill(ResidualVector.begin(), ResidualVector.begin() + n, 0.0);
        return;
    }
    double s = 0;
    for (int i = 0; i < n; ++i) {
        ResidualVector[i] = TargetVector[i] - EffectVector[i] * m;
        s += std::fabs(ResidualVector[i]);
    }
    Fdr = Norm > 0 ? s * 100 / Norm : s;
}

// A position the dose corrects completely (residual exactly 0) counts as improved by
// its whole target value; without a dose nothing was applied and nothing counts.
void TRResource::ComputeImprovement() {
    double p = 0, m = 0;
    if (AbsScale != 0) {
        for (int i = 0, n = length(); i < n; ++i) {
            const double d = std::fabs(TargetVector[i]) - std::fabs(ResidualVector[i]);
            if (d > 0)
                p += d;
            else if (d < 0)
                m += -d;
        }
    }
    double denom = Norm;
    if (!(Norm > 0)) {
        denom = 1;
        Norm = 0;
    }
    Em = m / denom * 100;
    Ep = p / denom * 100;
    E = p / (denom + m) * 100;
}

double TRResource::Solve(const double* herb, int count) {
    ResetResults();
    if (!SetEffect(herb, count)) return Fr;
    ComputeNorm();
    ComputeScale();
    ComputeForce();
    ComputeCorrelation();
    ComputeResidual();
    ComputeImprovement();
    return Fr;
}

namespace {
// "%6.2f" and back through the decimal text: to_chars with fixed precision rounds the
// exact binary value as printf does (ties to even), locale-free.
double roundTwoByText(double v) {
    char buf[400];
    const auto out = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    if (out.ec != std::errc()) return v;
    double back = v;
    std::from_chars(buf, out.ptr, back);
    return back;
}

// The same result without the text: v·100 is split exactly into y + err (fma), so the
// fraction is compared with one half exactly; n/100 is then the double nearest to the
// decimal the text would hold, as division rounds correctly.
double roundTwo(double v) {
    const double a = std::fabs(v);
    if (!(a < 1e13)) return roundTwoByText(v); // huge, infinite or NaN
    const double y = a * 100.0;
    const double err = std::fma(a, 100.0, -y);
    double n = std::floor(y);
    const double f = y - n; // exact: y < 2^52
    // Below a quarter the error cannot reach one half; above it f - 0.5 is exact.
    if (f >= 0.25) {
        const double half = f - 0.5;
        if (half > -err || (half == -err && std::fmod(n, 2.0) != 0)) n += 1;
    }
    const double r = n / 100.0;
    return std::signbit(v) ? -r : r;
}
} // namespace

void TRResource::RoundResults() {
    for (double* r : {&E, &Ep, &Em, &Fr, &Norm, &Fd, &Fdr, &Kr, &AbsScale, &As})
        *r = roundTwo(*r);
}

void TRResource::ResetResults() {
    E = Ep = Em = Fr = Norm = Fd = Kr = AbsScale = As = 0;
    Fdr = 100.0;
}
