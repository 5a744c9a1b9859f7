/*
 * Keeps a table of rows in memory, optionally backed by a file store that is read as needed, and
 * shows it through a cursor, a filter and a master-detail link. Reads go through the current row,
 * which is the edit buffer while a row is being edited or inserted; Field setters write to that
 * buffer only, and post() moves it into the sorted rows. Opening, linking, filtering, posting and
 * deleting end in rebuildView(), which works out the visible rows and the cursor again. Cursor
 * moves then reach observers, hooks and detail datasets through scrolled(). Rows from the store
 * may be absent, hold only their place, or be fully read, and a set of pending row ids keeps the
 * file's older version of a changed or deleted row from coming back.
 */
#include "platform/datasets/dataset.h"

#include "core/text/numtext.h"
#include "platform/datasets/dataset_store.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>

// ---------------------------------------------------------------- Field

QString Field::name() const {
    return isValid() ? ds_->defs_[index_].name : QString();
}
// An invalid field reports Integer, so the type alone does not tell it from a real integer field;
// its reads likewise give null, 0 or empty values.
FieldType Field::type() const {
    return isValid() ? ds_->defs_[index_].type : FieldType::Integer;
}
bool Field::isNull() const {
    return !isValid() || ds_->currentRow().isNull(index_);
}
int Field::asInt() const {
    return isValid() ? ds_->currentRow().asInt(index_) : 0;
}
double Field::asDouble() const {
    return isValid() ? ds_->currentRow().asDouble(index_) : 0.0;
}
QString Field::asString() const {
    return isValid() ? ds_->currentRow().asString(index_) : QString();
}
QByteArray Field::asBytes() const {
    return isValid() ? ds_->currentRow().asBytes(index_) : QByteArray();
}
QVariant Field::value() const {
    return isValid() ? ds_->currentRow().value(index_) : QVariant();
}
QString Field::displayText() const {
    return isValid() ? ds_->displayText(ds_->currentRow(), index_) : QString();
}

// Shared path for numbers: setInt() and the numeric case of setString() end here, so rounding, the
// range check and the edit notice happen in one place.
bool Field::setDouble(double v) {
    if (!ds_->writable(index_)) return false;
    const auto& s = ds_->layout_.cells[index_];
    Row& r = ds_->buf_;
    if (isNumericType(s.type)) {
        if (s.type == FieldType::Integer) {
            // Halves round away from zero: 2.5 is stored as 3 and -2.5 as -3.
            const double rounded = std::round(v);
            // Tested after rounding, so 2147483647.4 is accepted and 2147483647.5 is refused. The
            // negated form also refuses NaN, for which both comparisons are false.
            if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
                return ds_->fail(QCoreApplication::translate(
                                     "Dataset", "Значение вне диапазона целого поля '%1'")
                                     .arg(name()));
            v = rounded;
        }
        // The slot is the field's place within the array of its own kind of value, not the field
        // index; null flags go by field index.
        r.num[s.slot] = v;
    } else if (isTextType(s.type)) {
        r.text[s.slot] = QString::fromStdString(numtext::formatShortest(v));
    } else {
        return ds_->fail(
            QCoreApplication::translate("Dataset", "Поле '%1' не принимает число").arg(name()));
    }
    r.setNull(index_, false);
    ds_->notifyEdited();
    return true;
}

bool Field::setInt(int v) {
    return setDouble(double(v));
}

// Text is taken as it is, and an empty string stays a non-null value in text and byte fields.
// Length limits are applied later, when post() normalizes the buffer.
bool Field::setString(const QString& v) {
    if (!ds_->writable(index_)) return false;
    const auto& s = ds_->layout_.cells[index_];
    Row& r = ds_->buf_;
    if (isTextType(s.type)) {
        r.text[s.slot] = v;
    } else if (s.type == FieldType::Bytes) {
        r.bytes[s.slot] = v.toUtf8();
    } else {
        // A blank entry in a numeric field means null, not zero.
        if (v.trimmed().isEmpty()) return clear();
        const auto d = numtext::parseDouble(v.trimmed().toStdString());
        if (!d)
            return ds_->fail(
                QStringLiteral("'%1' is not a valid value for field '%2'").arg(v, name()));
        // setDouble() clears the null flag and notifies, so nothing is left to do here.
        return setDouble(*d);
    }
    r.setNull(index_, false);
    ds_->notifyEdited();
    return true;
}

bool Field::setBytes(const QByteArray& v) {
    if (!ds_->writable(index_)) return false;
    const auto& s = ds_->layout_.cells[index_];
    // Other field types take the bytes as UTF-8 text, so the bytes "12" set a numeric field to 12.
    if (s.type != FieldType::Bytes) return setString(QString::fromUtf8(v));
    ds_->buf_.bytes[s.slot] = v;
    ds_->buf_.setNull(index_, false);
    ds_->notifyEdited();
    return true;
}

bool Field::setValue(const QVariant& v) {
    // An invalid or null variant empties the field, whatever its type.
    if (!v.isValid() || v.isNull()) return clear();
    switch (v.typeId()) {
    case QMetaType::QString:
        return setString(v.toString());
    case QMetaType::QByteArray:
        return setBytes(v.toByteArray());
    // Booleans and integers travel as double, which is exact for whole numbers up to 2^53; true
    // becomes 1.
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return setDouble(v.toDouble());
    // Types without a case of their own go in as their text form, which a numeric field then has
    // to parse.
    default:
        return setString(v.toString());
    }
}

// Empties the slot as well as setting the null flag, so no old value is left lying under the null.
bool Field::clear() {
    if (!ds_->writable(index_)) return false;
    const auto& s = ds_->layout_.cells[index_];
    Row& r = ds_->buf_;
    if (isNumericType(s.type))
        r.num[s.slot] = 0;
    else if (isTextType(s.type))
        r.text[s.slot].clear();
    else
        r.bytes[s.slot].clear();
    r.setNull(index_, true);
    ds_->notifyEdited();
    return true;
}

// ---------------------------------------------------------------- Dataset basics

Dataset::Dataset(const QString& name) : name_(name), collator_(QLocale(QLocale::Russian)) {}

Dataset::~Dataset() {
    // A copy of the list is walked, because an observer may unregister itself while it is being
    // told.
    for (DatasetObserver* o : std::vector<DatasetObserver*>(observers_))
        o->datasetDestroyed();
    detachMaster();
    for (Dataset* d : details_) {
        // The details outlive this object, so their pointer back to it must go; with the link off
        // they no longer compare rows with a master key. Their views are not rebuilt here.
        d->master_ = nullptr;
        d->linkActive_ = false;
    }
}

// Removes this dataset from the master's list and switches the link off. The view still shows the
// old selection until the caller rebuilds it.
void Dataset::detachMaster() {
    if (!master_) return;
    auto& v = master_->details_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    master_ = nullptr;
    linkActive_ = false;
}

// Stores the message and returns false, so a caller can report and leave in one statement.
bool Dataset::fail(const QString& message) {
    lastError_ = message;
    return false;
}

// Gate for the Field setters. The index is checked first because they use it on the layout right
// after this returns true.
bool Dataset::writable(int field) {
    if (field < 0 || field >= fieldCount())
        return fail(QCoreApplication::translate("Dataset", "Нет такого поля"));
    if (state_ != State::Edit && state_ != State::Insert)
        return fail(QCoreApplication::translate("Dataset",
                                                "%1: набор данных не в режиме правки или вставки")
                        .arg(name_));
    return true;
}

// Case is ignored, and of several names that differ only in case the first one wins.
int Dataset::fieldIndex(QStringView name) const {
    for (int i = 0; i < defs_.size(); ++i)
        if (defs_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Field Dataset::field(QStringView name) {
    const int i = fieldIndex(name);
    // With assertions compiled out, an unknown name yields a field with index -1, whose setters
    // are refused by writable().
    Q_ASSERT_X(i >= 0, "Dataset::field", "unknown field name");
    return Field(this, i);
}

int Dataset::findIndexDef(const QString& name) const {
    for (int i = 0; i < indexes_.size(); ++i)
        if (indexes_[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void Dataset::addIndexDef(const IndexDef& def) {
    const int i = findIndexDef(def.name);
    if (i >= 0) {
        // Adding an identical definition again does not count as a change of the indexes.
        if (indexes_[i] == def) return;
        indexes_[i] = def;
    } else {
        indexes_.append(def);
    }
    indexesChanged_ = true;
}

void Dataset::setFieldDefs(const QList<FieldDef>& defs) {
    // Existing rows are laid out for the old definitions, so these may change only while the
    // dataset is closed.
    Q_ASSERT(state_ == State::Inactive);
    if (defs == defs_) return;
    defs_ = defs;
    layout_ = RowLayout::build(defs_);
    layoutChanged_ = true;
}

void Dataset::setCollator(const QCollator& collator) {
    collator_ = collator;
    if (isActive()) {
        resort();
        // While editing, current() is the buffer, which is not among the rows; the row behind it
        // is kept instead. For an insert that is null, and the old position decides.
        rebuildView(current() == &buf_ ? editRow_ : current(), cur_);
    }
}

// The view, the changed set, the edit row and the deferred row all point into rows_, so they are
// dropped together with it. Field definitions, order, filter and link survive for the next
// opening.
void Dataset::resetRows() {
    rows_.clear();
    view_.clear();
    changed_.clear();
    deletedRids_.clear();
    pendingRids_.clear();
    cur_ = -1;
    eof_ = bof_ = false;
    editRow_ = nullptr;
    nextRid_ = 1;
    nextSeq_ = 1;
    store_.reset();
    frozen_.reset();
    allResident_ = false;
    unreadRows_ = false;
    pageValid_ = false;
    pageKey_.clear();
    viewDeferred_ = false;
    deferredKeep_ = nullptr;
}

// Opens an empty dataset with the current field definitions and no store behind it; whatever it
// held before is discarded by close().
void Dataset::createDataSet() {
    close();
    layout_ = RowLayout::build(defs_);
    resetRows();
    state_ = State::Browse;
    storeLinked_ = false;
    dirty_ = false;
    // A copy is passed so that the argument does not alias the member holding the order.
    std::vector<KeyPart> order = order_;
    setOrder(order);
    // close() cleared the key, and rebuildView() compares rows with it, so it has to be fetched
    // again first.
    if (linkActive_) masterKey_ = master_->currentKey(masterIdx_);
    rebuildView(nullptr, 0);
    notifyDetails();
}

// An open edit is discarded, not posted.
void Dataset::close() {
    if (state_ == State::Inactive) return;
    // Set before anyone is notified: details then find no current master row, take a null key and
    // show nothing.
    state_ = State::Inactive;
    resetRows();
    storeLinked_ = false;
    dirty_ = false;
    masterKey_.clear();
    notifyReset();
    notifyDetails();
}

void Dataset::setRowsOnDemand(bool on, const QStringList& indexes) {
    rowsOnDemand_ = on;
    demandIndexes_ = indexes;
}

void Dataset::setFileName(const QString& path) {
    // Setting the same path again keeps the link to the store; another path breaks it.
    if (path == fileName_) return;
    fileName_ = path;
    storeLinked_ = false;
}

std::unique_ptr<Dataset> Dataset::clone() const {
    // A copy sees the file as it is now: the rows still in it are read before the copy.
    if (unreadRows_) const_cast<Dataset*>(this)->readEveryUnread();
    // The copy gets rows, definitions, order and filter, but no master link, observers, hooks,
    // display functions or file name.
    auto c = std::make_unique<Dataset>(name_);
    c->defs_ = defs_;
    c->layout_ = layout_;
    c->indexes_ = indexes_;
    c->collator_ = collator_;
    c->indexFieldNames_ = indexFieldNames_;
    c->indexName_ = indexName_;
    c->order_ = order_;
    c->filter_ = filter_;
    c->filtered_ = filtered_;
    // An edit in progress stays with the original: the copy opens in Browse with the values posted
    // so far.
    c->state_ = isActive() ? State::Browse : State::Inactive;
    c->rows_.reserve(rows_.size());
    // A view over the whole file not yet read stays unread in the copy too.
    const Row* keep = viewDeferred_                             ? deferredKeep_
                      : cur_ >= 0 && cur_ < viewCount()         ? viewAt(cur_)
                                                                : nullptr;
    // A deferred view has cur_ at -1, so the position it remembered is used instead.
    const int pos = viewDeferred_ ? deferredPos_ : cur_;
    const Row* keepCopy = nullptr;
    for (const auto& r : rows_) {
        c->rows_.push_back(std::make_unique<Row>(*r));
        Row* copy = c->rows_.back().get();
        if (store_) {
            // The copy reads the same file: what is stored stays shared, what changed is its own.
            if (changed_.count(r.get())) c->changed_.insert(copy);
        } else {
            // With no store behind it, no file holds these rows, so all of them count as new.
            copy->state = RowState::Inserted;
        }
        // Row pointers differ between the two datasets; this finds the copy's counterpart of the
        // cursor row.
        if (r.get() == keep) keepCopy = copy;
    }
    if (store_) {
        c->store_ = store_;
        c->frozen_ = store_->freeze(frozen_.get());
        c->allResident_ = allResident_;
        c->deletedRids_ = deletedRids_;
        c->pendingRids_ = pendingRids_;
    }
    // The counters go on from here, so rows added to the copy do not reuse the ids of copied rows.
    c->nextRid_ = nextRid_;
    c->nextSeq_ = nextSeq_;
    // A clone that follows no master shows what this view shows only without the link;
    // the cursor stays on the same row.
    if (c->isActive()) c->rebuildView(keepCopy, std::max(pos, 0));
    return c;
}

// ---------------------------------------------------------------- view, link, filter

std::vector<Dataset::KeyValue> Dataset::currentKey(const std::vector<int>& fields) const {
    // One entry per field, in the order given. No current row, an unknown field or a null value
    // leaves that entry null. During an edit the values come from the buffer, before they are
    // posted.
    std::vector<KeyValue> key;
    const Row* r = current();
    for (int f : fields) {
        KeyValue k;
        if (r && f >= 0 && !r->isNull(f)) {
            k.null = false;
            const auto& s = layout_.cells[f];
            if (isNumericType(s.type))
                k.num = r->num[s.slot];
            else if (isTextType(s.type))
                k.text = r->text[s.slot];
            else
                k.bytes = r->bytes[s.slot];
        }
        key.push_back(std::move(k));
    }
    return key;
}

// One null part makes the whole key null, and a detail then shows no rows instead of those whose
// fields are null too.
bool Dataset::keyIsNull() const {
    if (!master_ || !master_->isActive() || !master_->current()) return true;
    for (const KeyValue& k : masterKey_)
        if (k.null) return true;
    return false;
}

// Swaps the stored rows in memory for those of the current master key. Pointers to stored rows are
// dead afterwards, so the caller must rebuild the view and give up such a row as its cursor
// target.
void Dataset::loadPage() {
    // The stored rows of the previous key go back to the file; changed rows stay.
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(),
                               [](const std::unique_ptr<Row>& r) {
                                   return r->state == RowState::Stored;
                               }),
                rows_.end());
    // Cleared before the lookup, so that a failed one does not leave the old page passing for the
    // current one.
    pageValid_ = false;
    std::vector<StoreKeyPart> key;
    for (const KeyValue& k : masterKey_)
        key.push_back({k.null, k.num, k.text, k.bytes});
    std::vector<std::unique_ptr<Row>> rows;
    QString error;
    if (!store_->rowsWhere(
            detailIdx_, key, frozen_.get(),
            [&](std::int64_t rid) { return pendingRids_.count(rid) > 0; }, &rows, &error)) {
        if (error.isEmpty()) {
            readAllRows(); // a key the file cannot look up: every row in memory instead
        } else {
            lastError_ = error;
            qWarning("%s", qPrintable(error));
        }
        return;
    }
    // Inserted in order, because rebuildView() may search rows_ by bisection.
    for (auto& r : rows)
        insertSorted(std::move(r));
    pageKey_ = masterKey_;
    pageValid_ = true;
}

// Brings every row into memory. If the rows already have their places, only their values are
// filled in; otherwise the ones missing are added.
void Dataset::readAllRows() {
    if (!store_ || allResident_) return;
    if (unreadRows_) {
        readEveryUnread();
        return;
    }
    // Ids not to take from the file: with rows 3 and 4 in memory and row 7 deleted, 3, 4 and 7 are
    // all skipped, so nothing is doubled or revived.
    std::unordered_set<std::int64_t> resident = pendingRids_;
    for (const auto& r : rows_)
        resident.insert(r->rid);
    std::vector<std::unique_ptr<Row>> rows;
    QString error;
    if (!store_->allRows(
            frozen_.get(), [&](std::int64_t rid) { return resident.count(rid) > 0; }, &rows,
            &error)) {
        lastError_ = error;
        qWarning("%s", qPrintable(error));
        // allResident_ stays false after a failure, so a later call tries again.
        return;
    }
    rows_.reserve(rows_.size() + rows.size());
    for (auto& r : rows)
        rows_.push_back(std::move(r));
    // One sort after the bulk load replaces a sorted insertion per row.
    resort();
    allResident_ = true;
}

void Dataset::settleDeferredView() const {
    // Reading the whole file changes no row that the view shows: only what it holds.
    auto* self = const_cast<Dataset*>(this);
    self->viewDeferred_ = false;
    self->readAllRows();
    // The remembered row may have been freed since, so it is only compared by address and not
    // dereferenced; if it is gone, the remembered position is used.
    const Row* keep = nullptr;
    for (const auto& r : rows_)
        if (r.get() == deferredKeep_) keep = deferredKeep_;
    self->deferredKeep_ = nullptr;
    self->rebuildView(keep, deferredPos_);
}

namespace {
// The values read for a row that so far held only its place.
void takeValues(Row& place, Row&& read) {
    // Only the values move. The row keeps its address, id, sequence number and state, so pointers
    // from the view and the changed set stay good.
    place.num = std::move(read.num);
    place.text = std::move(read.text);
    place.bytes = std::move(read.bytes);
    place.nulls = std::move(read.nulls);
    place.unread = false;
}
} // namespace

void Dataset::readUnreadAround(std::size_t pos) {
    // A grid asks for its rows one by one: the neighbours come along in the same visit.
    constexpr std::size_t kBefore = 16, kAfter = 48;
    std::vector<Row*> batch;
    // Guards the unsigned subtraction: position 10 starts at 0, while position 100 covers rows 84
    // to 147, at most 64 in one read.
    const std::size_t from = pos > kBefore ? pos - kBefore : 0;
    for (std::size_t i = from; i < rows_.size() && i < pos + kAfter; ++i)
        if (rows_[i]->unread) batch.push_back(rows_[i].get());
    readUnread(batch);
}

// Fills the given placeholder rows by id. None of them is still marked unread afterwards, even if
// the store failed.
void Dataset::readUnread(const std::vector<Row*>& rows) {
    if (rows.empty()) return;
    std::vector<std::int64_t> rids;
    rids.reserve(rows.size());
    for (const Row* r : rows)
        rids.push_back(r->rid);
    // Results line up with the ids by position; an empty entry means the store has no such row.
    std::vector<std::optional<Row>> read;
    QString error;
    const bool readOk = store_->rowsById(rids, &read, &error);
    if (!readOk) {
        lastError_ = error;
        qWarning("%s", qPrintable(error));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // After a failed call the result may be shorter than the request, so the size is checked
        // before the entry.
        if (i < read.size() && read[i]) {
            takeValues(*rows[i], std::move(*read[i]));
            continue;
        }
        // A row that cannot be read, or that only a damaged file or another program's save
        // took away, keeps its place, empty, so that nothing pointing at it dangles.
        if (readOk) {
            lastError_ =
                QCoreApplication::translate("Dataset", "%1: строки %2 сохранённого порядка нет")
                    .arg(store_->path())
                    .arg(rids[i]);
            qWarning("%s", qPrintable(lastError_));
        }
        rows[i]->init(layout_, fieldCount());
        // Cleared for the empty row too, so that it is not requested again on each access.
        rows[i]->unread = false;
    }
}

// Reads all placeholders in one pass over the file and then deals with those the pass did not
// deliver.
void Dataset::readEveryUnread() {
    if (!unreadRows_) return;
    // The flags can change before the read, because every placeholder ends up either filled or
    // emptied below.
    unreadRows_ = false;
    allResident_ = true;
    std::unordered_map<std::int64_t, Row*> unread;
    for (const auto& r : rows_)
        if (r->unread) unread.emplace(r->rid, r.get());
    if (unread.empty()) return;
    std::vector<std::unique_ptr<Row>> rows;
    QString error;
    if (store_->allRows(
            frozen_.get(), [&](std::int64_t rid) { return unread.count(rid) == 0; }, &rows,
            &error)) {
        for (auto& r : rows) {
            auto it = unread.find(r->rid);
            if (it == unread.end()) continue;
            takeValues(*it->second, std::move(*r));
            // What is left in the map after the loop are the rows the file did not deliver.
            unread.erase(it);
        }
    } else {
        lastError_ = error;
        qWarning("%s", qPrintable(error));
    }
    std::vector<Row*> missing;
    for (const auto& [rid, r] : unread)
        missing.push_back(r);
    // They get one more attempt by id before being emptied; after a failed full read that means
    // all of them.
    if (!missing.empty()) readUnread(missing); // empties them, with the warning
}

// Order by field 2 ascending, then field 0 descending, starts as "order 2a 0d". Fields appear by
// index, so two such texts compare only under the same field definitions.
QByteArray Dataset::orderSpec(const std::vector<KeyPart>& order) const {
    // Everything the order depends on: the fields, their directions and the collation
    // (whose rules may change with the library that implements them).
    QByteArray s = "order";
    for (const KeyPart& p : order)
        s += ' ' + QByteArray::number(p.field) + (p.desc ? 'd' : 'a');
    s += "; collation " + collator_.locale().bcp47Name().toLatin1();
    s += collator_.caseSensitivity() == Qt::CaseSensitive ? " cs" : " ci";
    if (collator_.numericMode()) s += " numeric";
    if (collator_.ignorePunctuation()) s += " nopunct";
    s += "; qt " + QByteArray(qVersion());
    return s;
}

// Works out the visible rows and puts the cursor on keep, or on fallbackPos if that row is no
// longer visible. Observers get a reset, but telling them of the cursor and telling the details is
// left to the caller.
void Dataset::rebuildView(const Row* keep, int fallbackPos) {
    viewDeferred_ = false;
    // A view that leaves rows out looks at every row.
    if (unreadRows_ && (linkActive_ || (filtered_ && filter_))) readEveryUnread();
    if (onDemand() && !unreadRows_) {
        if (!linkActive_) {
            // Without a link the view would need the whole file, so the work is put off and only
            // the wanted cursor is remembered; settleDeferredView() finishes it.
            viewDeferred_ = true;
            deferredKeep_ = keep;
            deferredPos_ = fallbackPos;
            view_.clear();
            viewAll_ = false;
            cur_ = -1;
            eof_ = bof_ = false;
            notifyReset();
            return;
        }
        // A page already loaded for the same key is used again, so posting a detail row does not
        // reread the file.
        if (!keyIsNull() && (!pageValid_ || pageKey_ != masterKey_)) {
            // loadPage() frees the stored rows, so such a pointer must not be used after it.
            if (keep && keep->state == RowState::Stored) keep = nullptr;
            loadPage();
        }
    }
    view_.clear();
    // Without link and filter the view is rows_ itself: view_ stays empty and positions count in
    // rows_.
    viewAll_ = !linkActive_ && !(filtered_ && filter_);
    if (!viewAll_) {
        std::size_t lo = 0, hi = rows_.size();
        bool keyNull = false;
        if (linkActive_) {
            for (const KeyValue& k : masterKey_)
                keyNull |= k.null;
            if (!master_ || !master_->isActive() || !master_->current()) keyNull = true;
            // The detail fields leading the order let the rows be found by bisection.
            bool prefix = detailIdx_.size() <= order_.size();
            for (std::size_t i = 0; prefix && i < detailIdx_.size(); ++i)
                prefix = order_[i].field == detailIdx_[i];
            auto cmpKey = [&](const Row& r) {
                for (std::size_t i = 0; i < detailIdx_.size(); ++i) {
                    const int c = compareToKey(r, detailIdx_[i], masterKey_[i]);
                    // A descending field turns the sign. Values 9, 5, 5, 2 with key 5 compare as
                    // 1, 0, 0, -1, which becomes -1, 0, 0, 1, rising as partition_point needs.
                    if (c) return prefix && order_[i].desc ? -c : c;
                }
                return 0;
            };
            if (keyNull) {
                lo = hi = 0;
            } else if (prefix) {
                // The range runs from the first row not before the key to the first row after it;
                // in the example above, from 1 up to but not including 3.
                auto first = std::partition_point(rows_.begin(), rows_.end(),
                                                  [&](const auto& r) { return cmpKey(*r) < 0; });
                auto last = std::partition_point(first, rows_.end(),
                                                 [&](const auto& r) { return cmpKey(*r) <= 0; });
                lo = std::size_t(first - rows_.begin());
                hi = std::size_t(last - rows_.begin());
            } else {
                // The order does not help here, so each row is compared. The filter is applied at
                // once, and the empty range set afterwards keeps the loop below from adding rows
                // twice.
                for (std::size_t i = 0; i < rows_.size(); ++i) {
                    Row* r = rows_[i].get();
                    if (cmpKey(*r) == 0 && (!filtered_ || !filter_ || filter_(RowRef(&layout_, r))))
                        view_.push_back(r);
                }
                lo = hi = 0;
            }
        }
        for (std::size_t i = lo; i < hi; ++i) {
            Row* r = rows_[i].get();
            if (!filtered_ || !filter_ || filter_(RowRef(&layout_, r))) view_.push_back(r);
        }
    }
    const int n = viewCount();
    int pos = -1;
    if (keep) {
        if (viewAll_) {
            const std::size_t p = rowPosition(keep);
            // A position outside rows_ means the row was not found.
            if (p < rows_.size()) pos = int(p);
        } else {
            auto it = std::find(view_.begin(), view_.end(), keep);
            if (it != view_.end()) pos = int(it - view_.begin());
        }
    }
    // After deleting the last of 5 rows the fallback is 4 while 4 rows remain, so the cursor goes
    // to 3. An empty view has -1.
    if (pos < 0) pos = n == 0 ? -1 : std::clamp(fallbackPos, 0, n - 1);
    cur_ = pos;
    eof_ = bof_ = false;
    notifyReset();
}

void Dataset::setMasterLink(Dataset* master, const QString& masterFields,
                            const QString& detailFields) {
    detachMaster();
    master_ = master;
    if (master_) master_->details_.push_back(this);
    // Stored first, because setMasterFields() pairs the master fields with it and builds the link.
    detailFields_ = detailFields;
    setMasterFields(masterFields);
}

void Dataset::setMasterFields(const QString& masterFields) {
    checkBrowseMode();
    masterFields_ = masterFields;
    masterIdx_.clear();
    detailIdx_.clear();
    const QStringList mf = splitFieldNames(masterFields);
    const QStringList df = splitFieldNames(detailFields_);
    // Both lists must match one to one and every name must exist. Two master fields against one
    // detail field leave the link off, and the view then shows rows without regard to the master.
    linkActive_ = master_ && !mf.isEmpty() && mf.size() == df.size();
    if (linkActive_) {
        for (int i = 0; i < mf.size(); ++i) {
            masterIdx_.push_back(master_->fieldIndex(mf[i]));
            detailIdx_.push_back(fieldIndex(df[i]));
            if (masterIdx_.back() < 0 || detailIdx_.back() < 0) linkActive_ = false;
        }
    }
    masterKey_ = linkActive_ ? master_->currentKey(masterIdx_) : std::vector<KeyValue>();
    if (isActive()) {
        // Taken before the rebuild, so that the cursor stays on its row if the new link still
        // shows it.
        const Row* keep = cur_ >= 0 && cur_ < viewCount() ? viewAt(cur_) : nullptr;
        rebuildView(keep, 0);
        notifyDetails();
    }
}

// Called by the master when its row may have changed. Only a different key leads to a rebuild;
// otherwise this view and its cursor stay put.
void Dataset::masterChanged() {
    if (!linkActive_ || !master_) return;
    std::vector<KeyValue> key = master_->currentKey(masterIdx_);
    if (!master_->current()) key.assign(masterIdx_.size(), KeyValue());
    if (key == masterKey_ && isActive()) return;
    masterKey_ = std::move(key);
    if (!isActive()) return;
    if (state_ == State::Edit || state_ == State::Insert) {
        // An open edit belongs to the rows of the previous key, so it is posted, or dropped if the
        // post is refused.
        if (!post()) cancel();
    }
    rebuildView(nullptr, 0);
    // Passes the change on, so details of this detail follow as well.
    scrolled();
}

void Dataset::notifyDetails() {
    // Walks a copy, since a detail's handlers may change the list by linking or unlinking
    // datasets.
    for (Dataset* d : std::vector<Dataset*>(details_))
        d->masterChanged();
}

void Dataset::setFilter(FilterFn filter) {
    filter_ = std::move(filter);
    // While filtering is off the function is only stored, and setFiltered(true) puts it to use.
    if (filtered_ && isActive()) {
        checkBrowseMode();
        rebuildView(nullptr, 0);
        scrolled();
    }
}

void Dataset::setFiltered(bool on) {
    if (on == filtered_) return;
    // An open edit is posted before the set of visible rows changes under it.
    checkBrowseMode();
    filtered_ = on;
    if (isActive()) {
        rebuildView(nullptr, 0);
        scrolled();
    }
}

// ---------------------------------------------------------------- cursor

const Row* Dataset::current() const {
    // Makes every read during an edit see unposted values; the row behind the buffer still holds
    // the old ones.
    if (state_ == State::Edit || state_ == State::Insert) return &buf_;
    if (state_ == State::Inactive || cur_ < 0 || cur_ >= viewCount()) return nullptr;
    return viewAt(cur_);
}

// False means that post() refused and the dataset is still editing, so the caller should not move
// on.
bool Dataset::checkBrowseMode() {
    if (state_ == State::Edit || state_ == State::Insert) return post();
    return true;
}

// The details come last, so afterScroll still finds them on the rows of the previous key.
void Dataset::scrolled() {
    notifyCursor();
    if (afterScroll) afterScroll(*this);
    notifyDetails();
}

bool Dataset::moveTo(int pos) {
    if (!isActive())
        return fail(
            QCoreApplication::translate("Dataset", "%1: набор данных не открыт").arg(name_));
    if (!checkBrowseMode()) return false;
    // Counted after the post above, which may have added a row or moved one out of the view.
    const int n = viewCount();
    if (n == 0) {
        cur_ = -1;
        // Moving in an empty view succeeds, with the cursor at -1.
        return true;
    }
    pos = std::clamp(pos, 0, n - 1);
    const bool moved = pos != cur_;
    cur_ = pos;
    // Staying on the same row fires no handlers and leaves the details alone.
    if (moved) scrolled();
    return true;
}

bool Dataset::first() {
    if (!moveTo(0)) return false;
    // Set after the move, because a post on the way rebuilds the view and resets both flags.
    bof_ = true;
    eof_ = false;
    return true;
}

bool Dataset::last() {
    if (!moveTo(viewCount() - 1)) return false;
    eof_ = true;
    bof_ = false;
    return true;
}

// eof_ is set only by trying to go past the last row. With 3 rows, next() on the third leaves the
// cursor there, sets eof_ and returns true, so a loop until eof_ visits the third row too.
bool Dataset::next() {
    if (!checkBrowseMode()) return false;
    bof_ = false;
    if (cur_ + 1 >= viewCount()) {
        eof_ = true;
        return true;
    }
    eof_ = false;
    return moveTo(cur_ + 1);
}

// Mirror of next(): bof_ is set only by trying to go before the first row, and the cursor stays on
// it.
bool Dataset::prior() {
    if (!checkBrowseMode()) return false;
    eof_ = false;
    if (cur_ <= 0) {
        bof_ = true;
        return true;
    }
    bof_ = false;
    return moveTo(cur_ - 1);
}

// Record numbers start at 1, so 1 is position 0; numbers out of range end at the nearest row.
bool Dataset::setRecNo(int recNo) {
    if (!moveTo(recNo - 1)) return false;
    eof_ = bof_ = false;
    return true;
}

namespace {
// A null stands for its type's empty value, so that an empty field finds an empty key.
bool matches(const RowRef& row, int field, FieldType type, const QVariant& key, int options) {
    const bool keyNull = !key.isValid() || key.isNull();
    if (isTextType(type)) {
        const QString v = row.asString(field);
        const QString k = keyNull ? QString() : key.toString();
        const Qt::CaseSensitivity cs =
            (options & LocateCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // An empty partial key matches every text. The options affect text fields only.
        if (options & LocatePartialKey) return v.startsWith(k, cs);
        return v.compare(k, cs) == 0;
    }
    if (isNumericType(type)) {
        bool ok = true;
        const double k = keyNull ? 0.0 : key.toDouble(&ok);
        // A key that does not convert to a number, such as "abc", matches no row; others must be
        // exactly equal.
        return ok && row.asDouble(field) == k;
    }
    return row.asBytes(field) == (keyNull ? QByteArray() : key.toByteArray());
}
} // namespace

// Searches the visible rows from the top, wherever the cursor is, and stops at the first match. An
// open edit is posted first, and without a match the cursor stays where it is.
bool Dataset::locate(const QString& keyFields, const QVariantList& values, int options) {
    if (!isActive() || !checkBrowseMode()) return false;
    const QStringList names = splitFieldNames(keyFields);
    if (names.size() != values.size())
        return fail(QCoreApplication::translate("Dataset", "%1: ключевых полей %2, а значений %3")
                        .arg(name_)
                        .arg(names.size())
                        .arg(values.size()));
    std::vector<int> idx;
    for (const QString& n : names) {
        idx.push_back(fieldIndex(n));
        if (idx.back() < 0)
            return fail(
                QCoreApplication::translate("Dataset", "%1: поле '%2' не найдено").arg(name_, n));
    }
    // Every row is looked at: read at once rather than one by one.
    if (unreadRows_) readEveryUnread();
    const int n = viewCount();
    for (int i = 0; i < n; ++i) {
        const RowRef row(&layout_, viewAt(i));
        bool all = true;
        for (std::size_t k = 0; all && k < idx.size(); ++k)
            all = matches(row, idx[k], defs_[idx[k]].type, values[int(k)], options);
        if (all) {
            moveTo(i);
            eof_ = bof_ = false;
            return true;
        }
    }
    return false;
}

// Counts regardless of link and filter. A count of 0 can also mean that the store failed, with the
// reason in lastError_.
int Dataset::totalRowCount() const {
    if (!onDemand()) return int(rows_.size());
    // The file's rows as this dataset sees them, less those deleted, plus those added.
    qint64 n = 0;
    QString error;
    if (!store_->count(frozen_.get(), &n, &error)) {
        lastError_ = error;
        return 0;
    }
    n -= qint64(deletedRids_.size());
    // Modified rows are already in the file's count. 100 rows in the file, 3 deleted, 5 modified
    // and 2 inserted give 99.
    for (const Row* r : changed_)
        if (r->state == RowState::Inserted) ++n;
    return int(n);
}

// Largest value of a numeric field over all rows, hidden ones included, rounded to a whole number;
// 0 if there are no values or the field is not numeric.
qint64 Dataset::maxOverAllRows(int field) const {
    if (field < 0 || field >= fieldCount() || !isNumericType(defs_[field].type)) return 0;
    const int slot = layout_.cells[field].slot;
    std::optional<double> best;
    bool inFile = false;
    if (onDemand()) {
        QString error;
        inFile = store_->maxOf(
            field, frozen_.get(), [&](std::int64_t rid) { return pendingRids_.count(rid) > 0; },
            &best, &error);
        if (!inFile && !error.isEmpty()) {
            // Unknown, so taken as the largest there is: no caller hands out a used ID.
            lastError_ = error;
            return std::numeric_limits<qint64>::max();
        }
        // A field without a column of its own: every row in memory, then as below.
        if (!inFile) const_cast<Dataset*>(this)->readAllRows();
    }
    // The changed rows only, when the file answered for the others.
    auto consider = [&](const Row* r) {
        if (!r->isNull(field) && (!best || r->num[slot] > *best)) best = r->num[slot];
    };
    if (inFile) {
        for (const Row* r : changed_)
            consider(r);
    } else {
        for (const auto& r : rows_)
            consider(r.get());
    }
    if (!best) return 0;
    // Beyond the 64-bit integers rounding is undefined: such a value is simply the largest.
    if (*best >= 9.2e18) return std::numeric_limits<qint64>::max();
    if (*best <= -9.2e18) return std::numeric_limits<qint64>::min();
    return qint64(std::llround(*best));
}

// ---------------------------------------------------------------- editing

void Dataset::fillLinkFields(Row& r) const {
    // Gives a new row the master's key, without which it would not show in the linked view once
    // posted.
    if (!linkActive_) return;
    for (std::size_t i = 0; i < detailIdx_.size(); ++i) {
        const KeyValue& k = masterKey_[i];
        const int f = detailIdx_[i];
        if (k.null) continue;
        const auto& s = layout_.cells[f];
        if (isNumericType(s.type))
            r.num[s.slot] = k.num;
        else if (isTextType(s.type))
            r.text[s.slot] = k.text;
        else
            r.bytes[s.slot] = k.bytes;
        r.setNull(f, false);
    }
}

bool Dataset::append() {
    if (!isActive())
        return fail(
            QCoreApplication::translate("Dataset", "%1: набор данных не открыт").arg(name_));
    // Posts an edit still open; if that is refused, the buffer is not overwritten.
    if (!checkBrowseMode()) return false;
    buf_.init(layout_, fieldCount());
    fillLinkFields(buf_);
    editRow_ = nullptr;
    // Set before the handlers run, so that they read the new row and can fill its fields through
    // the setters. cur_ is untouched, which lets cancel() return to the old row.
    state_ = State::Insert;
    notifyCursor();
    if (afterInsert) afterInsert(*this);
    // The buffer is now the current row, so the details switch to its key.
    notifyDetails();
    return true;
}

// The order of the view decides where a row shows once posted, so insert and append differ
// only for a view without an order, where both add at the end.
bool Dataset::insert() {
    return append();
}

// Calling it during an edit or insert changes nothing and succeeds.
bool Dataset::edit() {
    if (!isActive())
        return fail(
            QCoreApplication::translate("Dataset", "%1: набор данных не открыт").arg(name_));
    if (state_ == State::Edit || state_ == State::Insert) return true;
    // With no row to edit, a new one is started.
    if (viewCount() == 0 || cur_ < 0) return append();
    if (beforeEdit && !beforeEdit(*this))
        return fail(QCoreApplication::translate("Dataset", "%1: правка отклонена").arg(name_));
    editRow_ = viewAt(cur_);
    // Work goes on in a copy, so cancel() only has to drop the buffer.
    buf_ = *editRow_;
    state_ = State::Edit;
    notifyCursor();
    return true;
}

// Brings values into the form they are stored in: text cut to the field size, Bcd rounded. Nulls
// are left alone, and so is text in fields without a size.
void Dataset::normalize(Row& r) const {
    for (int f = 0; f < fieldCount(); ++f) {
        if (r.isNull(f)) continue;
        const FieldDef& d = defs_[f];
        const auto& s = layout_.cells[f];
        if ((d.type == FieldType::WideString || d.type == FieldType::String) && d.size > 0) {
            QString& t = r.text[s.slot];
            if (t.size() > d.size) {
                qsizetype n = d.size;
                // Never leave half of a surrogate pair at the end.
                if (t.at(n - 1).isHighSurrogate()) --n;
                t.truncate(n);
            }
        } else if (d.type == FieldType::Bcd) {
            double& v = r.num[s.slot];
            // Infinite and NaN values are left as they are. Others are rounded through decimal
            // text, so 0.1234567 becomes 0.123457.
            if (std::isfinite(v)) {
                if (auto rounded = numtext::parseDouble(numtext::formatFixed(v, 6))) v = *rounded;
            }
        }
    }
}

// The row must already have its id. The set holds plain pointers, so a row has to be taken out of
// it before it is freed.
void Dataset::markChanged(Row* r) {
    changed_.insert(r);
    // From now on, reads from the store skip this id in favour of the row in memory.
    if (store_) pendingRids_.insert(r->rid);
    dirty_ = true;
}

// Moves the buffer into the rows. If a handler or a required field refuses, it returns early with
// the buffer and the editing state kept, so the user can correct the entry.
bool Dataset::post() {
    if (state_ == State::Browse) return true;
    if (state_ == State::Inactive)
        return fail(
            QCoreApplication::translate("Dataset", "%1: набор данных не открыт").arg(name_));
    if (beforePost && !beforePost(*this))
        return fail(
            QCoreApplication::translate("Dataset", "%1: сохранение записи отклонено").arg(name_));
    // After beforePost, which may still set fields, and before the comparison below, so that
    // values are compared in their stored form.
    normalize(buf_);
    for (int f = 0; f < fieldCount(); ++f)
        if (defs_[f].required && buf_.isNull(f))
            return fail(
                QCoreApplication::translate("Dataset", "%1: поле '%2' должно иметь значение")
                    .arg(name_, defs_[f].name));
    Row* target = nullptr;
    if (state_ == State::Insert) {
        auto row = std::make_unique<Row>(std::move(buf_));
        row->seq = nextSeq_++;
        row->rid = nextRid_++;
        row->state = RowState::Inserted;
        // Ownership passes to rows_ next, but the row itself stays at this address, so the pointer
        // remains good.
        target = row.get();
        insertSorted(std::move(row));
        markChanged(target);
    } else {
        target = editRow_;
        // Posting an edit that changed no value leaves the row's state and the changed set alone.
        if (!target->sameValues(buf_)) {
            // The row leaves rows_ before its values change: changed in place, a key field would
            // break the sort order.
            std::unique_ptr<Row> owned = takeRow(target);
            target->num = std::move(buf_.num);
            target->text = std::move(buf_.text);
            target->bytes = std::move(buf_.bytes);
            target->nulls = std::move(buf_.nulls);
            // An Inserted row stays Inserted, since the file has no version of it to update.
            if (target->state == RowState::Stored) target->state = RowState::Modified;
            insertSorted(std::move(owned));
            markChanged(target);
        }
        dirty_ = true;
    }
    buf_ = Row();
    editRow_ = nullptr;
    state_ = State::Browse;
    // If the posted row does not pass the filter or link, the cursor stays near its old position.
    rebuildView(target, cur_);
    notifyCursor();
    if (afterPost) afterPost(*this);
    notifyDetails();
    return true;
}

// Drops the buffer; cur_ was not moved by the edit or insert, so the row before it is current
// again.
void Dataset::cancel() {
    if (state_ != State::Edit && state_ != State::Insert) return;
    state_ = State::Browse;
    buf_ = Row();
    editRow_ = nullptr;
    notifyReset();
    notifyCursor();
    if (afterCancel) afterCancel(*this);
    notifyDetails();
}

bool Dataset::deleteRecord() {
    if (!isActive())
        return fail(
            QCoreApplication::translate("Dataset", "%1: набор данных не открыт").arg(name_));
    // A row being inserted is not among the rows yet, so cancelling is all the deletion there is.
    if (state_ == State::Insert) {
        cancel();
        return true;
    }
    if (state_ == State::Edit) cancel();
    if (viewCount() == 0 || cur_ < 0)
        return fail(
            QCoreApplication::translate("Dataset", "%1: нет записи для удаления").arg(name_));
    if (beforeDelete && !beforeDelete(*this))
        return fail(QCoreApplication::translate("Dataset", "%1: удаление отклонено").arg(name_));
    // Checked again because beforeDelete may have changed the rows; the row is fetched only after
    // it.
    if (viewCount() == 0 || cur_ < 0) return true;
    Row* r = viewAt(cur_);
    const int pos = cur_;
    // Must precede the freeing below, or the changed set would keep a dangling pointer.
    changed_.erase(r);
    // The file knows nothing of an Inserted row, so only others are noted for deletion.
    if (r->state != RowState::Inserted) {
        deletedRids_.push_back(r->rid);
        if (store_) pendingRids_.insert(r->rid);
    }
    takeRow(r); // frees it
    dirty_ = true;
    // The next row moves into the freed position; after deleting the last row the cursor goes one
    // up.
    rebuildView(nullptr, pos);
    // Needed even if the position number is the same, because another row is now under it and the
    // details must follow.
    scrolled();
    return true;
}

// ---------------------------------------------------------------- display and views

void Dataset::setDisplayText(int field, DisplayTextFn fn) {
    // An empty function restores the default text.
    if (fn)
        displayText_.insert(field, std::move(fn));
    else
        displayText_.remove(field);
    notifyReset();
}

QString Dataset::displayText(const RowRef& row, int field) const {
    auto it = displayText_.constFind(field);
    // The function gets the whole row, so the text of one field may depend on others.
    if (it != displayText_.constEnd()) return (*it)(row);
    return row.asString(field);
}

void Dataset::addObserver(DatasetObserver* o) {
    // Registering twice has no effect, so an observer is told once per event. The pointers are not
    // owned.
    if (std::find(observers_.begin(), observers_.end(), o) == observers_.end())
        observers_.push_back(o);
}

void Dataset::removeObserver(DatasetObserver* o) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

void Dataset::disableControls() {
    // Calls nest, and each needs its own enableControls(). Only observers are silenced; hooks and
    // detail datasets go on working.
    ++disableCount_;
}

void Dataset::enableControls() {
    // Only the outermost call notifies, with one reset and one cursor move standing for all that
    // was held back; a surplus call is ignored.
    if (disableCount_ > 0 && --disableCount_ == 0) {
        notifyReset();
        notifyCursor();
    }
}

void Dataset::notifyReset() {
    if (disableCount_) return;
    for (DatasetObserver* o : std::vector<DatasetObserver*>(observers_))
        o->datasetReset();
}

void Dataset::notifyRow(int viewRow) {
    // A negative position stands for no visible row, so there is nothing to repaint.
    if (disableCount_ || viewRow < 0) return;
    for (DatasetObserver* o : std::vector<DatasetObserver*>(observers_))
        o->datasetRowChanged(viewRow);
}

// Observers get a position in the view, which is -1 when the view is empty.
void Dataset::notifyCursor() {
    if (disableCount_) return;
    for (DatasetObserver* o : std::vector<DatasetObserver*>(observers_))
        o->datasetCursorMoved(cur_);
}
