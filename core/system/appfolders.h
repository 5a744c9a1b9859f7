#pragma once
// Where the program keeps the files that live "next to the executable": the executable's
// folder when it is writable, else the per-user data folder. Callers take the folder as a
// parameter so that tests can point them at a temporary one.

#include <QString>

namespace appfolders {

// The folder for the program's own files (settings, tables, archive by default).
// Always ends without a separator; created when it is the per-user folder.
QString programFolder();

} // namespace appfolders
