#pragma once
// Edit controls bound to the fields of a dataset's current record, as data-aware controls
// are: every move of the cursor fills them without starting an edit, and a change the user
// makes puts the dataset into edit state and writes the field at once, so that nothing
// typed is lost when the cursor moves, the record is posted or the window closes.

#include "platform/datasets/dataset.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

class DatasetBinding : public QObject, private DatasetObserver {
    Q_OBJECT
public:
    explicit DatasetBinding(Dataset* ds, QObject* parent = nullptr);
    ~DatasetBinding() override;

    Dataset* dataset() const { return ds_; }

    // A line edit on a text field; the field's size limits the text.
    void bindLineEdit(QLineEdit* edit, const QString& field);
    // A plain-text memo on a text field, at most maxChars characters (0: the field's size).
    void bindPlainText(QPlainTextEdit* edit, const QString& field, int maxChars = 0);
    // A rich-text editor on a memo field: a value in Qt's HTML form shows as rich text,
    // any other as plain text; a page the user changed is stored as Qt HTML, an untouched
    // one keeps its text.
    void bindRichText(QTextEdit* edit, const QString& field);
    // A control of the caller's own: fill is called (with the control's signals blocked by
    // the caller as needed) whenever the record shown changes.
    void addFiller(std::function<void()> fill);

    // Writes a value the user gave into the field: edit state first; false when the
    // dataset refuses the edit (the controls are then filled again).
    bool write(const QString& field, const QVariant& value);
    // Fills every bound control from the current record.
    void refresh();
    // True while the binding writes a field (its own notifications are ignored then).
    bool writing() const { return writing_ > 0; }

signals:
    // The user changed a bound value (the dataset is in edit state now).
    void edited();

private:
    struct Bound {
        QPointer<QWidget> widget;
        int field = -1;
        int kind = 0;
        int maxChars = 0;
    };
    void datasetReset() override { refresh(); }
    void datasetRowChanged(int) override { refresh(); }
    void datasetCursorMoved(int) override { refresh(); }
    void datasetDestroyed() override { ds_ = nullptr; }
    void fill(const Bound& b);
    void userChanged(const Bound& b);

    Dataset* ds_;
    std::vector<Bound> bound_;
    std::vector<std::function<void()>> fillers_;
    int writing_ = 0;
};
