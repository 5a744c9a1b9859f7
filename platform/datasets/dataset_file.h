#pragma once
// Dataset files: each is an SQLite database holding the field and index definitions and
// one table of rows. Float fields travel packed in one blob per row; every other field has
// a column of its own, named after its position. Saves write only what changed.

#include "platform/datasets/dataset.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class SqliteDb;
class SqliteStatement;
class RowStore;
struct StoreWrite;

// What a file holds, read but not yet handed to a dataset.
struct DatasetContent {
    QString path;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
    std::vector<std::unique_ptr<Row>> rows;
    std::int64_t maxRid = 0;
    std::shared_ptr<RowStore> store; // rows left in the file, read on demand
    // The file's stored order, when it holds one for the reader's order: every row's id in
    // that order, none of them read.
    bool ordered = false;
    std::vector<std::int64_t> orderedRids;
    // Counts the file's saves: a save that finds another count than the one loaded knows
    // that someone else wrote the file meanwhile, and refuses.
    std::int64_t generation = 0;
};

class DatasetStorage {
public:
    // Reads a file's definitions without its rows (to recognise or convert older layouts).
    static bool readDefinitions(const QString& path, QList<FieldDef>* fields,
                                QList<IndexDef>* indexes, QString* error);
    // Replaces ds's definitions and rows by the file's; ds is untouched on failure.
    static bool load(Dataset& ds, const QString& path, QString* error);
    // The two halves of load, so that several files can be read before any dataset changes.
    // With a reader that reads its rows on demand, the rows stay in the file.
    // readOnly: the file is only read, nothing written to it (no index made, no journal
    // of a broken save rolled back).
    static bool read(const QString& path, DatasetContent* out, QString* error,
                     const Dataset* reader = nullptr, bool readOnly = false);
    static void apply(Dataset& ds, DatasetContent&& content);
    // Writes the whole dataset to path through a temporary file and a rename.
    static bool writeWhole(Dataset& ds, const QString& path, QString* error);
    // Writes the changes of every dataset to its own file in one transaction over one
    // connection (the others attached): all files change, or none does. None does when
    // any of the files, changed here or not, was written by someone else since it was
    // loaded.
    static bool saveTogether(const std::vector<Dataset*>& datasets, QString* error);

private:
    // The order a dataset's names give over these fields and indexes (no order: empty).
    static std::vector<Dataset::KeyPart> orderOf(const Dataset& ds, const QList<FieldDef>& defs,
                                                 const QList<IndexDef>& indexes);
    // The definitions the program gave the dataset stay known beside the file's.
    static QList<IndexDef> mergedIndexes(const Dataset& ds, const QList<IndexDef>& fileIndexes);
    static bool writeOrder(Dataset& ds, SqliteDb& db, const QByteArray& schema);
    // False with *error when the file no longer holds the save count ds loaded or wrote.
    static bool checkGeneration(const Dataset& ds, SqliteDb& db, const QByteArray& schema,
                                QString* error);
    // The rows, indexes and order of ds (its save count is written before, with the check).
    static bool writeChanges(Dataset& ds, SqliteDb& db, const QByteArray& schema, QString* error);
    static void markWritten(Dataset& ds, const QString& path);
    static bool prepareStoreWrite(Dataset& ds, StoreWrite* write, QString* error);
};

// Reads the rows of one dataset file in file order, some at a time, keeping none of them:
// for files far larger than what a step of work should hold. The file is opened read-only
// and never written.
class DatasetRowReader {
public:
    DatasetRowReader();
    ~DatasetRowReader();
    DatasetRowReader(const DatasetRowReader&) = delete;
    DatasetRowReader& operator=(const DatasetRowReader&) = delete;

    // A file that is missing or not a dataset file fails with an error naming it.
    bool open(const QString& path, QString* error);
    void close();
    bool isOpen() const;
    QString path() const { return path_; }
    const QList<FieldDef>& fields() const { return defs_; }
    int fieldIndex(QStringView name) const; // without regard to case; -1 when missing

    using RowFn = std::function<bool(const RowRef& row)>; // false stops the reading
    // Hands at most `count` further rows to fn, each valid only during its call. *atEnd
    // tells that the file has no row left. False with *error when the file cannot be read.
    bool readRows(int count, const RowFn& fn, bool* atEnd, QString* error);

private:
    QString path_;
    QList<FieldDef> defs_;
    RowLayout layout_;
    std::unique_ptr<SqliteDb> db_;
    std::unique_ptr<SqliteStatement> rows_;
    bool atEnd_ = false;
};
