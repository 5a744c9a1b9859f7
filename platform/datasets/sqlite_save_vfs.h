#pragma once
// The file layer a saving connection opens its files through: the system's own, except for
// when a new journal's folder entry is synced.
//
// A save of several files creates a journal per file and then one super-journal beside
// them, whose sync also syncs the folder; the system's layer would sync that folder again
// for each journal, although the super-journal's sync already made their entries durable.
// This layer syncs a journal's folder only when no folder sync has started since the
// journal was created, so a save of one file still syncs it (nothing else does there),
// and a save of three files syncs it once instead of four times before its commit.

#include <cstdint>

namespace sqlitevfs {

// The name to open a saving connection with; the layer is registered on first use.
// Null when it cannot be registered (the connection then uses the system's layer).
const char* savingVfs();

// Folder syncs made for new journals so far, and those found already covered by an
// earlier one, in this process.
struct FolderSyncs {
    std::uint64_t made = 0;
    std::uint64_t spared = 0;
};
FolderSyncs folderSyncs();

} // namespace sqlitevfs
