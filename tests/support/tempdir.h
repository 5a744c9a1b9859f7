#pragma once
// A temporary folder per test, removed afterwards: tests never touch the user's folders.
#include <QDir>
#include <QTemporaryDir>
#include <QString>

struct TestDir {
    QTemporaryDir dir;
    QString path(const QString& name = QString()) const {
        return name.isEmpty() ? dir.path() : QDir(dir.path()).filePath(name);
    }
};
