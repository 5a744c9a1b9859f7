/*
 * Wraps a SQLite connection and its prepared statements, and turns SQLite's error codes into
 * messages for the user. A connection is opened by URI, statements are prepared on it, then bound,
 * stepped and reset for the next use. Failures come back as false or a result code, while the
 * details stay in the connection, so the error text must be asked for before another call on that
 * connection replaces it.
 */
#include "platform/datasets/sqlite_db.h"

#include <QCoreApplication>
#include <QUrl>

SqliteDb::~SqliteDb() {
    close();
}

static QByteArray fileUri(const QString& path, SqliteDb::Mode mode) {
    // A URI keeps the mode explicit, so that opening never creates a missing file.
    QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    switch (mode) {
    case SqliteDb::Mode::Create:
        return uri + "?mode=rwc";
    case SqliteDb::Mode::ReadOnly:
        return uri + "?mode=ro";
    case SqliteDb::Mode::ReadWrite:
        break;
    }
    return uri + "?mode=rw";
}

bool SqliteDb::open(const QString& path, Mode mode, const char* vfs) {
    // Drops any earlier connection, including the handle a failed open leaves behind.
    close();
    const int access = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    // A connection is never used by two threads at once (each worker opens its own), so
    // it goes without SQLite's per-call locking, which was a tenth of reading a file.
    const int flags = access | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX |
                      (mode == Mode::Create ? SQLITE_OPEN_CREATE : 0);
    const QByteArray uri = fileUri(path, mode);
    // On failure SQLite normally still hands back a handle, and it is kept in db_ so that
    // errorText() and reason() can tell why. Only when there was no memory for one is db_ null. A
    // non-null handle therefore does not prove that the file is open.
    if (sqlite3_open_v2(uri.constData(), &db_, flags, vfs) != SQLITE_OK) return false;
    sqlite3_extended_result_codes(db_, 1);
    // A locked file is retried for up to two seconds before a call gives up with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 2000);
    return true;
}

void SqliteDb::close() {
    // The v2 form tolerates statements that outlive the connection: SQLite frees it once the last
    // of them is finalized.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// The file must already exist, because the URI asks for mode=rw. SQLite reads the bound name as a
// URI here since open() sets SQLITE_OPEN_URI for the connection. The schema name goes into the SQL
// as it is, so it must be a valid identifier.
bool SqliteDb::attach(const QString& path, const char* schema) {
    SqliteStatement st(*this, QByteArray("ATTACH DATABASE ? AS ") + schema);
    if (!st.ok()) return false;
    const QByteArray uri = fileUri(path, Mode::ReadWrite);
    sqlite3_bind_text(st.raw(), 1, uri.constData(), int(uri.size()), SQLITE_TRANSIENT);
    return st.run();
}

// Runs every statement in the string, stopping at the first error; rows they return are discarded.
bool SqliteDb::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString SqliteDb::errorText() const {
    // With no handle there is nothing to ask SQLite, and after a failed open that means memory ran
    // out.
    if (!db_) return QCoreApplication::translate("Dataset", "не хватает памяти");
    return QString::fromUtf8(sqlite3_errmsg(db_));
}

// A statement that cannot be prepared leaves stmt_ null, and step() then reports SQLITE_MISUSE.
// The cause can still be read from the connection.
SqliteStatement::SqliteStatement(SqliteDb& db, const QByteArray& sql) {
    if (!db.handle()) return;
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), int(sql.size()), &stmt_, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

void SqliteStatement::bindNull(int i) {
    sqlite3_bind_null(stmt_, i);
}
void SqliteStatement::bindInt(int i, qint64 v) {
    sqlite3_bind_int64(stmt_, i, v);
}
void SqliteStatement::bindDouble(int i, double v) {
    sqlite3_bind_double(stmt_, i, v);
}
// A null QString is stored as empty text, not as NULL; use bindNull for that. SQLITE_TRANSIENT
// makes SQLite copy the bytes, which is needed because utf8 is gone when this returns.
void SqliteStatement::bindText(int i, const QString& v) {
    const QByteArray utf8 = v.toUtf8();
    sqlite3_bind_text(stmt_, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}
void SqliteStatement::bindBlob(int i, const QByteArray& v) {
    bindBlob(i, v.constData(), int(v.size()));
}
void SqliteStatement::bindBlob(int i, const void* data, int size) {
    // A zero-length blob must stay a blob, not become NULL.
    if (size == 0)
        sqlite3_bind_zeroblob(stmt_, i, 0);
    else
        sqlite3_bind_blob(stmt_, i, data, size, SQLITE_TRANSIENT);
}

// Without a statement the result is neither a row nor the end, so a loop over rows stops and a
// check for SQLITE_DONE fails.
int SqliteStatement::step() {
    return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE;
}

// For statements that return no rows: a first step that yields one counts as failure. The reset
// clears the bindings too, so every parameter has to be bound again before the next run.
bool SqliteStatement::run() {
    const int rc = step();
    reset();
    return rc == SQLITE_DONE;
}

void SqliteStatement::reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    // sqlite3_reset alone keeps the old values, and a parameter left unbound next time would
    // silently reuse them; cleared, it reads as NULL.
    sqlite3_clear_bindings(stmt_);
}

// Ask this before reading the column in another type, since SQLite leaves the reported type
// undefined after a conversion.
bool SqliteStatement::isNull(int col) const {
    return sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}
qint64 SqliteStatement::columnInt(int col) const {
    return sqlite3_column_int64(stmt_, col);
}
double SqliteStatement::columnDouble(int col) const {
    return sqlite3_column_double(stmt_, col);
}
QString SqliteStatement::columnText(int col) const {
    // The text is fetched before its length, because fetching may convert the value to UTF-8 and
    // change the byte count. NULL gives a null QString, empty text an empty one that is not null.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, col)) : QString();
}
QByteArray SqliteStatement::columnBlob(int col) const {
    int size = 0;
    const void* p = blobData(col, &size);
    return QByteArray(static_cast<const char*>(p), size);
}
// The pointer belongs to SQLite and lasts only until the next step, reset or destruction of the
// statement, or a conversion of the column. It is null for both NULL and a zero-length blob, with
// size 0, so only isNull() tells them apart.
const void* SqliteStatement::blobData(int col, int* size) const {
    const void* p = sqlite3_column_blob(stmt_, col);
    *size = sqlite3_column_bytes(stmt_, col);
    return p;
}

namespace {
// The words point at the real cause; SQLite's own text follows them, named, for support.
QString detailed(const QString& words, const QString& sqliteText) {
    // Both texts go in through one arg() call, so a %1 or %2 inside SQLite's message is not taken
    // for a placeholder.
    return QCoreApplication::translate("Dataset", "%1 (сообщение SQLite: %2)")
        .arg(words, sqliteText);
}
} // namespace

// Explains the connection's latest error. With writing set, causes that concern saving are tried
// first; others, such as a lock or a damaged file, fall through to the general list.
QString SqliteDb::reason(bool writing) const {
    const QString text = errorText();
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
    if (writing) {
        // The low byte is the primary code and the rest refines it: SQLITE_IOERR_WRITE is 778, and
        // 778 & 0xff is 10, SQLITE_IOERR. Unmasked, the extended codes would miss these cases.
        switch (code & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return detailed(QCoreApplication::translate(
                                "Dataset", "не записывается: файл или его папка только для чтения "
                                           "или принадлежат другому пользователю"),
                            text);
        case SQLITE_CANTOPEN:
            return detailed(QCoreApplication::translate(
                                "Dataset", "не записывается: в его папке ничего нельзя создать "
                                           "(папка только для чтения или диск заполнен)"),
                            text);
        case SQLITE_FULL:
            return detailed(
                QCoreApplication::translate("Dataset", "не записывается: диск заполнен"), text);
        case SQLITE_IOERR:
            return detailed(QCoreApplication::translate("Dataset", "не записывается: ошибка диска"),
                            text);
        default:
            break;
        }
    }
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return detailed(
            QCoreApplication::translate(
                "Dataset", "заблокирован другой программой; повторите, когда она закончит"),
            text);
    case SQLITE_NOTADB:
        return detailed(QCoreApplication::translate("Dataset", "не файл набора данных"), text);
    case SQLITE_CORRUPT:
        return detailed(QCoreApplication::translate("Dataset", "повреждён: данные в нём испорчены"),
                        text);
    case SQLITE_READONLY:
        // Needs the full code, as the mask has removed what sets this apart from other read-only
        // errors. It is reached only when writing is false.
        if (code == SQLITE_READONLY_ROLLBACK)
            return detailed(
                QCoreApplication::translate(
                    "Dataset",
                    "прерванное сохранение оставило журнал, который нельзя откатить там, где лежит "
                    "файл (только чтение); откройте его там, где его можно записать"),
                text);
        return detailed(QCoreApplication::translate("Dataset", "не записывается"), text);
    case SQLITE_FULL:
        return detailed(QCoreApplication::translate("Dataset", "диск заполнен"), text);
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return detailed(QCoreApplication::translate("Dataset", "не читается"), text);
    default:
        // A missing table or column has no code of its own, only the generic SQLITE_ERROR, so
        // SQLite's English message is what tells them apart.
        if (text.contains(QLatin1String("no such table")))
            return detailed(
                QCoreApplication::translate("Dataset", "не файл набора данных этой программы"),
                text);
        if (text.contains(QLatin1String("no such column")))
            return detailed(QCoreApplication::translate(
                                "Dataset", "повреждён: у строк нет столбца одного из полей"),
                            text);
        return detailed(QCoreApplication::translate("Dataset", "ошибка базы данных"), text);
    }
}
