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

} // namespace regularfile
