#pragma once
// Files the program opens by name must be plain files: a pipe under the name would hold an
// open forever, a device would read without end, a folder would read as nothing, and a
// link to nothing would be replaced by a new empty file. Each name is looked at (links
// followed) before it is opened.

#include <QString>

namespace regularfile {

enum class Kind {
    Regular,      // a plain file, directly or through links
    Missing,      // nothing under the name
    DanglingLink, // a link whose target is not there
    NotRegular,   // a folder, pipe, socket or device
};

Kind kindOf(const QString& path);

// Why the name cannot be opened as a file, in words; empty for a plain file and, when
// missingIsFine, for a name with nothing under it (a file to be made).
QString refusal(const QString& path, bool missingIsFine = false);

// Opens path for reading once and judges what was opened, not what the name showed a
// moment before: the open never waits (a pipe swapped in cannot hold it) and the
// descriptor must be a plain file. The descriptor (close-on-exec), or -1 with *why in
// words.
int openForReading(const QString& path, QString* why);

} // namespace regularfile
