// The dataset navigator: buttons follow the cursor and the edit state; delete asks first
// and a "no" keeps the row.
#include "platform/widgets/datasetnavigator.h"

#include "platform/datasets/dataset.h"

#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Clicks the navigator's buttons over a dataset of three rows and checks both the dataset and
// which buttons are enabled. A disabled button ignores click(), so each step also depends on the
// state left by the one before. The confirmation is replaced by a function, which keeps a dialog
// from stopping the run. The last test destroys the dataset while the navigator still exists.
struct Nav : ::testing::Test {
    Dataset ds{"D"};
    void SetUp() override {
        ds.setFieldDefs({{"NAME", FieldType::WideString, 20, false}});
        ds.createDataSet();
        for (const char* n : {"a", "b", "c"}) {
            ds.append();
            ds.field(u"NAME").setString(n);
            ds.post();
        }
        ds.first();
    }
};

// Seven buttons, with Insert and Cancel left out so that a test can ask for buttons that were not
// chosen.
constexpr DatasetNavigator::Buttons kAll =
    DatasetNavigator::First | DatasetNavigator::Prior | DatasetNavigator::Next |
    DatasetNavigator::Last | DatasetNavigator::Edit | DatasetNavigator::Post |
    DatasetNavigator::Delete;

} // namespace

TEST_F(Nav, ShowsOnlyTheChosenButtons) {
    DatasetNavigator nav(&ds, kAll);
    EXPECT_NE(nav.button(DatasetNavigator::First), nullptr);
    // A button that was not chosen is not created at all, rather than hidden: the lookup gives
    // null and the child count stays at 7.
    EXPECT_EQ(nav.button(DatasetNavigator::Insert), nullptr);
    EXPECT_EQ(nav.button(DatasetNavigator::Cancel), nullptr);
    EXPECT_EQ(nav.findChildren<QToolButton*>().size(), 7);
}

TEST_F(Nav, ButtonsFollowTheCursorAndTheEditState) {
    DatasetNavigator nav(&ds, kAll);
    // Dereferences the result directly, so it may be used only with buttons from kAll.
    auto on = [&](DatasetNavigator::Button b) { return nav.button(b)->isEnabled(); };
    EXPECT_FALSE(on(DatasetNavigator::First));
    EXPECT_FALSE(on(DatasetNavigator::Prior));
    EXPECT_TRUE(on(DatasetNavigator::Next));
    EXPECT_FALSE(on(DatasetNavigator::Post));

    nav.button(DatasetNavigator::Last)->click();
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_FALSE(on(DatasetNavigator::Next));
    EXPECT_TRUE(on(DatasetNavigator::Prior));

    nav.button(DatasetNavigator::Prior)->click();
    EXPECT_EQ(ds.recNo(), 2);
    nav.button(DatasetNavigator::Edit)->click();
    EXPECT_EQ(ds.state(), Dataset::State::Edit);
    // Post is enabled only while a record is being edited, and storing the change turns it off
    // again.
    EXPECT_TRUE(on(DatasetNavigator::Post));
    ds.field(u"NAME").setString("B");
    nav.button(DatasetNavigator::Post)->click();
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(ds.field(u"NAME").asString(), "B");
    EXPECT_FALSE(on(DatasetNavigator::Post));
}

TEST_F(Nav, DeleteAsksAndNoKeepsTheRow) {
    DatasetNavigator nav(&ds, kAll);
    QStringList asked;
    bool answer = false;
    // Records each question and returns `answer`, captured by reference, so one function can first
    // say no and later yes.
    nav.setConfirm([&](QWidget*, const QString& q) {
        asked << q;
        return answer;
    });
    ds.setRecNo(2);
    nav.button(DatasetNavigator::Delete)->click();
    EXPECT_EQ(asked, QStringList{"Удалить запись?"});
    EXPECT_EQ(ds.recordCount(), 3);

    answer = true;
    nav.button(DatasetNavigator::Delete)->click();
    // The question is asked again for the second click; an earlier answer is not remembered.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(ds.recordCount(), 2);
}

TEST(NavDataset, OutlivingItsDatasetIsSafe) {
    auto ds = std::make_unique<Dataset>("D");
    ds->setFieldDefs({{"NAME", FieldType::WideString, 20, false}});
    ds->createDataSet();
    DatasetNavigator nav(ds.get(), DatasetNavigator::First | DatasetNavigator::Delete);
    // The dataset goes first, so the navigator must notice and report null. A click then has
    // nothing to move, and Delete must be disabled.
    ds.reset();
    EXPECT_EQ(nav.dataset(), nullptr);
    nav.button(DatasetNavigator::First)->click();
    EXPECT_FALSE(nav.button(DatasetNavigator::Delete)->isEnabled());
}
