#pragma once
// The pulse-wave view of an analysis object as a chart description: the object's wave
// drawn from its Fourier series over one period plus a flat tail, titled with the object
// and footed with its identification code (pulse rate in hexadecimal and the spectral
// signature), with one arrow giving the rate.

#include <QString>

class ChartModel;
class TEDATA;

namespace vez {

inline constexpr const char* kPulseLineSeries = "Series3";
inline constexpr const char* kPulseArrowSeries = "Series9";
inline constexpr int kPulseTailPoints = 20;

// Adds the line and arrow series the view draws into (an empty chart gets them once).
void SetupPulseWaveChart(ChartModel& chart);

struct PulseWaveTexts {
    QString title;       // the object's ObjectList text
    QString codeCaption; // first foot line ("Идентификационный код")
};

// "0" below 1 bpm, else the rate (capped at 254) in two or more upper-case hex digits,
// followed by the 8-harmonic spectral signature of a transformed copy of the wave.
QString IdentificationCode(const TEDATA& wave, double period);
// The period the view draws with: below 0.01 s it counts as one second.
double DrawnPeriod(double period);

// Draws view 0 of an object. Returns 0 for an object outside 0..18 (the chart is only
// cleared) and for a wave of fewer than 128 values (titles and colours set, nothing
// drawn); 1 otherwise. hourElement chooses the colours of the whole person.
int ShowPulseWave(ChartModel& chart, int object, const TEDATA& wave, double period,
                  int hourElement, const PulseWaveTexts& texts);

} // namespace vez
