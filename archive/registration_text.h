#pragma once
// The registration text file (".vz4r"): one patient, one registration and its 12 waves of
// 128 samples as "key=value" lines, so that a registration can move between archives.
//
// The writer always gives the 150 lines of the current form. The reader takes the lines of
// that form and of the older form with two-digit keys "01=".."22=", whose data lines hold
// per channel 64 cosine and 64 sine coefficients under an additive mask.

#include "archive/pulse_record.h"

#include <QString>
#include <QStringList>

#include <array>

namespace regtext {

inline constexpr int kLineCount = 150;
inline constexpr auto kExtension = "vz4r";

// The additive mask of the older form: one value per data line index and channel.
using OlderFormMask = std::array<std::array<double, kArchiveChannels>, kWaveSamples>;

// The 150 lines of a record, without line ends.
QStringList Write(const TPulseRecord& record);

struct ParseResult {
    bool ok = false;
    // The record read from the lines, starting from an empty one (also on failure, up to
    // the failing line, so that a caller can show what was read).
    TPulseRecord record;
    bool olderForm = false;
    // Lines that matched a key of either form.
    int recognised = 0;
    // 1-based line of the failure; 0 when the failure is not tied to one line.
    int errorLine = 0;
    QString error;
};

// Reads lines of either form. Without a mask an older-form file is refused (its waves
// cannot be decoded); with one its coefficients are unmasked and turned into samples.
ParseResult Parse(const QStringList& lines, const OlderFormMask* mask = nullptr);

// The file name proposed on export: FIO "_N" registration ID "_" ddmmyyyy_hhnn ".vz4r",
// with '/' and NUL made '_' so that the name stays one name in the chosen folder.
QString ExportFileName(const TUserRecord& user, const TRegRecord& reg);

} // namespace regtext
