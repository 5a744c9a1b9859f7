#include "platform/datasets/dataset_stored_order.h"

#include <QtEndian>
#include <algorithm>

namespace storedorder {

bool read(SqliteDb& db, const QByteArray& spec, std::vector<std::int64_t>* rids) {
    rids->clear();
    // A file without the table (written before orders were kept) simply has no order.
    SqliteStatement st(db, "SELECT rids, (SELECT COUNT(*) FROM dataset_rows) FROM dataset_order "
                           "WHERE spec = ?");
    if (!st.ok()) return false;
    st.bindBlob(1, spec);
    if (st.step() != SQLITE_ROW) return false;
    int size = 0;
    const auto* data = static_cast<const uchar*>(st.blobData(0, &size));
    const qint64 rows = st.columnInt(1);
    if (size % 8 != 0 || qint64(size / 8) != rows) return false;
    rids->resize(std::size_t(rows));
    for (qint64 i = 0; i < rows; ++i)
        (*rids)[std::size_t(i)] = qFromLittleEndian<qint64>(data + i * 8);
    // As many ids as rows, each once, and each naming a row: then they are the rows. The
    // triggers keep our writers' orders true, but a file edited by hand or put together
    // from pieces can hold an order with a stranger's id in a row's place, which would
    // show an empty row and hide the real one. The ids are read from the smallest index
    // that holds them, not from the rows.
    std::vector<std::int64_t> sorted(*rids);
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::int64_t> present;
    present.reserve(sorted.size());
    SqliteStatement ids(db, "SELECT rid FROM dataset_rows");
    int rc = SQLITE_ERROR;
    while (ids.ok() && (rc = ids.step()) == SQLITE_ROW)
        present.push_back(ids.columnInt(0));
    std::sort(present.begin(), present.end());
    if (rc != SQLITE_DONE || present != sorted) {
        rids->clear();
        return false;
    }
    return true;
}

bool write(SqliteDb& db, const QByteArray& schema, const QByteArray& spec,
           const std::vector<std::int64_t>& rids) {
    const QByteArray s = schema + ".";
    // Trigger bodies name tables of their own file, so they need no schema.
    const char* events[] = {"INSERT", "DELETE", "UPDATE"};
    if (!db.exec(("CREATE TABLE IF NOT EXISTS " + s +
                  "dataset_order(spec BLOB PRIMARY KEY, rids BLOB NOT NULL)")
                     .constData()))
        return false;
    for (const char* event : events) {
        const QByteArray name = "dataset_order_after_" + QByteArray(event).toLower();
        if (!db.exec(("CREATE TRIGGER IF NOT EXISTS " + s + name + " AFTER " + event +
                      " ON dataset_rows BEGIN DELETE FROM dataset_order; END")
                         .constData()))
            return false;
    }
    if (!db.exec(("DELETE FROM " + s + "dataset_order").constData())) return false;
    QByteArray blob(qsizetype(rids.size() * 8), Qt::Uninitialized);
    for (std::size_t i = 0; i < rids.size(); ++i)
        qToLittleEndian<qint64>(rids[i], blob.data() + i * 8);
    SqliteStatement ins(db, "INSERT INTO " + s + "dataset_order(spec, rids) VALUES(?, ?)");
    if (!ins.ok()) return false;
    ins.bindBlob(1, spec);
    ins.bindBlob(2, blob);
    return ins.run();
}

} // namespace storedorder
