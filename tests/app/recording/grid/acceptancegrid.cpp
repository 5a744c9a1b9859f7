#include "acceptancegrid.h"

#include "app/recording/regform.h"
#include "app/sensor/sensorform.h"
#include "core/system/mainthreadposter.h"
#include "core/text/numtext.h"
#include "sensor/sensorpanel.h"
#include "support/fakeshelllinks.h"
#include "support/tempdir.h"
#include "tests/sensor/panelfixture.h"
#include "tools/sensorsim/fakedevice.h"

#include <QPointer>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <sstream>

namespace grid {

namespace {

constexpr double Fs = 377.0;
constexpr double MvPerStep = 3300.0 / 4096.0;
const int kTrigramOrder[12] = {1, 7, 0, 6, 4, 10, 3, 9, 2, 8, 5, 11};

// Keeps the packet the window hands to the archive.
struct KeepingArchive : FakeArchiveLink {
    using FakeArchiveLink::FakeArchiveLink;
    std::optional<TPulsWavePacket> saved;
    SaveRecordingResult SaveRecording(const TPulsWavePacket& p, int ID, double created,
                                      const QString& fio) override {
        saved = p;
        return FakeArchiveLink::SaveRecording(p, ID, created, fio);
    }
};

double pearson(const double* a, const double* b, int n) {
    double ma = 0, mb = 0;
    for (int i = 0; i < n; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= n;
    mb /= n;
    double sab = 0, saa = 0, sbb = 0;
    for (int i = 0; i < n; ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0.0;
}

// The best correlation over the circular shifts: where a stored beat starts within the
// period is the collector's choice, its shape is what counts.
double shiftedCorrelation(const std::vector<double>& stored, const std::vector<double>& truth) {
    const int n = int(std::min(stored.size(), truth.size()));
    if (n < 10) return 0.0;
    std::vector<double> rolled(static_cast<std::size_t>(n));
    double best = -1.0;
    for (int s = 0; s < n; ++s) {
        for (int i = 0; i < n; ++i)
            rolled[std::size_t(i)] = truth[std::size_t((i + s) % n)];
        best = std::max(best, pearson(stored.data(), rolled.data(), n));
    }
    return best;
}

std::vector<double> resample(const std::vector<double>& v, int n) {
    std::vector<double> out(static_cast<std::size_t>(n));
    if (v.empty()) return out;
    for (int i = 0; i < n; ++i) {
        const double x = double(i) * double(v.size()) / n;
        const std::size_t k = std::size_t(x);
        const double f = x - double(k);
        out[std::size_t(i)] = v[k] * (1 - f) + v[(k + 1) % v.size()] * f;
    }
    return out;
}

std::vector<double> values(const TEDATA& d) {
    const auto v = d.values();
    return std::vector<double>(v.begin(), v.end());
}

// A second panel, configured as the one under test was at the end of its run, fed the
// noise-free steady pulse of the case: what the true beat looks like after the same
// filters, CFT and splitter.
struct Reference {
    std::vector<double> beat;                   // one period after the filters, 128 points
    std::vector<std::vector<double>> trigram;   // the splitter's twelve channels, one period each
};

Reference referenceOf(const Case& c, const SensorPanelControls& controls) {
    PanelFixture f;
    f.recordingExists = false;
    f.panel->controls = controls;
    f.panel->ApplyAllSettings();
    SensorPanel& p = *f.panel;
    sensorsim::PulseModel clean = c.model;
    clean.variationMs = 0;
    clean.wander = 0;
    clean.amplitudeModulation = 0;
    clean.noise = 0;
    sensorsim::PulseSource source(clean);
    const int period = int(std::lround(Fs * clean.periodS()));
    const int total = int(Fs * 30) / period * period;
    std::vector<double> last;
    for (int i = 0; i < total; ++i) {
        double x = (source.next() - 2048) * MvPerStep;
        x = p.InputFilter.Apply(x);
        x = p.Cft.Process(x);
        p.Frame.AddSample(x);
        p.Split.Update(x);
        if (i >= total - period) last.push_back(x);
    }
    Reference r;
    r.beat = resample(last, 128);
    // The channels over the last period, straight from the splitter's histories: the
    // true channel waves do not depend on where its own collector cut the clean beats.
    for (int k = 0; k < 12; ++k) {
        const TWaveStack& h = k < 6 ? p.Split.sineHistory(k) : p.Split.cosineHistory(k - 6);
        std::vector<double> channel;
        for (int i = h.Length() - period; i < h.Length(); ++i)
            channel.push_back(h.ValueAt(i));
        r.trigram.push_back(resample(channel, 128));
    }
    return r;
}

// The recorder chart's trace: the lowest peak to peak over windows of a few seconds (the
// weakest stretch a user sees) and the largest excursion, once the filters have settled.
class TraceWatch {
public:
    void add(double x) {
        ++n_;
        if (n_ <= kSettle) return;
        peak_ = std::max(peak_, std::abs(x));
        lo_ = std::min(lo_, x);
        hi_ = std::max(hi_, x);
        if (++inWindow_ == kWindow) {
            lowestSpan_ = std::min(lowestSpan_, hi_ - lo_);
            inWindow_ = 0;
            lo_ = 1e300;
            hi_ = -1e300;
        }
    }
    // A recording done before its first whole window: the part of one it saw.
    double peakToPeak() const {
        if (lowestSpan_ < 1e300) return lowestSpan_;
        return inWindow_ > 0 ? hi_ - lo_ : 0.0;
    }
    double peak() const { return peak_; }

private:
    static constexpr long long kSettle = static_cast<long long>(2 * Fs);
    static constexpr int kWindow = int(4 * Fs);
    long long n_ = 0;
    int inWindow_ = 0;
    double lo_ = 1e300, hi_ = -1e300, lowestSpan_ = 1e300, peak_ = 0;
};

// Counts the beats a collector accepts, seen between ticks (a tick holds fewer samples
// than the shortest beat), and which check refused the others. An offer shows as a change
// of the template's own measures: the collector's copies of them are also cleared 2 s
// after the last accepted beat, and the template's are cleared when a series starts again
// (the collector's sample counter starts again then), neither of which is an offer.
struct BeatWatch {
    double lastEnd = -2;
    double lastMeasures[3] = {-1, -1, -1};
    int lastCounter = 0;
    void look(const TWAVE_FRAME& frame, Result& r) {
        const TP5LIST& list = frame.beatTemplate;
        const P5* newest = list.Get(0);
        const double end = newest ? newest->time[4] : -1;
        const bool accepted = newest && end != lastEnd;
        if (accepted) ++r.acceptedBeats;
        lastEnd = end;
        const double m[3] = {list.lastSymmetry, list.lastCorrelation, list.lastRateQuality};
        const bool restarted = frame.sampleCounter < lastCounter;
        lastCounter = frame.sampleCounter;
        const bool offered =
            !restarted && (m[0] != lastMeasures[0] || m[1] != lastMeasures[1] || m[2] != lastMeasures[2]);
        if (offered && !accepted) {
            if (frame.symmetryCheck && m[0] < frame.symmetryThreshold)
                ++r.symmetryRejects;
            else if (frame.correlationHistory > 1 && m[1] < frame.correlationThreshold)
                ++r.correlationRejects;
            else if (frame.rateThreshold > 0 && m[2] < frame.rateThreshold)
                ++r.rateRejects;
        }
        std::copy(m, m + 3, lastMeasures);
    }
};

} // namespace

std::string Case::name() const {
    char sensor[16];
    if (model.sensor == sensorsim::PulseModel::Sensor::Piezo)
        std::snprintf(sensor, sizeof sensor, "piezo %.1fs", model.piezoTauS);
    else
        std::snprintf(sensor, sizeof sensor, "pressure  ");
    char contour[16] = "";
    if (model.augmentation) std::snprintf(contour, sizeof contour, " AI %+3.0f%%", *model.augmentation * 100);
    char text[176];
    std::snprintf(text, sizeof text, "%s %s %3.0f/min var %2.0f ms wander %2.0f%% am %2.0f%% noise %1.0f%% notch %s%s",
                  method == Method::Trigram ? "trigram" : "twelve ", sensor, model.rateBpm,
                  model.variationMs, model.wander * 100, model.amplitudeModulation * 100, model.noise * 100,
                  model.notch >= 0.5 ? "strong" : "weak  ", contour);
    return text;
}

double timeLimitS(Method method) {
    return method == Method::Trigram ? 60.0 : 150.0;
}

Result runCase(const Case& c, const Filters& filters) {
    Result r;
    TestDir dir;
    QStringList calls;
    HookTiming timing;
    TaskQueuePoster poster;
    FakeHost host{&calls};
    std::atomic<int> abort{0};
    SharedPortName inUse;
    sensorsim::Simulator sim({}, {}, c.model);
    sensorsim::FakeDevice device(sim, [&] { return timing.now; });
    QPointer<TRegForm> window;
    FakeMainWindowLink main;
    main.port = QStringLiteral("ttyS1");
    main.hint = QStringLiteral("ttyS1 - \tVEZ V3.207D4 - 01234 - 1.0 SRS");
    main.state.RegMode = 1;
    main.state.autoTag = 0; // automatic mode
    QStringList archiveCalls;
    KeepingArchive archive(&archiveCalls);
    archive.patient = ArchivePatient{1, 45000.5, QStringLiteral("Андреев А."), 0, 20000};
    archive.saveResult.outcome = SaveOutcome::Saved;

    SensorPanel::Setup s = fakeLineSetup(device, timing, poster, host, dir.path());
    s.recording = [&]() -> SensorRecordingLink* { return window.data(); };
    s.clock = [] { return 46000.5; };
    s.startTimers = false;
    auto panel = std::make_unique<TSensorForm>(std::move(s), dir.path("FormSetting.ini"));
    SensorPanel& logic = panel->panel();
    logic.Port.setScanAbortFlag(&abort);
    logic.Port.setPortInUse(&inUse);
    const char* methodButton = c.method == Method::Trigram ? "MetodPulse_1" : "MetodPulse_0";
    // A click, as the user does: it is what tells the panel and the window the method.
    panel->control<QRadioButton>(methodButton)->click();
    r.methodUsed = logic.pulseMethod();
    // After the click: the form hands all its controls to the panel then.
    if (filters) {
        logic.controls.filters = *filters;
        logic.ApplyFilterSettings();
    }

    window = new TRegForm(*panel, main, &archive, dir.path("FormSetting.ini"));
    window->show();
    RecordingController& rec = window->controller();
    window->setAutoRegDown(); // as the archive's recording command does
    window->BtnStartClick();

    const double limitMs = timeLimitS(c.method) * 1000.0;
    double streamStart = -1;
    double nextSecond = timing.now + 1000, nextTen = timing.now + 10000;
    BeatWatch watch;
    TraceWatch trace;
    TWAVE_FRAME& frame = c.method == Method::Trigram ? logic.Split.collector() : logic.Frame;
    while (!rec.handingOver() && !window.isNull()) {
        timing.now += 100;
        logic.Port.OnReadTimer();
        if (streamStart < 0 && sim.samplesQueued() > 0) streamStart = timing.now;
        // The panel's status and frequency timers, so that the set rate follows the
        // measured one as it does on a real run.
        if (timing.now >= nextSecond) {
            nextSecond += 1000;
            if (logic.Port.IsOpen) logic.Timer1Timer();
            rec.TimerParam();
        }
        if (timing.now >= nextTen) {
            nextTen += 10000;
            logic.TimerFrequencyTimer();
        }
        while (rec.SampleQueue.Count() > 0 && !rec.handingOver()) {
            rec.ProcessSampleTick();
            for (int i = 0; i < rec.TickCount; ++i)
                trace.add(rec.TickSignal[std::size_t(i)]);
            watch.look(frame, r);
        }
        if (streamStart >= 0 && timing.now - streamStart > limitMs) break;
        if (streamStart < 0 && timing.now > 20000) break; // never streamed
    }
    r.tracePeakToPeak = trace.peakToPeak();
    r.tracePeak = trace.peak();
    r.sensorSeconds = streamStart >= 0 ? (timing.now - streamStart) / 1000.0 : 0.0;
    r.completed = rec.handingOver() && archive.saved.has_value() &&
                  archiveCalls.contains(QStringLiteral("archive.SaveRecording 1"));

    // The truth over the sensor time the recording took.
    const auto& onsets = sim.source().onsets();
    const double produced = double(sim.source().produced());
    std::vector<double> inside;
    for (double o : onsets)
        if (o >= 0 && o <= produced) inside.push_back(o);
    r.trueBeats = int(inside.size());
    if (inside.size() >= 2)
        r.trueRate = 60.0 * Fs * double(inside.size() - 1) / (inside.back() - inside.front());
    else
        r.trueRate = c.model.rateBpm;

    if (archive.saved) {
        const TPulsWavePacket& p = *archive.saved;
        const Reference ref = referenceOf(c, logic.controls);
        r.correlation = 1.0;
        std::vector<double> rates;
        for (int k = 0; k < 12; ++k) {
            const double period = p.TPLS[std::size_t(k)];
            if (period <= 0 || p.Channel[std::size_t(k)].count() < 10) continue;
            ++r.positions;
            rates.push_back(60.0 / period);
            r.worstRateError = std::max(r.worstRateError, std::abs(rates.back() / r.trueRate - 1.0));
            const auto own = values(p.Channel[std::size_t(k)]);
            const auto [lo, hi] = std::minmax_element(own.begin(), own.end());
            const double levels = std::round(*hi) - std::round(*lo);
            r.beatLevels = r.positions == 1 ? levels : std::min(r.beatLevels, levels);
            const auto stored = resample(own, 128);
            const auto& truth = c.method == Method::Trigram ? ref.trigram[std::size_t(kTrigramOrder[k])] : ref.beat;
            r.correlation = std::min(r.correlation, shiftedCorrelation(stored, truth));
        }
        if (c.method == Method::Trigram && !rates.empty()) {
            // Every position holds the one stored period: it must be one true beat long.
            const double period = 60.0 / rates.front();
            double nearest = 1e300;
            for (std::size_t i = 1; i < inside.size(); ++i) {
                const double interval = (inside[i] - inside[i - 1]) / Fs;
                if (std::abs(period / interval - 1.0) < std::abs(period / nearest - 1.0)) nearest = interval;
            }
            r.periodError = nearest < 1e300 ? std::abs(period / nearest - 1.0) : 1.0;
            r.periodOneBeat = r.periodError <= 0.03;
        }
        if (!rates.empty()) {
            std::sort(rates.begin(), rates.end());
            const std::size_t h = rates.size() / 2;
            r.shownRate = rates.size() % 2 ? rates[h] : 0.5 * (rates[h - 1] + rates[h]);
            r.rateError = std::abs(r.shownRate / r.trueRate - 1.0);
        }
        if (r.positions < 12) r.completed = false;
    }
    if (!r.completed && r.positions == 0) r.correlation = 0;
    if (!window.isNull()) delete window.data();
    panel.reset();
    return r;
}

namespace {

// The reflected wave's share from a young contour (late systolic peak well below the first)
// to the older one (well above it), at every rate, both methods and sensor kinds, the
// disturbances at the simulator's defaults.
std::vector<Case> olderContourRows(std::uint32_t seed) {
    using S = sensorsim::PulseModel::Sensor;
    std::vector<Case> out;
    for (Method m : {Method::TwelvePositions, Method::Trigram})
        for (S sensor : {S::Pressure, S::Piezo})
            for (double tau : sensor == S::Piezo ? std::vector<double>{0.1, 1.0} : std::vector<double>{0.3})
                for (double bpm : {50.0, 72.0, 100.0, 140.0})
                    for (double index : {-0.2, 0.1, 0.4}) {
                        Case c;
                        c.method = m;
                        c.model.sensor = sensor;
                        c.model.piezoTauS = tau;
                        c.model.rateBpm = bpm;
                        c.model.augmentation = index;
                        c.model.seed = seed++;
                        out.push_back(c);
                    }
    return out;
}

} // namespace

std::vector<Case> fullGrid() {
    using S = sensorsim::PulseModel::Sensor;
    std::vector<Case> out;
    std::uint32_t seed = 1;
    for (Method m : {Method::TwelvePositions, Method::Trigram})
        for (S sensor : {S::Pressure, S::Piezo})
            for (double bpm : {50.0, 72.0, 100.0, 140.0})
                for (double variation : {0.0, 60.0})
                    for (double breathing : {0.0, 0.2})
                        for (double noise : {0.01, 0.03})
                            for (double notch : {0.0, 1.0}) {
                                Case c;
                                c.method = m;
                                c.model.sensor = sensor;
                                c.model.rateBpm = bpm;
                                c.model.variationMs = variation;
                                c.model.wander = breathing;
                                c.model.amplitudeModulation = breathing;
                                c.model.noise = noise;
                                c.model.notch = notch;
                                // Both ends of the piezo's time constant, each with
                                // either notch.
                                c.model.piezoTauS = (seed / 2) % 2 ? 0.1 : 1.0;
                                c.model.seed = seed++;
                                out.push_back(c);
                            }
    for (const Case& c : olderContourRows(seed))
        out.push_back(c);
    return out;
}

std::vector<Case> ciSubset() {
    // Per method and sensor kind: the slow clean pulse, the fast one with every
    // disturbance at its top, and a middle one.
    std::vector<Case> out;
    for (const Case& c : fullGrid()) {
        const auto& m = c.model;
        const bool slowClean = m.rateBpm == 50 && m.variationMs == 0 && m.wander == 0 && m.noise < 0.02 &&
                               m.notch == 0;
        const bool fastRough = m.rateBpm == 140 && m.variationMs == 60 && m.wander > 0 && m.noise > 0.02 &&
                               m.notch == 1;
        const bool middle = m.rateBpm == 72 && m.variationMs == 60 && m.wander > 0 && m.noise < 0.02 &&
                            m.notch == 1;
        // The older contour with the pressure sensor and the late peak well above the first:
        // twelve positions at 72 a minute (its slope dips between the two systolic lobes), at
        // 140 (the slope stays above zero from the rising edge through the late peak) and at
        // 100 (that fall is longer than the rate measure takes), the trigram method at 100
        // (its band's positive lobe has a broad top).
        const bool pressure = m.sensor == sensorsim::PulseModel::Sensor::Pressure;
        const bool older = m.augmentation && pressure && *m.augmentation > 0.3 &&
                           (c.method == Method::Trigram ? m.rateBpm == 100
                                                        : m.rateBpm != 50);
        // A steady fast pulse with every disturbance: noise moves the maxima of the band the
        // trigram's beats are found in, and its stored period must still be one beat.
        const bool steadyFast = c.method == Method::Trigram && m.sensor == sensorsim::PulseModel::Sensor::Piezo &&
                                m.piezoTauS < 0.5 && m.rateBpm == 140 && m.variationMs == 0 && m.wander > 0 &&
                                m.noise > 0.02;
        if (m.augmentation ? older : slowClean || fastRough || middle || steadyFast) out.push_back(c);
    }
    return out;
}

std::vector<Case> searchSet() {
    // Per method, sensor kind and rate: the roughest case and a mixed one.
    std::vector<Case> out;
    for (const Case& c : fullGrid()) {
        const auto& m = c.model;
        if (m.augmentation) {
            // The older contour at its fast end.
            if (*m.augmentation > 0.3 && m.rateBpm >= 100) out.push_back(c);
            continue;
        }
        const bool rough = m.variationMs == 60 && m.wander > 0 && m.noise > 0.02 && m.notch == 1;
        const bool mixed = m.variationMs == 0 && m.wander > 0 && m.noise < 0.02 && m.notch == 0;
        if (rough || mixed) out.push_back(c);
    }
    return out;
}

bool parseFilters(const std::string& text, SensorFilterControls& f, std::string& error) {
    // A stage the text does not name is off, whatever the defaults switch on.
    f.CheckLf1 = f.CheckLf2 = f.CheckLf3 = false;
    f.CheckHf1 = f.CheckHf2 = f.CheckHf3 = false;
    f.CheckS0 = f.CheckS1 = f.CheckS2 = false;
    f.CheckKu = false;
    f.CheckInvertY = false;
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        const auto eq = item.find('=');
        if (eq == std::string::npos) {
            error = "not key=value: " + item;
            return false;
        }
        const std::string key = item.substr(0, eq);
        const auto value = numtext::parseDouble(item.substr(eq + 1));
        if (!value || *value < 0) {
            error = "not a number: " + item;
            return false;
        }
        const double v = *value;
        const bool on = v > 0;
        auto length = [&](bool& box, int& edit) {
            box = on;
            if (on) edit = int(v);
        };
        auto decimal = [&](bool& box, double& edit) {
            box = on;
            if (on) edit = v;
        };
        if (key == "lf1") length(f.CheckLf1, f.EditLf1);
        else if (key == "lf2") length(f.CheckLf2, f.EditLf2);
        else if (key == "lf3") length(f.CheckLf3, f.EditLf3);
        else if (key == "hf1") decimal(f.CheckHf1, f.EditHf1);
        else if (key == "hf2") decimal(f.CheckHf2, f.EditHf2);
        else if (key == "hf3") decimal(f.CheckHf3, f.EditHf3);
        else if (key == "s0") length(f.CheckS0, f.EditS0);
        else if (key == "s1") length(f.CheckS1, f.EditS1);
        else if (key == "s2") length(f.CheckS2, f.EditS2);
        else if (key == "s1u") f.EditS1u = v;
        else if (key == "s2u") f.EditS2u = v;
        else if (key == "ku") decimal(f.CheckKu, f.EditKu);
        else if (key == "inv") f.CheckInvertY = on;
        else {
            error = "unknown setting: " + key;
            return false;
        }
    }
    return true;
}

std::string describeFilters(const SensorFilterControls& f) {
    std::ostringstream o;
    auto put = [&](const char* key, bool on, double v) {
        o << key << '=' << (on ? v : 0.0) << ' ';
    };
    put("lf1", f.CheckLf1, f.EditLf1);
    put("lf2", f.CheckLf2, f.EditLf2);
    put("lf3", f.CheckLf3, f.EditLf3);
    put("hf1", f.CheckHf1, f.EditHf1);
    put("hf2", f.CheckHf2, f.EditHf2);
    put("hf3", f.CheckHf3, f.EditHf3);
    put("s0", f.CheckS0, f.EditS0);
    put("s1", f.CheckS1, f.EditS1);
    o << "s1u=" << f.EditS1u << ' ';
    put("s2", f.CheckS2, f.EditS2);
    o << "s2u=" << f.EditS2u << ' ';
    put("ku", f.CheckKu, f.EditKu);
    o << "inv=" << (f.CheckInvertY ? 1 : 0);
    return o.str();
}

std::string tableHeader() {
    return "| case | done | s | beats (true) | rate shown (true) | rate err % | worst % | corr | rejects sym/cor/rate "
           "| trace p-p mV | peak mV | period err % | beat levels |\n"
           "|---|---|---|---|---|---|---|---|---|---|---|---|---|";
}

std::string tableRow(const Case& c, const Result& r) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "| %s | %s | %5.1f | %3d (%3d) | %6.1f (%6.1f) | %5.2f | %5.2f | %5.3f | %d/%d/%d | %5.0f | %4.0f | %5.2f | %4.0f |",
                  c.name().c_str(), r.completed ? "yes" : "no ", r.sensorSeconds, r.acceptedBeats, r.trueBeats,
                  r.shownRate, r.trueRate, r.rateError * 100, r.worstRateError * 100, r.correlation, r.symmetryRejects,
                  r.correlationRejects, r.rateRejects, r.tracePeakToPeak, r.tracePeak, r.periodError * 100, r.beatLevels);
    return text;
}

void Summary::add(const Result& r) {
    ++cases;
    if (r.traceOk()) ++traceOk;
    lowestTrace = std::min(lowestTrace, r.tracePeakToPeak);
    highestPeak = std::max(highestPeak, r.tracePeak);
    if (r.completed && !r.periodOneBeat) ++periodWrong;
    if (!r.completed) return;
    meanSeconds = (meanSeconds * completed + r.sensorSeconds) / (completed + 1);
    ++completed;
    if (r.rateOk()) ++rateOk;
    if (r.shapeOk()) ++shapeOk;
    worstRateError = std::max(worstRateError, r.rateError);
    lowestCorrelation = std::min(lowestCorrelation, r.correlation);
}

std::string Summary::text() const {
    char t[480];
    auto pct = [](int a, int b) { return b > 0 ? 100.0 * a / b : 0.0; };
    std::snprintf(t, sizeof t,
                  "completed %d/%d (%.0f%%), mean %.1f s; rate within 3%%: %d/%d (%.0f%%), worst %.1f%%; "
                  "correlation >= 0.9: %d/%d (%.0f%%), lowest %.3f; trace ok %d/%d (lowest p-p %.0f mV, "
                  "highest peak %.0f mV); periods not one beat %d",
                  completed, cases, pct(completed, cases), meanSeconds, rateOk, completed, pct(rateOk, completed),
                  worstRateError * 100, shapeOk, completed, pct(shapeOk, completed), completed ? lowestCorrelation : 0.0, traceOk, cases,
                  cases ? lowestTrace : 0.0, highestPeak, periodWrong);
    return t;
}

} // namespace grid
