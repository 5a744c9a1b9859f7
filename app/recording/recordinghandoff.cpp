// The last step of a recording: the twelve positions become a packet in archive order,
// which either goes to the archive under the bound patient (and the archive then opens its
// analysis) or is shown at once in a KRV window, unsaved. A refused save keeps everything
// in the window, still unsaved, and says why; what the archive itself cannot keep may go
// to a registration text file instead.

#include "app/recording/recordingcontroller.h"

#include "app/shell/shelllinks.h"
#include "archive/recording_store.h"
#include "archive/registration_text.h"
#include "core/text/agestring.h"
#include "core/text/daytime.h"
#include "platform/datasets/dataset.h"
#include "platform/shell/mainwindowlink.h"
#include "platform/shell/shellstate.h"
#include "views/krv/krvsources.h"

#include <QCoreApplication>

void RecordingController::message(const QString& text) {
    if (hooks_.message) hooks_.message(text);
}

void RecordingController::BuildRecording() {
    Recording.Clear();
    Recording.Created = now ? now() : daytime::now();
    Recording.Type = QString::fromLatin1(PulseMethod == 0 ? TPulsWavePacket::kTypeCeMay
                                                           : TPulsWavePacket::kTypeTrigram);
    Recording.Id_Sensor = Positions.sensorText;
    const bool direct = PulseMethod == 1 || Positions.figure == 1;
    for (int i = 0; i < TPulseLoadManager::kPositions; ++i) {
        const auto s = static_cast<std::size_t>(
            direct ? i : TPulseLoadManager::order[static_cast<std::size_t>(i)]);
        // Only a recorded position counts: a cleared one keeps its old values.
        const TEDATA& wave = Positions.waves[s];
        if (Positions.filled[s] && wave.hasValues())
            Recording.SetChannel(wave.values().data(), wave.count(), Positions.period[s], i);
        else
            Recording.SetChannel(nullptr, 0, 0.0, i);
    }
    Positions.unsaved = 0;
}

bool RecordingController::BtnSaveClick() {
    // The button follows the unsaved mark only every 300 ms: a second click must not store
    // the recording twice.
    if (Positions.unsaved == 0 || !StoreInArchive()) return false;
    OpenArchiveAnalysis(1, 1);
    return true;
}

bool RecordingController::StoreInArchive() {
    if (handingOver_) return false;
    ArchiveLink* archive = archive_ ? archive_() : nullptr;
    if (PatientId == 0) {
        bindCurrentArchivePatient();
        if (PatientId != 0) UpdateCaptionAndMethod(0);
    }
    if (PatientId == 0 || !archive) {
        handOverPending = true;
        message(QCoreApplication::translate(
            "TRegForm", "Запись не сохранена: в архиве не выбран пациент. Выберите пациента в "
                        "архиве и нажмите «Сохранить в архиве»."));
        notifyChanged();
        return false;
    }
    BuildRecording();
    const SaveRecordingResult r =
        archive->SaveRecording(Recording, PatientId, PatientCreated, PatientName);
    if (r.outcome == SaveOutcome::Refused) {
        Positions.unsaved = 1;
        handOverPending = true;
        QString text = r.error;
        if (!archive->HasPatient(PatientId, PatientCreated)) {
            text += QLatin1Char('\n') +
                    QCoreApplication::translate("TRegForm",
                                                "Запись осталась в окне: выберите пациента в "
                                                "архиве и нажмите «Сохранить в архиве».");
            UnbindPatient();
        }
        // Refused by the archive itself (read-only, damaged, out of numbers): another
        // click would meet the same refusal, so the recording may go to a file.
        if (r.keepable && hooks_.offerToKeepAsFile)
            hooks_.offerToKeepAsFile(text, r.keepable);
        else
            message(text);
        notifyChanged();
        return false;
    }
    handingOver_ = true;
    setProcessing(false);
    if (r.outcome == SaveOutcome::StoredNotWritten) {
        const QString text =
            QCoreApplication::translate("TRegForm",
                                        "Запись добавлена в архив, но файлы архива не "
                                        "записаны: %1. Архив попробует записать их при "
                                        "следующем сохранении.")
                .arg(r.error);
        if (r.keepable && hooks_.offerToKeepAsFile)
            hooks_.offerToKeepAsFile(text, r.keepable);
        else if (hooks_.mainMessage)
            hooks_.mainMessage(text);
    }
    return true;
}

bool RecordingController::holdsUnsavedRecording() const {
    return !handingOver_ && anyPositionFilled();
}

bool RecordingController::askBeforeClose() {
    QString problem;
    while (holdsUnsavedRecording() && hooks_.askBeforeClose) {
        int stored = 0;
        for (int i = 0; i < TPulseLoadManager::kPositions; ++i)
            stored += Positions.filled[static_cast<std::size_t>(i)] ? 1 : 0;
        const QString patient = PatientName.isEmpty()
                                    ? QString()
                                    : QCoreApplication::translate("TRegForm", " пациента %1")
                                          .arg(PatientName);
        const QString question =
            QCoreApplication::translate("TRegForm",
                                        "Запись пульса%1 не сохранена (записано позиций: %2 из "
                                        "%3). Сохранить её перед закрытием?")
                .arg(patient)
                .arg(stored)
                .arg(TPulseLoadManager::kPositions);
        switch (hooks_.askBeforeClose(problem.isEmpty() ? question
                                                        : problem + QLatin1String("\n\n") +
                                                              question)) {
        case CloseChoice::Save:
            // A refusal has been told; the window stays with the recording.
            return StoreInArchive();
        case CloseChoice::KeepAsFile:
            if (KeepAsRegistrationFile(&problem)) return true;
            continue;
        case CloseChoice::Discard:
            return true;
        case CloseChoice::Cancel:
            return false;
        }
    }
    return true;
}

bool RecordingController::KeepAsRegistrationFile(QString* problem) {
    problem->clear();
    if (!hooks_.chooseRegistrationFile) return false;
    bindCurrentArchivePatient();
    // Building marks the set saved; it is not until the file is written.
    const int unsaved = Positions.unsaved;
    BuildRecording();
    Positions.unsaved = unsaved;
    ArchiveLink* archive = archive_ ? archive_() : nullptr;
    std::shared_ptr<const TPulseRecord> record =
        archive ? archive->RecordingAsRecord(Recording, PatientId, PatientCreated) : nullptr;
    if (!record) {
        // A patient the archive no longer holds: the file keeps what the window knows.
        Dataset none;
        TPulseRecord own = ::RecordingAsRecord(none, Recording, PatientId, 0);
        own.User.FIO = PatientName;
        own.User.GENDER = PatientGender;
        own.User.BORN = PatientBorn;
        own.User.CREATED = PatientCreated;
        own.User.MODIFIED = Recording.Created;
        record = std::make_shared<const TPulseRecord>(std::move(own));
    }
    const QString path =
        hooks_.chooseRegistrationFile(regtext::ExportFileName(record->User, record->Reg));
    if (path.isEmpty()) return false;
    QString error;
    if (WriteRegistrationFile(*record, path, &error)) return true;
    *problem = QCoreApplication::translate("TRegForm", "Файл регистрации не записан: %1")
                   .arg(error);
    return false;
}

void RecordingController::BtnAnalisClick() {
    OpenArchiveAnalysis(0, 0);
}

void RecordingController::OpenArchiveAnalysis(int close, int request) {
    if (ArchiveLink* archive = archive_ ? archive_() : nullptr) {
        archive->setOpenThreeMatrices(request);
        archive->OpenAnalysisBtnClick();
    }
    if (close) {
        handingOver_ = true;
        setProcessing(false);
        if (hooks_.closeWindow) hooks_.closeWindow();
    }
}

void RecordingController::BtnViewMsClick() {
    ShowKrvAnalysisOfRecording();
}

void RecordingController::ShowKrvAnalysisOfRecording() {
    BuildRecording();
    UnsavedRecording u;
    u.packet = Recording;
    u.fio = PatientName;
    u.userId = PatientId != 0 ? PatientId : -1;
    u.gender = PatientGender;
    AgeString(PatientBorn);
    u.age = AgeYears;
    u.femaleCorrection = main_.shell().wkChecked;
    if (hooks_.openKrvUnsaved) hooks_.openKrvUnsaved(u);
    notifyChanged();
}
