#pragma once
// The Qi analyser of one recording: twelve Qi channels (side 1 = channels 0..5, side 2 =
// channels 6..11; channels k and k + 6 form pair k), their workers, and the result tables
// computed once all twelve have ended.
//
// Everything here runs on the main thread; only the channels' workers compute elsewhere,
// and their ends arrive through the poster given at construction. The owner hears through
// OnProgress: the number of finished channels after each end, then kDoneCode once all
// twelve are done and the tables are computed.

#include "core/system/mainthreadposter.h"
#include "core/qi/qichannel.h"
#include "core/qi/qiresults.h"

#include <array>
#include <functional>

class TMatrixCi {
public:
    static constexpr int kChannelCount = 12;
    static constexpr int kDoneCode = 777;

    // Workers run in the given pool (null: the program's shared pool) and end through the
    // poster.
    explicit TMatrixCi(MainThreadPoster& poster, WorkerPool* pool = nullptr);
    // Stops every running worker and waits for them; none of them reports any more.
    ~TMatrixCi();
    TMatrixCi(const TMatrixCi&) = delete;
    TMatrixCi& operator=(const TMatrixCi&) = delete;

    // Called with 1..11 as channels end, then kDoneCode. Runs inside a channel's end
    // notice on the main thread; the handler may start channels again or destroy the
    // analyser (the analyser touches nothing after calling it).
    std::function<void(int)> OnProgress;

    // 0 for k outside 0..11 or while channel k's worker runs; otherwise starts the channel
    // on the samples, resets the finished count and returns 1.
    int StartChannel(int k, const double* samples, int n);
    // Counts the channels without a running worker (never started ones included); at 12
    // computes the tables and reports kDoneCode, otherwise reports the count. Returns the
    // count.
    int CheckDone();
    // Takes every channel's deviations and energy and computes all tables; returns 1.
    int Compute();
    // Re-evaluates both sides on their current inputs (the tables stay as they are).
    void Evaluate();

    double GetValue(int row, int col, int mode) const { return results_.GetValue(row, col, mode); }
    // GetValue for callers that hold the analyser by pointer; 0.0 for none.
    static double Value(const TMatrixCi* matrix, int row, int col, int mode) {
        return matrix ? matrix->GetValue(row, col, mode) : 0.0;
    }
    double GetMapped(int row, int col, int mode, int table, int element) const {
        return results_.GetMapped(row, col, mode, table, element);
    }
    int ApplyThreshold(double level, int plain, int mode) {
        return results_.ApplyThreshold(level, plain, mode);
    }
    double CellValue(int row, int col, int mode) const {
        return results_.CellValue(row, col, mode);
    }
    double Index1(int s) const { return results_.Index1(s); }
    double Stability(int s) const { return results_.Stability(s); }
    double Index3(int s) const { return results_.Index3(s); }
    double Index4(int s) const { return results_.Index4(s); }

    // The tables as one value; copy it to keep the results apart from the analyser.
    const QiResults& results() const { return results_; }
    // Replaces the tables by another analyser's (a copy of an analysis window shows the
    // original's results without computing); the channels and their workers stay as they are.
    void SetResults(const QiResults& results) { results_ = results; }

    TVectorCi& channel(int k) { return channels_[static_cast<std::size_t>(k)]; }
    const TVectorCi& channel(int k) const { return channels_[static_cast<std::size_t>(k)]; }
    int channelCount() const { return kChannelCount; }
    int finishedCount() const { return finishedCount_; }

private:
    std::array<TVectorCi, kChannelCount> channels_;
    QiResults results_;
    int finishedCount_ = 0;
};
