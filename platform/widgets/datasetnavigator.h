#pragma once
// A row of buttons over a dataset: first, prior, next, last, insert, delete, edit, post,
// cancel, each use choosing its own. The buttons follow the dataset's state (no moves past
// an end, post and cancel only while editing). Delete asks first.

#include <QFlags>
#include <QWidget>
#include <functional>

class Dataset;
class QToolButton;

class DatasetNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button {
        First = 1 << 0,
        Prior = 1 << 1,
        Next = 1 << 2,
        Last = 1 << 3,
        Insert = 1 << 4,
        Delete = 1 << 5,
        Edit = 1 << 6,
        Post = 1 << 7,
        Cancel = 1 << 8,
    };
    Q_DECLARE_FLAGS(Buttons, Button)
    // Asks the user a yes/no question; true for yes.
    using Confirm = std::function<bool(QWidget* parent, const QString& question)>;

    explicit DatasetNavigator(Dataset* dataset, Buttons buttons, QWidget* parent = nullptr);
    ~DatasetNavigator() override;

    Dataset* dataset() const { return dataset_; }
    // The button of one kind; null when this navigator does not show it.
    QToolButton* button(Button b) const;
    // Replaces the confirmation of deletes (the default is a message box).
    void setConfirm(Confirm confirm) { confirm_ = std::move(confirm); }
    // Re-reads the dataset's state into the buttons' enabled flags.
    void refresh();

    // What the buttons do.
    void first();
    void prior();
    void next();
    void last();
    void insert();
    void deleteRecord();
    void edit();
    void post();
    void cancel();

signals:
    // After every button action (the dataset may have moved or changed).
    void acted();

protected:
    void changeEvent(QEvent* event) override;

private:
    class Watcher;
    void retranslateUi();
    void done();

    Dataset* dataset_;
    std::unique_ptr<Watcher> watcher_;
    QFlags<Button> buttons_;
    std::vector<std::pair<Button, QToolButton*>> tools_;
    Confirm confirm_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DatasetNavigator::Buttons)
