// The sweep that the windows' language tests run: what it reads and what it reports.
#include "support/textsweep.h"

#include "platform/datasets/dataset.h"
#include "platform/datasets/dataset_model.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window with one text of each kind the sweep reads; every text Russian.
struct Window {
    // The widgets made below are children of root and are deleted with it, so the raw pointers own
    // nothing.
    QWidget root;
    QLabel* label = nullptr;
    QPushButton* button = nullptr;
    QGroupBox* group = nullptr;
    QLabel* onHiddenPage = nullptr;
    QLabel* hidden = nullptr;
    QTableView* grid = nullptr;
    Dataset ds{QStringLiteral("T")};
    // Declared after ds, so it is destroyed first, while the dataset it points to still exists.
    // The view does not own its model, hence the unique_ptr.
    std::unique_ptr<DatasetTableModel> model;

    Window() {
        root.setWindowTitle(QStringLiteral("Архив"));
        auto* lay = new QVBoxLayout(&root);
        label = new QLabel(QStringLiteral("<b>Пациент</b>"), &root);
        button = new QPushButton(QStringLiteral("&Сохранить"), &root);
        button->setToolTip(QStringLiteral("Записать"));
        group = new QGroupBox(QStringLiteral("Пол"), &root);
        auto* stack = new QStackedWidget(&root);
        stack->addWidget(new QLabel(QStringLiteral("first"), stack));
        // The first page added stays current, so this label is not on show. The sweep must read it
        // all the same, unlike the label hidden by its own hide() below.
        onHiddenPage = new QLabel(QStringLiteral("Вторая страница"), stack);
        stack->addWidget(onHiddenPage);
        hidden = new QLabel(QStringLiteral("Скрыто"), &root);
        hidden->hide();
        auto* menu = new QMenu(QStringLiteral("Файл"), &root);
        menu->addAction(QStringLiteral("Открыть"));
        button->setMenu(menu);
        ds.setFieldDefs({{QStringLiteral("NAME_FULL"), FieldType::String, 20, false}});
        ds.createDataSet();
        grid = new QTableView(&root);
        // No titles are given, so the column header shows the raw field name, and the sweep has
        // one to report.
        model = std::make_unique<DatasetTableModel>(&ds, QStringList{QStringLiteral("NAME_FULL")});
        grid->setModel(model.get());
        for (QWidget* w :
             std::initializer_list<QWidget*>{label, button, group, stack, hidden, grid})
            lay->addWidget(w);
    }
};

} // namespace

TEST(TextSweep, ReadsEveryKindOfTextButHiddenOnes) {
    Window w;
    const QStringList texts = textsweep::collect(&w.root);
    // Each collected line is a place, then ": ", then the text. Matching the separator too keeps
    // "Пол" from being found at the end of some longer word.
    auto has = [&](const char* text) {
        for (const QString& t : texts)
            if (t.endsWith(QStringLiteral(": ") + QString::fromUtf8(text))) return true;
        return false;
    };
    // The words are expected without the markup and shortcut marks they were set with:
    // "<b>Пациент</b>" is read as "Пациент" and "&Сохранить" as "Сохранить".
    for (const char* text : {"Архив", "Пациент", "Сохранить", "Записать", "Пол", "Вторая страница",
                             "Открыть", "NAME_FULL"})
        EXPECT_TRUE(has(text)) << text << "\n" << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(has("Скрыто"));
}

TEST(TextSweep, ReportsRussianOutsideRussianAndFieldNamesEverywhere) {
    Window w;
    // Russian: only the grid's raw field name.
    const QStringList russian = textsweep::stray(&w.root, 1, {});
    // The test must stop here on any other size, since the first element is read next.
    ASSERT_EQ(russian.size(), 1) << russian.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(russian[0].contains(QStringLiteral("NAME_FULL")));
    // English: every Russian text as well.
    QStringList english;
    // The place is cut off after the first ": ", leaving the text and any note behind it.
    // Duplicates are dropped and both lists sorted, so neither the order of the widgets nor a text
    // met twice matters.
    for (const QString& found : textsweep::stray(&w.root, 2, {}))
        english << found.mid(found.indexOf(QStringLiteral(": ")) + 2);
    english.removeDuplicates();
    english.sort();
    // Two labels are missing on purpose: "first" is neither Russian nor a field name, and "Скрыто"
    // is hidden.
    QStringList expected{"NAME_FULL  [a field name]",
                         "Архив",
                         "Вторая страница",
                         "Записать",
                         "Открыть",
                         "Пациент",
                         "Пол",
                         "Сохранить",
                         "Файл"};
    expected.sort();
    EXPECT_EQ(english, expected) << english.join(QLatin1Char('\n')).toStdString();

    // Words in place of the field name, the product names and data kept Russian.
    w.model->setTitles({QStringLiteral("Full name")});
    w.root.setWindowTitle(QStringLiteral("КРВ Крэвиан: Иванов И."));
    // findChildren goes down the whole tree, so the label on the second page is replaced along
    // with the visible ones.
    for (QLabel* l : w.root.findChildren<QLabel*>())
        l->setText(QStringLiteral("Patient"));
    w.button->setText(QStringLiteral("Save"));
    w.button->setToolTip(QStringLiteral("Write"));
    w.group->setTitle(QStringLiteral("Gender"));
    w.button->menu()->setTitle(QStringLiteral("File"));
    w.button->menu()->actions()[0]->setText(QStringLiteral("Open"));
    // The last list names data that may stay Russian. Without "Иванов И." in it the window title
    // would be a finding.
    EXPECT_TRUE(textsweep::stray(&w.root, 2, {}, {QStringLiteral("Иванов И.")}).isEmpty())
        << textsweep::stray(&w.root, 2, {}, {QStringLiteral("Иванов И.")})
               .join(QLatin1Char('\n'))
               .toStdString();
    // A field name given by the caller counts too.
    w.group->setTitle(QStringLiteral("GENDER"));
    const QStringList named =
        textsweep::stray(&w.root, 2, {QStringLiteral("GENDER")}, {QStringLiteral("Иванов И.")});
    // Everything else is clean by now, so the single finding is the name passed in. NAME_FULL was
    // reported earlier with that list empty.
    EXPECT_EQ(named.size(), 1) << named.join(QLatin1Char('\n')).toStdString();
}
