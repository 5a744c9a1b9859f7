#pragma once
// The sensor's filter settings as the panel's page "Фильтры" holds them, the compact
// options text they are stored as (in "sensor.cds" and in the sensor itself), and their
// transfer into the input filter chain.
//
// Options text: ten fields, each followed by ';': the lengths Lf1, Lf2, Hf1, Hf2, S0
// ("%3.0f"), S1 and S2 with their gains ("%3.0f-%4.1f"), the gain Ku ("%6.3f"), each 0 when
// its box is off; then the CFT and splitter frequencies F1-F2 ("%3.1f-%5.1f"). Always
// written with '.'; read with '.' or ','. The reader takes fields 1 to 8 only.

#include <string>

class TWaveLHFiltre;

struct SensorFilterControls {
    // Ranges of the editors; a read value beyond them is clamped.
    static constexpr int kMaxLength = 10000;
    static constexpr double kMaxHf = 10000.0;
    static constexpr double kMaxGain = 1000.0;

    // The defaults were chosen by measurement (tools/pulsegrid/search_filters.py over
    // simulated radial pulses, pressure and piezo sensors): the leaky mean over 50 samples
    // taken off the pulse removes breathing wander and the slow run-off, and the
    // least-squares slope over 16 samples turns what is left into its rate of change,
    // whose fall from peak to zero is as short as the beat checks expect of a beat. The
    // gain sets only the scale (which beats close and pass the checks does not change with
    // it): it puts the trace at a few hundred millivolts, a good part of the recorder's
    // fixed axis of +-700 mV, and gives the averaged beat, drawn in whole numbers, hundreds
    // of levels; at the fastest pulses the slope's peaks still stay inside the axis.
    bool CheckLf1 = false, CheckLf2 = false, CheckLf3 = false;
    int EditLf1 = 4, EditLf2 = 4, EditLf3 = 4;
    bool CheckHf1 = true, CheckHf2 = false, CheckHf3 = false;
    double EditHf1 = 16.0, EditHf2 = 4.0, EditHf3 = 4.0;
    bool CheckS0 = true, CheckS1 = false, CheckS2 = false;
    int EditS0 = 50, EditS1 = 4, EditS2 = 4;
    double EditS1u = 1.0, EditS2u = 1.0;
    bool CheckKu = true;
    double EditKu = 0.33;
    bool CheckInvertY = false;
    bool FiltreEnabled = true;
    bool NoCheckAllProperty = false;
    // Fields 9 and 10: the CFT's and the splitter's first and last frequency.
    double EditFFT1 = 0.5, EditFFT2 = 27.0;
    double EdF1 = 0.5, EdF2 = 12.0;

    friend bool operator==(const SensorFilterControls&, const SensorFilterControls&) = default;
};

// The options text of the controls.
std::string BuildOptionsText(const SensorFilterControls& c);
// Sets the controls of fields 1 to 8 from a text: their defaults first, then each field
// above 0 switches its box on. Lf3, Hf3, the inversion, FiltreEnabled, NoCheckAllProperty
// and the frequencies never change.
void ParseOptionsText(const std::string& text, SensorFilterControls& c);
// One control per field of the chain: lengths (Hf truncated), gains, switches, inversion,
// bypass and filter switch.
void ApplyFilterSettings(const SensorFilterControls& c, TWaveLHFiltre& filter);
