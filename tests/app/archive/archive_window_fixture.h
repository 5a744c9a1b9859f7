/*
 * Lets tests drive the archive controller without a screen. Tests seed the folder through prepare
 * first and then call open, which builds the controller on the same folder. The clock and the
 * correction flag are read through callbacks at each use, so a test may change them while the
 * window lives. The dataset accessors go through the controller and need open to have run.
 */
#pragma once
// The archive window's logic on a real archive in a temporary folder, with a fake clock
// and fake dialogs that record what they were asked.
#include "app/archive/archivecontroller.h"
#include "core/text/daytime.h"
#include "tests/archive/archive_fixture.h"
#include "tests/support/tempdir.h"

#include <QDateTime>
#include <QDir>

#include <deque>
#include <functional>
#include <memory>

inline double dayOf(int y, int m, int d, int h = 0, int min = 0) {
    return daytime::fromDateTime(QDateTime(QDate(y, m, d), QTime(h, min)));
}

struct FakeDialogs : ArchiveDialogs {
    QString folder, openFile, saveFile, olderFile;
    int olderFileQuestions = 0;
    // Runs before the answer is returned, so a test can act on the controller while the question
    // is still open.
    std::function<void()> duringOlderFileQuestion;
    QString lastStartFolder, lastProposedName;
    bool confirmAnswer = true;
    int confirmations = 0;
    QStringList errors;
    // Answers for successive failed saves, taken from the front; an empty queue answers Cancel.
    std::deque<FailedSaveChoice> choices;
    int failedSaveQuestions = 0;

    QString chooseFolder(const QString& start) override {
        lastStartFolder = start;
        return folder;
    }
    QString openRegistrationFile() override { return openFile; }
    QString chooseOlderArchiveFile() override {
        ++olderFileQuestions;
        if (duringOlderFileQuestion) duringOlderFileQuestion();
        return olderFile;
    }
    QString saveRegistrationFile(const QString& proposed) override {
        lastProposedName = proposed;
        return saveFile;
    }
    bool confirmDelete() override {
        ++confirmations;
        return confirmAnswer;
    }
    void showError(const QString& text) override { errors << text; }
    int lastUnwrittenRecordings = -1;
    FailedSaveChoice askAfterFailedSave(const QString& error, int unwrittenRecordings) override {
        ++failedSaveQuestions;
        lastUnwrittenRecordings = unwrittenRecordings;
        errors << error;
        if (choices.empty()) return FailedSaveChoice::Cancel;
        const FailedSaveChoice c = choices.front();
        choices.pop_front();
        return c;
    }
};

struct ArchiveWindowFixture {
    TestDir dir;
    QString folder = dir.path() + QLatin1Char('/');
    double clock = dayOf(2026, 12, 17, 14, 5);
    bool femaleCorrection = false;
    FakeDialogs dialogs;
    // Declared last and so destroyed first, while the dialogs, clock and folder it refers to still
    // exist.
    std::unique_ptr<ArchiveWindowController> controller;

    // Builds archive files in the folder before the window opens them.
    template <typename Fill> void prepare(Fill fill) {
        // Local to the call, so it is gone before the controller opens the folder; an ArchiveData
        // still holding it would make the controller's archive read-only.
        ArchiveData a;
        a.OpenArchive(folder);
        fill(a);
        a.SaveArchive();
    }

    ArchiveWindowController& open(bool runStartStep = true) {
        ArchiveWindowController::Environment env;
        env.now = [this] { return clock; };
        env.femaleCorrection = [this] { return femaleCorrection; };
        env.locale = [] { return QLocale(QLocale::Russian); };
        env.startFolder = folder;
        controller = std::make_unique<ArchiveWindowController>(env, dialogs);
        controller->FormCreate();
        // Ends the creation phase; tests skip it to set something, such as the stored record
        // number, that this step acts on.
        if (runStartStep) controller->TimerCreateTimer();
        return *controller;
    }

    ArchiveData& archive() { return controller->archive(); }
    Dataset& users() { return controller->archive().UserDataSet; }
    Dataset& regs() { return controller->archive().RegDataSet; }
    Dataset& pages() { return controller->archive().HistoryDataSet; }
};
