#pragma once
// The archive window's logic without widgets: it owns the archive and the transfer
// buffer, keeps the window's small state (the creating flag, the import flag, the patient
// record number, the recording gate, the three-matrices request) and runs every command
// of the window. The window binds its controls to this and shows what state() says.

#include "app/archive/archivedialogs.h"
#include "app/shell/shelllinks.h"
#include "archive/archive_data.h"
#include "archive/older_archive_import.h"
#include "archive/pulse_buffer.h"
#include "archive/recording_store.h"

#include <QDate>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QTime>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TMPort;
class TPulsWavePacket;

// Loads the archive's current registration into a packet in analysis order; 0 for a null
// packet, else 1.
using RegistrationLoader = std::function<int(TPulsWavePacket*)>;

// The analysis windows the archive opens. An empty hook opens nothing.
struct AnalysisOpeners {
    // A new KRV window on a recording loaded from the archive with the registration's
    // notes: it computes and shows itself.
    std::function<void(const TPulsWavePacket& packet, const QString& notes)> openKrv;
    // A new VEZ window: it loads its recording through the loader, takes the request to
    // show its three state matrices, starts its analysis and shows itself.
    std::function<void(const RegistrationLoader& load, bool threeMatrices)> openVez;
    // The statistics window: the open one when there is one, else a new one.
    std::function<void()> openStatistics;
};

// What the window shows, recomputed from the archive and the controller's state.
struct ArchiveViewState {
    QString caption;
    QString patientsTitle, recordsTitle, historyTitle;
    bool archiveOpen = false;
    bool hasPatient = false, hasRegistration = false, hasPage = false;
    bool editingPatient = false;
    bool userPanelEnabled = false;
    bool saveEnabled = false;
    bool recordGateEnabled = false;
    bool notesEnabled = false, openAnalysisEnabled = false;
    bool historyEditEnabled = false;
    bool addPatientEnabled = false, addHistoryEnabled = false;
    bool deleteEnabled = false; // every delete path: keys, buttons, menu, navigators
    bool folderEnabled = false;
    bool copyEnabled = false, exportEnabled = false;
    bool pasteUserEnabled = false, pasteRegEnabled = false;
    bool fileImportEnabled = false;
    bool olderImportEnabled = false; // ImportButton: starts an import, or stops the running one
    bool olderImportRunning = false;
    QString ageText;
    int photoIndex = 0; // the gender image
    bool newUserLabelVisible = false;
};

class ArchiveWindowController : public QObject {
    Q_OBJECT
public:
    struct Environment {
        std::function<double()> now;                // day number; the clock of every "now"
        std::function<bool()> femaleCorrection;     // the main window's BtnWk check mark
        std::function<QLocale()> locale;            // the interface language's locale
        QString startFolder;                        // the archive folder opened at creation
        // The older archive's import: a monotonic clock (empty: the system's) and the time
        // one of its steps may take (0: no limit).
        std::function<qint64()> elapsedMs;
        int importStepMs = 25;

        // The main window's facts for the recording command.
        std::function<int()> regMode;       // TMainForm::RegMode: 1 registration, 2 monitor
        std::function<TMPort*()> sensorPort; // TMainForm::SensorPort
        std::function<int()> streamState;   // its StreamState; -1 without a port
        std::function<int()> pulseMethod;   // the sensor panel's method: 1 trigram
        // The recording window: the one that exists (null when none), a new one made and
        // taken into the main window, and showing it (normal: restored from minimised).
        std::function<RecordingShellLink*()> recordingWindow;
        std::function<RecordingShellLink*()> makeRecordingWindow;
        std::function<void(bool normal)> showRecordingWindow;
    };

    ArchiveWindowController(Environment env, ArchiveDialogs& dialogs, QObject* parent = nullptr);
    ~ArchiveWindowController() override;

    ArchiveData& archive() { return archive_; }
    TPulseBuffer& buffer() { return buffer_; }
    void setAnalysisOpeners(AnalysisOpeners openers) { openers_ = std::move(openers); }

    // ---- life cycle
    // FormCreate: opens the archive of the start folder; a failure leaves none open.
    void FormCreate();
    // The record number kept in the settings, restored before the start-up step.
    void setStoredRecNo(int recNo) { storedRecNo_ = recNo; }
    int recNoUser() const { return recNoUser_; }
    // The start-up step, 10 ms after creation.
    void TimerCreateTimer();
    bool creating() const { return creating_ != 0; }
    // Closing: false refuses. A user's close saves and then minimises; at the application's
    // end a failed save asks Retry, Discard or Cancel.
    bool FormCloseQuery(bool applicationEnding);

    // The background check of the archive's files: shows its notice once it has found
    // damage (the window asks now and then).
    void checkArchiveFiles();

    // ---- state
    ArchiveViewState state() const;
    int& importFlag() { return importFlag_; } // the Tag of ImportButton
    int OpenThreeMatrices = 0;
    void setOpenThreeMatrices(int request) { OpenThreeMatrices = request ? 1 : 0; }
    int patientCount() const;
    bool recordGate() const { return recordGate_; }
    void setRecordGateEnabled(bool on);
    QString lastFolder() const { return lastFolder_; }
    void setLastFolder(const QString& folder) { lastFolder_ = folder; }

    // ---- texts
    static QString messageMemo(int line); // 0 "Нет данных", 1 "Новый пациент", 2 "Нет файла БД:"
    QString caption() const;
    // The age in whole 365-day years from the birth date to the clock's date; "" when the
    // birth date is unknown.
    QString ageText(const QVariant& born) const;
    // Whether a BORN value names a birth date: an empty one is null or the day 30.12.1899
    // (0 up to 1); dates from 1800 on are negative before 1900.
    static bool bornKnown(const QVariant& born);
    static QString bornText(const QVariant& born);      // "dd.mm.yyyy"
    static QString modifiedText(const QVariant& value); // "dd.mm.yy hh:nn "
    static QString createdText(const QVariant& value);  // " dd-mm-yyyy   hh:mm"

    // ---- patient commands
    void AddPatientBtnClick();
    void SaveBtnClick();
    // The birth date from the date control: the date part of BORN, the time kept.
    void DbBORNChange(const QDate& date);
    // The interface language's locale, for dates and names shown in it.
    QLocale locale() const;
    // The time of birth: the day fraction of BORN.
    void BORNTIMEChange(const QTime& time);
    void GENDERChange(int gender);
    // Alt+Del in the patient grid: no question.
    void deletePatient();
    // The patient navigator's delete: asks first.
    void navigatorDeletePatient();
    // The question of the navigators' deletes: refused while the import flag is set.
    bool askDelete();

    // ---- registrations
    void BtnDeleteRegClick();          // menu item, no question
    void deleteRegistrationKey();      // Alt+Del in the registrations grid, no question
    void confirmDeleteRegistration();  // its navigator's delete and Ctrl+Del: asks first
    void OpenAnalysisBtnClick() { OpenAnalysis(0); }
    void BtnVezClick() { OpenAnalysis(1); }
    void OpenAnalysis(int kind);
    void N5Click();
    // The archive's current registration into a packet (the loader the windows get).
    int LoadRegToPacket(TPulsWavePacket* packet);
    RegistrationLoader registrationLoader();

    // ---- history pages
    void AddHistoryBtnClick();
    void DelHistoryBtnClick();

    // ---- the recording window's entries
    std::optional<ArchivePatient> currentPatient() const;
    bool HasPatient(int id, double created) const;
    // The recording with the patient's fields as a registration file's content; null when
    // the archive does not hold the patient.
    std::shared_ptr<const TPulseRecord> RecordingAsRecord(const TPulsWavePacket& packet, int id,
                                                          double created) const;
    // Stores a recording under the patient captured when it started (ID and CREATED),
    // refused when that patient is not in the archive now open.
    SaveRecordingResult SaveRecording(const TPulsWavePacket& packet, int id, double created,
                                      const QString& fio);

    // ---- the recording command
    // BtnRegClick: the recording window (when it exists) on its page with BtnAutoReg down,
    // then OpenRecordingForm.
    void BtnRegClick();
    // The recording window for the current patient: made when missing, started when the
    // sensor is not streaming, bound to the patient captured here.
    void OpenRecordingForm();

    // ---- buffer and file commands
    void N3Click() { copyToBuffer(); }
    void BtnCopyRegToBufferClick() { copyToBuffer(); }
    void BtnImportUserFromBufferClick();
    void BtnImportRegFromBufferClick();
    void BtnExportRegToFileClick();
    void BtnImportUserFromFileClick();
    void BtnImportRegFromFileClick();

    // ---- folder
    void BtnPathBaseClick();

    // ---- the older archive's import
    // ImportButtonClick (also BtnStopImport): the patient page; then, with no import
    // running, the file dialog and the job's start; with one running, the request to stop.
    void ImportButtonClick();
    // Runs one step of the running import; false once it has ended (then the idle state
    // has been restored). The window's step driver calls it until then.
    bool runImportStep();
    bool importRunning() const { return importJob_ != nullptr; }
    OlderImportProgress importProgress() const;

signals:
    // Something the window shows may have changed.
    void stateChanged();
    // The window shows the patient page (TabSheet1) and puts the focus on NAME1.
    void patientPageRequested(bool focusName);
    // The patient grid, then the registrations grid take the focus (after a file import).
    void gridsFocusRequested();
    // An import of the older archive started: the window shows its panel and runs its steps.
    void importStarted();
    // A step of the import ran: the progress changed.
    void importProgressed();
    // The idle state after an import or its cancelled start: the panel goes, NAME1 and then
    // the patient grid take the focus.
    void importEnded();

private:
    // The view row of the patient with that ID and creation time; -1 when none.
    int patientRow(int id, double created) const;
    void installHandlers();
    void showOpenNotices();
    void copyToBuffer();
    void UserDataSetAfterScroll();
    void RegDataSetAfterScroll();
    void backfillModified();
    bool canDelete() const;
    bool deleteCurrent(Dataset& ds);
    bool importFromFile(bool asRegistration);
    void importIdleState();
    void changed() {
        // Once everything is written, no recording waits for the files any more.
        if (!archive_.hasUnsavedChanges()) unwritten_.clear();
        emit stateChanged();
    }
    // At the end, with the archive unwritable: each recording made here and not yet written
    // to the files goes to a registration text file the user names. False when the user
    // cancels one.
    bool keepUnwrittenAsFiles();
    double now() const { return env_.now ? env_.now() : 0.0; }

    Environment env_;
    ArchiveDialogs& dialogs_;
    ArchiveData archive_;
    TPulseBuffer buffer_;
    AnalysisOpeners openers_;

    int creating_ = 0;
    int importFlag_ = 0;
    // Recordings stored by this program that the files have not taken yet.
    std::vector<std::shared_ptr<const TPulseRecord>> unwritten_;
    int recNoUser_ = 0;
    int storedRecNo_ = 0;
    bool recordGate_ = false;
    bool newUserLabel_ = false;
    bool backfillPending_ = false;
    bool busy_ = false; // an analysis or recording start being carried out
    QString lastFolder_;
    std::unique_ptr<OlderArchiveImport> importJob_;
};
