#pragma once
// TKRV4_1: the KRV analysis engine of one recording. It feeds the twelve channels to its Qi
// analyser, and when the analyser reports completion it computes the KRV tables from the
// Qi values, builds the 19 display curves, packs the result record and calls its owner
// back with the run counter of the latest request. A stored record ("DataMC") can be
// loaded back without computing.
//
// Everything runs on the main thread. The model tables (cells, bases, divisors, type,
// gender, group) are copied when a computation is requested, so a window editing the
// global tables meanwhile cannot change a computation already under way.

#include "core/krv/arrayvariant.h"
#include "core/krv/krv_compute.h"
#include "core/krv/krv_qisource.h"
#include "core/krv/krv_record.h"
#include "core/krv/krv_results.h"
#include "core/wave/pulswavepacket.h"
#include "core/wave/tedata.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class MainThreadPoster;
class WorkerPool;

class TKRV4_1 {
public:
    static constexpr int kChannels = 12;
    static constexpr int kCurves = 19;
    static constexpr int kCurvePoints = 128;

    // tables: where the model is copied from at each request (the global TabChange() when
    // null); it must outlive the engine.
    explicit TKRV4_1(std::unique_ptr<KrvQiSource> qi, const TTabChange* tables = nullptr);
    // The program's engine: a TMatrixCi whose workers report through the poster.
    explicit TKRV4_1(MainThreadPoster& poster, const TTabChange* tables = nullptr,
                     WorkerPool* pool = nullptr);
    ~TKRV4_1();
    TKRV4_1(const TKRV4_1&) = delete;
    TKRV4_1& operator=(const TKRV4_1&) = delete;

    // Called after each completed computation with the run counter of the latest request.
    // The handler may free the engine.
    std::function<void(int tag)> OnResult;

    int done = 0;        // 1 once the latest request has completed
    int computed = 0;    // set with done
    // 1 when the latest computation overflowed (model tables near the limits of the
    // doubles): its numbers are refused and read as zeros.
    int nonFinite = 0;
    int tag = 0;         // run counter of the latest Assign or SetChannel
    ArrayVariant result; // the packed record as stored
    TDataKRV packedData{};
    TPulsWavePacket packet;
    std::array<TEDATA, kCurves + 1> curves; // work waves of BuildCurves
    double maxT = 0, absMinT = 0;
    double idxE = 0, idxS = 0;
    TDataKRV live{}; // the record of the last computation or LoadBlob
    TKRV2_3 results;
    // The notes text of the analysed registration, kept out of the record (whose notes
    // bytes are always 0); emptied by LoadBlob.
    QString notes;

    // Channel k := the samples (period 0), started on the analyser.
    void SetChannel(int k, const double* samples, int count, int counter);
    // The engine's packet := a copy of the recording; its twelve channels are started.
    void Assign(const TPulsWavePacket& recording, int counter);
    void FeedChannels();
    // Waits up to `seconds` for done while delivering the workers' reports and other
    // events: 1 when done, 0 at the limit (at once for a limit of 0). The owner may be
    // closed meanwhile; an owner honours IsWaiting() by deferring the engine's release,
    // and an engine freed anyway ends the wait with 0 without touching itself.
    int WaitDone(double seconds);
    bool IsWaiting() const { return waitDepth_ > 0; }
    // The analyser's report: 1..11 finished channels, 777 all done.
    void OnCiEvent(int code);
    void Compute();
    // Fills w and curve of the live record from the packet, then packs.
    void BuildCurves();
    void Pack();
    // Takes a stored record (at least 24144 bytes, e.g. the 26000-byte "DataMC" value):
    // 1 and live := its record; 0 and nothing changed otherwise.
    int LoadBlob(const std::optional<QByteArray>& variant);

    // "Signs.txt" is read from this folder (the working directory when empty) on every
    // computation.
    void SetSignFolder(const QString& folder) { signFolder_ = folder; }
    const KrvModel& Model() const { return model_; }
    KrvQiSource& Qi() { return *qi_; }

private:
    void Request();
    void TakeModel();
    bool StartPendingChannels();
    bool AnyPending() const;
    void Finish();

    std::unique_ptr<KrvQiSource> qi_;
    const TTabChange* tables_;
    KrvModel model_;
    QString signFolder_;
    std::unique_ptr<KrvComputation> work_;
    std::array<bool, kChannels> pending_{};
    int starting_ = 0;
    int heldCode_ = 0;
    int waitDepth_ = 0;
    std::shared_ptr<bool> alive_;
};

// Evaluates the Fourier series of a transformed wave of transform size 128 over harmonics
// 1..63 at the 128 angles 2πj/128 (positions j·n/128 of an n-sample wave).
void SampleCurve(const TEDATA& wave, double out[TKRV4_1::kCurvePoints]);
