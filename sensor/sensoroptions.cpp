/*
 * Turns the filter controls into the semicolon-separated options text and back, and copies them
 * into the filter itself. The text has no separate on/off marks: a switched-off stage is written
 * as 0, and the parser takes a value above 0 as "on". BuildOptionsText() and ParseOptionsText()
 * therefore have to agree on the order of the fields.
 */
#include "sensor/sensoroptions.h"

#include "core/signal/wavelhfiltre.h"
#include "core/text/charx.h"
#include "core/text/numtext.h"

#include <algorithm>
#include <cmath>

namespace {

std::string fixed(double v, int width, int decimals) {
    return numtext::formatFixedWidth(v, width, decimals);
}

// A part of a field as the reader sees it: CHARx's decimal rules, a missing or
// non-finite part counting as 0.
double partValue(const std::optional<std::string>& part) {
    if (!part) return 0.0;
    CHARx text(*part);
    const double v = text.ToDouble();
    return std::isfinite(v) ? v : 0.0;
}

// The value an editor of [0, max] takes: clamped first, so that truncation is defined.
int wholeIn(double v, int max) {
    return int(std::trunc(std::clamp(v, 0.0, double(max))));
}
double decimalIn(double v, double max) {
    return std::clamp(v, 0.0, max);
}

} // namespace

// Writes ten fields, of which ParseOptionsText() reads the first eight; the two closing pairs do
// not come back from the text. The value of a switched-off stage is lost too: EditLf1 = 12 with
// CheckLf1 off is written as 0 and read back as the default 4, still off.
std::string BuildOptionsText(const SensorFilterControls& c) {
    auto length = [](bool on, double v) { return fixed(on ? v : 0.0, 3, 0); };
    std::string t;
    t += length(c.CheckLf1, c.EditLf1) + ";";
    t += length(c.CheckLf2, c.EditLf2) + ";";
    t += length(c.CheckHf1, c.EditHf1) + ";";
    t += length(c.CheckHf2, c.EditHf2) + ";";
    t += length(c.CheckS0, c.EditS0) + ";";
    t += length(c.CheckS1, c.EditS1) + "-" + fixed(c.CheckS1 ? c.EditS1u : 0.0, 4, 1) + ";";
    t += length(c.CheckS2, c.EditS2) + "-" + fixed(c.CheckS2 ? c.EditS2u : 0.0, 4, 1) + ";";
    t += fixed(c.CheckKu ? c.EditKu : 0.0, 6, 3) + ";";
    t += fixed(c.EditFFT1, 3, 1) + "-" + fixed(c.EditFFT2, 5, 1) + ";";
    t += fixed(c.EdF1, 3, 1) + "-" + fixed(c.EdF2, 5, 1) + ";";
    return t;
}

// Sets the defaults first, then overwrites only what the text gives as a value above 0, so an
// empty or short text still leaves every control handled here in a known state. CheckKu is the
// exception to the on/off rule: it ends up true in any case, and a 0 in field 8 gives a gain of
// 1.0.
void ParseOptionsText(const std::string& text, SensorFilterControls& c) {
    c.CheckLf1 = c.CheckLf2 = false;
    c.EditLf1 = c.EditLf2 = 4;
    c.CheckHf1 = c.CheckHf2 = false;
    c.EditHf1 = c.EditHf2 = 4.0;
    c.CheckS0 = false;
    c.EditS0 = 500;
    c.CheckS1 = c.CheckS2 = false;
    c.EditS1 = c.EditS2 = 4;
    c.EditS1u = c.EditS2u = 1.0;
    c.CheckKu = true;
    c.EditKu = 1.0;

    CHARx all(text);
    std::optional<std::string> fields[8];
    for (int i = 0; i < 8; ++i)
        fields[i] = all.Token(i + 1, ";");
    auto value = [&](int i) { return partValue(fields[i]); };
    using C = SensorFilterControls;

    struct Length {
        bool* box;
        int* edit;
    };
    const Length lengths[] = {{&c.CheckLf1, &c.EditLf1}, {&c.CheckLf2, &c.EditLf2}};
    for (int i = 0; i < 2; ++i) {
        if (value(i) > 0) {
            *lengths[i].box = true;
            *lengths[i].edit = wholeIn(value(i), C::kMaxLength);
        }
    }
    if (value(2) > 0) {
        c.CheckHf1 = true;
        c.EditHf1 = decimalIn(value(2), C::kMaxHf);
    }
    if (value(3) > 0) {
        c.CheckHf2 = true;
        c.EditHf2 = decimalIn(value(3), C::kMaxHf);
    }
    if (value(4) > 0) {
        c.CheckS0 = true;
        c.EditS0 = wholeIn(value(4), C::kMaxLength);
    }
    // Reads a "length-gain" field, where the length alone decides whether the stage is on.
    // "12-2.5" gives length 12 and gain 2.5, "12" gives gain 1.0, and "0-2.5" leaves the defaults
    // with the box off.
    auto stage = [&](int i, bool& box, int& length, double& gain) {
        if (!fields[i]) return;
        CHARx field(*fields[i]);
        const double len = partValue(field.Token(1, "-"));
        const double g = partValue(field.Token(2, "-"));
        if (len > 0) {
            box = true;
            length = wholeIn(len, C::kMaxLength);
            gain = g > 0 ? decimalIn(g, C::kMaxGain) : 1.0;
        }
    };
    stage(5, c.CheckS1, c.EditS1, c.EditS1u);
    stage(6, c.CheckS2, c.EditS2, c.EditS2u);
    if (value(7) > 0) c.EditKu = decimalIn(value(7), C::kMaxGain);
}

void ApplyFilterSettings(const SensorFilterControls& c, TWaveLHFiltre& f) {
    f.Invert = c.CheckInvertY ? 1 : 0;
    f.Bypass = c.NoCheckAllProperty ? 1 : 0;
    f.FilterOn = c.FiltreEnabled ? 1 : 0;
    f.Lf1 = c.EditLf1;
    f.Lf2 = c.EditLf2;
    f.Lf3 = c.EditLf3;
    f.Hf1 = int(std::trunc(c.EditHf1));
    f.Hf2 = int(std::trunc(c.EditHf2));
    f.Hf3 = int(std::trunc(c.EditHf3));
    f.S0 = c.EditS0;
    f.S1 = c.EditS1;
    f.S2 = c.EditS2;
    f.Ku = c.EditKu;
    f.S1u = c.EditS1u;
    f.S2u = c.EditS2u;
    f.Lf1On = c.CheckLf1;
    f.Lf2On = c.CheckLf2;
    f.Lf3On = c.CheckLf3;
    f.Hf1On = c.CheckHf1;
    f.Hf2On = c.CheckHf2;
    f.Hf3On = c.CheckHf3;
    f.S0On = c.CheckS0;
    f.S1On = c.CheckS1;
    f.S2On = c.CheckS2;
    f.KuOn = c.CheckKu;
}
