#pragma once
// Captions of the VEZ analysis window: the recording's caption set when the analysis
// completes, and the caption of a copy.

#include <QString>

class TPulsWavePacket;

namespace vez {

// "dd.mm.yyyy hh:nn " of the creation time, " - ", the patient's short name, "-", the age,
// " ", user and registration IDs, then ", " and the method word of the type ("Ce-May" for
// a recording without a type).
QString AnalysisCaption(const TPulsWavePacket& recording);
// The original's caption, the copy word and the time of the copy "hh:nn:ss:zzz".
QString CopyCaption(const QString& caption, const QString& copyWord, double now);

} // namespace vez
