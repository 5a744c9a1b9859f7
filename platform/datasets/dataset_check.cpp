#include "platform/datasets/dataset_check.h"

#include "platform/datasets/sqlite_db.h"

#include <QCoreApplication>
#include <QFileInfo>

DatasetFileCheck::DatasetFileCheck(const QStringList& paths)
    : thread_([this, paths] { run(paths); }) {}

DatasetFileCheck::~DatasetFileCheck() {
    cancel_.store(true);
    if (thread_.joinable()) thread_.join();
}

const QStringList& DatasetFileCheck::wait() {
    if (thread_.joinable()) thread_.join();
    return damaged_;
}

void DatasetFileCheck::run(const QStringList& paths) {
    for (const QString& path : paths) {
        if (cancel_.load()) break;
        SqliteDb db;
        // The check only reads: it never rolls a journal back or writes anything.
        if (!db.open(path, SqliteDb::Mode::ReadOnly)) continue; // the save will tell
        // A check cut short by the destructor answers SQLITE_INTERRUPT: no verdict.
        sqlite3_progress_handler(
            db.handle(), 1000,
            [](void* cancel) { return static_cast<std::atomic<bool>*>(cancel)->load() ? 1 : 0; },
            &cancel_);
        SqliteStatement st(db, "PRAGMA quick_check");
        QStringList problems;
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            const QString line = st.columnText(0);
            if (line != QLatin1String("ok")) problems << line;
        }
        // Only damage is a verdict; a lock or a read error leaves the file unjudged (the
        // save that follows meets it and tells it).
        const int kind = rc & 0xff;
        if (kind == SQLITE_CORRUPT || kind == SQLITE_NOTADB) {
            damaged_ << QStringLiteral("%1: %2").arg(QFileInfo(path).absoluteFilePath(),
                                                     db.reason());
        } else if (!problems.isEmpty() && !cancel_.load()) {
            // The check's own lines are for support: the damage is said in words first.
            damaged_ << QCoreApplication::translate("Dataset",
                                                    "%1: повреждён: данные в нём испорчены "
                                                    "(сообщение SQLite: %2)")
                            .arg(QFileInfo(path).absoluteFilePath(), problems.first());
        }
    }
    done_.store(true, std::memory_order_release);
}
