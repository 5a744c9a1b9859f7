/*
 * Moves herbs between text files, older bases and the open herb base. An import and a conversion
 * take the same path: the source is read and checked, mayReplace clears the target and saves the
 * open base, a separate Dataset is built, and writeAndOpen stores it and opens the result. Because
 * the rows are built apart from the open base, a row that fails to post ends the command before
 * the target is written.
 */
#include "views/recipe/herbexchangecommands.h"

#include "core/krv/arrayvariant.h"
#include "core/text/textfile.h"
#include "platform/datasets/dataset_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr const char* kContext = "HerbExchange";

// The context must equal the one in the QT_TRANSLATE_NOOP marks below, or the lookup finds
// nothing. The constants stay untranslated until used, so a message follows the language set at
// that moment.
QString tr(const char* source) {
    return QCoreApplication::translate(kContext, source);
}

const char* const kCannotRead =
    QT_TRANSLATE_NOOP("HerbExchange", "Не удается прочитать файл ресурсов: %1.");
const char* const kForeignLine = QT_TRANSLATE_NOOP(
    "HerbExchange", "Файл %1 не является файлом ресурсов: строка %2 не описывает ресурс. "
                    "База не изменена.");
const char* const kTooManyHerbs = QT_TRANSLATE_NOOP(
    "HerbExchange", "В файле %1 больше %2 ресурсов, больше, чем в любой базе ресурсов. "
                    "База не изменена.");
const char* const kNoHerbs = QT_TRANSLATE_NOOP(
    "HerbExchange", "В файле %1 не найдено ни одного ресурса. База не изменена.");
const char* const kCannotWrite = QT_TRANSLATE_NOOP("HerbExchange", "Не удается записать файл %1: %2.");
const char* const kReplace = QT_TRANSLATE_NOOP("HerbExchange", "Файл %1 уже существует. Заменить его?");
const char* const kHeldElsewhere =
    QT_TRANSLATE_NOOP("HerbExchange", "Файл %1 открыт в другом окне рецепта.");
const char* const kNotHerbBase =
    QT_TRANSLATE_NOOP("HerbExchange", "Файл %1 не является базой ресурсов.");
const char* const kNoBase = QT_TRANSLATE_NOOP("HerbExchange", "База ресурсов не открыта.");

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// Gives a new dataset the same field order as HerbDataSet, which lets the code below address
// fields by HerbDataSet's positions. The definitions must be in place before createDataSet.
void prepareHerbLayout(Dataset& ds) {
    ds.setFieldDefs(HerbDataSet::fieldDefs());
    for (const IndexDef& i : HerbDataSet::indexDefs()) ds.addIndexDef(i);
    ds.createDataSet();
}

QByteArray vectorBytes(const std::vector<double>& values) {
    ArrayVariant v;
    v.SetDoubles(values.data(), int(values.size()));
    return v.value.value_or(QByteArray());
}

QStringList namesOf(const QList<FieldDef>& defs) {
    QStringList names;
    for (const FieldDef& d : defs) names << d.name;
    return names;
}

} // namespace

HerbBaseExchange::HerbBaseExchange(HerbDataSet& base, QString programFolder, Prompts prompts)
    : base_(base), programFolder_(std::move(programFolder)), prompts_(std::move(prompts)),
      clock_(&HerbDataSet::localSecondsNow) {}

// Without a callback the message is dropped; the caller still learns of the failure from the
// command's false result.
void HerbBaseExchange::inform(const QString& message) const {
    if (prompts_.inform) prompts_.inform(message);
}

std::vector<herbexchange::HerbLine> HerbBaseExchange::herbsShown(HerbDataSet& base) {
    std::vector<herbexchange::HerbLine> herbs;
    Dataset& ds = base.data();
    if (!ds.isActive()) return herbs;
    // Done before the rows are counted, since posting an edit can change which rows the filter
    // shows.
    ds.checkBrowseMode();
    const int count = ds.recordCount();
    herbs.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const RowRef row = ds.viewRow(i);
        herbexchange::HerbLine herb;
        for (int k = 0; k < herbexchange::kTextCount; ++k)
            herb.texts[k] = row.asString(herbexchange::kTextFieldPositions[k]);
        herb.vector = HerbDataSet::vectorOf(row);
        herbs.push_back(std::move(herb));
    }
    return herbs;
}

bool HerbBaseExchange::exportTo(const QString& file) {
    if (!base_.isOpen()) {
        inform(tr(kNoBase));
        return false;
    }
    QString error;
    if (!herbexchange::exportToFile(file, herbsShown(base_), &error)) {
        inform(tr(kCannotWrite).arg(shown(file), error));
        return false;
    }
    return true;
}

bool HerbBaseExchange::appendHerbs(Dataset& ds, const std::vector<herbexchange::HerbLine>& herbs,
                                   const HerbDataSet::Clock& clock, QString* error) {
    // Starts from the IDs already in ds. An Add import copies the old rows first, so with stored
    // IDs 10 and 12 the count starts from 12.
    qint64 largest = ds.maxOverAllRows(HerbDataSet::ID);
    for (const herbexchange::HerbLine& herb : herbs) {
        if (!ds.append()) break;
        const int id = HerbDataSet::nextId(clock(), largest);
        // Carried forward so that nextId knows the last ID given, even when several herbs are
        // added within one second of the clock.
        largest = id;
        ds.field(HerbDataSet::ID).setInt(id);
        for (int k = 0; k < herbexchange::kTextCount; ++k)
            if (!herb.texts[k].isNull())
                ds.field(herbexchange::kTextFieldPositions[k]).setString(herb.texts[k]);
        if (!herb.vector.empty()) ds.field(HerbDataSet::Ms72).setBytes(vectorBytes(herb.vector));
        if (!ds.post()) break;
    }
    // A failed post leaves the row pending, so the state is not Browse. The cancel below drops
    // only that row; herbs posted before it stay in ds, and importFrom then discards the whole
    // dataset.
    if (ds.state() == Dataset::State::Browse) return true;
    if (error) *error = ds.lastError();
    ds.cancel();
    return false;
}

bool HerbBaseExchange::saveCurrent() {
    // Having nothing to save counts as success, so a closed base or one this window doesn't hold
    // never blocks a command.
    if (!base_.isOpen() || !base_.held()) return true;
    base_.data().checkBrowseMode();
    if (base_.save()) return true;
    inform(base_.message());
    return false;
}

// Expects target as an absolute path, because it is compared as text. The order matters: the lock
// is checked first, then the user is asked, and the open base is saved last, so a refusal writes
// nothing.
bool HerbBaseExchange::mayReplace(const QString& target, const QString& chosenFile) {
    const bool isOpenBase = base_.isOpen() && absolute(base_.path()) == target;
    // A base held by this window needs no probe. For other targets only the result Elsewhere
    // refuses.
    if (!(isOpenBase && base_.held())) {
        HerbBaseLock probe;
        if (probe.acquire(target) == HerbBaseLock::Result::Elsewhere) {
            inform(tr(kHeldElsewhere).arg(shown(target)));
            return false;
        }
    }
    // An import may rewrite the open base itself; a conversion replaces no file but the one
    // it converts without asking, the open base included.
    const bool mine = chosenFile.isEmpty() ? isOpenBase : target == absolute(chosenFile);
    // The question comes up only for an existing file that isn't "mine", and a missing ask
    // callback counts as no. Converting a file onto itself asks nothing; converting it onto the
    // open base under another path does ask.
    if (QFileInfo::exists(target) && !mine &&
        !(prompts_.ask && prompts_.ask(tr(kReplace).arg(shown(target)))))
        return false;
    return saveCurrent();
}

// The file must be written before openFile can read it back as the open base. Any open result but
// Failed counts as success.
bool HerbBaseExchange::writeAndOpen(Dataset& built, const QString& target) {
    if (!built.saveToFile(target)) {
        inform(tr(kCannotWrite).arg(shown(target), built.lastError()));
        return false;
    }
    const HerbDataSet::OpenResult r = base_.openFile(target);
    if (r == HerbDataSet::OpenResult::Failed) {
        inform(base_.message());
        return false;
    }
    base_.data().first();
    return true;
}

bool HerbBaseExchange::importFrom(const QString& file, ImportMode mode) {
    if (mode == ImportMode::Add && !base_.isOpen()) {
        inform(tr(kNoBase));
        return false;
    }
    const textfile::TextResult read = textfile::readText(file);
    if (!read.ok) {
        inform(tr(kCannotRead).arg(read.error));
        return false;
    }
    const herbexchange::ParsedFile parsed = herbexchange::parseText(read.text);
    // Line numbers start at 1 here, so 0 means that each line was recognised. One foreign line
    // rejects the whole file, even if other lines hold herbs.
    if (parsed.foreignLine > 0) {
        inform(tr(kForeignLine).arg(shown(file)).arg(parsed.foreignLine));
        return false;
    }
    if (parsed.tooManyHerbs) {
        inform(tr(kTooManyHerbs).arg(shown(file)).arg(herbexchange::kMaxImportHerbs));
        return false;
    }
    const std::vector<herbexchange::HerbLine>& herbs = parsed.herbs;
    if (herbs.empty()) {
        inform(tr(kNoHerbs).arg(shown(file)));
        return false;
    }
    // Told before the import goes on: the names with U+FFFD are the user's to mend.
    if (!read.warning.isEmpty()) inform(read.warning);
    const QString target = absolute(herbexchange::importTarget(absolute(file)));
    // Must precede the clone below: it posts and saves pending edits of a held base, so an Add
    // import copies them too.
    if (!mayReplace(target, QString())) return false;

    Dataset built;
    if (mode == ImportMode::Add) {
        // Every herb of the base, whatever the window's filter shows.
        std::unique_ptr<Dataset> copy = base_.data().clone();
        // The filter and order are cleared on the clone, not on the dataset the window shows.
        copy->setFiltered(false);
        copy->setIndexFieldNames(QString());
        prepareHerbLayout(built);
        built.disableControls();
        for (int i = 0; i < copy->recordCount(); ++i) {
            const RowRef row = copy->viewRow(i);
            built.append();
            // Nulls are skipped so that they stay null in the new row. Both datasets share one
            // layout, so position f means the same field in each.
            for (int f = 0; f < HerbDataSet::FieldCount; ++f)
                if (!row.isNull(f)) built.field(f).setValue(row.value(f));
            if (!built.post()) {
                inform(built.lastError());
                return false;
            }
        }
    } else {
        prepareHerbLayout(built);
    }
    QString error;
    if (!appendHerbs(built, herbs, clock_, &error)) {
        inform(error);
        return false;
    }
    return writeAndOpen(built, target);
}

// Reads only the definitions, not the rows, and judges the layout by its field names, so a file
// can be recognised without opening it as a base.
int HerbBaseExchange::checkHerbBaseFile(const QString& path, QString* error) {
    QList<FieldDef> defs;
    QList<IndexDef> indexes;
    if (!DatasetStorage::readDefinitions(path, &defs, &indexes, error)) return -1;
    return herbexchange::baseKind(namesOf(defs), namesOf(HerbDataSet::fieldDefs()));
}

bool HerbBaseExchange::openBaseFile(const QString& path) {
    QString error;
    const int kind = checkHerbBaseFile(path, &error);
    if (kind < 0) {
        inform(error);
        return false;
    }
    if (kind == 0) {
        inform(tr(kNotHerbBase).arg(shown(path)));
        return false;
    }
    // The conversion saves the open base itself, through mayReplace; the direct opening below has
    // to call saveCurrent first, before openFile replaces the base.
    if (kind == 2) return convertOlderBase(path);
    if (!saveCurrent()) return false;
    if (base_.openFile(path) == HerbDataSet::OpenResult::Failed) {
        inform(base_.message());
        return false;
    }
    return true;
}

bool HerbBaseExchange::convertOlderBase(const QString& olderPath) {
    Dataset older(QStringLiteral("TableTest"));
    older.setFileName(olderPath);
    if (!older.open()) {
        inform(older.lastError());
        return false;
    }
    // Keeps the file name and changes the folder: "D:/old/herbs.cds" with program folder "C:/app"
    // gives "C:/app/herbs.cds". An older base already in the program folder is its own target.
    const QString target =
        absolute(QDir(programFolder_).filePath(QFileInfo(olderPath).fileName()));
    if (!mayReplace(target, absolute(olderPath))) return false;

    // Fields travel by position where the names agree; the rest of an older row stays behind.
    const QList<FieldDef> own = HerbDataSet::fieldDefs();
    std::vector<int> copied;
    // Stops at the shorter of the two layouts. With older fields ID, Name, X against ID, Name, Y,
    // positions 0 and 1 are copied and 2 is left out; letter case doesn't matter.
    for (int f = 0; f < std::min<int>(older.fieldCount(), own.size()); ++f)
        if (older.fieldDefs()[f].name.compare(own[f].name, Qt::CaseInsensitive) == 0)
            copied.push_back(f);

    Dataset built;
    prepareHerbLayout(built);
    built.disableControls();
    older.setFiltered(false);
    for (int i = 0; i < older.recordCount(); ++i) {
        const RowRef row = older.viewRow(i);
        built.append();
        for (int f : copied)
            if (!row.isNull(f)) built.field(f).setValue(row.value(f));
        // The largest ID is looked up anew for each such row, since IDs copied from earlier rows
        // may exceed those generated here.
        if (row.isNull(HerbDataSet::ID))
            built.field(HerbDataSet::ID).setInt(
                HerbDataSet::nextId(clock_(), built.maxOverAllRows(HerbDataSet::ID)));
        std::array<double, 12> organs{};
        for (int k = 0; k < 12; ++k) {
            const int f = herbexchange::kOlderOrganFields[k];
            organs[k] = row.isNull(f) ? 0.0 : row.asDouble(f);
        }
        // Set after the copy loop, so the vector computed from the twelve organ values replaces
        // any "Ms72" copied by name. Null organs count as 0.
        built.field(HerbDataSet::Ms72).setBytes(vectorBytes(herbexchange::vectorFromOlderOrgans(organs)));
        if (!built.post()) {
            inform(built.lastError());
            return false;
        }
    }
    return writeAndOpen(built, target);
}
