#pragma once
// The order of a dataset's rows kept in its file beside the rows: the row ids in the order
// the dataset sorts them, under a name that says by what they were sorted (fields, their
// direction, the collation). A file that holds its order opens without reading or sorting
// its rows: the rows are read as the view reaches them.
//
// The order is only ever as new as the rows: triggers in the file drop it whenever any row
// comes, goes or changes, whoever writes, so a stored order that is there is the order of
// the rows that are there. The program's own saves store it again after their writes, in
// the same transaction.

#include "platform/datasets/sqlite_db.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace storedorder {

// The rows' order as of the file's rows: the row ids under the name `spec`, when the file
// holds them and they are its rows' ids, each once. False (and no ids) otherwise.
bool read(SqliteDb& db, const QByteArray& spec, std::vector<std::int64_t>* rids);

// Stores rids as the order named spec in the file `schema` of db (within the caller's
// transaction), replacing any other order, and makes sure the triggers that drop it are there.
bool write(SqliteDb& db, const QByteArray& schema, const QByteArray& spec,
           const std::vector<std::int64_t>& rids);

} // namespace storedorder
