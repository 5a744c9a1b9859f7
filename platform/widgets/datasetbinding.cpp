/*
 * Carries text both ways between edit controls and the fields of a dataset's current record.
 * Dataset notifications lead to refresh(), which fills the controls with their signals blocked; a
 * user's change arrives in userChanged(), which puts the dataset in edit state and stores the
 * value. Both directions share the writing_ counter: while it is above zero refresh() does
 * nothing, so a write does not refill the control being typed in.
 */
#include "platform/widgets/datasetbinding.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextEdit>

namespace {

enum Kind { LineEdit, PlainText, RichText };

// Qt writes this header at the start of every document it saves as HTML.
bool isQtHtml(const QString& text) {
    return text.startsWith(QLatin1String("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\""));
}

// Counts a write in progress for the length of a block, so the counter also drops when the block
// is left early. A depth rather than a flag lets writes nest.
class WriteScope {
public:
    explicit WriteScope(int& depth) : depth_(depth) { ++depth_; }
    ~WriteScope() { --depth_; }
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

private:
    int& depth_;
};

} // namespace

DatasetBinding::DatasetBinding(Dataset* ds, QObject* parent) : QObject(parent), ds_(ds) {
    if (ds_) ds_->addObserver(this);
}

DatasetBinding::~DatasetBinding() {
    if (ds_) ds_->removeObserver(this);
}

void DatasetBinding::bindLineEdit(QLineEdit* edit, const QString& field) {
    // A missing dataset or unknown field gives index -1: the control is still bound, but stays
    // empty and its changes are not stored.
    Bound b{edit, ds_ ? ds_->fieldIndex(field) : -1, LineEdit, 0};
    if (b.field >= 0 && ds_->fieldDefs()[b.field].size > 0)
        edit->setMaxLength(ds_->fieldDefs()[b.field].size);
    bound_.push_back(b);
    // textEdited fires for user input only, not for setText().
    connect(edit, &QLineEdit::textEdited, this, [this, b](const QString&) { userChanged(b); });
    fill(b);
}

void DatasetBinding::bindPlainText(QPlainTextEdit* edit, const QString& field, int maxChars) {
    Bound b{edit, ds_ ? ds_->fieldIndex(field) : -1, PlainText, maxChars};
    // Must be settled before the connection, whose lambda keeps its own copy of b.
    if (b.maxChars <= 0 && b.field >= 0) b.maxChars = ds_->fieldDefs()[b.field].size;
    bound_.push_back(b);
    connect(edit, &QPlainTextEdit::textChanged, this, [this, b]() { userChanged(b); });
    fill(b);
}

void DatasetBinding::bindRichText(QTextEdit* edit, const QString& field) {
    Bound b{edit, ds_ ? ds_->fieldIndex(field) : -1, RichText, 0};
    bound_.push_back(b);
    connect(edit, &QTextEdit::textChanged, this, [this, b]() { userChanged(b); });
    fill(b);
}

void DatasetBinding::addFiller(std::function<void()> fill) {
    fillers_.push_back(std::move(fill));
    fillers_.back()();
}

void DatasetBinding::refresh() {
    if (writing_ > 0) return;
    for (const Bound& b : bound_)
        fill(b);
    for (const auto& f : fillers_)
        f();
}

void DatasetBinding::fill(const Bound& b) {
    if (!b.widget) return;
    // An empty dataset has no record to show, except while one is being inserted.
    const bool has = ds_ && ds_->isActive() && b.field >= 0 &&
                     (!ds_->isEmpty() || ds_->state() == Dataset::State::Insert);
    const QString text = has ? ds_->field(b.field).asString() : QString();
    const QSignalBlocker quiet(b.widget.data());
    switch (b.kind) {
    case LineEdit: {
        auto* e = static_cast<QLineEdit*>(b.widget.data());
        // Setting an equal text again would move the text cursor, so it is skipped.
        if (e->text() != text) e->setText(text);
        break;
    }
    case PlainText: {
        auto* e = static_cast<QPlainTextEdit*>(b.widget.data());
        if (e->toPlainText() != text) e->setPlainText(text);
        break;
    }
    case RichText: {
        auto* e = static_cast<QTextEdit*>(b.widget.data());
        if (isQtHtml(text))
            e->setHtml(text);
        else
            e->setPlainText(text);
        break;
    }
    }
}

bool DatasetBinding::write(const QString& field, const QVariant& value) {
    if (!ds_ || !ds_->isActive()) return false;
    if (ds_->isEmpty() && ds_->state() != Dataset::State::Insert) return false;
    bool ok = false;
    {
        WriteScope scope(writing_);
        ok = ds_->edit() && ds_->field(field).setValue(value);
    }
    // Runs after the scope has closed; inside it refresh() would return at once and the refused
    // value would stay on screen.
    if (!ok)
        refresh();
    else
        emit edited();
    return ok;
}

void DatasetBinding::userChanged(const Bound& b) {
    if (!b.widget || !ds_ || !ds_->isActive() || b.field < 0) return;
    // No record to write into: an edit would append one.
    if (ds_->isEmpty() && ds_->state() != Dataset::State::Insert) {
        refresh();
        return;
    }
    QString value;
    switch (b.kind) {
    case LineEdit:
        value = static_cast<QLineEdit*>(b.widget.data())->text();
        break;
    case PlainText: {
        auto* e = static_cast<QPlainTextEdit*>(b.widget.data());
        value = e->toPlainText();
        // With a limit of 10, a pasted text of 14 characters is cut to its first 10, shown again
        // without a second textChanged, and the cursor goes to the end.
        if (b.maxChars > 0 && value.size() > b.maxChars) {
            value.truncate(b.maxChars);
            const QSignalBlocker quiet(e);
            e->setPlainText(value);
            e->moveCursor(QTextCursor::End);
        }
        break;
    }
    case RichText:
        value = static_cast<QTextEdit*>(b.widget.data())->toHtml();
        break;
    }
    bool ok = false;
    {
        WriteScope scope(writing_);
        ok = ds_->edit() && ds_->field(b.field).setString(value);
    }
    // On a refusal the controls go back to what the record holds.
    if (!ok)
        refresh();
    else
        emit edited();
}
