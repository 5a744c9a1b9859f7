#pragma once
// Keeping a recording the archive could not keep: the user is told what happened and may
// write the recording, with its patient, to a registration text file, which the archive
// window loads later ("load registration from file").

#include "archive/pulse_record.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// Asks the user for the file's path, proposing a name; empty when cancelled.
using RegistrationFileChooser = std::function<QString(QWidget* parent, const QString& proposed)>;

// The save dialog of a registration text file, proposing a name in the home folder; empty
// when cancelled.
QString chooseRegistrationFileWithDialog(QWidget* parent, const QString& proposed);

// Shows text with the offer on a box of its own (window-modal on parent, no nested loop;
// object name "KeepRecordingAsFile"). Choosing to keep asks for the path (chooser: the
// file dialog when empty) and writes the file; a failed write is told on a box named
// "KeepRecordingAsFileFailed". A failed write or a cancelled choice offers again: only
// the offer's "Close" lets the recording go.
void offerToKeepRecordingAsFile(QWidget* parent, const QString& caption, const QString& text,
                                std::shared_ptr<const TPulseRecord> record,
                                RegistrationFileChooser chooser = {});
