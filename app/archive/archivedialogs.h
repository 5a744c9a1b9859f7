#pragma once
// The questions the archive window asks its user, behind an interface so that its logic
// runs without a screen (tests answer with a fake).

#include <QString>

class ArchiveDialogs {
public:
    virtual ~ArchiveDialogs() = default;

    // The folder dialog; an empty result means the user cancelled.
    virtual QString chooseFolder(const QString& startFolder) = 0;
    // The open dialog for a registration file; empty when cancelled.
    virtual QString openRegistrationFile() = 0;
    // The save dialog proposing a file name; empty when cancelled.
    virtual QString saveRegistrationFile(const QString& proposedName) = 0;
    // The open dialog for any file of an older archive's folder; empty when cancelled.
    virtual QString chooseOlderArchiveFile() = 0;
    // "Удалить запись?"; true for yes.
    virtual bool confirmDelete() = 0;
    virtual void showError(const QString& text) = 0;

    // What to do when the archive cannot be written as the application ends;
    // unwrittenRecordings: recordings made in this program among what would be lost (the
    // choice to keep them as registration files is offered only then).
    enum class FailedSaveChoice { Retry, Discard, Cancel, KeepRecordingsAsFiles };
    virtual FailedSaveChoice askAfterFailedSave(const QString& error, int unwrittenRecordings) = 0;
};
