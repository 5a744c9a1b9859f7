#pragma once
// Thin RAII wrappers over the SQLite C API: one connection, one prepared statement.
// Every value goes in through a bound parameter; SQL texts are the program's own constants.

#include <QByteArray>
#include <QString>
#include <sqlite3.h>

class SqliteDb {
public:
    SqliteDb() = default;
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    enum class Mode { ReadWrite, Create, ReadOnly };
    // Opens an existing file read-write (Mode::ReadWrite never creates one), creates it, or
    // opens an existing file that is only read (Mode::ReadOnly never writes a byte of it).
    // vfs: the name of a registered file layer (null: the system's); attached files use it too.
    bool open(const QString& path, Mode mode, const char* vfs = nullptr);
    void close();
    // Attaches another existing file under the given schema name (a constant of the caller).
    bool attach(const QString& path, const char* schema);
    bool exec(const char* sql);
    sqlite3* handle() const { return db_; }
    // SQLite's own words for the last failure (English, for logs and details).
    QString errorText() const;
    // Why the last operation failed, in the interface language, SQLite's words after them:
    // a file locked by another program, damaged, not a dataset, read-only, full. `writing`
    // names a failed access a failed write rather than a failed read.
    QString reason(bool writing = false) const;
    bool isOpen() const { return db_ != nullptr; }

private:
    sqlite3* db_ = nullptr;
};

class SqliteStatement {
public:
    SqliteStatement(SqliteDb& db, const QByteArray& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    // Binds are 1-based like SQLite's.
    void bindNull(int i);
    void bindInt(int i, qint64 v);
    void bindDouble(int i, double v);
    void bindText(int i, const QString& v);
    void bindBlob(int i, const QByteArray& v);
    void bindBlob(int i, const void* data, int size);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    // Runs a statement that returns no row; true on SQLITE_DONE. Resets it for reuse.
    bool run();
    void reset();

    bool isNull(int col) const;
    qint64 columnInt(int col) const;
    double columnDouble(int col) const;
    QString columnText(int col) const;
    QByteArray columnBlob(int col) const;
    const void* blobData(int col, int* size) const;
    sqlite3_stmt* raw() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};
