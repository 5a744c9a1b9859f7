/*
 * Carries out an archive window's commands without touching a widget: it edits the patient,
 * registration and history datasets, asks the user through dialogs_ and answers with signals.
 * State changes lead to changed(), after which the window can read a fresh ArchiveViewState from
 * state(). A nonzero importFlag_ refuses closing, deletes, folder changes and new imports; busy_
 * keeps analysis and recording starts from overlapping. FormCreate opens the start folder with
 * creating_ set, and TimerCreateTimer must follow to clear it. An older archive is imported in
 * steps: ImportButtonClick starts the job, and repeated runImportStep calls carry it to its end.
 */
#include "app/archive/archivecontroller.h"

#include "core/text/daytime.h"
#include "core/wave/pulswavepacket.h"
#include "platform/translations/stringtable.h"
#include "platform/widgets/waitcursor.h"

#include <QFileInfo>

#include <climits>
#include <cmath>

namespace {

// The window's MessageMemo.
const StringTable kMessageMemo("ArchiveWindowController",
                               {QT_TRANSLATE_NOOP("ArchiveWindowController", "Нет данных"),
                                QT_TRANSLATE_NOOP("ArchiveWindowController", "Новый пациент"),
                                QT_TRANSLATE_NOOP("ArchiveWindowController", "Нет файла БД:")});

// MODIFIED at or before this day (18-02-1982) counts as never set.
constexpr double kModifiedUnset = 30000.0;

// Row 3 of 12 gives "[3/12]"; a closed or empty dataset gives "[0/0]" without asking for its row
// number.
QString counter(const Dataset& ds) {
    if (!ds.isActive() || ds.isEmpty()) return QStringLiteral("[0/0]");
    return QStringLiteral("[%1/%2]").arg(ds.recNo()).arg(ds.recordCount());
}

// Insert counts as well: an appended row not yet posted is as unsaved as an edited one.
bool editing(const Dataset& ds) {
    return ds.state() == Dataset::State::Edit || ds.state() == Dataset::State::Insert;
}

// Clears a flag however the scope ends.
class BusyScope {
public:
    // Sets the flag without looking at it, so the caller tests it first. A nested scope on the
    // same flag would clear it while the outer one still runs.
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& flag_;
};

} // namespace

// Opens no archive; FormCreate does that. The dialogs are held by reference and must outlive the
// controller.
ArchiveWindowController::ArchiveWindowController(Environment env, ArchiveDialogs& dialogs,
                                                 QObject* parent)
    : QObject(parent), env_(std::move(env)), dialogs_(dialogs) {
    buffer_.SetArchive(archive_);
    installHandlers();
}

// The members are destroyed after this body, importJob_ before archive_ because it is declared
// later. With the handlers gone, dataset events raised during that teardown no longer reach the
// controller.
ArchiveWindowController::~ArchiveWindowController() {
    // The datasets outlive nothing of ours, but their handlers point here.
    for (Dataset* ds : {&archive_.UserDataSet, &archive_.RegDataSet, &archive_.HistoryDataSet}) {
        ds->afterScroll = nullptr;
        ds->afterPost = nullptr;
        ds->afterCancel = nullptr;
        ds->afterInsert = nullptr;
    }
    archive_.HistoryDataSet.beforeEdit = nullptr;
}

// Patient and registration scrolls have handlers of their own because together they drive the
// MODIFIED backfill: the first arms it, the second carries it out. A history scroll only refreshes
// the window.
void ArchiveWindowController::installHandlers() {
    Dataset& users = archive_.UserDataSet;
    Dataset& regs = archive_.RegDataSet;
    Dataset& pages = archive_.HistoryDataSet;
    users.afterScroll = [this](Dataset&) { UserDataSetAfterScroll(); };
    regs.afterScroll = [this](Dataset&) { RegDataSetAfterScroll(); };
    pages.afterScroll = [this](Dataset&) { changed(); };
    for (Dataset* ds : {&users, &regs, &pages}) {
        ds->afterPost = [this](Dataset&) { changed(); };
        ds->afterCancel = [this](Dataset&) { changed(); };
        ds->afterInsert = [this](Dataset&) { changed(); };
    }
    // A page is edited only for a patient.
    pages.beforeEdit = [this](Dataset&) { return !archive_.UserDataSet.isEmpty(); };

    // Field indices are looked up once, before any archive is open, and captured by value in the
    // display functions. The field layout must therefore be defined by now and stay the same from
    // one archive to the next.
    const int fio = users.fieldIndex(u"FIO");
    const int name1 = users.fieldIndex(u"NAME1"), name2 = users.fieldIndex(u"NAME2"),
              name3 = users.fieldIndex(u"NAME3");
    // The text shown for FIO is put together from the three name fields, not taken from a value in
    // FIO itself.
    users.setDisplayText(fio, [=](const RowRef& r) {
        return archive::buildFio(r.asString(name1), r.asString(name2), r.asString(name3));
    });
    const int born = users.fieldIndex(u"BORN");
    users.setDisplayText(born, [=](const RowRef& r) { return bornText(r.value(born)); });
    const int modified = users.fieldIndex(u"MODIFIED");
    users.setDisplayText(modified,
                         [=](const RowRef& r) { return modifiedText(r.value(modified)); });
    const int regCreated = regs.fieldIndex(u"CREATED");
    regs.setDisplayText(regCreated,
                        [=](const RowRef& r) { return createdText(r.value(regCreated)); });
    const int pageCreated = pages.fieldIndex(u"CREATED");
    pages.setDisplayText(pageCreated,
                         [=](const RowRef& r) { return createdText(r.value(pageCreated)); });
}

// ---------------------------------------------------------------- texts

QString ArchiveWindowController::messageMemo(int line) {
    return kMessageMemo.line(line);
}

QString ArchiveWindowController::caption() const {
    return tr("Архив") + QStringLiteral(" - ") + archive_.ArchivePath;
}

// A value from 0 up to 1 holds at most a time of birth: 0.75 is 18:00 on the empty day, so no date
// is known. 36526.25 is 01.01.2000 06:00 and is known.
bool ArchiveWindowController::bornKnown(const QVariant& born) {
    if (!born.isValid() || born.isNull()) return false;
    const double b = born.toDouble();
    return !(b >= 0.0 && b < 1.0) && daytime::toDate(b).isValid();
}

QString ArchiveWindowController::ageText(const QVariant& born) const {
    if (!bornKnown(born)) return QString();
    const double today = std::floor(now());
    const double b = born.toDouble();
    // A birth date after today has no age yet.
    if (std::floor(b) > today) return QString();
    // For a birth at noon today the difference is -0.5, which the cast truncates to 0, so the age
    // is 0 and not negative.
    const auto days = static_cast<long long>(today - b);
    return QString::number(days / 365);
}

QString ArchiveWindowController::bornText(const QVariant& born) {
    if (!bornKnown(born)) return QString();
    return daytime::format(QStringLiteral("dd.mm.yyyy"), born.toDouble());
}

// Only a null or invalid value gives an empty text. Other low values are formatted like any date;
// it is backfillModified that treats them as unset.
QString ArchiveWindowController::modifiedText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    return daytime::format(QStringLiteral("dd.mm.yy hh:nn "), value.toDouble());
}

QString ArchiveWindowController::createdText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    return daytime::format(QStringLiteral(" dd-mm-yyyy   hh:mm"), value.toDouble());
}

// ---------------------------------------------------------------- state

int ArchiveWindowController::patientCount() const {
    // A closed archive counts as zero patients, so callers can use one test for "nothing open" and
    // "nothing in it" when they ask for the patient page.
    return archive_.isOpen() ? archive_.UserDataSet.recordCount() : 0;
}

void ArchiveWindowController::setRecordGateEnabled(bool on) {
    // An unchanged value emits nothing, so a window that sets the gate while handling stateChanged
    // does not start a loop.
    if (recordGate_ == on) return;
    recordGate_ = on;
    changed();
}

// Computed anew on each call, nothing is cached. The paste commands and OpenRecordingForm test
// these same flags, so changing a rule here changes what those commands do, not just how the
// controls look.
ArchiveViewState ArchiveWindowController::state() const {
    const Dataset& users = archive_.UserDataSet;
    const Dataset& regs = archive_.RegDataSet;
    const Dataset& pages = archive_.HistoryDataSet;
    ArchiveViewState s;
    s.caption = caption();
    s.patientsTitle = tr("Реестр пациентов") + QStringLiteral("  ") + counter(users);
    s.recordsTitle = tr("Записи пульса") + QStringLiteral("  ") + counter(regs);
    s.historyTitle = tr("Журнал истории") + QStringLiteral(" ") + counter(pages);
    s.archiveOpen = archive_.isOpen();
    // The later flags build on this one: without a patient, hasRegistration and hasPage are false
    // even if their datasets still hold rows.
    s.hasPatient = s.archiveOpen && !users.isEmpty();
    s.hasRegistration = s.hasPatient && !regs.isEmpty();
    s.hasPage = s.hasPatient && !pages.isEmpty();
    s.editingPatient = s.archiveOpen && editing(users);
    const bool free = importFlag_ == 0;

    s.userPanelEnabled = s.hasPatient;
    s.saveEnabled = s.editingPatient && free;
    s.recordGateEnabled = recordGate_ && s.hasPatient;
    s.notesEnabled = s.openAnalysisEnabled = s.hasRegistration;
    s.historyEditEnabled = s.hasPage;
    s.addPatientEnabled = s.archiveOpen && free;
    s.addHistoryEnabled = s.hasPatient;
    s.deleteEnabled = s.archiveOpen && free;
    s.folderEnabled = free;
    s.copyEnabled = s.exportEnabled = s.hasPatient;
    // A buffer whose User.ID is 0 has nothing to offer for pasting.
    s.pasteUserEnabled = s.archiveOpen && free && buffer_.User.ID != 0;
    s.pasteRegEnabled = s.pasteUserEnabled && s.hasPatient;
    s.fileImportEnabled = s.archiveOpen && free;
    s.olderImportRunning = importJob_ != nullptr;
    // Stays enabled during the job although the import flag is set, since the same button then
    // asks the job to stop. With the flag set but no job, as while the file dialog is open, it is
    // disabled.
    s.olderImportEnabled = s.archiveOpen && (free || s.olderImportRunning);

    if (s.hasPatient) {
        // The cast is for field(), which is used here for reading only.
        Dataset& u = const_cast<Dataset&>(users);
        s.ageText = ageText(u.field(u"BORN").value());
        // Any nonzero GENDER picks image 1, not just the value 1.
        s.photoIndex = u.field(u"GENDER").asInt() != 0 ? 1 : 0;
    }
    s.newUserLabelVisible = newUserLabel_ && s.hasPatient;
    return s;
}

// ---------------------------------------------------------------- life cycle

void ArchiveWindowController::FormCreate() {
    // Set before the archive is opened, so that scrolls raised by the loading do not arm the
    // backfill.
    creating_ = 1;
    OpenThreeMatrices = 0;
    QString error;
    if (!archive_.OpenArchive(env_.startFolder, &error))
        dialogs_.showError(messageMemo(2) + QLatin1Char(' ') + error);
    else
        showOpenNotices();
    // Covers a failed open as well as an archive without patients.
    if (patientCount() == 0) emit patientPageRequested(false);
    changed();
}

void ArchiveWindowController::TimerCreateTimer() {
    // Cleared before the stored row is restored, so that a scroll to it can arm the backfill for
    // that patient.
    creating_ = 0;
    if (archive_.isOpen()) {
        Dataset& users = archive_.UserDataSet;
        // Record numbers start at 1, so the default 0 restores nothing. A number from a longer
        // list is ignored too: 15 with 12 patients leaves the current row as it is.
        if (storedRecNo_ >= 1 && storedRecNo_ <= users.recordCount()) users.setRecNo(storedRecNo_);
        for (Dataset* ds : {&archive_.UserDataSet, &archive_.RegDataSet, &archive_.WaveDataSet,
                            &archive_.HistoryDataSet})
            ds->mergeChangeLog();
    }
    changed();
}

// True lets the close go on. On a user's close it does so even after a failed save, because the
// controller and its data live on. At the application's end the changes would be lost, so the loop
// repeats until the save succeeds or the user chooses a way out.
bool ArchiveWindowController::FormCloseQuery(bool applicationEnding) {
    // An import or a paste is in the middle of writing to the datasets; the close is refused
    // without a message.
    if (importFlag_ != 0) return false;
    if (!archive_.isOpen()) return true;
    for (;;) {
        // Worked out again on each round, since a failed save attempt may already have ended an
        // open edit. Open edits are tested besides hasUnsavedChanges() so that fields still being
        // typed also lead to a save.
        const bool pending = editing(archive_.UserDataSet) || editing(archive_.RegDataSet) ||
                             editing(archive_.HistoryDataSet) || editing(archive_.WaveDataSet);
        QString error;
        // SaveArchive is called only when something is pending; otherwise the close goes on
        // without writing.
        if ((!pending && !archive_.hasUnsavedChanges()) || archive_.SaveArchive(&error)) {
            changed();
            return true;
        }
        changed();
        if (!applicationEnding) {
            // The changes stay in memory; the next save point tries again.
            dialogs_.showError(error);
            return true;
        }
        switch (dialogs_.askAfterFailedSave(error, int(unwritten_.size()))) {
        case ArchiveDialogs::FailedSaveChoice::Retry:
            continue;
        case ArchiveDialogs::FailedSaveChoice::KeepRecordingsAsFiles:
            // True means each waiting recording has its file, and the close goes on without the
            // archive being written. After a cancel or a write error the loop tries the save
            // again, and the question then counts only the recordings left.
            if (keepUnwrittenAsFiles()) return true;
            continue;
        case ArchiveDialogs::FailedSaveChoice::Discard:
            return true;
        case ArchiveDialogs::FailedSaveChoice::Cancel:
            return false;
        }
    }
}

// A recording leaves the list only after its file is written. If the user cancels at the second of
// three, one is on disk and two still wait for the next attempt. An empty list succeeds at once.
bool ArchiveWindowController::keepUnwrittenAsFiles() {
    while (!unwritten_.empty()) {
        const TPulseRecord& record = *unwritten_.front();
        const QString path =
            dialogs_.saveRegistrationFile(regtext::ExportFileName(record.User, record.Reg));
        if (path.isEmpty()) return false;
        QString error;
        if (!WriteRegistrationFile(record, path, &error)) {
            dialogs_.showError(error);
            return false;
        }
        unwritten_.erase(unwritten_.begin());
    }
    return true;
}

void ArchiveWindowController::showOpenNotices() {
    if (!archive_.OpenNotices.isEmpty())
        dialogs_.showError(archive_.OpenNotices.join(QLatin1Char('\n')));
}

// Shows nothing while there is no damage to tell of, so it can be called repeatedly.
void ArchiveWindowController::checkArchiveFiles() {
    if (!archive_.isOpen()) return;
    const QString damage = archive_.TakeDamageNotice();
    if (!damage.isEmpty()) dialogs_.showError(damage);
}

// ---------------------------------------------------------------- scrolling

void ArchiveWindowController::UserDataSetAfterScroll() {
    recNoUser_ = archive_.UserDataSet.recNo();
    // The label belongs to the patient just added and goes with the first scroll.
    newUserLabel_ = false;
    // The registrations follow the patient only after this handler: the backfill waits
    // for them (RegDataSetAfterScroll).
    // Nothing of an import's patients changes but what the import writes.
    backfillPending_ = creating_ == 0 && importFlag_ == 0;
    if (archive_.UserDataSet.isEmpty()) emit patientPageRequested(false);
    changed();
}

void ArchiveWindowController::RegDataSetAfterScroll() {
    // The flag can outlast one call: backfillModified leaves it set while the rows belong to the
    // former patient, and the next registration scroll tries again.
    if (backfillPending_) backfillModified();
    changed();
}

// Gives a patient whose MODIFIED is unset the time of the newest registration. With MODIFIED null
// and registrations created at 45010.2 and 45000.4, the patient gets 45010.2. A MODIFIED above
// kModifiedUnset is left as it is.
void ArchiveWindowController::backfillModified() {
    Dataset& users = archive_.UserDataSet;
    Dataset& regs = archive_.RegDataSet;
    // A patient being edited is left alone, because the post below would also commit fields the
    // user is still typing.
    if (creating_ || !archive_.isOpen() || users.isEmpty() || editing(users)) {
        backfillPending_ = false;
        return;
    }
    const int uid = users.field(u"ID").asInt();
    const int idUser = regs.fieldIndex(u"ID_USER"), created = regs.fieldIndex(u"CREATED");
    // The newest registration by its time, whatever order the registrations are shown in.
    bool any = false;
    double newest = 0;
    for (int i = 0; i < regs.recordCount(); ++i) {
        const RowRef r = regs.viewRow(i);
        if (r.asInt(idUser) != uid) return; // the registrations still show another patient
        if (r.isNull(created)) continue;
        // The first dated row is taken whatever its value; compared with the starting 0 alone, a
        // negative day number would be passed over.
        if (!any || r.asDouble(created) > newest) newest = r.asDouble(created);
        any = true;
    }
    // From here on the rows are known to be this patient's, or there are none. The check is
    // finished for this scroll, even when no registration has a date.
    backfillPending_ = false;
    if (!any) return;
    Field modified = users.field(u"MODIFIED");
    if (!modified.isNull() && modified.asDouble() > kModifiedUnset) return;
    // The first step that fails leads to cancel(), which drops the unfinished edit. No error is
    // shown, since the user did not ask for this change.
    if (!users.edit() || !modified.setDouble(newest) || !users.post()) users.cancel();
}

// ---------------------------------------------------------------- patients

void ArchiveWindowController::AddPatientBtnClick() {
    if (!archive_.isOpen() || importFlag_ != 0) return;
    Dataset& users = archive_.UserDataSet;
    // An edit in progress has to be settled before a new row is begun; if that fails, its error is
    // shown and nothing is added.
    if (!users.checkBrowseMode()) {
        dialogs_.showError(users.lastError());
        return;
    }
    // The number is fetched before the append, so running out of numbers leaves no empty row
    // behind.
    const int id = NextId(users);
    if (id <= 0) {
        dialogs_.showError(tr("Новый пациент не добавлен: в архиве не осталось свободных "
                              "номеров пациентов (занят наибольший, %1).")
                               .arg(INT_MAX));
        return;
    }
    if (!users.append()) {
        dialogs_.showError(users.lastError());
        return;
    }
    users.field(u"ID").setInt(id);
    users.field(u"GENDER").setInt(0);
    users.field(u"CREATED").setDouble(now());
    // The page is asked for without the focus while the row is being filled; the focus goes to
    // NAME1 only after the post has succeeded.
    emit patientPageRequested(false);
    // Placeholder names tell new patients apart: ID 12 gets "_12" in NAME2 beside the same text in
    // NAME1.
    users.field(u"NAME2").setString(QStringLiteral("_%1").arg(id));
    users.field(u"NAME1").setString(messageMemo(1));
    if (!users.post()) {
        // Shown before cancel(), so that the message is the post's own error.
        dialogs_.showError(users.lastError());
        users.cancel();
        return;
    }
    // Set after the post, because UserDataSetAfterScroll clears it on scrolls raised while the row
    // is added.
    newUserLabel_ = true;
    emit patientPageRequested(true);
    changed();
}

// Ends the edit in the dataset; the archive's files are written by SaveArchive, not here. A failed
// post is not cancelled, so the user's input is not thrown away.
void ArchiveWindowController::SaveBtnClick() {
    if (importFlag_ != 0 || !archive_.isOpen()) return;
    Dataset& users = archive_.UserDataSet;
    newUserLabel_ = false;
    if (editing(users) && !users.post()) dialogs_.showError(users.lastError());
    changed();
}

QLocale ArchiveWindowController::locale() const {
    // Without the hook the texts are Russian, like the window's own.
    return env_.locale ? env_.locale() : QLocale(QLocale::Russian);
}

void ArchiveWindowController::DbBORNChange(const QDate& date) {
    Dataset& users = archive_.UserDataSet;
    if (!archive_.isOpen() || users.isEmpty() || !date.isValid()) return;
    if (!users.edit()) return;
    Field born = users.field(u"BORN");
    // The time of birth stays as it was.
    const QTime time = born.isNull() ? QTime(0, 0) : daytime::toTime(born.asDouble());
    // Only the day changes: 36526.25 (01.01.2000 06:00) set to 02.01.2000 becomes 36527.25. The
    // row is not posted here but stays in edit, which is what enables saving.
    born.setDouble(daytime::fromDateAndTime(date, time));
    changed();
}

void ArchiveWindowController::BORNTIMEChange(const QTime& time) {
    Dataset& users = archive_.UserDataSet;
    if (!archive_.isOpen() || users.isEmpty() || !time.isValid()) return;
    if (!users.edit()) return;
    Field born = users.field(u"BORN");
    // The birth date stays as it was; an empty one is the day of the empty value.
    QDate date = born.isNull() ? QDate() : daytime::toDate(born.asDouble());
    // With BORN empty, 18:00 is stored as 0.75. bornKnown still answers false for it, so the time
    // is kept without inventing a birth date.
    if (!date.isValid()) date = daytime::toDate(0.0);
    born.setDouble(daytime::fromDateAndTime(date, time));
    changed();
}

void ArchiveWindowController::GENDERChange(int gender) {
    Dataset& users = archive_.UserDataSet;
    // A negative value, such as Qt's -1 for no selection, is no choice of gender.
    if (!archive_.isOpen() || users.isEmpty() || gender < 0) return;
    // Setting the value already there must not put the patient into edit. A null field is the
    // exception: choosing 0 for it is a real change and gets written.
    if (users.field(u"GENDER").asInt() == gender && !users.field(u"GENDER").isNull()) return;
    if (!users.edit()) return;
    users.field(u"GENDER").setInt(gender);
    changed();
}

bool ArchiveWindowController::canDelete() const {
    return archive_.isOpen() && importFlag_ == 0;
}

// The common end of the delete commands: it tests the import flag and the rows itself, so callers
// only add their own conditions. After the last patient is gone the patient page is asked for.
bool ArchiveWindowController::deleteCurrent(Dataset& ds) {
    if (!canDelete() || ds.isEmpty()) return false;
    const bool ok = ds.deleteRecord();
    if (!ok) dialogs_.showError(ds.lastError());
    if (patientCount() == 0) emit patientPageRequested(false);
    changed();
    return ok;
}

void ArchiveWindowController::deletePatient() {
    deleteCurrent(archive_.UserDataSet);
}

bool ArchiveWindowController::askDelete() {
    return canDelete() && dialogs_.confirmDelete();
}

void ArchiveWindowController::navigatorDeletePatient() {
    // The empty test comes first, so that no question is asked about nothing. deleteCurrent tests
    // the archive and the flag again, since either may have changed while the question was open.
    if (archive_.UserDataSet.isEmpty() || !askDelete()) return;
    deleteCurrent(archive_.UserDataSet);
}

// ---------------------------------------------------------------- registrations

void ArchiveWindowController::BtnDeleteRegClick() {
    // Tested here because deleteCurrent looks only at the dataset it is given, not at whether a
    // patient is current.
    if (archive_.UserDataSet.isEmpty()) return;
    deleteCurrent(archive_.RegDataSet);
}

void ArchiveWindowController::deleteRegistrationKey() {
    BtnDeleteRegClick();
}

void ArchiveWindowController::confirmDeleteRegistration() {
    if (archive_.UserDataSet.isEmpty() || archive_.RegDataSet.isEmpty() || !askDelete()) return;
    deleteCurrent(archive_.RegDataSet);
}

int ArchiveWindowController::LoadRegToPacket(TPulsWavePacket* packet) {
    // Read at each load, so a changed setting applies from the next load on; without the hook
    // there is no correction.
    const bool female = env_.femaleCorrection && env_.femaleCorrection();
    // The leading :: is needed, as the method of the same name hides the free function.
    return ::LoadRegToPacket(archive_, packet, female);
}

RegistrationLoader ArchiveWindowController::registrationLoader() {
    // Loads whatever registration is current when the loader is called, not when it was made. It
    // holds a plain pointer to this controller and must not be called after its end.
    return [this](TPulsWavePacket* packet) { return LoadRegToPacket(packet); };
}

// Kind 0 loads the recording here and hands it over with the notes; kind 1 hands over the loader
// and leaves the loading to the window. Other kinds open nothing.
void ArchiveWindowController::OpenAnalysis(int kind) {
    // A second start while one is carried out would load whatever is current by then.
    if (busy_ || !archive_.isOpen() || archive_.UserDataSet.isEmpty() ||
        archive_.RegDataSet.isEmpty())
        return;
    BusyScope busy(busy_);
    TWaitCursor hourglass;
    if (kind == 0) {
        if (!openers_.openKrv) return;
        TPulsWavePacket packet;
        LoadRegToPacket(&packet);
        const QString notes = archive_.RegDataSet.field(u"NOTES").asString();
        openers_.openKrv(packet, notes);
    } else if (kind == 1) {
        if (!openers_.openVez) return;
        const bool request = OpenThreeMatrices != 0;
        // Taken back before the window opens, so one request serves one window. When no opener is
        // set, the return above keeps the request for later.
        OpenThreeMatrices = 0;
        openers_.openVez(registrationLoader(), request);
    }
}

void ArchiveWindowController::N5Click() {
    // Statistics need an open archive but no current patient, unlike the two analyses.
    if (archive_.isOpen() && openers_.openStatistics) openers_.openStatistics();
}

// ---------------------------------------------------------------- history pages

void ArchiveWindowController::AddHistoryBtnClick() {
    Dataset& pages = archive_.HistoryDataSet;
    if (!archive_.isOpen() || archive_.UserDataSet.isEmpty()) return;
    if (!pages.checkBrowseMode()) {
        dialogs_.showError(pages.lastError());
        return;
    }
    // The clock is read once, so that CREATED and the date heading in TEXT agree.
    const double t = now();
    const QLocale locale = this->locale();
    const int id = NextId(pages);
    if (id <= 0) {
        dialogs_.showError(tr("Новая страница истории не добавлена: в архиве не осталось "
                              "свободных номеров страниц (занят наибольший, %1).")
                               .arg(INT_MAX));
        return;
    }
    if (!pages.append()) {
        dialogs_.showError(pages.lastError());
        return;
    }
    // The chain stops at the first failure and posts last, so a page lacking one of these fields
    // is never posted; the unfinished row is then cancelled.
    const bool ok = pages.field(u"ID").setInt(id) &&
                    pages.field(u"ID_USER").setInt(archive_.UserDataSet.field(u"ID").asInt()) &&
                    pages.field(u"CREATED").setDouble(t) &&
                    pages.field(u"TEXT").setString(
                        daytime::format(QStringLiteral("d mmmm yyyy hh:nn"), t, locale) +
                        QLatin1Char('\n')) &&
                    pages.post();
    if (!ok) {
        dialogs_.showError(pages.lastError());
        pages.cancel();
    }
    changed();
}

void ArchiveWindowController::DelHistoryBtnClick() {
    if (archive_.UserDataSet.isEmpty()) return;
    deleteCurrent(archive_.HistoryDataSet);
}

// ---------------------------------------------------------------- the recording window's entries

std::optional<ArchivePatient> ArchiveWindowController::currentPatient() const {
    // The result is a copy of the values, so it stays the same patient when the grid moves on.
    if (!archive_.isOpen() || archive_.UserDataSet.isEmpty()) return std::nullopt;
    Dataset& users = const_cast<Dataset&>(archive_.UserDataSet);
    ArchivePatient p;
    p.ID = users.field(u"ID").asInt();
    // Together with ID this is the key by which patientRow finds the patient again when the
    // recording is stored.
    p.CREATED = users.field(u"CREATED").asDouble();
    // The name as the grid shows it, also while the patient is being edited.
    p.FIO = archive::buildFio(users.field(u"NAME1").asString(), users.field(u"NAME2").asString(),
                              users.field(u"NAME3").asString());
    p.GENDER = users.field(u"GENDER").asInt();
    p.BORN = users.field(u"BORN").asDouble();
    return p;
}

// ---------------------------------------------------------------- the recording command

void ArchiveWindowController::BtnRegClick() {
    // Prepares a window that already exists; a missing one is left to OpenRecordingForm. The
    // button is set down first because OpenRecordingForm reads autoRegDown() to decide whether to
    // pick a channel.
    if (RecordingShellLink* rec = env_.recordingWindow ? env_.recordingWindow() : nullptr) {
        if (rec->fullScreenMonitor()) rec->setFullScreenMonitor(false);
        if (env_.regMode && env_.regMode() == 2)
            rec->showMonitorPage();
        else
            rec->showRecorderPage();
        rec->setAutoRegDown();
    }
    OpenRecordingForm();
}

// Checks come first, then the window, then the start if the sensor is idle, and the patient is
// bound last. Each refusal before the window step leaves no new window behind.
void ArchiveWindowController::OpenRecordingForm() {
    if (busy_) return;
    BusyScope busy(busy_);
    RecordingShellLink* rec = env_.recordingWindow ? env_.recordingWindow() : nullptr;
    if (rec && rec->fullScreenMonitor()) rec->setFullScreenMonitor(false);
    // The patient is captured here: whatever becomes current while the recording starts,
    // the recording belongs to this one.
    const std::optional<ArchivePatient> patient = currentPatient();
    // recordGateEnabled already includes an open archive with a patient, besides the gate itself.
    if (!patient || !state().recordGateEnabled) return;
    // What is recorded could never be stored: said before any sensor time is spent.
    if (archive_.isReadOnly()) {
        dialogs_.showError(tr("Запись не начата: архив открыт только для чтения, и записанное "
                              "нельзя было бы в нём сохранить.") +
                           QLatin1Char('\n') + archive_.ReadOnlyReason());
        return;
    }
    if (!rec) {
        rec = env_.makeRecordingWindow ? env_.makeRecordingWindow() : nullptr;
        if (!rec) return;
        // Only a newly made window is given the port.
        rec->setSensorPort(env_.sensorPort ? env_.sensorPort() : nullptr);
    }
    if (env_.regMode && env_.regMode() == 2)
        rec->showMonitorPage();
    else
        rec->showRecorderPage();
    // Without the hook the state is -1, the same as without a port. Both -1 and 0 count as not
    // streaming and lead to a start.
    const int stream = env_.streamState ? env_.streamState() : -1;
    if (stream <= 0) {
        // Shown restored before the start; the call at the end shows the window again without
        // asking for the restore.
        if (env_.showRecordingWindow) env_.showRecordingWindow(true);
        rec->BtnStartClick();
        // The start may close the window (a failed open): nothing more is asked of it.
        RecordingShellLink* now = env_.recordingWindow ? env_.recordingWindow() : nullptr;
        // rec may point to a destroyed window by now, so it is only compared with the hook's
        // present answer before any further use.
        if (now != rec) return;
        rec->setAutoRegDown();
    } else if (rec->autoRegDown() && !(env_.pulseMethod && env_.pulseMethod() == 1)) {
        rec->SelectChannel(rec->FirstEmptyChannel());
    }
    // Uses the values captured above, not the row that is current by now.
    rec->BindPatient(patient->ID, patient->CREATED, patient->FIO, patient->GENDER, patient->BORN);
    if (env_.showRecordingWindow) env_.showRecordingWindow(false);
    rec->UpdateCaptionAndMethod(0);
}

// Both ID and CREATED must match, because different archives can use the same ID: ID 12 created at
// 45000.5 is not found in an archive whose ID 12 was created at 45100.25. CREATED is compared
// exactly, so callers pass it on as they read it, without rounding.
int ArchiveWindowController::patientRow(int id, double created) const {
    if (!archive_.isOpen()) return -1;
    const Dataset& users = archive_.UserDataSet;
    const int idField = users.fieldIndex(u"ID"), createdField = users.fieldIndex(u"CREATED");
    for (int i = 0; i < users.recordCount(); ++i) {
        const RowRef r = users.viewRow(i);
        if (!r.isNull(idField) && r.asInt(idField) == id && r.asDouble(createdField) == created)
            return i;
    }
    return -1;
}

bool ArchiveWindowController::HasPatient(int id, double created) const {
    return patientRow(id, created) >= 0;
}

std::shared_ptr<const TPulseRecord>
ArchiveWindowController::RecordingAsRecord(const TPulsWavePacket& packet, int id,
                                           double created) const {
    // A view row is a position in the present order, so it is used at once and not kept.
    const int row = patientRow(id, created);
    if (row < 0) return nullptr;
    const Dataset& users = archive_.UserDataSet;
    return std::make_shared<const TPulseRecord>(
        ::RecordingAsRecord(users, users.viewRow(row), packet, id, 0));
}

SaveRecordingResult ArchiveWindowController::SaveRecording(const TPulsWavePacket& packet, int id,
                                                           double created, const QString& fio) {
    // The user may have opened another folder or deleted the patient since the recording began;
    // storing by ID alone could then give it to someone else.
    if (!HasPatient(id, created)) {
        SaveRecordingResult refused;
        refused.error =
            tr("Пациент %1 (ID %2) не найден в открытом архиве; запись не сохранена.")
                .arg(fio)
                .arg(id);
        return refused;
    }
    // The result tells a recording held only in memory from one the files have taken. The former
    // is kept in unwritten_ for FormCloseQuery, until changed() finds nothing unsaved and empties
    // the list.
    SaveRecordingResult result = ::SaveRecording(archive_, packet, id, importFlag_);
    if (result.outcome == SaveOutcome::StoredNotWritten && result.keepable)
        unwritten_.push_back(result.keepable);
    changed();
    return result;
}

// ---------------------------------------------------------------- buffer and files

void ArchiveWindowController::copyToBuffer() {
    if (!archive_.isOpen() || archive_.UserDataSet.isEmpty()) return;
    buffer_.CopyFromArchive();
    changed();
}

void ArchiveWindowController::BtnImportUserFromBufferClick() {
    if (!state().pasteUserEnabled) return;
    buffer_.PasteAsPatient();
    changed();
}

void ArchiveWindowController::BtnImportRegFromBufferClick() {
    if (!state().pasteRegEnabled) return;
    {
        TWaitCursor hourglass;
        buffer_.PasteAsRegistration(&importFlag_);
    }
    changed();
}

void ArchiveWindowController::BtnExportRegToFileClick() {
    if (!archive_.isOpen() || archive_.UserDataSet.isEmpty()) return;
    // The export goes through the shared buffer, which also supplies the suggested file name. It
    // replaces what was copied before, even if the user then cancels the file dialog.
    buffer_.CopyFromArchive();
    changed();
    const QString path = dialogs_.saveRegistrationFile(buffer_.ExportFileName());
    if (path.isEmpty()) return;
    QString error;
    bool ok = false;
    {
        // The scope takes the wait cursor away before an error dialog can open.
        TWaitCursor hourglass;
        buffer_.WriteText();
        ok = buffer_.SaveText(path, &error);
    }
    if (!ok) dialogs_.showError(error);
}

// The file passes through the same buffer as copy and paste, and so replaces its content. True
// means that the file was read and handed to the paste.
bool ArchiveWindowController::importFromFile(bool asRegistration) {
    if (!archive_.isOpen() || importFlag_ != 0) return false;
    if (asRegistration && archive_.UserDataSet.isEmpty()) return false;
    const QString path = dialogs_.openRegistrationFile();
    if (path.isEmpty()) return false;
    QString error;
    QString warning;
    bool read = false;
    {
        // Being optional, the wait cursor appears only for a registration, yet lasts to the end of
        // the scope when it does.
        std::optional<TWaitCursor> hourglass;
        if (asRegistration) hourglass.emplace();
        // Reading names the file itself; what its lines hold is told against its name.
        read = buffer_.LoadText(path, &error, &warning);
        if (read && !buffer_.ReadText(&error)) {
            read = false;
            error = QFileInfo(path).fileName() + QStringLiteral(": ") + error;
        }
        if (read) {
            buffer_.WriteText();
            if (asRegistration)
                buffer_.PasteAsRegistration(&importFlag_);
            else
                buffer_.PasteAsPatient();
        }
    }
    if (!read) dialogs_.showError(error);
    // Names marred by bytes that are no UTF-8 went in as they read: the user is to mend them.
    if (read && !warning.isEmpty()) dialogs_.showError(warning);
    changed();
    return read;
}

void ArchiveWindowController::BtnImportUserFromFileClick() {
    importFromFile(false);
}

void ArchiveWindowController::BtnImportRegFromFileClick() {
    // The focus moves only after a file was read; a cancelled dialog leaves it where it was.
    if (importFromFile(true)) emit gridsFocusRequested();
}

// ---------------------------------------------------------------- folder

void ArchiveWindowController::BtnPathBaseClick() {
    if (importFlag_ != 0) return;
    const QString start = lastFolder_.isEmpty() ? archive_.ArchivePath : lastFolder_;
    QString folder = dialogs_.chooseFolder(start);
    if (folder.isEmpty()) return;
    // Remembered before the folder is opened, so the next dialog starts there even if the opening
    // fails.
    lastFolder_ = folder;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    QString error;
    // The open archive's changes belong to its own folder: a save point before the switch.
    const bool pending = archive_.isOpen() &&
                         (archive_.hasUnsavedChanges() || editing(archive_.UserDataSet) ||
                          editing(archive_.RegDataSet) || editing(archive_.HistoryDataSet));
    // A failed save ends the command with the old archive still open, since opening another would
    // lose the changes in memory.
    if (pending && !archive_.SaveArchive(&error)) {
        dialogs_.showError(error);
        changed();
        return;
    }
    if (!archive_.OpenArchive(folder, &error))
        dialogs_.showError(messageMemo(2) + QLatin1Char(' ') + error);
    else
        showOpenNotices();
    if (patientCount() == 0) emit patientPageRequested(false);
    changed();
}

// ---------------------------------------------------------------- older archive

void ArchiveWindowController::ImportButtonClick() {
    emit patientPageRequested(false);
    if (importJob_) {
        // The job ends at the start of its next step, never inside a registration.
        importJob_->requestStop();
        return;
    }
    if (importFlag_ != 0 || !archive_.isOpen()) return;
    QString file;
    {
        // Set before the dialog, so that nothing else starts while it is open.
        const ImportFlagGuard busy(importFlag_);
        changed();
        file = dialogs_.chooseOlderArchiveFile();
    }
    if (file.isEmpty()) {
        // Needed although nothing was started: the window was refreshed with the flag set and has
        // to be brought back.
        importIdleState();
        return;
    }
    OlderArchiveImport::Options options;
    options.now = env_.now;
    options.elapsedMs = env_.elapsedMs;
    options.stepMs = env_.importStepMs;
    importJob_ = std::make_unique<OlderArchiveImport>(archive_, importFlag_, options);
    if (!importJob_->start(file)) {
        // The text is copied because it belongs to the job. The job goes before the dialog opens,
        // so the archive is already given back while the message is on screen.
        const QString error = importJob_->error();
        importJob_.reset();
        dialogs_.showError(error);
        importIdleState();
        return;
    }
    emit importStarted();
    changed();
}

bool ArchiveWindowController::runImportStep() {
    if (!importJob_) return false;
    const bool more = importJob_->step();
    // Emitted after the last step too, while the job still exists, so importProgress() can still
    // give the final figures.
    emit importProgressed();
    if (more) return true;
    const QString error = importJob_->error();
    // Destroying the job gives the archive back: readers closed, orders restored, views
    // updating again, the flag cleared.
    importJob_.reset();
    if (!error.isEmpty()) dialogs_.showError(error);
    importIdleState();
    return false;
}

OlderImportProgress ArchiveWindowController::importProgress() const {
    return importJob_ ? importJob_->progress() : OlderImportProgress{};
}

// Reached when the job has ended, when its start failed and when the file dialog was cancelled.
void ArchiveWindowController::importIdleState() {
    // Must be zero before the call below, which arms the backfill only without an import.
    importFlag_ = 0;
    if (archive_.isOpen()) archive_.RegDataSet.setIndexName(QStringLiteral("DateIndex"));
    emit importEnded();
    // Called directly, without waiting for a scroll: it updates the record number, asks for the
    // patient page if no patient is left, and refreshes the window.
    UserDataSetAfterScroll();
}
