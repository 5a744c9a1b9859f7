#pragma once
// The herb base: the dataset of herbs the recipe window ranks, with its fixed layout, its
// indexes, the effect vector "Ms72", the row hooks, the ID rule, the hold on the base file
// and its saving. Widget-free; the window and the herb editors attach to its callbacks.

#include "platform/datasets/dataset.h"
#include "views/recipe/herbbaselock.h"

#include <QString>
#include <functional>
#include <vector>

class HerbDataSet {
public:
    // Field positions of the layout, in file order.
    enum FieldIndex : int {
        ID = 0, HERB_GROUP, HERB_TYPE, NAME, NAME_FULL, PARTS, DESCRIPTION, INDICATIONS,
        CINDICATIONS, MAKING, SPECIAL, IMAGE, TASTE, TEMP, DIRECTION, CHIN_IND, CHIN_CIND,
        LIVER, HEART, SPLEEN, LUNGS, KIDNEYS, PERICARDIUM, GALL_BLADDER, SMALL_INTESTINE,
        STOMACH, LARGE_INTESTINE, URINARY_BLADDER, THREE_CAVITIES, RATE, Ms72, E, Ep, Em, Fr,
        Fd, Fdr, Kr, As, SolveDate,
        FieldCount
    };
    // Fields shared with the older base layout (ID .. RATE).
    static constexpr int kOlderFieldCount = 30;
    static constexpr const char* kDefaultFileName = "Herb.cds";

    static QList<FieldDef> fieldDefs();
    static QList<IndexDef> indexDefs(); // "Rate", "Korr", "Name", "Effect"
    // True when defs are this layout (names case-insensitive, types and count equal).
    static bool isHerbLayout(const QList<FieldDef>& defs);
    // True when the first 30 fields are the older layout's and the count differs.
    static bool isOlderLayout(const QList<FieldDef>& defs);

    // Seconds of local wall time since 1970-01-01 00:00.
    using Clock = std::function<qint64()>;
    static qint64 localSecondsNow();
    // A new herb's ID: max(now, largest + 1); past the int32 range the seconds alone decide.
    static int nextId(qint64 nowSeconds, qint64 largestId);

    // "Ms72": its values (bytes / 8; null or empty: none), and writing them in the byte
    // form (8 bytes each plus the spare zero byte). Writing needs edit or insert state.
    static std::vector<double> vectorOf(const RowRef& row);
    std::vector<double> currentVector() const;
    bool setCurrentVector(const std::vector<double>& values);

    HerbDataSet();
    ~HerbDataSet();
    HerbDataSet(const HerbDataSet&) = delete;
    HerbDataSet& operator=(const HerbDataSet&) = delete;

    Dataset& data() { return ds_; }
    const Dataset& data() const { return ds_; }
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // ---- opening
    enum class OpenResult {
        Opened,   // open and held by this object (or no lock can be made there)
        ReadOnly, // open, but another window or program holds the file
        Failed,   // no base: message() says why; an existing file is left as it is
    };
    // The file to open: storedPath when that file exists, else "Herb.cds" in folder.
    static QString resolvePath(const QString& storedPath, const QString& folder);
    // Opens storedPath when it exists and is a herb base, else "Herb.cds" in folder (created
    // empty and written at once when missing). Index "Name", no filter.
    OpenResult openBase(const QString& storedPath, const QString& folder);
    // Opens one file (created empty when missing), releasing the base held before.
    OpenResult openFile(const QString& path);
    // Creates an empty base at path (replacing what is there) and holds it.
    OpenResult createBase(const QString& path);
    // Saves when held and changed, then drops the rows and releases the file.
    void closeBase();

    bool isOpen() const { return ds_.isActive(); }
    QString path() const { return path_; }
    // Held: this object may write the file. Not held while another window holds it.
    bool held() const { return isOpen() && !readOnly_; }
    bool readOnly() const { return isOpen() && readOnly_; }
    // The notice for a base held elsewhere, the message of a failed open or save.
    QString notice() const;
    QString message() const { return message_; }

    // Older layouts: called when a file's field list is the older one; true when it turned
    // the open dataset into this layout (the file is then written whole by the caller).
    std::function<bool(Dataset& ds, QString* error)> convertOlder;

    // ---- saving
    // Writes the changes when the base is held and changed; otherwise does nothing. A
    // failure keeps the changes in memory (the next save tries again) and sets message().
    bool save();
    bool hasUnsavedChanges() const { return held() && ds_.isDirty(); }

    // ---- hooks
    // While solving, posts store no tape edits, draw nothing and do not save.
    void setSolving(bool on) { solving_ = on; }
    bool solving() const { return solving_; }
    // Writes pending vector edits into the row before a post (the herb editors).
    std::function<void()> storeHerbVector;
    // Draws the current herb; called after post, scroll and cancel unless solving.
    void addDrawListener(std::function<void()> draw) { draws_.push_back(std::move(draw)); }
    void drawCurrentHerb();
    // Called after a save attempt that a user's post or delete started (success or not).
    std::function<void(bool ok)> afterAutoSave;

    // A user's post or delete happened outside the hooks (the navigator's delete): save.
    void userChanged();

private:
    void installHooks();
    OpenResult finishOpen();
    OpenResult fail(const QString& message);

    Dataset ds_;
    HerbBaseLock lock_;
    Clock clock_;
    QString path_;
    QString message_;
    bool readOnly_ = false;
    bool solving_ = false;
    std::vector<std::function<void()>> draws_;
};
