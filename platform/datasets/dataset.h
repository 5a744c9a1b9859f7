#pragma once
// In-memory dataset with the semantics the program's windows rely on: field definitions,
// rows with one shared cursor, an order (index), a master-detail link, a filter, locate,
// append/insert/edit/post/delete/cancel with events, and a file it loads from and saves
// only its changes to (see dataset_file.h).

#include "platform/datasets/dataset_types.h"

#include <QCollator>
#include <QHash>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class Dataset;
class RowStore;
struct FrozenRows;

// Bound views (table models) follow the dataset through this interface.
class DatasetObserver {
public:
    virtual ~DatasetObserver() = default;
    virtual void datasetReset() = 0;                  // rows of the view changed as a whole
    virtual void datasetRowChanged(int viewRow) = 0;  // one row's values changed
    virtual void datasetCursorMoved(int viewRow) = 0; // -1 when there is no current row
    virtual void datasetDestroyed() {}
};

// A handle to one field of a dataset's current record (the edit buffer while editing).
class Field {
public:
    Field(Dataset* ds, int index) : ds_(ds), index_(index) {}
    bool isValid() const { return index_ >= 0; }
    int index() const { return index_; }
    QString name() const;
    FieldType type() const;

    bool isNull() const;
    int asInt() const;
    double asDouble() const;
    QString asString() const;
    QByteArray asBytes() const;
    QVariant value() const;
    QString displayText() const;

    // Setting needs the dataset in edit or insert state; false (and the dataset's
    // lastError) otherwise.
    bool setInt(int v);
    bool setDouble(double v);
    bool setString(const QString& v);
    bool setBytes(const QByteArray& v);
    bool setValue(const QVariant& v); // an invalid or null QVariant clears the field
    bool clear();

private:
    Dataset* ds_;
    int index_;
};

enum LocateOption { LocateCaseInsensitive = 1, LocatePartialKey = 2 };

class Dataset {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using EventFn = std::function<void(Dataset&)>;
    using GuardFn = std::function<bool(Dataset&)>; // false stops the operation
    using FilterFn = std::function<bool(const RowRef&)>;
    using DisplayTextFn = std::function<QString(const RowRef&)>;

    explicit Dataset(const QString& name = QString());
    ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    QString name() const { return name_; }

    // ---- definitions
    void setFieldDefs(const QList<FieldDef>& defs); // only while inactive
    const QList<FieldDef>& fieldDefs() const { return defs_; }
    int fieldCount() const { return int(defs_.size()); }
    int fieldIndex(QStringView name) const; // case-insensitive; -1 when missing
    Field field(QStringView name);
    Field field(int index) { return Field(this, index); }
    const QList<IndexDef>& indexDefs() const { return indexes_; }
    int findIndexDef(const QString& name) const; // case-insensitive; -1
    void addIndexDef(const IndexDef& def);       // kept and stored with the file

    // ---- life cycle
    void createDataSet(); // empty and active, from the field definitions
    void close();         // drops the rows; nothing is written
    bool isActive() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    void setFileName(const QString& path);
    QString fileName() const { return fileName_; }
    // Reads the file's rows when the view asks for them (the rows of the master's current
    // record, through indexed lookups) instead of all at open, and keeps only those and
    // the changed rows in memory: for large detail files. indexes: the field sets that
    // lookups use ("A;B"), created in the file when missing. Takes effect at the next open.
    void setRowsOnDemand(bool on, const QStringList& indexes = {});
    bool rowsOnDemand() const { return rowsOnDemand_; }
    // Keeps the order of the rows in the file with every save, so that an open that finds it
    // (same fields, direction and collation, no writes since) reads no row and sorts none:
    // each row is read when the view first reaches it. Anything that needs every row (a
    // filter, locate, another order, a copy) reads the rest then. For a large list without a
    // master. indexes: field sets ("A;B") that whole-file questions look up (the largest ID),
    // created in the file when missing. Takes effect at the next open.
    void setOrderStored(bool on, const QStringList& indexes = {}) {
        orderStored_ = on;
        orderIndexes_ = indexes;
    }
    bool orderStored() const { return orderStored_; }
    // Rows whose values are still only in the file.
    bool hasUnreadRows() const { return unreadRows_; }
    // Loads the file as it is: its definitions replace the dataset's, its rows are read.
    // On failure the dataset is left as it was and lastError names the file.
    bool open();
    // Writes the changes since the last successful write into fileName(); a missing file
    // is written whole. A file this dataset has not loaded or written is never replaced.
    bool save();
    bool saveIfChanged(); // save() when dirty or when the file does not exist
    // Writes the whole dataset to path, replacing what is there, atomically; the dataset
    // is then bound to path.
    bool saveToFile(const QString& path);
    bool isDirty() const { return dirty_; } // changed since loaded or last written
    // The engine's merge of its change log. Saves here track their own changes, so merging
    // neither writes nor forgets anything, and the dataset stays changed until written.
    void mergeChangeLog() {}
    QString lastError() const { return lastError_; }

    // Copy of definitions, rows, order, filter and cursor; no file, link or events. A
    // dataset that reads its rows on demand shares them with the copy, which keeps seeing
    // them as they were (later saves of this dataset do not reach it) and its own edits.
    std::unique_ptr<Dataset> clone() const;

    // ---- order, link, filter
    void setCollator(const QCollator& collator);
    bool setIndexFieldNames(const QString& names);
    QString indexFieldNames() const { return indexFieldNames_; }
    bool setIndexName(const QString& name);
    QString indexName() const { return indexName_; }
    // The view shows only rows whose detail fields equal the master's current fields.
    void setMasterLink(Dataset* master, const QString& masterFields, const QString& detailFields);
    void setMasterFields(const QString& masterFields); // empty switches the link off
    QString masterFields() const { return masterFields_; }
    QString detailFields() const { return detailFields_; }
    Dataset* master() const { return master_; }
    const std::vector<Dataset*>& details() const { return details_; }
    void setFilter(FilterFn filter);
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }

    // ---- cursor (every move posts a pending edit first; false when that post fails)
    bool first();
    bool last();
    bool next();
    bool prior();
    bool eof() const { return eof_ || viewCount() == 0; }
    bool bof() const { return bof_ || viewCount() == 0; }
    int recNo() const { // 1-based within the view, 0 when empty
        settleView();
        return cur_ + 1;
    }
    bool setRecNo(int recNo);
    int recordCount() const { return viewCount(); }
    bool isEmpty() const { return viewCount() == 0; }
    int totalRowCount() const; // ignoring link and filter
    bool locate(const QString& keyFields, const QVariantList& values, int options = 0);
    bool checkBrowseMode(); // posts a pending edit

    // ---- editing
    bool append();
    bool insert();
    bool edit();
    bool post();
    void cancel();
    bool deleteRecord();

    // The largest value of an integer field over every row, ignoring link and filter;
    // 0 when there is no row with a value.
    qint64 maxOverAllRows(int field) const;

    // ---- events
    GuardFn beforePost, beforeEdit, beforeDelete;
    EventFn afterPost, afterInsert, afterCancel, afterScroll;
    void setDisplayText(int field, DisplayTextFn fn);
    QString displayText(const RowRef& row, int field) const;

    // ---- bound views
    void addObserver(DatasetObserver* o);
    void removeObserver(DatasetObserver* o);
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disableCount_ > 0; }
    RowRef viewRow(int i) const { return RowRef(&layout_, viewAt(i)); }
    RowRef currentRow() const { return RowRef(&layout_, current()); }

private:
    friend class Field;
    friend class DatasetStorage;
    struct KeyPart {
        int field;
        bool desc;
    };
    struct KeyValue {
        bool null = true;
        double num = 0;
        QString text;
        QByteArray bytes;
        friend bool operator==(const KeyValue&, const KeyValue&) = default;
    };

    const Row* current() const;
    Row* viewAt(int i) const {
        settleView();
        Row* r = viewAll_ ? rows_[i].get() : view_[i];
        if (r->unread) {
            auto* self = const_cast<Dataset*>(this);
            viewAll_ ? self->readUnreadAround(std::size_t(i)) : self->readUnread({r});
        }
        return r;
    }
    int viewCount() const {
        settleView();
        return viewAll_ ? int(rows_.size()) : int(view_.size());
    }
    bool fail(const QString& message);
    bool writable(int field);
    void resetRows();
    int compareValues(const Row& a, const Row& b, int field) const;
    int compareToKey(const Row& r, int field, const KeyValue& k) const;
    bool less(const Row* a, const Row* b) const;
    void resort();
    std::size_t rowPosition(const Row* r) const; // in rows_
    void insertSorted(std::unique_ptr<Row> row);
    std::unique_ptr<Row> takeRow(Row* r);
    bool setOrder(std::vector<KeyPart> order);
    void reorder(std::vector<KeyPart> order); // setOrder on an open view
    void rebuildView(const Row* keep, int fallbackPos);
    std::vector<KeyValue> currentKey(const std::vector<int>& fields) const;
    void masterChanged();
    void notifyDetails();
    bool moveTo(int pos);
    void scrolled();
    void notifyReset();
    void notifyRow(int viewRow);
    void notifyEdited() {
        if (state_ == State::Edit) notifyRow(cur_);
    }
    void notifyCursor();
    void normalize(Row& r) const;
    void fillLinkFields(Row& r) const;
    void markChanged(Row* r);
    void detachMaster();
    // Rows on demand.
    bool onDemand() const { return store_ && !allResident_; }
    void settleView() const {
        if (viewDeferred_) settleDeferredView();
    }
    void settleDeferredView() const;
    bool keyIsNull() const;
    void loadPage();
    void readAllRows();
    // Rows known only by their place in the stored order.
    void readUnreadAround(std::size_t pos);
    void readUnread(const std::vector<Row*>& rows);
    void readEveryUnread();
    QByteArray orderSpec(const std::vector<KeyPart>& order) const;

    QString name_;
    QList<FieldDef> defs_;
    RowLayout layout_;
    QList<IndexDef> indexes_;
    std::vector<std::unique_ptr<Row>> rows_; // sorted by order_, then seq
    std::vector<Row*> view_;
    bool viewAll_ = true;
    int cur_ = -1;
    bool eof_ = false, bof_ = false;
    State state_ = State::Inactive;
    Row buf_;
    Row* editRow_ = nullptr;

    QString indexFieldNames_, indexName_;
    std::vector<KeyPart> order_;
    QCollator collator_;

    Dataset* master_ = nullptr;
    std::vector<Dataset*> details_;
    QString masterFields_, detailFields_;
    std::vector<int> masterIdx_, detailIdx_;
    std::vector<KeyValue> masterKey_;
    bool linkActive_ = false;

    FilterFn filter_;
    bool filtered_ = false;

    QString fileName_;
    bool storeLinked_ = false; // rows_ mirror fileName_ plus the tracked changes
    bool layoutChanged_ = false;
    bool indexesChanged_ = false;
    std::unordered_set<Row*> changed_;
    std::vector<std::int64_t> deletedRids_;
    std::int64_t nextRid_ = 1;
    std::int64_t generation_ = 0; // the file's save count when loaded or last written
    std::uint64_t nextSeq_ = 1;
    bool dirty_ = false;

    bool rowsOnDemand_ = false;
    QStringList demandIndexes_;
    // While rows are read on demand, rows_ holds the rows of the page key (state Stored) and
    // every changed row; the others stay in the store's file.
    std::shared_ptr<RowStore> store_;
    std::shared_ptr<FrozenRows> frozen_; // a copy's view of the file as it was
    std::unordered_set<std::int64_t> pendingRids_; // changed or deleted: not read from the file
    bool allResident_ = false;           // every stored row has been read
    bool orderStored_ = false;
    QStringList orderIndexes_;
    bool unreadRows_ = false; // rows_ holds every row in order, some not read yet
    bool pageValid_ = false;
    std::vector<KeyValue> pageKey_;
    // A view over the whole file is read only when something looks at it.
    bool viewDeferred_ = false;
    const Row* deferredKeep_ = nullptr;
    int deferredPos_ = 0;

    int disableCount_ = 0;
    std::vector<DatasetObserver*> observers_;
    QHash<int, DisplayTextFn> displayText_;
    mutable QString lastError_;
};

// Suspends the notifications of bound views for its lifetime (bulk work).
class ControlsDisabled {
public:
    explicit ControlsDisabled(Dataset& ds) : ds_(ds) { ds_.disableControls(); }
    ~ControlsDisabled() { ds_.enableControls(); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    Dataset& ds_;
};
