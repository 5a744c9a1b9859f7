#pragma once
// What the KRV engine needs of a Qi analyser: start a channel on samples, hear the
// finished-channel counts and the completion code, read the Qi values, and let a waiting
// caller deliver the workers' reports. The program's analyser is TMatrixCi; tests drive
// the engine with a scripted one.

#include <functional>

class KrvQiSource {
public:
    static constexpr int kDoneCode = 777;

    virtual ~KrvQiSource() = default;

    // The handler hears 1..11 as channels end, then kDoneCode once all twelve are done and
    // the values are ready. It runs on the main thread and may start channels again.
    virtual void SetProgressHandler(std::function<void(int)> handler) = 0;
    // 0 when channel k still runs a worker (nothing changes), else starts it and returns 1.
    virtual int StartChannel(int k, const double* samples, int n) = 0;
    // Qi value by row, column and mode (1 yang side, 2 yin side).
    virtual double GetValue(int row, int col, int mode) const = 0;
    // One step of a pumped wait: delivers what the workers have posted, waiting up to
    // maxWaitMs for something. The step must stay callable after this source is destroyed
    // (a handler run by it may free the source's owner).
    virtual std::function<void(int maxWaitMs)> PumpStep() const = 0;
};
