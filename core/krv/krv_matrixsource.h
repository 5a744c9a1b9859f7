#pragma once
// The program's Qi source of a KRV engine: a TMatrixCi whose workers report through the
// given poster; a pumped wait delivers their reports through the same poster.

#include "core/krv/krv_qisource.h"
#include "core/system/mainthreadposter.h"
#include "core/qi/qimatrix.h"

class MatrixCiQiSource final : public KrvQiSource {
public:
    // The poster must outlive the source (the program's poster lives for the whole run);
    // workers run in the given pool (null: the program's shared pool).
    explicit MatrixCiQiSource(MainThreadPoster& poster, WorkerPool* pool = nullptr)
        : poster_(&poster), matrix_(poster, pool) {}

    void SetProgressHandler(std::function<void(int)> handler) override {
        matrix_.OnProgress = std::move(handler);
    }
    int StartChannel(int k, const double* samples, int n) override {
        return matrix_.StartChannel(k, samples, n);
    }
    double GetValue(int row, int col, int mode) const override {
        return matrix_.GetValue(row, col, mode);
    }
    std::function<void(int)> PumpStep() const override {
        MainThreadPoster* poster = poster_;
        return [poster](int maxWaitMs) { poster->pump(maxWaitMs); };
    }

    TMatrixCi& Matrix() { return matrix_; }
    const TMatrixCi& Matrix() const { return matrix_; }

private:
    MainThreadPoster* poster_;
    TMatrixCi matrix_;
};
