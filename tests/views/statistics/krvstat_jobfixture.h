#pragma once
// A job timer the test fires by hand.

#include "views/statistics/krvstatjobs.h"

struct ManualTimer final : JobTimer {
    int ms = -1;
    std::function<void()> pendingFire;
    int starts = 0;
    void start(int m, std::function<void()> fire) override {
        ms = m;
        pendingFire = std::move(fire);
        ++starts;
    }
    void stop() override {
        ms = -1;
        pendingFire = nullptr;
    }
    bool pending() const { return bool(pendingFire); }
    void fire() {
        auto f = std::move(pendingFire);
        pendingFire = nullptr;
        ms = -1;
        if (f) f();
    }
    // Fires deferred steps (0 ms) until none is pending or a longer wait is.
    void runDeferred(int limit = 100000) {
        while (pending() && ms == 0 && limit-- > 0)
            fire();
    }
};
