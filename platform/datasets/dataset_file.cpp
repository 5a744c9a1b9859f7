#include "platform/datasets/dataset_file.h"

#include "core/system/regularfile.h"
#include "platform/datasets/dataset_columns.h"
#include "platform/datasets/dataset_store.h"
#include "platform/datasets/dataset_stored_order.h"
#include "platform/datasets/sqlite_db.h"
#include "platform/datasets/sqlite_save_vfs.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace {

constexpr const char* kFormat = "pulse-dataset";
constexpr int kVersion = 1;

const char* columnType(FieldType t) {
    switch (t) {
    case FieldType::Integer:
        return " INTEGER";
    case FieldType::WideString:
    case FieldType::String:
    case FieldType::Memo:
        return " TEXT";
    case FieldType::DateTime:
    case FieldType::Bcd:
    case FieldType::Float:
        return " REAL";
    case FieldType::Bytes:
        return " BLOB";
    }
    return "";
}

QString fileError(const QString& path, const QString& what) {
    return QStringLiteral("%1: %2").arg(QFileInfo(path).absoluteFilePath(), what);
}

bool isBusy(const SqliteDb& db) {
    const int code = db.handle() ? sqlite3_extended_errcode(db.handle()) & 0xff : 0;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// A save of several files that finds a lock is told against the file that holds it: each
// file is asked on its own, without waiting, whether it could be written alone now.
QString firstLocked(const QStringList& paths) {
    for (const QString& p : paths) {
        SqliteDb probe;
        if (!probe.open(p, SqliteDb::Mode::ReadWrite)) continue;
        sqlite3_busy_timeout(probe.handle(), 0);
        if (!probe.exec("BEGIN EXCLUSIVE")) return p;
        probe.exec("ROLLBACK");
    }
    return {};
}

bool readDefs(SqliteDb& db, const QString& path, QList<FieldDef>* fields, QList<IndexDef>* indexes,
              QString* error) {
    {
        SqliteStatement st(db, "SELECT key, value FROM dataset_meta");
        if (!st.ok()) {
            *error = fileError(path, db.reason());
            return false;
        }
        QString format, version;
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            if (st.columnText(0) == QLatin1String("format")) format = st.columnText(1);
            if (st.columnText(0) == QLatin1String("version")) version = st.columnText(1);
        }
        if (rc != SQLITE_DONE) {
            *error = fileError(path, db.reason());
            return false;
        }
        if (format != QLatin1String(kFormat) || version != QString::number(kVersion)) {
            *error = fileError(path, QCoreApplication::translate(
                                         "Dataset", "не файл набора данных этой программы"));
            return false;
        }
    }
    // Each statement's failure is told before the next one is prepared, which would reset
    // the connection's error to "not an error".
    SqliteStatement sf(db, "SELECT name, type, size, required FROM dataset_fields ORDER BY pos");
    if (!sf.ok()) {
        *error = fileError(path, db.reason());
        return false;
    }
    SqliteStatement si(db, "SELECT name, fields, descending FROM dataset_indexes ORDER BY pos");
    if (!si.ok()) {
        *error = fileError(path, db.reason());
        return false;
    }
    int rc;
    while ((rc = sf.step()) == SQLITE_ROW) {
        FieldDef d;
        d.name = sf.columnText(0);
        d.size = int(sf.columnInt(2));
        d.required = sf.columnInt(3) != 0;
        if (d.name.isEmpty() || !fieldTypeFromName(sf.columnText(1), &d.type)) {
            *error = fileError(path,
                               QCoreApplication::translate("Dataset", "повреждены описания полей"));
            return false;
        }
        fields->append(d);
    }
    if (rc != SQLITE_DONE) {
        *error = fileError(path, db.reason());
        return false;
    }
    while ((rc = si.step()) == SQLITE_ROW)
        indexes->append({si.columnText(0), si.columnText(1), si.columnInt(2) != 0});
    if (rc != SQLITE_DONE) {
        *error = fileError(path, db.reason());
        return false;
    }
    return true;
}

// A file cut short (a copy broken off, a full disk) still opens, and its missing pages
// read as blank rows. The header tells the database's size in pages whenever it is valid
// (its change counter equals the "valid for" number); a shorter file is refused.
bool shorterThanItsHeader(const QString& path, QString* why) {
    // Opened once without waiting: a pipe swapped in under the name cannot hold the open.
    QString notAFile;
    const int fd = regularfile::openForReading(path, &notAFile);
    if (fd < 0) return false; // the database's own open tells
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    const QByteArray h = f.read(100);
    if (h.size() < 100) return false; // an empty database has no header yet
    const auto* b = reinterpret_cast<const uchar*>(h.constData());
    const quint32 pageSize = qFromBigEndian<quint16>(b + 16) == 1
                                 ? 65536u
                                 : qFromBigEndian<quint16>(b + 16);
    const quint32 pages = qFromBigEndian<quint32>(b + 28);
    const bool valid = pages > 0 && qFromBigEndian<quint32>(b + 24) ==
                                        qFromBigEndian<quint32>(b + 92);
    const qint64 expected = qint64(pages) * pageSize;
    if (!valid || f.size() >= expected) return false;
    *why = QCoreApplication::translate(
               "Dataset", "файл короче (%1 байт), чем сказано в его заголовке (%2 байт): "
                          "он повреждён, вероятно обрезан; не открыт")
               .arg(f.size())
               .arg(expected);
    return true;
}

// The file's save count; 0 for a file written before it was counted. A count that is no
// whole number from 0 up (a crafted or damaged file) reads as 0: it only has to differ
// from what another program loaded, and any later save of ours makes it valid again.
bool readGeneration(SqliteDb& db, const QByteArray& schema, std::int64_t* out) {
    SqliteStatement st(db, "SELECT value FROM " + schema +
                               ".dataset_meta WHERE key = 'generation'");
    if (!st.ok()) return false;
    const int rc = st.step();
    bool ok = false;
    const qlonglong value = rc == SQLITE_ROW ? st.columnText(0).toLongLong(&ok) : 0;
    *out = ok && value >= 0 ? value : 0;
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// The count after a save of a file at `generation`. The largest count starts over at 1
// (0 stays "never counted"): it only has to differ from the count another program loaded.
std::int64_t nextGeneration(std::int64_t generation) {
    return generation >= std::numeric_limits<std::int64_t>::max() || generation < 0
               ? 1
               : generation + 1;
}

bool writeGeneration(SqliteDb& db, const QByteArray& schema, std::int64_t generation) {
    SqliteStatement st(db, "INSERT OR REPLACE INTO " + schema +
                               ".dataset_meta(key, value) VALUES('generation', ?)");
    if (!st.ok()) return false;
    st.bindText(1, QString::number(generation));
    return st.run();
}

bool execOrFail(SqliteDb& db, const char* sql, const QString& path, QString* error) {
    if (db.exec(sql)) return true;
    *error = fileError(path, db.reason());
    return false;
}

bool writeIndexes(SqliteDb& db, const QByteArray& schema, const QList<IndexDef>& indexes) {
    if (!db.exec(QByteArray("DELETE FROM " + schema + ".dataset_indexes").constData()))
        return false;
    SqliteStatement st(db, "INSERT INTO " + schema +
                               ".dataset_indexes(pos, name, fields, descending) VALUES(?,?,?,?)");
    if (!st.ok()) return false;
    for (int i = 0; i < indexes.size(); ++i) {
        st.bindInt(1, i);
        st.bindText(2, indexes[i].name);
        st.bindText(3, indexes[i].fields);
        st.bindInt(4, indexes[i].descending ? 1 : 0);
        if (!st.run()) return false;
    }
    return true;
}

} // namespace

bool DatasetStorage::readDefinitions(const QString& path, QList<FieldDef>* fields,
                                     QList<IndexDef>* indexes, QString* error) {
    QList<FieldDef> f;
    QList<IndexDef> ix;
    if (const QString refused = regularfile::refusal(path); !refused.isEmpty()) {
        *error = fileError(path, refused);
        return false;
    }
    SqliteDb db;
    if (!db.open(path, SqliteDb::Mode::ReadWrite)) {
        *error = fileError(path, db.reason());
        return false;
    }
    if (!readDefs(db, path, &f, &ix, error)) return false;
    if (fields) *fields = f;
    if (indexes) *indexes = ix;
    return true;
}

bool DatasetStorage::load(Dataset& ds, const QString& path, QString* error) {
    DatasetContent content;
    if (!read(path, &content, error, &ds)) return false;
    apply(ds, std::move(content));
    return true;
}

bool DatasetStorage::read(const QString& path, DatasetContent* out, QString* error,
                          const Dataset* reader, bool readOnly) {
    if (const QString refused = regularfile::refusal(path); !refused.isEmpty()) {
        *error = fileError(path, refused);
        return false;
    }
    // A journal left by a broken save may still restore the file's size: then the size
    // is judged after the first read has rolled it back.
    QString shortWhy;
    if (!QFileInfo::exists(path + QStringLiteral("-journal")) &&
        shorterThanItsHeader(path, &shortWhy)) {
        *error = fileError(path, shortWhy);
        return false;
    }
    SqliteDb db;
    if (!db.open(path, readOnly ? SqliteDb::Mode::ReadOnly : SqliteDb::Mode::ReadWrite)) {
        *error = fileError(path, db.reason());
        return false;
    }
    QList<FieldDef> defs;
    QList<IndexDef> indexes;
    if (!readDefs(db, path, &defs, &indexes, error)) return false;
    // After the first reads, which roll back a journal left by a broken save.
    if (shorterThanItsHeader(path, &shortWhy)) {
        *error = fileError(path, shortWhy);
        return false;
    }
    std::int64_t generation = 0;
    if (!readGeneration(db, "main", &generation)) {
        *error = fileError(path, db.reason());
        return false;
    }
    // Rows left in the file, read as the view asks for them: only the store opens.
    auto leftInFile = [&](const QStringList& lookups) {
        db.close();
        std::int64_t maxRid = 0;
        auto store = RowStore::open(path, defs, lookups, error, readOnly);
        if (!store || !store->maxRid(&maxRid, error)) return false;
        if (maxRid == std::numeric_limits<std::int64_t>::max()) {
            *error = fileError(path, QCoreApplication::translate(
                                         "Dataset", "номер строки %1 вне допустимого диапазона")
                                         .arg(maxRid));
            return false;
        }
        out->fields = std::move(defs);
        out->indexes = std::move(indexes);
        out->rows.clear();
        out->maxRid = maxRid;
        out->generation = generation;
        out->store = std::move(store);
        out->path = path;
        return true;
    };
    if (reader && reader->rowsOnDemand_) return leftInFile(reader->demandIndexes_);
    if (reader && reader->orderStored_ && !reader->master_) {
        const auto order = orderOf(*reader, defs, mergedIndexes(*reader, indexes));
        std::vector<std::int64_t> rids;
        if (!order.empty() && storedorder::read(db, reader->orderSpec(order), &rids)) {
            out->ordered = true;
            out->orderedRids = std::move(rids);
            return leftInFile(reader->orderIndexes_);
        }
    }
    const RowLayout layout = RowLayout::build(defs);
    const DatasetColumns cols(defs);
    std::vector<std::unique_ptr<Row>> rows;
    std::int64_t maxRid = 0;
    {
        SqliteStatement st(db, "SELECT " + cols.names() + " FROM dataset_rows ORDER BY rid");
        if (!st.ok()) {
            *error = fileError(path, db.reason());
            return false;
        }
        int rc;
        std::uint64_t seq = 1;
        while ((rc = st.step()) == SQLITE_ROW) {
            auto r = std::make_unique<Row>();
            QString why;
            if (!readRow(st, cols, defs, layout, *r, &why)) {
                *error = fileError(path, why);
                return false;
            }
            r->seq = seq++;
            r->state = RowState::Stored;
            maxRid = std::max(maxRid, r->rid);
            rows.push_back(std::move(r));
        }
        if (rc != SQLITE_DONE) {
            *error = fileError(path, db.reason());
            return false;
        }
    }
    out->fields = std::move(defs);
    out->indexes = std::move(indexes);
    out->rows = std::move(rows);
    out->maxRid = maxRid;
    out->generation = generation;
    out->path = path;
    return true;
}

QList<IndexDef> DatasetStorage::mergedIndexes(const Dataset& ds,
                                              const QList<IndexDef>& fileIndexes) {
    QList<IndexDef> merged = fileIndexes;
    for (const IndexDef& d : ds.indexes_) {
        bool known = false;
        for (const IndexDef& m : std::as_const(merged))
            known |= m.name.compare(d.name, Qt::CaseInsensitive) == 0;
        if (!known) merged.append(d);
    }
    return merged;
}

std::vector<Dataset::KeyPart> DatasetStorage::orderOf(const Dataset& ds,
                                                      const QList<FieldDef>& defs,
                                                      const QList<IndexDef>& indexes) {
    auto fieldAt = [&](const QString& name) {
        for (int i = 0; i < defs.size(); ++i)
            if (defs[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    std::vector<Dataset::KeyPart> order;
    if (!ds.indexName_.isEmpty()) {
        for (const IndexDef& d : indexes)
            if (d.name.compare(ds.indexName_, Qt::CaseInsensitive) == 0) {
                for (const QString& n : splitFieldNames(d.fields))
                    if (fieldAt(n) >= 0) order.push_back({fieldAt(n), d.descending});
                return order;
            }
    }
    for (const QString& n : splitFieldNames(ds.indexFieldNames_))
        if (fieldAt(n) >= 0) order.push_back({fieldAt(n), false});
    return order;
}

void DatasetStorage::apply(Dataset& ds, DatasetContent&& content) {
    const QString path = content.path;
    const QList<FieldDef> defs = content.fields;
    const QList<IndexDef> indexes = content.indexes;
    const RowLayout layout = RowLayout::build(defs);
    auto rows = std::move(content.rows);
    const std::int64_t maxRid = content.maxRid;
    const std::int64_t generation = content.generation;
    // The definitions the program gave the dataset stay known, and are stored with the file.
    const QList<IndexDef> own = ds.indexes_;
    ds.close();
    ds.defs_ = defs;
    ds.layout_ = layout;
    ds.indexes_ = indexes;
    ds.indexesChanged_ = false;
    for (const IndexDef& d : own)
        if (ds.findIndexDef(d.name) < 0) {
            ds.indexes_.append(d);
            ds.indexesChanged_ = true;
        }
    ds.rows_ = std::move(rows);
    if (content.ordered) {
        // Every row in its place, each read when the view reaches it.
        ds.rows_.reserve(content.orderedRids.size());
        for (std::int64_t rid : content.orderedRids) {
            auto r = std::make_unique<Row>();
            r->rid = rid;
            r->seq = std::uint64_t(rid);
            r->state = RowState::Stored;
            r->unread = true;
            ds.rows_.push_back(std::move(r));
        }
        ds.unreadRows_ = true;
    }
    ds.store_ = std::move(content.store);
    // Rows read on demand take their row id as their place in the natural order.
    ds.nextSeq_ = ds.store_ ? std::uint64_t(maxRid) + 1 : ds.rows_.size() + 1;
    ds.nextRid_ = maxRid + 1;
    ds.generation_ = generation;
    ds.fileName_ = path;
    ds.storeLinked_ = true;
    ds.layoutChanged_ = false;
    ds.dirty_ = false;
    ds.state_ = Dataset::State::Browse;
    // Re-resolve the order against the file's fields; rows in a stored order are in it.
    std::vector<Dataset::KeyPart> order = orderOf(ds, ds.defs_, ds.indexes_);
    if (ds.unreadRows_)
        ds.order_ = std::move(order);
    else
        ds.setOrder(std::move(order));
    if (ds.master_) ds.setMasterFields(ds.masterFields_);
    if (ds.linkActive_) ds.masterKey_ = ds.master_->currentKey(ds.masterIdx_);
    ds.rebuildView(nullptr, 0);
    ds.scrolled();
}

bool DatasetStorage::writeWhole(Dataset& ds, const QString& path, QString* error) {
    // Only a plain file or nothing is replaced: a link to nothing stays a link, a pipe a pipe.
    if (const QString refused = regularfile::refusal(path, true); !refused.isEmpty()) {
        *error = fileError(path, refused);
        return false;
    }
    // Rows left in the file are read first: the whole dataset is written.
    StoreWrite storeWrite;
    const bool sameStore = ds.store_ && ds.store_->path() == QFileInfo(path).absoluteFilePath();
    if (ds.store_) {
        ds.readAllRows();
        if (!ds.allResident_) {
            *error = ds.lastError_;
            return false;
        }
        if (sameStore && !prepareStoreWrite(ds, &storeWrite, error)) return false;
    }
    const QString tmp = path + QStringLiteral(".new");
    QFile::remove(tmp);
    QFile::remove(tmp + QStringLiteral("-journal"));
    {
        SqliteDb db;
        if (!db.open(tmp, SqliteDb::Mode::Create)) {
            *error = fileError(path, db.reason(true));
            QFile::remove(tmp);
            return false;
        }
        auto failed = [&]() {
            *error = fileError(path, db.reason(true));
            db.exec("ROLLBACK");
            db.close();
            QFile::remove(tmp);
            QFile::remove(tmp + QStringLiteral("-journal"));
            return false;
        };
        const DatasetColumns cols(ds.defs_);
        QByteArray create = "CREATE TABLE dataset_rows(rid INTEGER PRIMARY KEY";
        for (int f : cols.own)
            create += ",f" + QByteArray::number(f) + columnType(ds.defs_[f].type);
        if (!cols.floats.empty()) create += ",floats BLOB";
        create += ")";
        if (!db.exec("BEGIN") ||
            !db.exec("CREATE TABLE dataset_meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)") ||
            !db.exec("CREATE TABLE dataset_fields(pos INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                     "type TEXT NOT NULL, size INTEGER NOT NULL, required INTEGER NOT NULL)") ||
            !db.exec("CREATE TABLE dataset_indexes(pos INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                     "fields TEXT NOT NULL, descending INTEGER NOT NULL)") ||
            !db.exec(create.constData()))
            return failed();
        {
            SqliteStatement meta(db, "INSERT INTO dataset_meta(key, value) VALUES(?,?)");
            meta.bindText(1, QStringLiteral("format"));
            meta.bindText(2, QString::fromLatin1(kFormat));
            if (!meta.run()) return failed();
            meta.bindText(1, QStringLiteral("version"));
            meta.bindText(2, QString::number(kVersion));
            if (!meta.run()) return failed();
            if (!writeGeneration(db, "main", nextGeneration(ds.generation_))) return failed();
            SqliteStatement fs(db, "INSERT INTO dataset_fields(pos, name, type, size, required) "
                                   "VALUES(?,?,?,?,?)");
            for (int i = 0; i < ds.defs_.size(); ++i) {
                fs.bindInt(1, i);
                fs.bindText(2, ds.defs_[i].name);
                fs.bindText(3, fieldTypeName(ds.defs_[i].type));
                fs.bindInt(4, ds.defs_[i].size);
                fs.bindInt(5, ds.defs_[i].required ? 1 : 0);
                if (!fs.run()) return failed();
            }
            if (!writeIndexes(db, "main", ds.indexes_)) return failed();
            QByteArray params = "?";
            for (int i = 1; i < cols.count(); ++i)
                params += ",?";
            SqliteStatement ins(db, "INSERT INTO dataset_rows(" + cols.names() + ") VALUES(" +
                                        params + ")");
            if (!ins.ok()) return failed();
            QByteArray packed;
            for (const auto& r : ds.rows_) {
                bindRow(ins, cols, ds.layout_, *r, packed);
                if (!ins.run()) return failed();
            }
        }
        if (!writeOrder(ds, db, "main")) return failed();
        if (!db.exec("COMMIT")) return failed();
    }
    // The old file's journal belongs to content that is being replaced as a whole.
    QFile::remove(path + QStringLiteral("-journal"));
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()) != 0) {
        *error =
            fileError(path, QCoreApplication::translate("Dataset", "файл не удаётся заменить"));
        QFile::remove(tmp);
        return false;
    }
    for (auto& r : ds.rows_)
        r->state = RowState::Stored;
    ds.generation_ = nextGeneration(ds.generation_);
    if (sameStore) {
        ds.store_->committed(storeWrite);
    } else if (ds.store_) {
        // Written elsewhere: every row is in memory; the old file stays with the copies.
        ds.store_.reset();
        ds.frozen_.reset();
    }
    markWritten(ds, path);
    return true;
}

bool DatasetStorage::prepareStoreWrite(Dataset& ds, StoreWrite* w, QString* error) {
    w->deleted = ds.deletedRids_;
    for (const Row* r : ds.changed_)
        (r->state == RowState::Inserted ? w->inserted : w->modified).push_back(r->rid);
    return ds.store_->prepare(w, error);
}

bool DatasetStorage::writeChanges(Dataset& ds, SqliteDb& db, const QByteArray& schema,
                                  QString* error) {
    auto failed = [&]() {
        *error = fileError(ds.fileName_, db.reason(true));
        return false;
    };
    if (ds.indexesChanged_ && !writeIndexes(db, schema, ds.indexes_)) return failed();
    if (!ds.deletedRids_.empty()) {
        SqliteStatement del(db, "DELETE FROM " + schema + ".dataset_rows WHERE rid = ?");
        if (!del.ok()) return failed();
        for (std::int64_t rid : ds.deletedRids_) {
            del.bindInt(1, rid);
            if (!del.run()) return failed();
        }
    }
    if (!ds.changed_.empty()) {
        const DatasetColumns cols(ds.defs_);
        QByteArray params = "?";
        for (int i = 1; i < cols.count(); ++i)
            params += ",?";
        SqliteStatement put(db, "INSERT OR REPLACE INTO " + schema + ".dataset_rows(" +
                                    cols.names() + ") VALUES(" + params + ")");
        if (!put.ok()) return failed();
        QByteArray packed;
        for (const Row* r : ds.changed_) {
            bindRow(put, cols, ds.layout_, *r, packed);
            if (!put.run()) return failed();
        }
    }
    // The writes above dropped the stored order (its triggers): it follows them.
    if (!writeOrder(ds, db, schema)) return failed();
    return true;
}

bool DatasetStorage::checkGeneration(const Dataset& ds, SqliteDb& db, const QByteArray& schema,
                                     QString* error) {
    // Under the write lock of the transaction: nobody can write between this look and
    // the commit.
    std::int64_t stored = 0;
    if (!readGeneration(db, schema, &stored)) {
        *error = fileError(ds.fileName_, db.reason(true));
        return false;
    }
    if (stored == ds.generation_) return true;
    *error = fileError(ds.fileName_, QCoreApplication::translate(
                                         "Dataset", "изменён другой программой после открытия; "
                                                    "ничего не сохранено (откройте архив заново)"));
    return false;
}

bool DatasetStorage::writeOrder(Dataset& ds, SqliteDb& db, const QByteArray& schema) {
    // Only a dataset that holds every row knows their whole order.
    const bool everyRow = !ds.store_ || ds.unreadRows_ || ds.allResident_;
    if (!ds.orderStored_ || ds.order_.empty() || !everyRow) return true;
    std::vector<std::int64_t> rids;
    rids.reserve(ds.rows_.size());
    for (const auto& r : ds.rows_)
        rids.push_back(r->rid);
    return storedorder::write(db, schema, ds.orderSpec(ds.order_), rids);
}

void DatasetStorage::markWritten(Dataset& ds, const QString& path) {
    for (Row* r : ds.changed_)
        r->state = RowState::Stored;
    ds.changed_.clear();
    ds.deletedRids_.clear();
    ds.pendingRids_.clear();
    ds.indexesChanged_ = false;
    ds.layoutChanged_ = false;
    ds.storeLinked_ = true;
    ds.fileName_ = path;
    ds.dirty_ = false;
}

bool DatasetStorage::saveTogether(const std::vector<Dataset*>& datasets, QString* error) {
    std::vector<Dataset*> toWrite;
    for (Dataset* ds : datasets) {
        if (!ds->isActive()) {
            *error = QCoreApplication::translate("Dataset", "%1: набор данных не открыт")
                         .arg(ds->name());
            return false;
        }
        if (ds->fileName_.isEmpty()) {
            *error = QCoreApplication::translate("Dataset", "%1: нет имени файла").arg(ds->name());
            return false;
        }
        const bool exists = QFileInfo::exists(ds->fileName_);
        if (!ds->storeLinked_ || ds->layoutChanged_ || !exists) {
            if (datasets.size() == 1 && (!exists || (ds->storeLinked_ && ds->layoutChanged_)))
                return writeWhole(*ds, ds->fileName_, error);
            *error =
                fileError(ds->fileName_,
                          exists ? QCoreApplication::translate(
                                       "Dataset", "не загружен этим набором данных; не перезаписан")
                                 : QCoreApplication::translate("Dataset", "файл не найден"));
            return false;
        }
        if (!ds->changed_.empty() || !ds->deletedRids_.empty() || ds->indexesChanged_)
            toWrite.push_back(ds);
    }
    if (!toWrite.empty()) {
        // The files saved together belong together: one that changed since it was loaded,
        // even one this save leaves alone, may hold what the changes rely on (a row another
        // program deleted there while this one added rows that refer to it). Every file is
        // attached, and each one's count is checked under the transaction's lock.
        std::vector<Dataset*> files = toWrite;
        for (Dataset* ds : datasets)
            if (std::find(files.begin(), files.end(), ds) == files.end()) files.push_back(ds);
        SqliteDb db;
        const QString& mainPath = toWrite.front()->fileName_;
        // Through the saving layer, so that the journals' folder is synced once per save,
        // not once per file.
        if (!db.open(mainPath, SqliteDb::Mode::ReadWrite, sqlitevfs::savingVfs())) {
            *error = fileError(mainPath, db.reason(true));
            return false;
        }
        // Rollback journals (not WAL) make a commit over several attached files atomic:
        // SQLite ties their journals together through a super-journal, which it syncs at
        // every level but OFF. NORMAL syncs each journal once instead of twice (its page
        // records carry checksums, so a header that reached the disk before them rolls
        // back nothing it should not) and still syncs every file before the journals go:
        // a power loss leaves all files before or after the save, as a crash does.
        std::vector<QByteArray> schemas{"main"};
        for (std::size_t i = 1; i < files.size(); ++i) {
            schemas.push_back("a" + QByteArray::number(qulonglong(i)));
            if (!db.attach(files[i]->fileName_, schemas.back().constData())) {
                *error = fileError(files[i]->fileName_, db.reason(true));
                return false;
            }
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            const QByteArray& s = schemas[i];
            if (!execOrFail(db, ("PRAGMA " + s + ".journal_mode=DELETE").constData(),
                            files[i]->fileName_, error) ||
                !execOrFail(db, ("PRAGMA " + s + ".synchronous=NORMAL").constData(),
                            files[i]->fileName_, error))
                return false;
        }
        QStringList paths;
        for (const Dataset* ds : files)
            paths << ds->fileName_;
        // A lock is named against its own file once this connection has let go of all.
        auto lockedFailure = [&]() {
            if (!isBusy(db)) return false;
            db.exec("ROLLBACK");
            const QString locked = firstLocked(paths);
            *error = fileError(
                locked.isEmpty() ? mainPath : locked,
                QCoreApplication::translate("Dataset", "заблокирован другой программой; ничего не "
                                                       "сохранено, повторите, когда она закончит"));
            return true;
        };
        // Copies of on-demand datasets keep the rows about to change as they are now.
        std::vector<std::pair<RowStore*, StoreWrite>> storeWrites;
        for (Dataset* ds : toWrite) {
            if (!ds->store_) continue;
            storeWrites.emplace_back(ds->store_.get(), StoreWrite{});
            if (!prepareStoreWrite(*ds, &storeWrites.back().second, error)) return false;
        }
        // Deferred: the files this save leaves alone are only read, so that they take no
        // part in the commit (no super-journal for them), while the read lock held to the
        // end keeps any other writer from committing to them meanwhile. Each changed file
        // takes its write lock at once, with its count.
        if (!db.exec("BEGIN")) {
            if (!lockedFailure()) *error = fileError(mainPath, db.reason(true));
            return false;
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            bool ok = checkGeneration(*files[i], db, schemas[i], error);
            if (ok && i < toWrite.size()) {
                ok = writeGeneration(db, schemas[i], nextGeneration(files[i]->generation_));
                if (!ok) *error = fileError(files[i]->fileName_, db.reason(true));
            }
            if (!ok) {
                if (!lockedFailure()) db.exec("ROLLBACK");
                return false;
            }
        }
        for (std::size_t i = 0; i < toWrite.size(); ++i) {
            if (!writeChanges(*toWrite[i], db, schemas[i], error)) {
                if (!lockedFailure()) db.exec("ROLLBACK");
                return false;
            }
        }
        if (!db.exec("COMMIT")) {
            if (!lockedFailure()) {
                *error = fileError(mainPath, db.reason(true));
                db.exec("ROLLBACK");
            }
            return false;
        }
        for (Dataset* ds : toWrite)
            ds->generation_ = nextGeneration(ds->generation_);
        for (auto& [store, w] : storeWrites)
            store->committed(w);
    }
    for (Dataset* ds : datasets)
        markWritten(*ds, ds->fileName_);
    return true;
}

// ---------------------------------------------------------------- Dataset's file operations

bool Dataset::open() {
    QString error;
    if (!DatasetStorage::load(*this, fileName_, &error)) return fail(error);
    return true;
}

bool Dataset::save() {
    QString error;
    if (!checkBrowseMode()) return false;
    if (!DatasetStorage::saveTogether({this}, &error)) return fail(error);
    return true;
}

bool Dataset::saveIfChanged() {
    if (!dirty_ && !layoutChanged_ && !indexesChanged_ && QFileInfo::exists(fileName_)) return true;
    return save();
}

bool Dataset::saveToFile(const QString& path) {
    QString error;
    if (!checkBrowseMode()) return false;
    if (!DatasetStorage::writeWhole(*this, path, &error)) return fail(error);
    return true;
}

DatasetRowReader::DatasetRowReader() = default;

DatasetRowReader::~DatasetRowReader() {
    close();
}

bool DatasetRowReader::open(const QString& path, QString* error) {
    close();
    if (const QString refused = regularfile::refusal(path); !refused.isEmpty()) {
        *error = fileError(path, refused);
        return false;
    }
    QString shortWhy;
    if (shorterThanItsHeader(path, &shortWhy)) {
        *error = fileError(path, shortWhy);
        return false;
    }
    auto db = std::make_unique<SqliteDb>();
    if (!db->open(path, SqliteDb::Mode::ReadOnly)) {
        *error = fileError(path, db->reason());
        return false;
    }
    QList<FieldDef> defs;
    QList<IndexDef> indexes;
    if (!readDefs(*db, path, &defs, &indexes, error)) return false;
    const DatasetColumns cols(defs);
    auto st = std::make_unique<SqliteStatement>(
        *db, "SELECT " + cols.names() + " FROM dataset_rows ORDER BY rid");
    if (!st->ok()) {
        *error = fileError(path, db->reason());
        return false;
    }
    path_ = path;
    defs_ = std::move(defs);
    layout_ = RowLayout::build(defs_);
    db_ = std::move(db);
    rows_ = std::move(st);
    atEnd_ = false;
    return true;
}

void DatasetRowReader::close() {
    rows_.reset();
    db_.reset();
    atEnd_ = true;
}

bool DatasetRowReader::isOpen() const {
    return db_ != nullptr;
}

int DatasetRowReader::fieldIndex(QStringView name) const {
    for (int i = 0; i < defs_.size(); ++i)
        if (defs_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool DatasetRowReader::readRows(int count, const RowFn& fn, bool* atEnd, QString* error) {
    if (!rows_ || atEnd_) {
        *atEnd = true;
        return true;
    }
    const DatasetColumns cols(defs_);
    Row r;
    for (int n = 0; n < count; ++n) {
        const int rc = rows_->step();
        if (rc == SQLITE_DONE) {
            atEnd_ = true;
            break;
        }
        if (rc != SQLITE_ROW) {
            *error = fileError(path_, db_->reason());
            return false;
        }
        QString why;
        if (!readRow(*rows_, cols, defs_, layout_, r, &why)) {
            *error = fileError(path_, why);
            return false;
        }
        if (!fn(RowRef(&layout_, &r))) break;
    }
    *atEnd = atEnd_;
    return true;
}
