#pragma once
// The three ways a KRV window opens: on a stored recording from the archive, on the
// recording window's unsaved recording, and on a statistics row's stored result. Each makes
// a new window, fills it, starts what it must and shows it at (1, 1) of the main window's
// child area with its stored size.

#include "views/krv/krvform.h"

// The archive's analysis command: a recording loaded from the archive (analysis order) and
// the registration's notes, which the report prints.
TKrvForm* OpenKrvForArchive(const KrvWindowContext& context, const TPulsWavePacket& packet,
                            const QString& notes);

// The recording window's command on the recording it holds (archive order, not yet stored).
TKrvForm* OpenKrvForUnsaved(const KrvWindowContext& context, const UnsavedRecording& unsaved);

// A statistics row: its "DataMC" block, "FIO", "DateT" and "Notes". Nothing is computed.
TKrvForm* OpenKrvForStoredResult(const KrvWindowContext& context, const QByteArray& dataMc,
                                 const QString& fio, double dateT, const QString& notes);
