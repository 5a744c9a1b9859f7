/*
 * Shows a row of tool buttons that move through a dataset and edit its records. A click calls the
 * matching method, which passes the command to the dataset and ends in done(), where the buttons
 * are enabled afresh and acted() is emitted. Changes made elsewhere reach refresh() through the
 * watcher registered with the dataset. The dataset is not owned: its pointer becomes null when it
 * is destroyed, and each command checks for that.
 */
#include "platform/widgets/datasetnavigator.h"

#include "platform/datasets/dataset.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QToolButton>

// Turns every dataset notification into a refresh of the owner. On destruction the pointer is
// cleared first, so that refresh() finds no dataset and disables all the buttons, and the
// navigator's destructor does not touch it.
class DatasetNavigator::Watcher final : public DatasetObserver {
public:
    explicit Watcher(DatasetNavigator* owner) : owner_(owner) {}
    void datasetReset() override { owner_->refresh(); }
    void datasetRowChanged(int) override { owner_->refresh(); }
    void datasetCursorMoved(int) override { owner_->refresh(); }
    void datasetDestroyed() override {
        owner_->dataset_ = nullptr;
        owner_->refresh();
    }

private:
    DatasetNavigator* owner_;
};

namespace {

struct Face {
    DatasetNavigator::Button button;
    const char* glyph;
};

// The faces of the buttons in the order they are shown.
constexpr Face kFaces[] = {
    {DatasetNavigator::First, "|◀"}, {DatasetNavigator::Prior, "◀"},
    {DatasetNavigator::Next, "▶"},   {DatasetNavigator::Last, "▶|"},
    {DatasetNavigator::Insert, "+"}, {DatasetNavigator::Delete, "−"},
    {DatasetNavigator::Edit, "▲"},   {DatasetNavigator::Post, "✓"},
    {DatasetNavigator::Cancel, "✕"},
};

// No is the default button, so pressing Enter at once does not confirm.
bool askYesNo(QWidget* parent, const QString& question) {
    return QMessageBox::question(parent, QString(), question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

// Makes tools only for the buttons in the mask, in table order. Tooltips and enabled states are
// set last, since both walk tools_, which must be filled by then.
DatasetNavigator::DatasetNavigator(Dataset* dataset, Buttons buttons, QWidget* parent)
    : QWidget(parent), dataset_(dataset), watcher_(std::make_unique<Watcher>(this)),
      buttons_(buttons), confirm_(&askYesNo) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (const Face& f : kFaces) {
        if (!(buttons_ & f.button)) continue;
        auto* tool = new QToolButton(this);
        tool->setText(QString::fromUtf8(f.glyph));
        tool->setAutoRaise(false);
        row->addWidget(tool);
        tools_.emplace_back(f.button, tool);
        // A copy for the lambda, which runs long after the loop has ended.
        const Button which = f.button;
        connect(tool, &QToolButton::clicked, this, [this, which] {
            switch (which) {
            case First:
                first();
                break;
            case Prior:
                prior();
                break;
            case Next:
                next();
                break;
            case Last:
                last();
                break;
            case Insert:
                insert();
                break;
            case Delete:
                deleteRecord();
                break;
            case Edit:
                edit();
                break;
            case Post:
                post();
                break;
            case Cancel:
                cancel();
                break;
            }
        });
    }
    row->addStretch(1);
    if (dataset_) dataset_->addObserver(watcher_.get());
    retranslateUi();
    refresh();
}

// Unregisters before the members are destroyed, so the dataset is not left with a pointer to a
// freed watcher.
DatasetNavigator::~DatasetNavigator() {
    if (dataset_) dataset_->removeObserver(watcher_.get());
}

// Null for a button left out of the mask, so callers must check the result.
QToolButton* DatasetNavigator::button(Button b) const {
    for (const auto& [kind, tool] : tools_)
        if (kind == b) return tool;
    return nullptr;
}

// Works out each button's state from the dataset alone, so it may be called at any time and as
// often as needed. Without an active dataset everything is disabled.
void DatasetNavigator::refresh() {
    const bool active = dataset_ && dataset_->isActive();
    const bool editing = active && (dataset_->state() == Dataset::State::Edit ||
                                    dataset_->state() == Dataset::State::Insert);
    const bool empty = !active || dataset_->isEmpty();
    const int rec = active ? dataset_->recNo() : 0;
    const int count = active ? dataset_->recordCount() : 0;
    for (const auto& [kind, tool] : tools_) {
        bool on = false;
        switch (kind) {
        case First:
        case Prior:
            // Record numbers count from 1: on record 1 of 5 First and Prior are off while Next and
            // Last are on; on record 5 it is the other way round.
            on = active && !empty && rec > 1;
            break;
        case Next:
        case Last:
            on = active && !empty && rec < count;
            break;
        case Insert:
            on = active;
            break;
        case Delete:
        case Edit:
            // Edit goes off once the record is being edited or inserted, while Delete stays
            // available.
            on = active && !empty && !(kind == Edit && editing);
            break;
        case Post:
        case Cancel:
            // Does not depend on the record count, so an insert into an empty dataset can still be
            // posted or cancelled.
            on = editing;
            break;
        }
        tool->setEnabled(on);
    }
}

// Common end of the commands. The refresh comes first, so a slot on acted() sees the buttons in
// their new state. The commands call it whether or not the dataset accepted the action, so acted()
// does not prove that anything changed.
void DatasetNavigator::done() {
    refresh();
    emit acted();
}

void DatasetNavigator::first() {
    if (dataset_) dataset_->first();
    done();
}
void DatasetNavigator::prior() {
    if (dataset_) dataset_->prior();
    done();
}
void DatasetNavigator::next() {
    if (dataset_) dataset_->next();
    done();
}
void DatasetNavigator::last() {
    if (dataset_) dataset_->last();
    done();
}
void DatasetNavigator::insert() {
    if (dataset_) dataset_->insert();
    done();
}
void DatasetNavigator::edit() {
    if (dataset_) dataset_->edit();
    done();
}
void DatasetNavigator::post() {
    if (dataset_) dataset_->post();
    done();
}
void DatasetNavigator::cancel() {
    if (dataset_) dataset_->cancel();
    done();
}

// Unlike the other commands it returns without acted() when there is nothing to delete or the user
// declines. The question goes through confirm_, which the constructor sets to askYesNo.
void DatasetNavigator::deleteRecord() {
    if (!dataset_ || !dataset_->isActive() || dataset_->isEmpty()) return;
    if (!confirm_(this, tr("Удалить запись?"))) return;
    dataset_->deleteRecord();
    done();
}

// Qt sends LanguageChange when a translator is installed or removed; the tooltips are stored as
// finished text, so they have to be set again.
void DatasetNavigator::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslateUi();
    QWidget::changeEvent(event);
}

// The glyphs are the same in every language, so only the tooltips are renewed. A new button kind
// needs a case here, in refresh() and in the click handler.
void DatasetNavigator::retranslateUi() {
    for (const auto& [kind, tool] : tools_) {
        switch (kind) {
        case First:
            tool->setToolTip(tr("Первая запись"));
            break;
        case Prior:
            tool->setToolTip(tr("Предыдущая запись"));
            break;
        case Next:
            tool->setToolTip(tr("Следующая запись"));
            break;
        case Last:
            tool->setToolTip(tr("Последняя запись"));
            break;
        case Insert:
            tool->setToolTip(tr("Вставить запись"));
            break;
        case Delete:
            tool->setToolTip(tr("Удалить запись"));
            break;
        case Edit:
            tool->setToolTip(tr("Изменить запись"));
            break;
        case Post:
            tool->setToolTip(tr("Сохранить изменения"));
            break;
        case Cancel:
            tool->setToolTip(tr("Отменить изменения"));
            break;
        }
    }
}
