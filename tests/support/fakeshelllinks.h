/*
 * Lets window tests run without a real main window, archive or recorder: the tested code calls
 * through the link interfaces, and a fake returns a member the test has set, or keeps what it was
 * given and logs a text entry. Handing one QStringList to both the archive and the recording fake
 * interleaves their entries, told apart by the prefixes "archive." and "rec.", so a test can check
 * the order across both. Getters other than FirstEmptyChannel leave no entry.
 */
#pragma once
// Fakes of the shell's links for window tests: each records the calls it receives, in
// order, in a shared or its own call list, and answers from plain members the test sets.

#include "app/shell/shelllinks.h"
#include "platform/shell/closequery.h"
#include "platform/shell/mainwindowlink.h"
#include "platform/shell/shellstate.h"

#include <QMdiArea>
#include <QStringList>
#include <optional>

// The list is held by value here, so this fake cannot join a shared one; only the three splash
// calls are logged.
struct FakeMainWindowLink : MainWindowLink {
    ShellState state;
    QString caption, hint, port;
    QMdiArea* area = nullptr;
    QStringList calls;

    // Returns the member itself, so what the tested code changes in the shell state can be read
    // from `state` afterwards.
    ShellState& shell() override { return state; }
    QString activeTabCaption() const override { return caption; }
    QString activeTabHint() const override { return hint; }
    QString activeTabPort() const override { return port; }
    QMdiArea* mdiArea() override { return area; }
    void showSplash() override { calls << QStringLiteral("showSplash"); }
    void hideSplash() override { calls << QStringLiteral("hideSplash"); }
    void toggleSplash() override { calls << QStringLiteral("toggleSplash"); }
};

struct FakeArchiveLink : ArchiveLink {
    int patients = 0;
    bool gate = false;
    std::optional<ArchivePatient> patient;
    SaveRecordingResult saveResult;
    int openThreeMatrices = 0;
    QStringList* calls = nullptr; // shared list, or own
    QStringList ownCalls;

    explicit FakeArchiveLink(QStringList* sharedCalls = nullptr) : calls(sharedCalls) {
        // After this `calls` is never null, which is why the methods write through it unchecked.
        // It may point into this very object, so the fake has to stay where it was constructed; a
        // shared list has to outlive it.
        if (!calls) calls = &ownCalls;
    }
    int patientCount() const override { return patients; }
    void setRecordGateEnabled(bool on) override { gate = on; }
    void BtnRegClick() override { *calls << QStringLiteral("archive.BtnRegClick"); }
    void OpenRecordingForm() override { *calls << QStringLiteral("archive.OpenRecordingForm"); }
    std::optional<ArchivePatient> currentPatient() const override { return patient; }
    // Logs the ID alone (ID 7 gives "archive.SaveRecording 7") and returns the preset result;
    // `patient` and `patients` stay as they were.
    SaveRecordingResult SaveRecording(const TPulsWavePacket&, int ID, double, const QString&) override {
        *calls << QStringLiteral("archive.SaveRecording %1").arg(ID);
        return saveResult;
    }
    // CREATED is compared exactly, so a test must pass the same double it stored; without a
    // patient the answer is false.
    bool HasPatient(int ID, double CREATED) const override {
        return patient && patient->ID == ID && patient->CREATED == CREATED;
    }
    void setOpenThreeMatrices(int request) override { openThreeMatrices = request; }
    void OpenAnalysisBtnClick() override { *calls << QStringLiteral("archive.OpenAnalysisBtnClick"); }
};

struct FakeRecordingShellLink : RecordingShellLink {
    TMPort* port = nullptr;
    bool monitorPage = false;
    bool fullScreen = false;
    bool autoReg = false;
    int firstEmpty = 0;
    QStringList* calls = nullptr;
    QStringList ownCalls;

    explicit FakeRecordingShellLink(QStringList* sharedCalls = nullptr) : calls(sharedCalls) {
        if (!calls) calls = &ownCalls;
    }
    void setSensorPort(TMPort* p) override {
        port = p;
        *calls << QStringLiteral("rec.setSensorPort");
    }
    bool monitorPageShown() const override { return monitorPage; }
    void showMonitorPage() override {
        monitorPage = true;
        *calls << QStringLiteral("rec.showMonitorPage");
    }
    bool fullScreenMonitor() const override { return fullScreen; }
    void setFullScreenMonitor(bool on) override {
        // The flag is stored as well as logged, so fullScreenMonitor() agrees with the last call;
        // the entry ends in 1 or 0.
        fullScreen = on;
        *calls << QStringLiteral("rec.setFullScreenMonitor %1").arg(on);
    }
    void BtnStartClick() override { *calls << QStringLiteral("rec.BtnStartClick"); }
    void BtnStopClick() override { *calls << QStringLiteral("rec.BtnStopClick"); }
    int FirstEmptyChannel() override {
        *calls << QStringLiteral("rec.FirstEmptyChannel");
        return firstEmpty;
    }
    void SelectChannel(int position) override {
        *calls << QStringLiteral("rec.SelectChannel %1").arg(position);
    }
    void showRecorderPage() override {
        monitorPage = false;
        *calls << QStringLiteral("rec.showRecorderPage");
    }
    void setAutoRegDown() override {
        // The link can only switch this on; a test that needs it off again resets the member.
        autoReg = true;
        *calls << QStringLiteral("rec.setAutoRegDown");
    }
    bool autoRegDown() const override { return autoReg; }
    // The two doubles are left out of the entry, so a test cannot check them through the list.
    void BindPatient(int ID, double, const QString& FIO, int GENDER, double) override {
        *calls << QStringLiteral("rec.BindPatient %1 %2 %3").arg(ID).arg(FIO).arg(GENDER);
    }
    void UpdateCaptionAndMethod(int force) override {
        *calls << QStringLiteral("rec.UpdateCaptionAndMethod %1").arg(force);
    }
};

// A child window that answers the application's close query as told.
struct FakeClosingWindow : QWidget, CloseQuery {
    bool allow = true;
    int queries = 0;
    bool FormCloseQuery(bool) override {
        // Refused queries count too.
        ++queries;
        return allow;
    }
};
