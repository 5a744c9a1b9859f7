/*
 * Answers row queries straight from a dataset's SQLite file, so that its rows need not be held in
 * memory. Stores are shared through a registry by absolute path and access mode, and the public
 * queries begin with ready(), which reconnects to a replaced file and drops answers made stale by
 * another connection. Key lookups keep their latest results in a small cache. Frozen views go on
 * showing the rows as they were when taken: a save calls prepare() before it writes, to read the
 * old rows, and committed() after its commit, to hand them to the views.
 */
#include "platform/datasets/dataset_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace {

// Enough for the rows of the last few registrations a user moves between.
constexpr std::size_t kCachedKeys = 16;

std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
// Holds weak pointers only, so the registry never keeps a store and its connection alive; open()
// sweeps out the expired entries.
std::map<QString, std::weak_ptr<RowStore>>& registry() {
    static std::map<QString, std::weak_ptr<RowStore>> r;
    return r;
}

// Different relative spellings of a path lead to one store, but symbolic links are not resolved,
// so a link and its target get a store each.
QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// Text and bytes carry their length in front, so no content can imitate a separator and two
// different keys never give the same string. The number 5 with text "ab" and no bytes becomes
// "5;2:ab;0:;". Seventeen significant digits are enough to tell any two doubles apart.
void appendKeyPart(std::string& s, const StoreKeyPart& k) {
    if (k.null) {
        s += "N;";
        return;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g;", k.num);
    s += buf;
    const QByteArray t = k.text.toUtf8();
    s += std::to_string(t.size()) + ":" + t.toStdString() + ";";
    s += std::to_string(k.bytes.size()) + ":" + k.bytes.toStdString() + ";";
}

// Text is compared exactly, without the collation that sorting uses, as suits rows standing in for
// the result of an SQL equality.
bool sameValue(const Row& r, const RowLayout& layout, int field, const StoreKeyPart& k) {
    if (r.isNull(field) || k.null) return r.isNull(field) && k.null;
    const auto& s = layout.cells[field];
    if (isNumericType(s.type)) return r.num[s.slot] == k.num;
    if (isTextType(s.type)) return r.text[s.slot] == k.text;
    return r.bytes[s.slot] == k.bytes;
}

// Binds a key value the way the column holds it, so that the index serves the lookup.
void bindKeyPart(SqliteStatement& st, int param, FieldType type, const StoreKeyPart& k) {
    switch (type) {
    case FieldType::Integer:
        // The bound stays below 2^53 (about 9.007e15), where each whole double converts to a
        // 64-bit integer exactly. A fraction such as 2.5 is bound as it is and so equals no
        // integer, instead of being cut to 2 and finding the wrong rows.
        if (k.num == std::round(k.num) && std::abs(k.num) < 9.0e15)
            st.bindInt(param, qint64(k.num));
        else
            st.bindDouble(param, k.num);
        break;
    case FieldType::DateTime:
    case FieldType::Bcd:
    case FieldType::Float:
        st.bindDouble(param, k.num);
        break;
    case FieldType::WideString:
    case FieldType::String:
    case FieldType::Memo:
        st.bindText(param, k.text);
        break;
    case FieldType::Bytes:
        st.bindBlob(param, k.bytes);
        break;
    }
}

// Statements of the store are reset after every use, so that an idle store holds no lock
// on its file and a save through another connection never waits for it.
struct ResetOnExit {
    // Holds a reference only, so the statement must outlive the guard.
    SqliteStatement& st;
    ~ResetOnExit() { st.reset(); }
};

} // namespace

// Opens nothing yet: the connection is made by the first ready().
RowStore::RowStore(const QString& path, const QList<FieldDef>& defs, bool readOnly)
    : path_(path), defs_(defs), layout_(RowLayout::build(defs)), cols_(defs), readOnly_(readOnly) {}

// The statements go before the connection, since SQLite does not fully release a connection that
// still has unfinalized statements.
RowStore::~RowStore() {
    byKey_.clear();
    byRid_.reset();
    dataVersionSt_.reset();
    db_.close();
}

// Read-only and writable use of one file get separate stores, because the mode belongs to the
// connection. Returns null with the error set when the file cannot be opened or fails its checks.
std::shared_ptr<RowStore> RowStore::open(const QString& path, const QList<FieldDef>& defs,
                                         const QStringList& indexes, QString* error,
                                         bool readOnly) {
    const QString file = absolute(path);
    const QString key = readOnly ? file + QStringLiteral("\n(read-only)") : file;
    std::shared_ptr<RowStore> store;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        auto& reg = registry();
        for (auto it = reg.begin(); it != reg.end();)
            it = it->second.expired() ? reg.erase(it) : std::next(it);
        auto it = reg.find(key);
        if (it != reg.end()) store = it->second.lock();
        // A store built for other field definitions would read the columns wrongly, so a new one
        // takes its place in the registry; whoever still holds the old one keeps it.
        if (!store || store->defs_ != defs) {
            store.reset(new RowStore(file, defs, readOnly));
            reg[key] = store;
        }
    }
    bool newIndex = false;
    for (const QString& ix : indexes)
        if (!store->indexes_.contains(ix, Qt::CaseInsensitive)) {
            store->indexes_ << ix;
            newIndex = true;
        }
    // A fresh connection creates the indexes asked for.
    if (newIndex) store->fileId_[0] = store->fileId_[1] = 0;
    // The zeroed file id differs from the real one, which sends ready() through connect(), where
    // the new indexes are made.
    if (!store->ready(error)) return nullptr;
    return store;
}

void RowStore::fail(QString* error, const QString& what) const {
    if (error) *error = QStringLiteral("%1: %2").arg(path_, what);
}

// Drops everything tied to the previous connection before opening the file again: statements,
// cached rows, count and data version, where -1 means not known yet. On failure the connection is
// closed, so an open connection always comes with both byRid_ and dataVersionSt_ prepared; ready()
// depends on that.
bool RowStore::connect(QString* error) {
    byKey_.clear();
    byRid_.reset();
    dataVersionSt_.reset();
    dropCache();
    count_ = -1;
    dataVersion_ = -1;
    if (!db_.open(path_, readOnly_ ? SqliteDb::Mode::ReadOnly : SqliteDb::Mode::ReadWrite)) {
        fail(error, db_.reason());
        db_.close();
        return false;
    }
    // Lookups go through indexes on the key columns; a file written before they were
    // asked for gets them now. A file that cannot take one is still read, only slower.
    for (const QString& ix : readOnly_ ? QStringList() : indexes_) {
        // The index is named after its columns, so asking again for the same columns in the same
        // order finds the existing one.
        QByteArray name = "dataset_rows", columns;
        bool usable = true;
        for (const QString& f : splitFieldNames(ix)) {
            int field = -1;
            for (int i = 0; i < defs_.size(); ++i)
                if (defs_[i].name.compare(f, Qt::CaseInsensitive) == 0) field = i;
            // One field without a column of its own, such as a packed float, rules out the whole
            // index.
            if (field < 0 || !cols_.hasOwnColumn(field)) {
                usable = false;
                break;
            }
            name += "_" + DatasetColumns::columnName(field);
            columns += (columns.isEmpty() ? "" : ",") + DatasetColumns::columnName(field);
        }
        if (!usable || columns.isEmpty()) continue;
        db_.exec(("CREATE INDEX IF NOT EXISTS " + name + " ON dataset_rows(" + columns + ")")
                     .constData());
    }
    if (!checkIntegers(error)) {
        db_.close();
        return false;
    }
    // Each statement's failure is told before the next one is prepared, which would reset
    // the connection's error to "not an error".
    byRid_ = std::make_unique<SqliteStatement>(
        db_, "SELECT " + cols_.names() + " FROM dataset_rows WHERE rid = ?");
    if (byRid_->ok())
        dataVersionSt_ = std::make_unique<SqliteStatement>(db_, "PRAGMA data_version");
    // When the first statement failed the second was never created; the order of the tests keeps
    // the null pointer from being used.
    if (!byRid_->ok() || !dataVersionSt_->ok()) {
        fail(error, db_.reason());
        byRid_.reset();
        dataVersionSt_.reset();
        db_.close();
        return false;
    }
    return true;
}

bool RowStore::checkIntegers(QString* error) {
    // The integer fields that lookups and identifiers go through hold 32-bit integers, as
    // when the whole file is read: a value beyond them comes from a damaged or crafted file
    // and would wrap the next ID. A partial index per field holds only the rows with such a
    // value, so that the check reads an empty index instead of the whole table; SQLite keeps
    // it with every write, and uses it only where its condition covers the check's own.
    std::vector<int> checked;
    // A field named by several indexes is checked once.
    for (const QString& ix : indexes_)
        for (const QString& f : splitFieldNames(ix))
            for (int i = 0; i < defs_.size(); ++i)
                if (defs_[i].name.compare(f, Qt::CaseInsensitive) == 0 &&
                    defs_[i].type == FieldType::Integer && cols_.hasOwnColumn(i) &&
                    std::find(checked.begin(), checked.end(), i) == checked.end())
                    checked.push_back(i);
    for (int field : checked) {
        const QByteArray c = DatasetColumns::columnName(field);
        // 2147483647 passes and 2147483648 is caught, as is any value stored as a real, even a
        // whole one. Nulls and texts do not meet the condition.
        const QByteArray beyond = "(typeof(" + c + ") = 'real' OR (typeof(" + c +
                                  ") = 'integer' AND (" + c + " > 2147483647 OR " + c +
                                  " < -2147483648)))";
        // The query must repeat the index's condition for SQLite to accept the index. If the
        // condition is ever changed, the name must change too: IF NOT EXISTS would keep the old
        // index under the old name.
        const QByteArray index = "dataset_rows_" + c + "_beyond_int32";
        if (!readOnly_)
            db_.exec(("CREATE INDEX IF NOT EXISTS " + index + " ON dataset_rows(" + c + ") WHERE " +
                      beyond)
                         .constData());
        const QByteArray select = "SELECT rid, " + c + " FROM dataset_rows";
        const QByteArray where = " WHERE " + beyond + " LIMIT 1";
        // A file that could not take the index is searched as a whole.
        auto st = std::make_unique<SqliteStatement>(db_, select + " INDEXED BY " + index + where);
        // INDEXED BY makes the preparation fail when the index is missing or does not fit, which
        // is the signal to fall back to a full search. A read-only file without the index always
        // comes this way.
        if (!st->ok()) st = std::make_unique<SqliteStatement>(db_, select + where);
        if (!st->ok()) {
            fail(error, db_.reason());
            return false;
        }
        const int rc = st->step();
        // A single such row is enough to refuse the file, hence the LIMIT 1.
        if (rc == SQLITE_ROW) {
            fail(error, QCoreApplication::translate(
                            "Dataset", "строка %1: в поле %2 значение %3, а не 32-битное целое")
                            .arg(st->columnInt(0))
                            .arg(defs_[field].name, st->columnText(1)));
            return false;
        }
        if (rc != SQLITE_DONE) {
            fail(error, db_.reason());
            return false;
        }
    }
    return true;
}

// Brings the connection up to date before a query: the device and inode numbers tell whether the
// path still names the file that is open, and the data version tells whether its content was
// changed by others.
bool RowStore::ready(QString* error) {
    struct stat st {};
    if (::stat(QFile::encodeName(path_).constData(), &st) != 0) {
        // A file removed under the running program still answers through the connection
        // that has it open, as rows read at open would; saves into it fail on their own.
        if (!db_.isOpen()) {
            fail(error, QCoreApplication::translate("Dataset", "файл не найден"));
            return false;
        }
    } else if (const std::uint64_t id[2] = {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
               !db_.isOpen() || id[0] != fileId_[0] || id[1] != fileId_[1]) {
        // A file replaced as a whole (written anew and renamed over) is another file.
        if (!connect(error)) return false;
        // Taken over only after connect() succeeded, so a failed attempt is repeated at the next
        // call.
        fileId_[0] = id[0];
        fileId_[1] = id[1];
    }
    // Changes committed through another connection make the cached answers stale.
    ResetOnExit r{*dataVersionSt_};
    // SQLite changes this number when another connection commits, not for commits of the
    // connection that asks.
    if (dataVersionSt_->step() != SQLITE_ROW) {
        fail(error, db_.reason());
        return false;
    }
    const qint64 v = dataVersionSt_->columnInt(0);
    if (v != dataVersion_) {
        // The first number after connecting is merely noted, as nothing has been cached yet: going
        // from -1 to 2 keeps everything, going from 2 to 3 drops the rows and the count.
        if (dataVersion_ >= 0) {
            dropCache();
            count_ = -1;
        }
        dataVersion_ = v;
    }
    return true;
}

// Leaves count_ alone, because committed() can correct the count but not the cached rows; callers
// that distrust the count reset it themselves.
void RowStore::dropCache() {
    cache_.clear();
}

bool RowStore::maxRid(std::int64_t* out, QString* error) {
    if (!ready(error)) return false;
    SqliteStatement st(db_, "SELECT MAX(rid) FROM dataset_rows");
    // MAX over an empty table still yields one row, holding null, which becomes 0.
    if (st.step() != SQLITE_ROW) {
        fail(error, db_.reason());
        return false;
    }
    *out = st.isNull(0) ? 0 : st.columnInt(0);
    return true;
}

// A view starts empty, meaning the file as it stands, or as a copy of another view and thus of
// that view's older moment. Only a weak pointer is kept: once the caller lets go, later saves no
// longer collect rows for it.
std::shared_ptr<FrozenRows> RowStore::freeze(const FrozenRows* from) {
    auto view = std::make_shared<FrozenRows>(from ? *from : FrozenRows{});
    views_.erase(std::remove_if(views_.begin(), views_.end(),
                                [](const std::weak_ptr<FrozenRows>& w) { return w.expired(); }),
                 views_.end());
    views_.push_back(view);
    return view;
}

// The statement must select the row id first, since skip is asked with column 0 before the row is
// decoded. On failure the rows read so far stay in out.
bool RowStore::readRows(SqliteStatement& st, const SkipFn& skip, std::vector<Row>* out,
                        QString* error) {
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        if (skip && skip(st.columnInt(0))) continue;
        Row r;
        QString why;
        if (!readRow(st, cols_, defs_, layout_, r, &why)) {
            fail(error, why);
            return false;
        }
        // Rows that compare equal in the dataset's order are sorted by seq, so they follow their
        // ids.
        r.seq = std::uint64_t(r.rid);
        r.state = RowState::Stored;
        out->push_back(std::move(r));
    }
    // The loop also ends on an error; without this test a partly read result would pass as
    // complete.
    if (rc != SQLITE_DONE) {
        fail(error, db_.reason());
        return false;
    }
    return true;
}

// Applies a key to rows held in memory, which no SQL condition reaches. key must have a part for
// each field, in the same order.
bool RowStore::keyMatches(const Row& r, const RowLayout& layout, const std::vector<int>& fields,
                          const std::vector<StoreKeyPart>& key) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!sameValue(r, layout, fields[i], key[i])) return false;
    return true;
}

// Finds the rows whose fields equal the key, from the cache or the file, then adjusts them to the
// view. False with an empty error means that the lookup is impossible because a field has no
// column, not that reading failed.
bool RowStore::rowsWhere(const std::vector<int>& fields, const std::vector<StoreKeyPart>& key,
                         const FrozenRows* view, const SkipFn& skip,
                         std::vector<std::unique_ptr<Row>>* out, QString* error) {
    if (error) error->clear();
    for (int f : fields)
        if (!cols_.hasOwnColumn(f)) return false; // no column to look up by: empty error
    if (!ready(error)) return false;
    std::string cacheKey;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        cacheKey += std::to_string(fields[i]) + "=";
        appendKeyPart(cacheKey, key[i]);
    }
    std::shared_ptr<const std::vector<Row>> rows;
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->key == cacheKey) {
            // Moves the entry to the front, so that the last one is always the longest unused and
            // the one to evict.
            cache_.splice(cache_.begin(), cache_, it);
            rows = it->rows;
            break;
        }
    if (!rows) {
        auto found = std::make_shared<std::vector<Row>>();
        bool anyNull = false;
        for (const StoreKeyPart& k : key)
            anyNull |= k.null;
        // In SQL nothing equals null, so a query with a null part would find no row; the empty
        // result is cached without asking.
        if (!anyNull) {
            std::string stKey;
            QByteArray where;
            for (int f : fields) {
                stKey += std::to_string(f) + ",";
                where += (where.isEmpty() ? "" : " AND ") + DatasetColumns::columnName(f) + " = ?";
            }
            // One statement is prepared per list of fields and reused with new values.
            auto& st = byKey_[stKey];
            if (!st)
                st = std::make_unique<SqliteStatement>(
                    db_, "SELECT " + cols_.names() + " FROM dataset_rows WHERE " + where);
            if (!st->ok()) {
                fail(error, db_.reason());
                // Removes the failed statement so that the next call prepares it afresh.
                st.reset();
                return false;
            }
            ResetOnExit r{*st};
            for (std::size_t i = 0; i < fields.size(); ++i)
                bindKeyPart(*st, int(i) + 1, defs_[fields[i]].type, key[i]);
            if (!readRows(*st, nullptr, found.get(), error)) return false;
        }
        rows = found;
        // What is cached is the file's own answer, before view and skip are applied, so callers
        // with different views can share it. A failed read has returned above and is never cached.
        cache_.push_front({cacheKey, rows});
        if (cache_.size() > kCachedKeys) cache_.pop_back();
    }
    // Each caller gets copies, because the cached rows are shared.
    for (const Row& r : *rows) {
        if ((view && view->covers(r.rid)) || (skip && skip(r.rid))) continue;
        out->push_back(std::make_unique<Row>(r));
    }
    // Rows changed or deleted since the freeze are matched by their old values: one whose key went
    // from 5 to 7 is still found under 5, and its new version was left out above.
    if (view)
        for (const auto& [rid, r] : view->previous)
            if (!(skip && skip(rid)) && keyMatches(r, layout_, fields, key))
                out->push_back(std::make_unique<Row>(r));
    return true;
}

// The file's rows come in id order, but the view's older versions are appended after them, so the
// result as a whole is not sorted.
bool RowStore::allRows(const FrozenRows* view, const SkipFn& skip,
                       std::vector<std::unique_ptr<Row>>* out, QString* error) {
    if (!ready(error)) return false;
    SqliteStatement st(db_, "SELECT " + cols_.names() + " FROM dataset_rows ORDER BY rid");
    if (!st.ok()) {
        fail(error, db_.reason());
        return false;
    }
    std::vector<Row> rows;
    const SkipFn leaveOut = [&](std::int64_t rid) {
        return (view && view->covers(rid)) || (skip && skip(rid));
    };
    if (!readRows(st, leaveOut, &rows, error)) return false;
    out->reserve(out->size() + rows.size());
    for (Row& r : rows)
        out->push_back(std::make_unique<Row>(std::move(r)));
    if (view)
        for (const auto& [rid, r] : view->previous)
            if (!(skip && skip(rid))) out->push_back(std::make_unique<Row>(r));
    return true;
}

// countDelta undoes the saves made since the freeze. With 100 rows frozen, 3 deleted and 1
// inserted, the file counts 98 and the delta is 2, which gives 100 again.
bool RowStore::count(const FrozenRows* view, qint64* out, QString* error) {
    if (!ready(error)) return false;
    if (count_ < 0) {
        SqliteStatement st(db_, "SELECT COUNT(*) FROM dataset_rows");
        if (st.step() != SQLITE_ROW) {
            fail(error, db_.reason());
            return false;
        }
        count_ = st.columnInt(0);
    }
    *out = count_ + (view ? view->countDelta : 0);
    return true;
}

// *out stays empty when no row has a value. As in rowsWhere, false with an empty error means that
// the field cannot be asked this way.
bool RowStore::maxOf(int field, const FrozenRows* view, const SkipFn& skip,
                     std::optional<double>* out, QString* error) {
    if (error) error->clear();
    *out = std::nullopt;
    if (field < 0 || field >= defs_.size() || !isNumericType(defs_[field].type) ||
        !cols_.hasOwnColumn(field))
        return false;
    if (!ready(error)) return false;
    // Shares the map with the key lookups; their keys begin with a digit, so the prefix keeps the
    // two apart.
    auto& st = byKey_["max" + std::to_string(field)];
    const QByteArray col = DatasetColumns::columnName(field);
    if (!st)
        st = std::make_unique<SqliteStatement>(db_, "SELECT rid, " + col +
                                                        " FROM dataset_rows WHERE " + col +
                                                        " IS NOT NULL ORDER BY " + col + " DESC");
    if (!st->ok()) {
        fail(error, db_.reason());
        st.reset();
        return false;
    }
    {
        ResetOnExit r{*st};
        int rc;
        while ((rc = st->step()) == SQLITE_ROW) {
            const std::int64_t rid = st->columnInt(0);
            // Rows come from the greatest value down, so the first one not left out holds the
            // maximum and the rest need not be read.
            if ((view && view->covers(rid)) || (skip && skip(rid))) continue;
            *out = st->columnDouble(1);
            break;
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            fail(error, db_.reason());
            return false;
        }
    }
    // An older version may hold more than the file does now: with 40 in the file and 50 in a row
    // since deleted, the view's maximum is 50.
    if (view) {
        const int slot = layout_.cells[field].slot;
        for (const auto& [rid, r] : view->previous)
            if (!(skip && skip(rid)) && !r.isNull(field) && (!*out || r.num[slot] > **out))
                *out = r.num[slot];
    }
    return true;
}

// Does not call ready() itself, so callers must have done so. A missing id is no error: it gives
// an empty *out and true.
bool RowStore::rowByRid(std::int64_t rid, std::optional<Row>* out, QString* error) {
    ResetOnExit r{*byRid_};
    byRid_->bindInt(1, rid);
    std::vector<Row> rows;
    if (!readRows(*byRid_, nullptr, &rows, error)) return false;
    *out = rows.empty() ? std::nullopt : std::optional<Row>(std::move(rows.front()));
    return true;
}

bool RowStore::rowsById(const std::vector<std::int64_t>& rids,
                        std::vector<std::optional<Row>>* out, QString* error) {
    out->clear();
    if (!ready(error)) return false;
    out->reserve(rids.size());
    for (std::int64_t rid : rids) {
        // Added even when the row is missing, so that entry i of out answers entry i of rids.
        out->emplace_back();
        if (!rowByRid(rid, &out->back(), error)) return false;
    }
    return true;
}

// Must run before the save is committed, while the file still gives the old rows. Inserted rows
// have no older version, and without a live view nothing is read at all.
bool RowStore::prepare(StoreWrite* w, QString* error) {
    std::vector<std::shared_ptr<FrozenRows>> live;
    for (const auto& v : views_)
        if (auto p = v.lock()) live.push_back(std::move(p));
    if (live.empty()) return true;
    if (!ready(error)) return false;
    for (const auto* rids : {&w->deleted, &w->modified})
        for (std::int64_t rid : *rids) {
            bool needed = false;
            for (const auto& v : live)
                needed |= !v->covers(rid);
            // When every live view already covers the row, its older version is settled and this
            // one would be of no use.
            if (!needed) continue;
            std::optional<Row> row;
            if (!rowByRid(rid, &row, error)) return false;
            if (row) w->before.emplace(rid, std::move(*row));
        }
    return true;
}

// To be called only once the commit has succeeded, with the StoreWrite that prepare() filled;
// otherwise the views would make up for changes the file does not have.
void RowStore::committed(const StoreWrite& w) {
    for (const auto& v : views_) {
        auto view = v.lock();
        if (!view) continue;
        for (std::int64_t rid : w.deleted) {
            // Counted for covered rows too: a row inserted after the freeze and later deleted adds
            // -1 and then +1, leaving the view's count as it was.
            ++view->countDelta;
            auto it = w.before.find(rid);
            // The first version kept wins. A second save of the same row must not replace it with
            // a state newer than the freeze.
            if (!view->covers(rid) && it != w.before.end()) view->previous.emplace(rid, it->second);
        }
        for (std::int64_t rid : w.modified) {
            auto it = w.before.find(rid);
            if (!view->covers(rid) && it != w.before.end()) view->previous.emplace(rid, it->second);
        }
        for (std::int64_t rid : w.inserted) {
            --view->countDelta;
            // A row that came after the freeze is hidden from the view, unless the view already
            // covers that id.
            if (!view->covers(rid)) view->hidden.insert(rid);
        }
    }
    // An unknown count stays unknown and is read when next asked for.
    if (count_ >= 0) count_ += qint64(w.inserted.size()) - qint64(w.deleted.size());
    dropCache();
    // The commit went through another connection: take its new data version as known, so
    // that the count just kept is not thrown away.
    if (db_.isOpen() && dataVersionSt_) {
        ResetOnExit r{*dataVersionSt_};
        // If this step fails the old number remains, and the next ready() sees a change and counts
        // afresh.
        if (dataVersionSt_->step() == SQLITE_ROW) dataVersion_ = dataVersionSt_->columnInt(0);
    }
}
