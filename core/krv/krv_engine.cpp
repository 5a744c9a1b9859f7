#include "core/krv/krv_engine.h"

#include "core/krv/channelorder.h"
#include "core/krv/krv_matrixsource.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {
struct AngleTable {
    double cosine[TKRV4_1::kCurvePoints];
    double sine[TKRV4_1::kCurvePoints];
    AngleTable() {
        for (int m = 0; m < TKRV4_1::kCurvePoints; ++m) {
            const double a = 2.0 * std::numbers::pi * m / TKRV4_1::kCurvePoints;
            cosine[m] = std::cos(a);
            sine[m] = std::sin(a);
        }
    }
};

const AngleTable& angles() {
    static const AngleTable table;
    return table;
}
} // namespace

void SampleCurve(const TEDATA& wave, double out[TKRV4_1::kCurvePoints]) {
    constexpr int n = TKRV4_1::kCurvePoints;
    const auto c = wave.cosCoef();
    const auto s = wave.sinCoef();
    if (wave.transformSize() != n || std::ssize(c) < n || std::ssize(s) < n) {
        // Only waves of another transform size take the slow road.
        TEDATA copy = wave;
        for (int j = 0; j < n; ++j)
            out[j] = copy.SeriesAt(double(j) * copy.count() / n, 1, n / 2 - 1);
        return;
    }
    // cos(k·2πj/128) = cosine[k·j mod 128]: the whole evaluation is table look-ups. The
    // angle of point 128 - j is minus that of point j, so each pass gives two points.
    const AngleTable& t = angles();
    for (int j = 0; j <= n / 2; ++j) {
        double cosSum = 0.0, sinSum = 0.0;
        int m = j;
        for (int k = 1; k < n / 2; ++k, m = (m + j) & (n - 1)) {
            cosSum += t.cosine[m] * c[k];
            sinSum += t.sine[m] * s[k];
        }
        out[j] = cosSum + sinSum;
        if (j > 0 && j < n / 2) out[n - j] = cosSum - sinSum;
    }
}

TKRV4_1::TKRV4_1(std::unique_ptr<KrvQiSource> qi, const TTabChange* tables)
    : qi_(std::move(qi)), tables_(tables ? tables : &TabChange()),
      work_(std::make_unique<KrvComputation>()), alive_(std::make_shared<bool>(true)) {
    model_ = tables_->Snapshot();
    qi_->SetProgressHandler([this](int code) { OnCiEvent(code); });
}

TKRV4_1::TKRV4_1(MainThreadPoster& poster, const TTabChange* tables, WorkerPool* pool)
    : TKRV4_1(std::make_unique<MatrixCiQiSource>(poster, pool), tables) {}

TKRV4_1::~TKRV4_1() {
    *alive_ = false;
    OnResult = nullptr;
    // The analyser goes first: none of its workers may report into a half-destroyed engine.
    qi_->SetProgressHandler(nullptr);
    qi_.reset();
}

void TKRV4_1::TakeModel() {
    model_ = tables_->Snapshot();
}

void TKRV4_1::SetChannel(int k, const double* samples, int count, int counter) {
    tag = counter;
    done = 0;
    TakeModel();
    // The packet keeps the samples: a channel the busy analyser refuses is restarted from
    // there once its worker has ended.
    packet.SetChannel(samples, count, 0.0, k);
    if (k < 0 || k >= kChannels) return;
    pending_[static_cast<std::size_t>(k)] = true;
    Request();
}

void TKRV4_1::Assign(const TPulsWavePacket& recording, int counter) {
    tag = counter;
    if (&recording != &packet) packet.Assign(recording);
    done = 0;
    FeedChannels();
}

void TKRV4_1::FeedChannels() {
    done = 0;
    TakeModel();
    pending_.fill(true);
    Request();
}

void TKRV4_1::Request() {
    heldCode_ = 0;
    StartPendingChannels();
    // An analyser that runs inline has already finished; its report was held back until
    // every channel had been started.
    if (heldCode_ == KrvQiSource::kDoneCode && !AnyPending()) Finish();
}

bool TKRV4_1::StartPendingChannels() {
    bool started = false;
    ++starting_;
    for (int k = 0; k < kChannels; ++k) {
        if (!pending_[static_cast<std::size_t>(k)]) continue;
        const TEDATA& wave = packet.Channel[static_cast<std::size_t>(k)];
        const auto values = wave.values();
        if (qi_->StartChannel(k, values.data(), static_cast<int>(values.size()))) {
            pending_[static_cast<std::size_t>(k)] = false;
            started = true;
        }
    }
    --starting_;
    return started;
}

bool TKRV4_1::AnyPending() const {
    return std::any_of(pending_.begin(), pending_.end(), [](bool p) { return p; });
}

void TKRV4_1::OnCiEvent(int code) {
    if (starting_ > 0) {
        heldCode_ = code;
        return;
    }
    if (AnyPending()) {
        // A channel refused while it still worked on an earlier request may be free now.
        heldCode_ = 0;
        if (StartPendingChannels()) code = heldCode_;
    }
    // Only a completion with every channel on the latest data counts: a result never mixes
    // two recordings.
    if (code != KrvQiSource::kDoneCode || AnyPending()) return;
    Finish();
}

void TKRV4_1::Finish() {
    computed = 1;
    done = 1;
    Compute();
    if (OnResult) {
        // The handler may replace OnResult or free the engine: call a copy, last.
        const auto report = OnResult;
        report(tag);
    }
}

int TKRV4_1::WaitDone(double seconds) {
    if (!(seconds > 0)) return 0;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // Everything the wait needs after a pump is held locally: a handler run inside the pump
    // may free this engine and its analyser.
    const std::shared_ptr<bool> alive = alive_;
    const auto pump = qi_->PumpStep();
    ++waitDepth_;
    struct Leave {
        const std::shared_ptr<bool>& alive;
        int& depth;
        ~Leave() {
            if (*alive) --depth;
        }
    } leave{alive, waitDepth_};
    double elapsed = 0.0;
    while (elapsed < seconds) {
        if (done == 1) return 1;
        const double remainingMs = (seconds - elapsed) * 1000.0;
        pump(static_cast<int>(std::clamp(remainingMs, 0.0, 20.0)));
        if (!*alive) return 0;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return 0;
}

void TKRV4_1::Compute() {
    KrvQiInput input;
    for (int s = 0; s < 2; ++s)
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 5; ++c)
                input.q[s][r][c] = qi_->GetValue(r, c, s + 1);
    const T_SignFile signs(signFolder_);
    KrvComputation& w = *work_;
    computeKrv(input, model_, signs, w);
    nonFinite = krvComputationFinite(w) ? 0 : 1;
    if (nonFinite) w = KrvComputation{};
    live = w.record;
    results = w.results;
    idxE = w.idxE;
    idxS = w.idxS;
    maxT = w.maxT;
    absMinT = w.absMinT;
    BuildCurves();
}

void TKRV4_1::BuildCurves() {
    for (int k = 0; k < kCurves; ++k) {
        curves[static_cast<std::size_t>(k)].Clear();
        curves[static_cast<std::size_t>(k)].Fill(0.0, kCurvePoints);
        live.w[k] = 0.0;
    }
    for (int m = 0; m < kChannels; ++m) {
        const auto c = static_cast<std::size_t>(ChannelOrder[static_cast<std::size_t>(m)]);
        const int i = m + 7;
        const int p = m / 2 + 1;
        TEDATA& own = curves[static_cast<std::size_t>(i)];
        // An empty channel leaves its curve at 128 zeros.
        own.Assign(packet.Channel[c]);
        live.w[i] = packet.TPLS[c];
        live.w[p] += live.w[i] / 2;
        curves[static_cast<std::size_t>(p)].Accumulate(own, 0, false);
        curves[0].Accumulate(own, 0, false);
        live.w[0] += live.w[i] / 12;
    }
    for (int k = 0; k < kCurves; ++k) {
        TEDATA& curve = curves[static_cast<std::size_t>(k)];
        if (curve.Transform())
            SampleCurve(curve, live.curve[k]);
        else
            std::fill(live.curve[k], live.curve[k] + kCurvePoints, 0.0);
    }
    Pack();
}

void TKRV4_1::Pack() {
    live.reserved0 = 0;
    live.reserved1 = 0;
    live.notes = 0;
    packedData = live;
    result.SetBytes(&packedData, static_cast<int>(kDataKrvSize));
}

int TKRV4_1::LoadBlob(const std::optional<QByteArray>& variant) {
    if (!variant || variant->size() < static_cast<qsizetype>(kDataKrvSize)) return 0;
    result.FromVariant(variant);
    std::memcpy(&live, variant->constData(), kDataKrvSize);
    // Whatever a foreign writer left there, the notes bytes are data, never a reference.
    live.notes = 0;
    notes.clear();
    return 1;
}
