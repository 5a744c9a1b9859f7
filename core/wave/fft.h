#pragma once
// Radix-2 transform used by the wave vector. The bit-reversal swaps and the twiddle
// factors of each power-of-two size are computed once and then shared read-only by
// every caller on every thread, so a transform allocates nothing after the first one
// of its size.

#include <vector>

namespace fft {

bool isPowerOfTwo(int n);

class Radix2Tables {
public:
    explicit Radix2Tables(int n);

    int size() const { return n_; }

    // Unscaled in-place butterflies on n points. The twiddles turn by +2πk/n, so
    // for a real input x: re[k] = Σ x[m]·cos(2πkm/n) and im[k] = Σ x[m]·sin(2πkm/n).
    void butterflies(double* re, double* im) const;

private:
    int n_;
    // Index pairs (i, j), i < j, exchanged by the bit-reversal permutation.
    std::vector<int> swaps_;
    // Twiddles of the stage with half-span h live at [h - 1, 2h - 1): entry h - 1 + k
    // holds cos and sin of 2π·(k·n/2h)/n, the factor of position k inside a span.
    std::vector<double> cos_;
    std::vector<double> sin_;
};

// Shared tables of size n, built on first use (thread-safe); null when n is not a
// power of two between 1 and 2^24.
const Radix2Tables* tablesFor(int n);

} // namespace fft
