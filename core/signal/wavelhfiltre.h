#pragma once
// The sensor's input filter chain: optional inversion and gain, removal of the slowly
// drifting level, smoothing and differentiating stages. The sensor panel sets the fields
// directly; the recording pipeline runs every sample through `Apply`.

#include "core/wave/wavefiltr.h"

#include <cstdint>

class TWaveLHFiltre {
public:
    TWaveLHFiltre();

    // Lengths 0, switches off, gains 0, bypass on; the stage states restart.
    void Reset();
    // One sample (mV) through the chain, in the order invert, gain, S0, S1, Hf1, Lf1, Hf2,
    // Lf2, Hf3, Lf3, S2. A stage takes part when switched on with a length of at least 2;
    // a stage that is off keeps its state. Lengths beyond kMaxFilterLength count as that.
    double Apply(double x);

    int Lf1 = 0, Lf2 = 0, Lf3 = 0; // moving averages
    int Hf1 = 0, Hf2 = 0, Hf3 = 0; // least-squares slopes
    int S0 = 0, S1 = 0, S2 = 0;    // leaky integrators
    int Invert = 0;
    double Input = 0.0;  // the last input after inversion
    double Output = 0.0; // the last output
    double Ku = 0.0;
    double S1u = 0.0;
    double S2u = 0.0;
    std::uint8_t Lf1On = 0, Lf2On = 0, Lf3On = 0;
    std::uint8_t Hf1On = 0, Hf2On = 0, Hf3On = 0;
    std::uint8_t S0On = 0, S1On = 0, S2On = 0;
    std::uint8_t KuOn = 0;
    std::uint8_t FilterOn = 0; // output the filtered value, else the input after gain
    std::uint8_t Bypass = 1;   // output the input after inversion only

    LHFilterStage Stage0, Stage1, Stage2;
    TWAVE_FILTR LfFilter1{8}, LfFilter2{8}, LfFilter3{8};
    TWAVE_FILTR HfFilter1{8}, HfFilter2{8}, HfFilter3{8};
};
