#pragma once
// The stored rows of a dataset file, read when asked for instead of all at open: the rows
// whose fields equal a key through prepared statements on indexed columns, with a small
// cache of the latest answers; counts and maxima in SQL. A dataset that reads its rows so
// keeps only what it shows and what it changed in memory.
//
// Copies of such a dataset share the store and see the file as it was when they were made:
// before a save changes rows of the file, the store keeps their previous state for every
// copy alive (a frozen view), so that a copy never sees a later save.

#include "platform/datasets/dataset_columns.h"
#include "platform/datasets/sqlite_db.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// One value of a key, as the dataset compares it.
struct StoreKeyPart {
    bool null = true;
    double num = 0;
    QString text;
    QByteArray bytes;
};

// What a copy of a dataset sees of the file besides what is in it now.
struct FrozenRows {
    std::unordered_set<std::int64_t> hidden;           // written after the copy was made
    std::unordered_map<std::int64_t, Row> previous;    // changed or deleted since, as they were
    qint64 countDelta = 0;                             // rows seen minus rows in the file
    bool covers(std::int64_t rid) const { return hidden.count(rid) || previous.count(rid); }
};

// The rows one save changes in a file.
struct StoreWrite {
    std::vector<std::int64_t> deleted, modified, inserted;
    std::unordered_map<std::int64_t, Row> before; // deleted and modified, as stored
};

class RowStore {
public:
    using SkipFn = std::function<bool(std::int64_t rid)>;

    // The store of the file at path, shared by every dataset of this process that reads the
    // file on demand. indexes: the column sets ("ID_REG;ID_USER") that lookups use; an index
    // missing from the file is created (a file that cannot take one is read without).
    // readOnly: the file is only read, through a store of its own that never writes to
    // it (no index is made; lookups search the file without one).
    static std::shared_ptr<RowStore> open(const QString& path, const QList<FieldDef>& defs,
                                          const QStringList& indexes, QString* error,
                                          bool readOnly = false);
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    QString path() const { return path_; }
    const QList<FieldDef>& fieldDefs() const { return defs_; }
    // The largest row id in the file (0 for none).
    bool maxRid(std::int64_t* out, QString* error);

    // A frozen view that starts as the file is now, or as `from` sees it.
    std::shared_ptr<FrozenRows> freeze(const FrozenRows* from);

    // Rows whose fields equal key, as `view` sees the file (null: as it is). Rows for which
    // skip says true are left out. The answer for the file is cached.
    bool rowsWhere(const std::vector<int>& fields, const std::vector<StoreKeyPart>& key,
                   const FrozenRows* view, const SkipFn& skip,
                   std::vector<std::unique_ptr<Row>>* out, QString* error);
    // Every row, as above (for the rare view over the whole file).
    bool allRows(const FrozenRows* view, const SkipFn& skip,
                 std::vector<std::unique_ptr<Row>>* out, QString* error);
    // The rows with these ids as the file holds them now (nullopt for an id it does not have).
    bool rowsById(const std::vector<std::int64_t>& rids, std::vector<std::optional<Row>>* out,
                  QString* error);
    // Number of rows as `view` sees the file.
    bool count(const FrozenRows* view, qint64* out, QString* error);
    // Largest non-null value of a numeric field over the rows skip lets through; false with
    // an empty error when the field has no column of its own (the caller reads all rows).
    bool maxOf(int field, const FrozenRows* view, const SkipFn& skip, std::optional<double>* out,
               QString* error);

    // A save of changes to this file: before it, prepare() keeps what the frozen views need
    // of the rows about to change; after a successful commit, committed() makes the views and
    // the cache follow. A save that fails simply drops the prepared write.
    bool prepare(StoreWrite* w, QString* error);
    void committed(const StoreWrite& w);

private:
    RowStore(const QString& path, const QList<FieldDef>& defs, bool readOnly);
    bool connect(QString* error);
    bool checkIntegers(QString* error);
    bool ready(QString* error); // connected to the file now at path, cache still valid
    void dropCache();
    bool readRows(SqliteStatement& st, const SkipFn& keep, std::vector<Row>* out, QString* error);
    bool rowByRid(std::int64_t rid, std::optional<Row>* out, QString* error);
    static bool keyMatches(const Row& r, const RowLayout& layout, const std::vector<int>& fields,
                           const std::vector<StoreKeyPart>& key);
    void fail(QString* error, const QString& what) const;

    QString path_;
    QList<FieldDef> defs_;
    RowLayout layout_;
    DatasetColumns cols_;
    QStringList indexes_;
    bool readOnly_ = false;

    SqliteDb db_;
    std::uint64_t fileId_[2] = {0, 0}; // device and inode of the file connected to
    qint64 dataVersion_ = -1;
    std::unique_ptr<SqliteStatement> byRid_, dataVersionSt_;
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> byKey_;

    struct Cached {
        std::string key;
        std::shared_ptr<const std::vector<Row>> rows;
    };
    std::list<Cached> cache_; // most recent first
    qint64 count_ = -1;       // of the file, once asked

    std::vector<std::weak_ptr<FrozenRows>> views_;
};
