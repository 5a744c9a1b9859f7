#pragma once
// The archive window's questions as Qt dialogs.

#include "app/archive/archivedialogs.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

class QtArchiveDialogs : public ArchiveDialogs {
    Q_DECLARE_TR_FUNCTIONS(QtArchiveDialogs)
public:
    explicit QtArchiveDialogs(QWidget* parent) : parent_(parent) {}

    QString chooseFolder(const QString& startFolder) override;
    QString openRegistrationFile() override;
    QString saveRegistrationFile(const QString& proposedName) override;
    QString chooseOlderArchiveFile() override;
    bool confirmDelete() override;
    void showError(const QString& text) override;
    FailedSaveChoice askAfterFailedSave(const QString& error, int unwrittenRecordings) override;

    // The folder the file dialogs last used in this run (the home folder at first).
    QString fileFolder() const { return fileFolder_; }

private:
    QPointer<QWidget> parent_;
    QString fileFolder_;
};
