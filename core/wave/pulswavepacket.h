#pragma once
// One pulse recording in memory: the averaged wave and period of each pulse position with
// the patient's and the registration's data that the analyses need. The recording window
// builds one, the archive stores and loads it, the analysis windows and the KRV engine
// each keep their own copy.

#include "core/wave/tedata.h"

#include <QString>
#include <array>

class TPulsWavePacket {
public:
    static constexpr int kChannels = 16; // positions 0..11 are used
    static constexpr int kUsedChannels = 12;
    static constexpr const char* kTypeCeMay = "Ce-May 12";
    static constexpr const char* kTypeTrigram = "Trigram 1-16";

    TPulsWavePacket();

    // Empties the waves and the registration data; `Type`, `Id_Sensor`, `Gender` and
    // `Trigram` keep their values.
    void Clear();
    // Wave k := count samples with the given period; `SampleTotal` grows by count when the
    // samples were stored. 0 for k outside 0..15 (nothing changes) or when no sample was
    // stored (wave k is then empty).
    int SetChannel(const double* samples, int count, double period, int k);
    // A true copy: a position empty in the other packet is empty here afterwards.
    TPulsWavePacket& Assign(const TPulsWavePacket& other);

    std::array<TEDATA, kChannels> Channel;
    std::array<double, kChannels> TPLS{}; // period of each position's wave, 0 when empty
    QString FIO;                          // the patient's short name
    QString Type;                         // kTypeCeMay or kTypeTrigram
    QString Id_Sensor;
    double Created = 0.0; // day number
    int UserID = -1;
    int RegID = -1;
    int Age = 0;
    int SampleTotal = 0;
    int Gender = 0;  // 0 man, 1 woman
    int Trigram = 0; // 1 when the type names the trigram method
};
