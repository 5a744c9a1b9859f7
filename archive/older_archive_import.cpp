/*
 * Copies the patients, registrations, wave rows and history pages of an older archive into the
 * open one, in short steps. start() finds and opens the four files and prepares the datasets;
 * step() is then called until it returns false. The first steps read the files whole into memory,
 * with hashes from link keys to row positions; the later ones walk the patients, add those not
 * found, and add their new registrations with wave rows. Every ending goes through finish(), which
 * restores the dataset orders and drops the import flag. Rows go into the datasets only: nothing
 * here calls SaveArchive.
 */
#include "archive/older_archive_import.h"

#include "core/text/charx.h"
#include "core/text/daytime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include <climits>
#include <cmath>

namespace olderimport {

namespace {

// Cuts a text to n characters, never leaving half of a surrogate pair at its end.
QString cut(const QString& s, qsizetype n) {
    // The length counts UTF-16 units. With n = 30 and a high surrogate at index 29 the result has
    // 29 units. A size of 0 or less means no limit.
    if (n <= 0 || s.size() <= n) return s;
    return s.left(s.at(n - 1).isHighSurrogate() ? n - 1 : n);
}

// Digits only, after blanks are trimmed; nothing for any other text.
std::optional<int> plainNumber(const QString& text, int minDigits, int maxDigits) {
    // The length is checked before the digits are summed, so v cannot overflow with the limits
    // used here (4 digits at most). " 07 " gives 7; "+7" and "1 2" give nothing.
    const QString t = archive::trimBlanks(text);
    if (t.size() < minDigits || t.size() > maxDigits) return std::nullopt;
    int v = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9') return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

} // namespace

// An empty result means that all four files were found. The list gets four paths either way, in
// the order openReaders indexes them; a missing file stands there under its expected name, which
// is also what the message shows.
QString findFiles(const QString& chosenFile, QStringList* paths) {
    const QDir dir = QFileInfo(chosenFile).absoluteDir();
    const QStringList present = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    QString message;
    paths->clear();
    const char* names[] = {kUserFile, kRegFile, kWaveFile, kHistoryFile};
    for (int i = 0; i < 4; ++i) {
        const QString name = QLatin1String(names[i]);
        QString found;
        // The exact name first; the older program's files were often written in capitals.
        if (present.contains(name)) {
            found = name;
        } else {
            for (const QString& p : present)
                if (p.compare(name, Qt::CaseInsensitive) == 0) {
                    found = p;
                    break;
                }
        }
        const QString path = dir.filePath(found.isEmpty() ? name : found);
        paths->append(path);
        if (found.isEmpty()) {
            if (i > 0) message += QLatin1Char('\n');
            message += QCoreApplication::translate("OlderArchiveImport", "DB file not found: ") +
                       QDir::toNativeSeparators(path);
        }
    }
    return message;
}

// "-1.5e2" gives -150, while "1,5", "1.5.2", "1e" and "." give nothing. The shape is checked by
// hand first, so that the conversion below meets no text with group separators or words such as
// "inf".
std::optional<double> strToFloatDot(const QString& text) {
    const QString t = archive::trimBlanks(text);
    // Digits with at most one '.', then an optional exponent: nothing a locale could change.
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
    qsizetype digits = 0;
    bool dot = false;
    for (; i < n; ++i) {
        if (t[i] >= u'0' && t[i] <= u'9')
            ++digits;
        else if (t[i] == u'.' && !dot)
            dot = true;
        else
            break;
    }
    if (digits == 0) return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
        qsizetype expDigits = 0;
        for (; i < n && t[i] >= u'0' && t[i] <= u'9'; ++i)
            ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    // The value is narrowed to single precision and widened again, so "0.1" comes back as about
    // 0.100000001.
    return double(float(v));
}

// Takes the date as day.month.year with a four-digit year. On failure *which is the number of the
// bad part (0 date, 1 hours, 2 minutes, 3 seconds), and importRegistration uses it as an index
// into its arrays of names and texts, so both orders must change together. On success *which is
// left alone.
std::optional<double> registrationTime(const QString& date, const QString& hours,
                                       const QString& minutes, const QString& seconds,
                                       int* which) {
    auto failAt = [which](int field) -> std::optional<double> {
        if (which) *which = field;
        return std::nullopt;
    };
    const QStringList parts = date.split(QLatin1Char('.'));
    if (parts.size() != 3) return failAt(0);
    const auto d = plainNumber(parts[0], 1, 2), m = plainNumber(parts[1], 1, 2),
               y = plainNumber(parts[2], 4, 4);
    if (!d || !m || !y) return failAt(0);
    // The digits alone do not make a date: "31.02.2004" passes plainNumber in all three parts and
    // is refused by isValid().
    const QDate day(*y, *m, *d);
    if (!day.isValid()) return failAt(0);
    const auto h = plainNumber(hours, 1, 2);
    if (!h || *h > 23) return failAt(1);
    const auto mi = plainNumber(minutes, 1, 2);
    if (!mi || *mi > 59) return failAt(2);
    const auto s = plainNumber(seconds, 1, 2);
    if (!s || *s > 59) return failAt(3);
    return daytime::fromDateAndTime(day, QTime(*h, *mi, *s));
}

// Trims the same characters as trimBlanks, but by moving two indexes over the view, so that no new
// string is made for each of a row's 128 samples.
std::optional<int> sampleValue(QStringView text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    bool negative = false;
    if (b < e && (text[b] == u'+' || text[b] == u'-')) negative = text[b++] == u'-';
    // Nine digits at most keep v within an int (999999999 fits). The sign is already passed and
    // does not count; a lone sign is refused as empty.
    if (b == e || e - b > 9) return std::nullopt;
    int v = 0;
    for (qsizetype i = b; i < e; ++i) {
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
        v = v * 10 + (text[i].unicode() - u'0');
    }
    return negative ? -v : v;
}

// Raw 2048 is the zero line: 2048 gives 0, 3072 gives 1024 * 0.09765625 = 100, and 0 gives -200.
double sampleToWave(int raw) {
    return double(float(raw - 2048) * 0.09765625f);
}

// Hashes the part of the key that linkKey filled: the number for a numeric key, the text
// otherwise. Keys that compare equal must hash alike, or the lookups by patient and registration
// miss their rows.
size_t qHash(const LinkKey& key, size_t seed) {
    return key.isNumber ? ::qHash(key.number, seed) : ::qHash(key.text, seed);
}

// Brings an ID to one form whatever type its column has, so that links still match between files
// that store it differently: a numeric 7.0, the text "7" and the text " 007 " all give the number
// 7.
LinkKey linkKey(const RowRef& row, int field, FieldType type) {
    LinkKey k;
    if (isNumericType(type)) {
        if (row.isNull(field)) return k;
        const double v = row.asDouble(field);
        // Below 9e15 a double holds every whole number exactly, so the cast to qint64 loses
        // nothing.
        if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9e15) {
            k.isNumber = true;
            k.number = qint64(v);
        } else {
            // Seventeen significant digits tell any two different doubles apart, so two unequal
            // fractional IDs never share a key.
            k.text = QString::number(v, 'g', 17);
        }
        return k;
    }
    k.text = archive::trimBlanks(row.asString(field));
    bool ok = false;
    const qint64 n = k.text.toLongLong(&ok, 10);
    if (ok) {
        k.isNumber = true;
        k.number = n;
        // The text is cleared so that this key equals one made from a numeric column, which
        // carries no text.
        k.text.clear();
    }
    return k;
}

} // namespace olderimport

using namespace olderimport;

namespace {

// The fields read from each older file, in the order the job reads them.
const std::vector<const char*> kUserFields{"ID",     "NAME1",  "NAME2",    "NAME3",
                                           "SEX",    "DATE0",  "TIME0",    "PROF",
                                           "PLACE0", "WORKPLAC", "LIVEPLAC"};
// readRow picks the values by position in these lists, so a name inserted or moved here shifts its
// indexes. openReaders appends the row's own ID column after these eight names, which makes it
// f[8].
const std::vector<const char*> kRegFields{"ID", "IDUSER", "DATEPLS", "XH",
                                          "XM", "XS",     "DIAGNOS", "APPEAL"};
const std::vector<const char*> kPageFields{"Iduser", "TEXT", "DATE"};
// The names before the samples must number kWaveFirstSample: with five of them Y0 is at 5 and Y127
// at 132, and the row's own ID follows as the last entry.
std::vector<QString> waveFieldNames() {
    std::vector<QString> names{QStringLiteral("IDREG"), QStringLiteral("IDUSER"),
                               QStringLiteral("CHANAL"), QStringLiteral("TPLS"),
                               QStringLiteral("DATEPLS")};
    for (int i = 0; i < archive::kWaveSamples; ++i)
        names.push_back(QStringLiteral("Y%1").arg(i));
    return names;
}
constexpr int kWaveFirstSample = 5;

// The clock is looked at between batches, not between rows, so this bounds how far a reading step
// can run past its time.
constexpr int kReadBatch = 16;

// The index is -1 when the older file has no ID column; an error message then names the row with
// an empty text.
QString rowText(const RowRef& row, int field) {
    return field < 0 ? QString() : row.asString(field);
}

} // namespace

// The import flag is held from here, before start() is called, until finish(). The archive and the
// flag are used by reference and must outlive the job.
OlderArchiveImport::OlderArchiveImport(ArchiveData& archive, int& importFlag, Options options)
    : archive_(archive), options_(std::move(options)) {
    flag_.emplace(importFlag);
    systemClock_.start();
}

// A job destroyed halfway still restores the dataset orders and releases the flag; after a normal
// end finish() does nothing more.
OlderArchiveImport::~OlderArchiveImport() {
    finish();
}

QString OlderArchiveImport::fileName(File file) const {
    return QFileInfo(readers_[int(file)].path()).fileName();
}

// Returns false so that a caller can stop with "return fail(...)". The job is over afterwards:
// step() refuses to go on, and the rows already added stay in the datasets.
bool OlderArchiveImport::fail(const QString& message) {
    error_ = message;
    finish();
    return false;
}

// Everything that can fail comes before the first change to a dataset's order, so a failed start()
// leaves the archive's view as it was.
bool OlderArchiveImport::start(const QString& chosenFile) {
    QStringList paths;
    const QString missing = findFiles(chosenFile, &paths);
    if (!missing.isEmpty()) {
        missingFiles_ = true;
        return fail(missing);
    }
    if (!archive_.isOpen()) return fail(tr("Архив не открыт"));
    // A dataset that cannot leave its current edit stops the import here rather than in the middle
    // of a patient.
    for (Dataset* ds : {&archive_.UserDataSet, &archive_.RegDataSet, &archive_.WaveDataSet,
                        &archive_.HistoryDataSet})
        if (!ds->checkBrowseMode()) return fail(ds->lastError());
    if (!openReaders(paths)) return false;

    Dataset& users = archive_.UserDataSet;
    // The patients' order is remembered because it may differ from the default one; finish() sets
    // it back.
    savedUserOrder_ = users.indexFieldNames();
    users.setIndexFieldNames(QString());
    progress_ = OlderImportProgress{};
    // finish() restores the orders only while running is set, so it has to be set once they are
    // being changed.
    progress_.running = true;
    // The details stay quiet until finish() clears these guards. UserDataSet is not among them.
    for (Dataset* ds : {&archive_.RegDataSet, &archive_.WaveDataSet, &archive_.HistoryDataSet})
        quiet_.push_back(std::make_unique<ControlsDisabled>(*ds));
    archive_.RegDataSet.setIndexFieldNames(QStringLiteral("ID_USER"));
    return true;
}

// Fills fields_ and types_ side by side: entry k of both belongs to the k-th name of the file's
// list. A column missing from any file ends the job before a single row is read.
bool OlderArchiveImport::openReaders(const QStringList& paths) {
    const std::vector<QString> waveNames = waveFieldNames();
    for (int f = 0; f < 4; ++f) {
        DatasetRowReader& reader = readers_[f];
        QString error;
        if (!reader.open(paths[f], &error))
            return fail(tr("Файл старого архива не читается: %1").arg(error));
        std::vector<QString> names;
        switch (File(f)) {
        case File::Users:
            for (const char* n : kUserFields) names.push_back(QLatin1String(n));
            break;
        case File::Regs:
            for (const char* n : kRegFields) names.push_back(QLatin1String(n));
            break;
        case File::Waves:
            names = waveNames;
            break;
        case File::Pages:
            for (const char* n : kPageFields) names.push_back(QLatin1String(n));
            break;
        }
        for (const QString& n : names) {
            const int i = reader.fieldIndex(n);
            if (i < 0)
                return fail(tr("В файле %1 нет поля %2")
                                .arg(QDir::toNativeSeparators(paths[f]), n));
            fields_[f].push_back(i);
            types_[f].push_back(reader.fields()[i].type);
        }
        // The wave rows' own ID only names a row in an error.
        if (File(f) == File::Waves || File(f) == File::Regs) {
            // This column is optional. When it is absent, -1 and a placeholder type are still
            // appended, so that the positions in both lists stay the same.
            const int id = reader.fieldIndex(u"ID");
            fields_[f].push_back(id);
            types_[f].push_back(id >= 0 ? reader.fields()[id].type : FieldType::Integer);
        }
    }
    return true;
}

// With stepMs = 50 and a step begun at 1000, the time is up from 1050 on. A limit of 0 or less
// never runs out: reading then takes one step, but each registration still ends a step of its own.
bool OlderArchiveImport::overTime() const {
    if (options_.stepMs <= 0) return false;
    const qint64 now = options_.elapsedMs ? options_.elapsedMs() : systemClock_.elapsed();
    return now - stepStart_ >= options_.stepMs;
}

// Stores one older row and notes its position under its link key. Positions are kept instead of
// pointers, because the vectors move their elements while they grow.
bool OlderArchiveImport::readRow(File file, const RowRef& row) {
    const std::vector<int>& f = fields_[int(file)];
    const std::vector<FieldType>& t = types_[int(file)];
    switch (file) {
    case File::Users: {
        OldUser u;
        u.id = linkKey(row, f[0], t[0]);
        u.name1 = row.asString(f[1]);
        u.name2 = row.asString(f[2]);
        u.name3 = row.asString(f[3]);
        u.sex = row.asString(f[4]);
        u.date0 = row.asDouble(f[5]);
        u.time0 = row.asDouble(f[6]);
        u.prof = row.asString(f[7]);
        u.place0 = row.asString(f[8]);
        u.workplac = row.asString(f[9]);
        u.liveplac = row.asString(f[10]);
        users_.push_back(std::move(u));
        break;
    }
    case File::Regs: {
        OldReg r;
        r.id = linkKey(row, f[0], t[0]);
        r.idUser = linkKey(row, f[1], t[1]);
        r.datepls = row.asString(f[2]);
        r.xh = row.asString(f[3]);
        r.xm = row.asString(f[4]);
        r.xs = row.asString(f[5]);
        r.diagnos = row.asString(f[6]);
        r.appeal = row.asString(f[7]);
        r.rowId = rowText(row, f[8]);
        // The position is taken before the row is appended, when size() is the index the row is
        // about to get.
        regsOfUser_[r.idUser].push_back(int(regs_.size()));
        regs_.push_back(std::move(r));
        break;
    }
    case File::Waves: {
        OldWave w;
        // A wave row belongs to a registration only when both the registration's and the patient's
        // IDs match; importRegistration looks it up by the same pair.
        const RegLink link{linkKey(row, f[0], t[0]), linkKey(row, f[1], t[1])};
        w.chanal = row.asInt(f[2]);
        w.tpls = row.asString(f[3]);
        w.datepls = row.asString(f[4]);
        for (int i = 0; i < archive::kWaveSamples; ++i) {
            const int field = f[std::size_t(kWaveFirstSample + i)];
            std::optional<int> v;
            if (isNumericType(t[std::size_t(kWaveFirstSample + i)])) {
                const double d = row.asDouble(field);
                // A numeric sample must be whole and below 1e9 in size, so that it fits an int. A
                // null or a fraction counts as a bad sample, like unreadable text.
                if (!row.isNull(field) && d == std::floor(d) && std::fabs(d) < 1e9) v = int(d);
            } else {
                v = sampleValue(row.asString(field));
            }
            if (!v) {
                // A bad sample is only noted here. It becomes an error when its registration is
                // about to be added, so a bad row of a registration that is already in the
                // archive, or that no patient refers to, does not stop the import.
                w.badSample = i;
                w.badText = row.asString(field);
                break;
            }
            w.y[std::size_t(i)] = *v;
        }
        w.rowId = rowText(row, f.back());
        wavesOfReg_[link].push_back(int(waves_.size()));
        waves_.push_back(std::move(w));
        break;
    }
    case File::Pages: {
        OldPage p;
        const LinkKey user = linkKey(row, f[0], t[0]);
        p.text = row.asString(f[1]);
        // The null is kept apart from the value, so that importPage can leave CREATED unset
        // instead of storing a date.
        p.dateNull = row.isNull(f[2]);
        p.date = row.asDouble(f[2]);
        pagesOfUser_[user].push_back(int(pages_.size()));
        pages_.push_back(std::move(p));
        break;
    }
    }
    return true;
}

// At least one batch is read per call, so even a very short step makes progress. True means go on,
// whether time ran out or all files are read; false comes only from an error. If time runs out
// right after the last file, the next call finds nothing to read and clears reading_.
bool OlderArchiveImport::readStep() {
    while (readingFile_ < 4) {
        DatasetRowReader& reader = readers_[std::size_t(readingFile_)];
        const File file = File(readingFile_);
        bool atEnd = false;
        QString error;
        if (!reader.readRows(
                kReadBatch, [&](const RowRef& row) { return readRow(file, row); }, &atEnd,
                &error))
            return fail(tr("Файл старого архива не читается: %1").arg(error));
        if (atEnd) {
            reader.close();
            ++readingFile_;
        }
        if (overTime()) return true;
    }
    reading_ = false;
    return true;
}

// Does one slice of work and returns true while more is left. The position is kept in userIx_,
// regIx_, pageIx_ and the two flags inPatient_ and regPending_, so the loop resumes where the
// previous call left it. After false the job has ended, and error_ tells a failure from a normal
// end.
bool OlderArchiveImport::step() {
    if (ended_) return false;
    stepStart_ = options_.elapsedMs ? options_.elapsedMs() : systemClock_.elapsed();
    // A stop request takes effect between steps, so it never cuts a registration off from its wave
    // rows. What was imported before it stays.
    if (ImportStopRequested) {
        finish();
        return false;
    }
    if (reading_) return readStep();
    // The user may have moved the cursor since the last step, and the registrations seen through
    // the master link are those of the current patient.
    if (!makePatientCurrent()) return false;
    // patientRegs_ and patientPages_ may point to this list after step() has returned, so it must
    // outlive the call. The pointers into the hashes also stay good, since nothing is inserted
    // once reading is over.
    static const std::vector<int> none;
    for (;;) {
        if (inPatient_) {
            // The previous step announced this registration on the gauge and returned; the work
            // itself is done now.
            if (regPending_) {
                regPending_ = false;
                if (!importRegistration(regs_[std::size_t((*patientRegs_)[regIx_])])) return false;
                ++regIx_;
            }
            const std::size_t r = patientRegs_->size();
            // With 3 registrations the gauge shows 33, 66 and 100. This point is reached only when
            // r is above 0, so the division is sound.
            if (regIx_ < r) {
                // Each registration starts a step of its own, after its gauge moved.
                progress_.regPercent = int(100 * (regIx_ + 1) / r);
                progress_.regCount = QStringLiteral("%1/%2").arg(progress_.regPercent).arg(r);
                regPending_ = true;
                return true;
            }
            // History pages are added only for a patient this job created. For one already in the
            // archive they are skipped, so that importing the same files twice does not double
            // them.
            while (newPatient_ && pageIx_ < patientPages_->size()) {
                if (overTime()) return true;
                if (!importPage(pages_[std::size_t((*patientPages_)[pageIx_])])) return false;
                ++pageIx_;
            }
            inPatient_ = false;
            ++userIx_;
        }
        // An older archive without patients ends here too, before beginPatient() divides by their
        // number.
        if (userIx_ >= users_.size()) {
            finish();
            return false;
        }
        if (overTime()) return true;
        if (!beginPatient()) return false;
        const LinkKey& id = users_[userIx_].id;
        auto regs = regsOfUser_.constFind(id);
        patientRegs_ = regs == regsOfUser_.constEnd() ? &none : &regs.value();
        auto pages = pagesOfUser_.constFind(id);
        patientPages_ = pages == pagesOfUser_.constEnd() ? &none : &pages.value();
        inPatient_ = true;
        regIx_ = pageIx_ = 0;
    }
}

// Makes the patient being imported the current row again. It is checked first whether the cursor
// is still there, which spares the search in the usual case; a patient deleted between two steps
// ends the import.
bool OlderArchiveImport::makePatientCurrent() {
    if (!inPatient_) return true;
    Dataset& users = archive_.UserDataSet;
    if (!users.isEmpty() && users.field(u"ID").asInt() == patientId_) return true;
    if (users.locate(QStringLiteral("ID"), QVariantList{patientId_})) return true;
    return fail(tr("Пациент %1 исчез из архива во время импорта").arg(patientId_));
}

// Finds the older patient in the archive by names, gender and birth, or appends a new one. Either
// way the patient ends up current, with patientId_ and newPatient_ set for the steps that follow.
bool OlderArchiveImport::beginPatient() {
    const OldUser& u = users_[userIx_];
    const std::size_t n = users_.size();
    progress_.regPercent = 0;
    progress_.userPercent = int(100 * (userIx_ + 1) / n);
    progress_.userCount = QStringLiteral("%1/%2").arg(progress_.userPercent).arg(n);

    Dataset& users = archive_.UserDataSet;
    auto sizeOf = [&users](const char16_t* name) {
        return users.fieldDefs()[users.fieldIndex(name)].size;
    };
    // Cut to the stored sizes before they are compared, so that a long name is found again
    // the next time.
    const QString name1 = cut(archive::trimBlanks(u.name1), sizeOf(u"NAME1"));
    const QString name2 = cut(archive::trimBlanks(u.name2), sizeOf(u"NAME2"));
    const QString name3 = cut(archive::trimBlanks(u.name3), sizeOf(u"NAME3"));
    const QString fio = archive::buildFio(name1, name2, name3);
    progress_.userName = fio.isEmpty() ? QStringLiteral("....") : fio;
    const int gender = u.sex == QStringLiteral("Ж") || u.sex == QLatin1String("W") ? 1 : 0;
    // The older file keeps date and time in two fields; their sum is both stored in BORN and
    // searched for, so the next import of the same file finds the patient.
    const double born = u.date0 + u.time0;

    // FindImportUser
    if (users.locate(QStringLiteral("NAME1;NAME2;NAME3;GENDER;BORN"),
                     QVariantList{name1, name2, name3, gender, born})) {
        patientId_ = users.field(u"ID").asInt();
        newPatient_ = false;
        return true;
    }
    // 0 means not asked yet. NextId looks through all rows, so it is called once and the number is
    // counted up from there.
    if (nextUserId_ == 0) nextUserId_ = NextId(users);
    const int id = nextUserId_;
    if (id <= 0) return fail(tr("Архив исчерпал номера пациентов"));
    // The chain stops at the first refused value, so post() is reached only with every field set.
    const bool ok = users.append() && users.field(u"ID").setInt(id) &&
                    users.field(u"NAME1").setString(name1) &&
                    users.field(u"NAME2").setString(name2) &&
                    users.field(u"NAME3").setString(name3) &&
                    users.field(u"GENDER").setInt(gender) &&
                    users.field(u"BORN").setDouble(born) &&
                    users.field(u"JOB").setString(u.prof) &&
                    users.field(u"ADDRESS0").setString(u.place0) &&
                    users.field(u"ADDRESSJ").setString(u.workplac) &&
                    users.field(u"ADDRESSX").setString(u.liveplac) &&
                    users.field(u"CREATED").setDouble(options_.now ? options_.now() : 0.0) &&
                    users.post();
    if (!ok) {
        // The reason is read before cancel(), so that undoing the row cannot replace it.
        const QString why = users.lastError();
        users.cancel();
        return fail(why);
    }
    patientId_ = id;
    // Adding 1 to INT_MAX would overflow; -1 marks the numbers as used up and makes the next new
    // patient fail.
    nextUserId_ = id == INT_MAX ? -1 : id + 1;
    newPatient_ = true;
    return true;
}

// Adds one registration and its wave rows for the current patient. A registration with a blank
// date, or one the patient already has at the same time, is passed over and counts as success.
bool OlderArchiveImport::importRegistration(const OldReg& reg) {
    if (archive::trimBlanks(reg.datepls).isEmpty()) return true;
    const QString regFile = fileName(File::Regs), waveFile = fileName(File::Waves);
    auto conversion = [](const QString& file, const QString& rowId, const QString& field,
                         const QString& text) {
        return tr("Ошибка преобразования: файл %1, строка ID %2, поле %3, значение \"%4\"")
            .arg(file, rowId, field, text);
    };
    int which = 0;
    const auto created = registrationTime(reg.datepls, reg.xh, reg.xm, reg.xs, &which);
    if (!created) {
        const char* names[] = {"DATEPLS", "XH", "XM", "XS"};
        const QString texts[] = {reg.datepls, reg.xh, reg.xm, reg.xs};
        return fail(conversion(regFile, reg.rowId, QLatin1String(names[which]), texts[which]));
    }
    Dataset& regs = archive_.RegDataSet;
    // FindImportReg: the job's patient is current, so its registrations are the view.
    if (regs.locate(QStringLiteral("ID_USER;CREATED"), QVariantList{patientId_, *created}))
        return true;

    // Every value is converted before anything is appended: an error never leaves a
    // registration with only some of its wave rows.
    struct Converted {
        int channel;
        double tpls;
        std::optional<double> created;
        const OldWave* wave;
    };
    std::vector<Converted> rows;
    // No entry in the hash is no error: the registration is then stored without wave rows.
    if (auto it = wavesOfReg_.constFind(RegLink{reg.id, reg.idUser}); it != wavesOfReg_.constEnd()) {
        for (int w : it.value()) {
            const OldWave& wave = waves_[std::size_t(w)];
            if (wave.badSample >= 0)
                return fail(conversion(waveFile, wave.rowId,
                                       QStringLiteral("Y%1").arg(wave.badSample), wave.badText));
            const auto tpls = strToFloatDot(wave.tpls);
            if (!tpls) return fail(conversion(waveFile, wave.rowId, QStringLiteral("TPLS"), wave.tpls));
            std::optional<double> day;
            // A blank date leaves the optional empty, and CREATED of the wave row is then not set
            // at all.
            if (!archive::trimBlanks(wave.datepls).isEmpty()) day = CHARx(wave.datepls).ToDouble();
            // The pointer into waves_ stays valid, because that vector no longer grows once the
            // files are read.
            rows.push_back({wave.chanal, *tpls, day, &wave});
        }
    }

    // Counted as for the patients: 0 is not asked yet, -1 is used up.
    if (nextRegId_ == 0) nextRegId_ = NextId(regs);
    const int rid = nextRegId_;
    if (rid <= 0) return fail(tr("Архив исчерпал номера регистраций"));
    QString notes = reg.diagnos + reg.appeal;
    // The two texts are joined without a separator and cut to 240 units, which stays under the 250
    // that NOTES holds.
    notes = cut(notes, 240);
    if (!(regs.append() && regs.field(u"ID").setInt(rid) &&
          regs.field(u"ID_USER").setInt(patientId_) && regs.field(u"NOTES").setString(notes) &&
          regs.field(u"CREATED").setDouble(*created) && regs.post())) {
        const QString why = regs.lastError();
        regs.cancel();
        return fail(why);
    }
    nextRegId_ = rid == INT_MAX ? -1 : rid + 1;
    Dataset& waves = archive_.WaveDataSet;
    // waveFields() defines Y0 to Y127 one after another, so sample i is field y0 + i and needs no
    // search by name.
    const int y0 = waves.fieldIndex(u"Y0");
    for (const Converted& c : rows) {
        bool ok = waves.append() && waves.field(u"ID").setInt(c.channel) &&
                  waves.field(u"ID_USER").setInt(patientId_) &&
                  waves.field(u"ID_REG").setInt(rid) && waves.field(u"CHANNEL").setInt(c.channel) &&
                  waves.field(u"TPLS").setDouble(c.tpls);
        if (ok && c.created) ok = waves.field(u"CREATED").setDouble(*c.created);
        for (int i = 0; ok && i < archive::kWaveSamples; ++i)
            ok = waves.field(y0 + i).setDouble(sampleToWave(c.wave->y[std::size_t(i)]));
        if (!ok || !waves.post()) {
            const QString why = waves.lastError();
            waves.cancel();
            return fail(why);
        }
    }
    return true;
}

// Appends one history page to the current patient. It does not look for an equal page; step()
// keeps repeats out by calling it for new patients only.
bool OlderArchiveImport::importPage(const OldPage& page) {
    Dataset& pages = archive_.HistoryDataSet;
    const int id = NextId(pages);
    if (id <= 0) return fail(tr("Архив исчерпал номера страниц истории"));
    bool ok = pages.append() && pages.field(u"ID").setInt(id) &&
              pages.field(u"ID_USER").setInt(patientId_) &&
              pages.field(u"TEXT").setString(page.text);
    if (ok && !page.dateNull) ok = pages.field(u"CREATED").setDouble(page.date);
    if (!ok || !pages.post()) {
        const QString why = pages.lastError();
        pages.cancel();
        return fail(why);
    }
    return true;
}

// Reached from a normal end, a stop, an error and the destructor; ended_ makes every call after
// the first do nothing.
void OlderArchiveImport::finish() {
    if (ended_) return;
    ended_ = true;
    for (DatasetRowReader& r : readers_)
        r.close();
    // A job that failed in start() never changed the orders, so there is nothing to put back.
    if (progress_.running) {
        archive_.UserDataSet.setIndexFieldNames(savedUserOrder_);
        archive_.RegDataSet.setIndexName(QStringLiteral("DateIndex"));
    }
    // The guards go after the orders are back, so that the details wake up in their usual order.
    // The import flag is released last, when the datasets are ready for normal use.
    quiet_.clear();
    progress_.running = false;
    flag_.reset();
}
