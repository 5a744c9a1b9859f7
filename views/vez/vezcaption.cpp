/*
 * Builds window titles as plain strings: one from a recording's creation time, patient data and
 * IDs, and one that extends an existing title for a copy, with the time passed in by the caller.
 */
#include "views/vez/vezcaption.h"

#include "core/text/charx.h"
#include "core/text/daytime.h"
#include "core/wave/pulswavepacket.h"

namespace vez {

QString AnalysisCaption(const TPulsWavePacket& recording) {
    QString caption = daytime::format(QStringLiteral("dd.mm.yyyy hh:nn "), recording.Created) +
                      QStringLiteral(" - ") + recording.FIO + QStringLiteral("-") +
                      QString::number(recording.Age) + QStringLiteral(" ") +
                      QString::number(recording.UserID) + QStringLiteral("/") +
                      QString::number(recording.RegID);
    // An empty type has no word to extract, so a fixed one keeps the caption's shape.
    if (recording.Type.isEmpty())
        caption += QStringLiteral(", Ce-May");
    else
        caption += QStringLiteral(", ") + ExtractField(1, recording.Type, QLatin1Char(' '));
    return caption;
}

QString CopyCaption(const QString& caption, const QString& copyWord, double now) {
    return caption + QStringLiteral(" ") + copyWord + QStringLiteral(" ") +
           daytime::format(QStringLiteral("hh:nn:ss:zzz"), now);
}

} // namespace vez
