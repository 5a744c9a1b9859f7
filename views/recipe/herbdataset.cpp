/*
 * Opens, converts, saves and closes the herb base, keeping its file, its lock and the rows in
 * memory in step. openFile() and createBase() both begin with closeBase(), take the lock of the
 * new path before touching the file, and end in finishOpen() or fail(). The row hooks do the rest:
 * an insert gets its ID, and a post first collects the edited vector, then redraws and saves. Two
 * flags steer this: readOnly_ keeps the file from being written, and solving_ makes the hooks skip
 * storing, drawing and saving.
 */
#include "views/recipe/herbdataset.h"

#include "core/krv/arrayvariant.h"
#include "platform/datasets/dataset_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <limits>

namespace {

// Must equal the context written out in each QT_TRANSLATE_NOOP below, since Qt looks a text up by
// context and source together.
constexpr const char* kContext = "HerbDataSet";

QString tr(const char* source) {
    return QCoreApplication::translate(kContext, source);
}

const char* const kNotHerbBase = QT_TRANSLATE_NOOP("HerbDataSet", "Файл %1 не является базой ресурсов.");
const char* const kHeldElsewhere = QT_TRANSLATE_NOOP(
    "HerbDataSet",
    "База ресурсов %1 открыта в другом окне рецепта. Здесь ее можно просматривать и "
    "ранжировать; изменения не сохраняются.");
const char* const kCannotWrite = QT_TRANSLATE_NOOP("HerbDataSet", "Не удается записать файл %1: %2.");

FieldDef def(const char* name, FieldType type, int size = 0, bool required = false) {
    return FieldDef{QString::fromLatin1(name), type, size, required};
}

} // namespace

// The order is that of FieldIndex, because rows are read by position: ID to CHIN_CIND take 0 to
// 16, the organs 17 to 28, RATE 29, Ms72 30, the eight measures 31 to 38 and SolveDate 39. Change
// both together; files written with the former list then no longer pass isHerbLayout().
QList<FieldDef> HerbDataSet::fieldDefs() {
    using T = FieldType;
    QList<FieldDef> d{
        def("ID", T::Integer, 0, true),
        def("HERB_GROUP", T::String, 30),
        def("HERB_TYPE", T::String, 30),
        def("NAME", T::String, 30),
        def("NAME_FULL", T::String, 80),
        def("PARTS", T::String, 30),
        def("DESCRIPTION", T::String, 300),
        def("INDICATIONS", T::String, 200),
        def("CINDICATIONS", T::String, 1000),
        def("MAKING", T::String, 600),
        def("SPECIAL", T::String, 300),
        def("IMAGE", T::Bytes, 0),
        def("TASTE", T::String, 30),
        def("TEMP", T::String, 30),
        def("DIRECTION", T::String, 10),
        def("CHIN_IND", T::String, 200),
        def("CHIN_CIND", T::String, 200),
    };
    for (const char* organ : {"LIVER", "HEART", "SPLEEN", "LUNGS", "KIDNEYS", "PERICARDIUM",
                              "GALL_BLADDER", "SMALL_INTESTINE", "STOMACH", "LARGE_INTESTINE",
                              "URINARY_BLADDER", "THREE_CAVITIES"})
        d.append(def(organ, T::Float));
    d.append(def("RATE", T::Float));
    d.append(def("Ms72", T::Bytes, 800));
    for (const char* measure : {"E", "Ep", "Em", "Fr", "Fd", "Fdr", "Kr", "As"})
        d.append(def(measure, T::Float));
    d.append(def("SolveDate", T::DateTime));
    return d;
}

QList<IndexDef> HerbDataSet::indexDefs() {
    return {
        IndexDef{QStringLiteral("Rate"), QStringLiteral("RATE"), true},
        IndexDef{QStringLiteral("Korr"), QStringLiteral("Kr"), true},
        IndexDef{QStringLiteral("Name"), QStringLiteral("NAME"), false},
        IndexDef{QStringLiteral("Effect"), QStringLiteral("E"), true},
    };
}

namespace {
// Sizes are not compared, so a file whose NAME is longer or shorter than 30 still matches.
bool sameField(const FieldDef& a, const FieldDef& b) {
    return a.name.compare(b.name, Qt::CaseInsensitive) == 0 && a.type == b.type;
}
} // namespace

bool HerbDataSet::isHerbLayout(const QList<FieldDef>& defs) {
    const QList<FieldDef> own = fieldDefs();
    // Also keeps defs[i] in range in the loop below.
    if (defs.size() != own.size()) return false;
    for (int i = 0; i < own.size(); ++i)
        if (!sameField(defs[i], own[i])) return false;
    return true;
}

bool HerbDataSet::isOlderLayout(const QList<FieldDef>& defs) {
    const QList<FieldDef> own = fieldDefs();
    // Accepts 30 fields or more except 40, the current count. A file of 30 or 39 fields passes
    // when its first 30 match; one of 40 is judged by isHerbLayout() alone.
    if (defs.size() < kOlderFieldCount || defs.size() == own.size()) return false;
    for (int i = 0; i < kOlderFieldCount; ++i)
        if (!sameField(defs[i], own[i])) return false;
    return true;
}

// Midnight of 2 January 1970 on the wall clock gives 86400 in whatever time zone the machine is
// set to.
qint64 HerbDataSet::localSecondsNow() {
    // Local wall time read as if it were UTC: the seconds the base's IDs have always counted.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime wall(now.date(), now.time(), Qt::UTC);
    return wall.toSecsSinceEpoch();
}

// With now 1000, a largest ID of 1005 gives 1006 and one of 700 gives 1000. A largest ID already
// at 2147483647 is passed over, as one more would not fit an int; the clamps to that maximum and
// to 1 keep the cast in range.
int HerbDataSet::nextId(qint64 nowSeconds, qint64 largestId) {
    constexpr qint64 kMax = std::numeric_limits<int>::max();
    qint64 id = nowSeconds;
    if (largestId < kMax && largestId + 1 > id) id = largestId + 1;
    if (id > kMax) id = kMax;
    if (id < 1) id = 1;
    return int(id);
}

std::vector<double> HerbDataSet::vectorOf(const RowRef& row) {
    if (!row.valid() || row.isNull(Ms72)) return {};
    ArrayVariant v;
    v.FromVariant(row.asBytes(Ms72));
    return v.doubles;
}

std::vector<double> HerbDataSet::currentVector() const {
    return vectorOf(ds_.currentRow());
}

bool HerbDataSet::setCurrentVector(const std::vector<double>& values) {
    ArrayVariant v;
    v.SetDoubles(values.data(), int(values.size()));
    return ds_.field(Ms72).setBytes(*v.value);
}

HerbDataSet::HerbDataSet() : ds_(QStringLiteral("HerbDataSet")), clock_(&localSecondsNow) {
    ds_.setFieldDefs(fieldDefs());
    for (const IndexDef& i : indexDefs()) ds_.addIndexDef(i);
    installHooks();
}

// The hooks capture this and use draws_ and clock_. ds_ is declared first and so destroyed after
// them, hence the hooks are dropped here. Nothing is saved in this body; closeBase() does that.
HerbDataSet::~HerbDataSet() {
    ds_.beforePost = nullptr;
    ds_.afterPost = ds_.afterInsert = ds_.afterCancel = ds_.afterScroll = nullptr;
}

void HerbDataSet::installHooks() {
    ds_.afterInsert = [this](Dataset& ds) {
        ds.field(ID).setInt(nextId(clock_(), ds.maxOverAllRows(ID)));
    };
    // Runs before the row is posted, so the vector written into Ms72 goes out with the same post.
    // The hook never refuses a post.
    ds_.beforePost = [this](Dataset&) {
        if (!solving_ && storeHerbVector) storeHerbVector();
        return true;
    };
    ds_.afterPost = [this](Dataset&) {
        if (solving_) return;
        drawCurrentHerb();
        userChanged();
    };
    ds_.afterScroll = [this](Dataset&) {
        if (!solving_) drawCurrentHerb();
    };
    ds_.afterCancel = [this](Dataset&) {
        if (!solving_) drawCurrentHerb();
    };
}

// A listener must not add another listener while it runs: that could move the vector being walked.
void HerbDataSet::drawCurrentHerb() {
    for (const auto& draw : draws_) draw();
}

void HerbDataSet::userChanged() {
    // A row still being edited or inserted is not saved here; its own post brings the call again
    // through afterPost.
    if (!hasUnsavedChanges() || ds_.state() != Dataset::State::Browse) return;
    const bool ok = save();
    if (afterAutoSave) afterAutoSave(ok);
}

QString HerbDataSet::resolvePath(const QString& storedPath, const QString& folder) {
    if (!storedPath.isEmpty() && QFileInfo(storedPath).isFile()) return storedPath;
    return QDir(folder).filePath(QString::fromLatin1(kDefaultFileName));
}

HerbDataSet::OpenResult HerbDataSet::openBase(const QString& storedPath, const QString& folder) {
    const QString fallback = QDir(folder).filePath(QString::fromLatin1(kDefaultFileName));
    // The second test skips a stored path that is the default file itself, which would otherwise
    // be opened twice after a failure. A ReadOnly result counts as success and does not lead to
    // the default file.
    if (!storedPath.isEmpty() && QFileInfo(storedPath).isFile() &&
        QFileInfo(storedPath).absoluteFilePath() != QFileInfo(fallback).absoluteFilePath()) {
        const OpenResult r = openFile(storedPath);
        if (r != OpenResult::Failed) return r;
    }
    return openFile(fallback);
}

// Leaves no base open and no lock held. With readOnly_ cleared, notice() returns the message set
// here; path_ keeps the path that failed.
HerbDataSet::OpenResult HerbDataSet::fail(const QString& message) {
    ds_.close();
    lock_.release();
    readOnly_ = false;
    message_ = message;
    return OpenResult::Failed;
}

HerbDataSet::OpenResult HerbDataSet::openFile(const QString& file) {
    closeBase();
    message_.clear();
    path_ = QFileInfo(file).absoluteFilePath();
    // Only Elsewhere makes the base read-only. NoLock leaves it writable, so a folder without a
    // lock file does not block editing by itself.
    readOnly_ = lock_.acquire(path_) == HerbBaseLock::Result::Elsewhere;
    if (!QFileInfo::exists(path_)) {
        ds_.setFieldDefs(fieldDefs());
        for (const IndexDef& i : indexDefs()) ds_.addIndexDef(i);
        ds_.createDataSet();
        // When the lock is held elsewhere the new empty base stays in memory only. A failed write
        // still counts as opened, with the reason in message_.
        if (!readOnly_ && !ds_.saveToFile(path_))
            message_ = tr(kCannotWrite).arg(QDir::toNativeSeparators(path_), ds_.lastError());
        return finishOpen();
    }
    QList<FieldDef> defs;
    QList<IndexDef> indexes;
    QString error;
    if (!DatasetStorage::readDefinitions(path_, &defs, &indexes, &error)) return fail(error);
    // Without a converter an older file fails the next test and is reported as no herb base.
    const bool older = isOlderLayout(defs) && convertOlder;
    if (!older && !isHerbLayout(defs))
        return fail(tr(kNotHerbBase).arg(QDir::toNativeSeparators(path_)));
    ds_.setFileName(path_);
    if (!ds_.open()) return fail(ds_.lastError());
    if (older) {
        // The converter's own success is not enough: the result must have the full layout before
        // anything is written, so a failed conversion leaves the file as it was.
        if (!convertOlder(ds_, &error) || !isHerbLayout(ds_.fieldDefs()))
            return fail(error.isEmpty() ? tr(kNotHerbBase).arg(QDir::toNativeSeparators(path_))
                                        : error);
        if (!readOnly_ && !ds_.saveToFile(path_))
            message_ = tr(kCannotWrite).arg(QDir::toNativeSeparators(path_), ds_.lastError());
    }
    return finishOpen();
}

HerbDataSet::OpenResult HerbDataSet::finishOpen() {
    // A file may lack some of the indexes; "Name" must exist before it is selected below, and
    // first() then lands on the first row in that order.
    for (const IndexDef& i : indexDefs())
        if (ds_.findIndexDef(i.name) < 0) ds_.addIndexDef(i);
    ds_.setFiltered(false);
    ds_.setFilter(nullptr);
    ds_.setIndexName(QStringLiteral("Name"));
    ds_.first();
    return readOnly_ ? OpenResult::ReadOnly : OpenResult::Opened;
}

HerbDataSet::OpenResult HerbDataSet::createBase(const QString& file) {
    closeBase();
    message_.clear();
    path_ = QFileInfo(file).absoluteFilePath();
    readOnly_ = lock_.acquire(path_) == HerbBaseLock::Result::Elsewhere;
    if (readOnly_) {
        // Never replace a base another window works on.
        const QString notice = tr(kHeldElsewhere).arg(QDir::toNativeSeparators(path_));
        return fail(notice);
    }
    ds_.setFieldDefs(fieldDefs());
    for (const IndexDef& i : indexDefs()) ds_.addIndexDef(i);
    ds_.createDataSet();
    if (!ds_.saveToFile(path_))
        message_ = tr(kCannotWrite).arg(QDir::toNativeSeparators(path_), ds_.lastError());
    return finishOpen();
}

// The lock goes last, after saving and closing, so another window cannot take the base while it is
// still being written.
void HerbDataSet::closeBase() {
    if (isOpen()) {
        ds_.checkBrowseMode();
        save();
    }
    ds_.close();
    lock_.release();
    readOnly_ = false;
}

QString HerbDataSet::notice() const {
    if (readOnly()) return tr(kHeldElsewhere).arg(QDir::toNativeSeparators(path_));
    return message_;
}

bool HerbDataSet::save() {
    // Having nothing to write, or no right to write, counts as success, so callers see false only
    // for a failed write.
    if (!held() || !ds_.isDirty()) return true;
    if (ds_.fileName().isEmpty()) ds_.setFileName(path_);
    // A file that has vanished since it was opened is created again through saveToFile().
    const bool ok = QFileInfo::exists(ds_.fileName()) ? ds_.save() : ds_.saveToFile(path_);
    if (ok) {
        message_.clear();
        return true;
    }
    message_ = tr(kCannotWrite).arg(QDir::toNativeSeparators(path_), ds_.lastError());
    return false;
}
