/*
 * Prepares a single-frequency detector and provides a ring buffer of recent samples. Both branches
 * of Setup settle a whole window length and pass it to buildTables, which fills the sine and
 * cosine tables or reuses matching ones, and then clears the history. Tables and history share the
 * same slots, so clearing one must not disturb the other. The ring buffer is independent of the
 * detector.
 */
#include "core/signal/realf.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

double KtRealF = 1.0;

double TReal_F::BytesFor(double n) {
    return static_cast<double>(sizeof(TReal_F)) + n * static_cast<double>(sizeof(Slot));
}

// Setting tableLength_ to 0 also marks the tables as gone, so a later set-up cannot take them for
// reusable.
void TReal_F::fail() {
    windowLength_ = 0;
    slots_.clear();
    slots_.shrink_to_fit();
    tableLength_ = 0;
    ringIndex_ = 0;
}

void TReal_F::Renew() {
    // The slots must be moved out first, because the assignment below resets the whole object.
    // Their old history stays in them until buildTables clears it.
    std::vector<Slot> slots = std::move(slots_);
    const int length = tableLength_;
    const double step = tableStep_, gain = tableGain_;
    *this = TReal_F();
    slots_ = std::move(slots);
    tableLength_ = length;
    tableStep_ = step;
    tableGain_ = gain;
}

int TReal_F::Setup(double f, double fs, double df) {
    if (df > 0.0) {
        if (!std::isfinite(f) || !std::isfinite(fs) || f < 0.0 || fs <= df) {
            fail();
            return 0;
        }
        sampleRate_ = fs;
        frequency_ = f;
        bandWidth_ = df;
        // The added fraction makes the cast round roughly to the nearest length: 100 / 6 = 16.67
        // becomes 17, 100 / 3 = 33.33 becomes 33.
        const double q = fs / df + 0.55555555;
        // A band so narrow that the window does not fit is a failed set-up.
        if (!(q < kMaxWindow + 1.0) || q < 2.0) {
            fail();
            return 0;
        }
        const int n = static_cast<int>(q);
        // The band is recomputed from the whole window length: a requested 6 at fs = 100 becomes
        // 100 / 17, about 5.88.
        bandWidth_ = fs / n;
        if (!buildTables(n, f / bandWidth_)) return 0;
        setupMode_ = 0;
        return 1;
    }
    if (!std::isfinite(f) || !std::isfinite(fs) || fs <= 0.0 || f <= 0.0) {
        fail();
        return 0;
    }
    sampleRate_ = fs;
    frequency_ = f;
    const double q = fs / f;
    if (!(q < kMaxWindow + 1.0) || q < 2.0) {
        fail();
        return 0;
    }
    const int n = static_cast<int>(q);
    // The frequency moves to one whose period is a whole number of samples: 7 at fs = 100 gives a
    // window of 14 and about 7.14.
    frequency_ = fs / n;
    if (!buildTables(n, 1.0)) return 0;
    setupMode_ = 1;
    return 1;
}

int TReal_F::buildTables(int n, double k) {
    forgetSin_ = forgetCos_ = 0.0;
    const double gain = unitGain_ ? 1.0 : 2.0 / n;
    double step = 2.0 * std::numbers::pi / n;
    // k of one or less (f at or below the band) gives one cycle per window.
    if (k > 1.0) step *= k;
    // The same window, step and gain give the same tables: only the history starts anew.
    const bool same = tableLength_ == n && slots_.size() == static_cast<std::size_t>(n) &&
                      tableStep_ == step && tableGain_ == gain;
    if (!same) {
        // Cleared before the allocation and set again only once the tables are filled, so
        // half-built tables never count as valid.
        tableLength_ = 0;
        try {
            slots_.assign(static_cast<std::size_t>(n), Slot{0.0, 0.0, 0.0, 0.0});
        } catch (const std::bad_alloc&) {
            fail();
            return 0;
        }
    }
    windowLength_ = n;
    Reset(n);
    if (!same) {
        for (int i = 0; i < n; ++i) {
            const double phase = (i + 1) * step;
            Slot& s = slots_[static_cast<std::size_t>(i)];
            s.sinTable = gain * std::sin(phase);
            s.cosTable = gain * std::cos(phase);
        }
        tableLength_ = n;
        tableStep_ = step;
        tableGain_ = gain;
    }
    phaseStep_ = step * 180.0 / std::numbers::pi;
    frequencySquared_ = frequency_ * frequency_;
    powerOrder_ = 0;
    frequencyPower_ = 1.0;
    lambdaValid_ = false;
    return 1;
}

// Clears the sums and the history but leaves the tables in the slots intact.
void TReal_F::Reset(int n) {
    sumCos_ = sumSin_ = 0.0;
    amplitude_ = 0.0;
    ringIndex_ = 0;
    n = std::min(n, static_cast<int>(slots_.size()));
    for (int i = 0; i < n; ++i) {
        slots_[static_cast<std::size_t>(i)].historyCos = 0.0;
        slots_[static_cast<std::size_t>(i)].historySin = 0.0;
    }
}

void TReal_F::SetAcAsData(int flag) {
    const bool backToSliding = acAsData_ && !flag;
    acAsData_ = flag;
    forgetSin_ = forgetCos_ = 0.0;
    // On leaving the other mode the running sums are rebuilt from the history, so that they match
    // what the slots hold.
    if (backToSliding) {
        double c = 0.0;
        double s = 0.0;
        for (const Slot& slot : slots_) {
            c += slot.historyCos;
            s += slot.historySin;
        }
        sumCos_ = c;
        sumSin_ = s;
    }
}

// ---- TWaveStack ----

TWaveStack::TWaveStack(int length) {
    SetLength(length);
}

// A length below 2 leaves the buffer empty; Push then does nothing and ValueAt returns 0.
int TWaveStack::SetLength(int length) {
    Clear();
    if (length < 2) return 0;
    buffer_.assign(static_cast<std::size_t>(length), 0.0);
    length_ = length;
    return 1;
}

void TWaveStack::Push(double x) {
    if (buffer_.empty()) return;
    lastValue_ = x;
    buffer_[static_cast<std::size_t>(writeIndex_)] = x;
    writeIndex_ = writeIndex_ + 1 == length_ ? 0 : writeIndex_ + 1;
    ++pushCount_;
}

// Index 0 is the oldest value and length_ - 1 the newest, because writeIndex_ points at the slot
// to be overwritten next. With length 4, after pushing 1 to 5, ValueAt(0) is 2 and ValueAt(3) is
// 5.
double TWaveStack::ValueAt(int i) const {
    if (buffer_.empty() || i < 0 || i >= length_) return 0.0;
    return buffer_[static_cast<std::size_t>((writeIndex_ + i) % length_)];
}

// Copies n values in time order, ending skip values before the newest; in a ring holding 2, 3, 4,
// 5, skip = 1 and n = 2 give 3, 4. Positions outside the ring read as 0. The result points into
// copy_, which the next call may overwrite or move and which Clear releases.
const double* TWaveStack::CopyLast(int skip, int n) {
    if (n < 1) return nullptr;
    if (copy_.size() < static_cast<std::size_t>(n)) copy_.resize(static_cast<std::size_t>(n));
    const long long first = static_cast<long long>(length_) - skip - n;
    for (int i = 0; i < n; ++i) {
        const long long pos = first + i;
        copy_[static_cast<std::size_t>(i)] =
            pos < 0 || pos >= length_ ? 0.0 : ValueAt(static_cast<int>(pos));
    }
    return copy_.data();
}

void TWaveStack::Clear() {
    buffer_.clear();
    buffer_.shrink_to_fit();
    copy_.clear();
    copy_.shrink_to_fit();
    length_ = writeIndex_ = pushCount_ = 0;
    lastValue_ = 0.0;
}
