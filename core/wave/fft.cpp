#include "core/wave/fft.h"

#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>
#include <utility>

namespace fft {

namespace {
constexpr int kMaxLog2 = 24;

// One span: positions k of the lower half (r0, i0) meet those of the upper half (r1, i1)
// turned by the twiddle of k. Position 0's twiddle is exactly 1, so its products are
// exact and the loop needs no special case for it. The halves never overlap, which
// lets the compiler vectorise the loop.
void spanButterflies(double* __restrict r0, double* __restrict i0, double* __restrict r1,
                     double* __restrict i1, const double* __restrict c, const double* __restrict s,
                     int half) {
    for (int k = 0; k < half; ++k) {
        const double tr = r1[k] * c[k] - i1[k] * s[k];
        const double ti = r1[k] * s[k] + i1[k] * c[k];
        r1[k] = r0[k] - tr;
        i1[k] = i0[k] - ti;
        r0[k] += tr;
        i0[k] += ti;
    }
}
} // namespace

bool isPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

Radix2Tables::Radix2Tables(int n) : n_(n) {
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    for (int i = 0; i < n; ++i) {
        int r = 0;
        for (int b = 0; b < bits; ++b)
            if (i & (1 << b)) r |= 1 << (bits - 1 - b);
        if (i < r) {
            swaps_.push_back(i);
            swaps_.push_back(r);
        }
    }
    if (n < 2) return;
    // Every factor comes from the full-circle angle 2πt/n, the same angle a per-call
    // table indexed by t would hold, so the sums do not depend on the layout.
    cos_.resize(n - 1);
    sin_.resize(n - 1);
    for (int half = 1; half < n; half *= 2) {
        const int stride = n / (2 * half);
        for (int k = 0; k < half; ++k) {
            const double angle = 2.0 * std::numbers::pi * double(k * stride) / double(n);
            cos_[half - 1 + k] = std::cos(angle);
            sin_[half - 1 + k] = std::sin(angle);
        }
    }
}

void Radix2Tables::butterflies(double* re, double* im) const {
    for (std::size_t s = 0; s < swaps_.size(); s += 2) {
        const int i = swaps_[s], j = swaps_[s + 1];
        std::swap(re[i], re[j]);
        std::swap(im[i], im[j]);
    }
    if (n_ < 2) return;

    // Span 2: the only factor is 1, so no multiplication.
    for (int i = 0; i < n_; i += 2) {
        const double tr = re[i + 1], ti = im[i + 1];
        re[i + 1] = re[i] - tr;
        im[i + 1] = im[i] - ti;
        re[i] += tr;
        im[i] += ti;
    }
    for (int half = 2; half < n_; half *= 2) {
        const double* c = cos_.data() + (half - 1);
        const double* s = sin_.data() + (half - 1);
        for (int g = 0; g < n_; g += 2 * half)
            spanButterflies(re + g, im + g, re + g + half, im + g + half, c, s, half);
    }
}

const Radix2Tables* tablesFor(int n) {
    if (!isPowerOfTwo(n)) return nullptr;
    int log2 = 0;
    while ((1 << log2) < n)
        ++log2;
    if (log2 > kMaxLog2) return nullptr;

    static std::array<std::once_flag, kMaxLog2 + 1> once;
    static std::array<std::unique_ptr<const Radix2Tables>, kMaxLog2 + 1> tables;
    std::call_once(once[log2], [&] { tables[log2] = std::make_unique<Radix2Tables>(n); });
    return tables[log2].get();
}

} // namespace fft
