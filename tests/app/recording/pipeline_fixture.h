#pragma once
// The recording window's logic fed with synthetic pulse streams through its sample queue:
// the real collector and splitter of the fake panel, pass-through filters and bank.

#include "core/signal/beatcollector.h"
#include "core/signal/wavesplit.h"
#include "recording_fixture.h"
#include "support/pulsestream.h"

#include <vector>

struct PipelineFixture : RecordingFixture {
    static constexpr double kRate = 372.0;
    int handOffs = 0;

    explicit PipelineFixture(int seriesLength = 1) {
        TWAVE_FRAME& c = panel.collector;
        c.mode = 0;
        c.sampleRate = kRate;
        c.setSeriesLength(seriesLength);
        panel.freq = kRate;
        rec->autoRegDown = true;
    }
    // The trigram method with the panel's default split set-up.
    void useTrigram(int seriesLength) {
        panel.method = 1;
        panel.methodItem = 1;
        TWaveSplit& s = panel.splitter;
        s.enabled = 1;
        s.SetupBanksRange(0.5, 0.25, 12.0, kRate, -2);
        TWAVE_FRAME settings;
        settings.sampleRate = kRate;
        settings.setSeriesLength(seriesLength);
        s.CopyFrameSettings(&settings);
        rec->UpdateCaptionAndMethod(1);
    }
    static std::vector<double> pulse(double seconds, double amplitude = 100.0) {
        testpulse::PulseStream p;
        p.sampleRate = kRate;
        p.amplitude = amplitude;
        return p.generate(static_cast<int>(seconds * kRate));
    }
    // Queues the samples a driver batch at a time and runs ticks until the queue is empty
    // or a tick hands the recording over; after each tick `each` runs.
    template <typename Each>
    void feed(const std::vector<double>& xs, Each each) {
        std::size_t at = 0;
        while (at < xs.size() || rec->SampleQueue.Count() > 0) {
            if (rec->SampleQueue.Count() < 40 && at < xs.size()) {
                const int n = static_cast<int>(std::min<std::size_t>(38, xs.size() - at));
                rec->SampleQueue.PushBlock(xs.data() + at, n);
                at += static_cast<std::size_t>(n);
            }
            if (rec->ProcessSampleTick()) {
                ++handOffs;
                return;
            }
            each();
        }
    }
    void feed(const std::vector<double>& xs) {
        feed(xs, [] {});
    }
};
