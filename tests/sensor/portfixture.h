#pragma once
// A measuring driver on the fake line, in virtual time, with its own shared state, and its
// log lines collected without their time stamps.

#include "platform/serial/fakeserialline.h"
#include "sensor/mport.h"

#include <QStringList>
#include <functional>
#include <memory>

// Virtual time that can run a hook inside a wait (as a nested event loop would run a
// handler) and records each wait with the state of the abort flag.
class HookTiming final : public PortTiming {
public:
    double nowMs() override { return now; }
    void waitMs(double ms, const std::atomic<int>* abort) override {
        if (ms <= 0) return;
        waits.push_back(ms);
        abortDuringWait.push_back(watched ? watched->load() : -1);
        (void)abort;
        now += ms;
        waited += ms;
        if (hook) hook();
    }
    double now = 1000.0;
    double waited = 0.0;
    std::vector<double> waits;
    std::vector<int> abortDuringWait;
    const std::atomic<int>* watched = nullptr;
    std::function<void()> hook;
};

struct PortFixture {
    serial::FakeSerialLine* line = nullptr;
    std::shared_ptr<serial::FixedPortLister> lister =
        std::make_shared<serial::FixedPortLister>(std::vector<std::string>{"ttyS1", "ttyS10"});
    HookTiming timing;
    std::atomic<int> abort{0};
    SharedPortName inUse;
    QStringList log;
    QStringList stamps;
    std::unique_ptr<TMPort> port; // last: its destructor still logs

    PortFixture() {
        auto fake = std::make_unique<serial::FakeSerialLine>();
        line = fake.get();
        port = std::make_unique<TMPort>(std::move(fake), lister);
        port->setTiming(&timing);
        port->setScanAbortFlag(&abort);
        port->setPortInUse(&inUse);
        timing.watched = &abort;
        port->OnLog = [this](const QString& s) {
            stamps << s.left(13);
            log << s.mid(13);
        };
    }
    QStringList takeLog() {
        QStringList l = log;
        log.clear();
        return l;
    }
    int callCount(const std::string& name) const {
        int n = 0;
        for (const auto& c : line->calls())
            n += c == name;
        return n;
    }
};
