/*
 * Drives the herb editor pages, a cell grid and a tape of bars showing one vector, through
 * synthetic mouse and key events in a real window. A fixture opens a base with two herbs, attaches
 * the pages to it and counts stored vectors. Edits made on either page go into the editor and put
 * the current record into edit state; posting the record stores the vector, cancelling drops it.
 * The tests also cover language switches, a second read-only window and the popup commands. The
 * widgets need a shown and active window, since keys go to whatever has the focus.
 */
#include "platform/charts/chartwidget.h"
#include "platform/formstorage/formstorage.h"
#include "platform/translations/languagemanager.h"
#include "platform/widgets/numberedit.h"
#include "support/tempdir.h"
#include "views/recipe/herbeditorpages.h"
#include "views/recipe/herbexchangemenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The chart pixel of a coordinate, from the widget's own pixel-to-coordinate mapping.
QPoint pixelOf(ChartWidget* chart, double x, double y) {
    // The mapping belongs to the last drawing, so the chart is brought up to date before it is
    // read.
    chart->redrawNow();
    // Inverts a linear mapping from its values at pixels 100 and 300. If those are 0 and 4, the
    // coordinate 1 lies at 100 + 1 * 200 / 4 = 150. An inverted axis works too, because b - a
    // changes its sign. The two values must differ.
    auto solve = [](auto f, double v) {
        const double a = f(100.0), b = f(300.0);
        return 100.0 + (v - a) * 200.0 / (b - a);
    };
    const double px = solve([&](double p) { return chart->pixelToX(p); }, x);
    const double py = solve([&](double p) { return chart->pixelToY(p); }, y);
    // Rounding to a whole pixel loses a little, so a value set through the mouse is compared with
    // a tolerance.
    return QPoint(qRound(px), qRound(py));
}

// Here "button" is the one that changed and "held" the ones that are down. A drag is therefore a
// move with NoButton and LeftButton held, and a release has nothing held. sendEvent() returns
// after the widget has handled the event, so results can be checked on the next line.
void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void addHerb(HerbDataSet& h, const QString& name, std::vector<double> vector = {}) {
    Dataset& ds = h.data();
    ASSERT_TRUE(ds.append());
    ds.field(HerbDataSet::NAME).setString(name);
    if (!vector.empty()) {
        // Has to come before post(), which writes the vector together with the name.
        ASSERT_TRUE(h.setCurrentVector(vector));
    }
    ASSERT_TRUE(ds.post());
}

// A window as the recipe window builds it: the herb grid, the editors on the base.
struct HerbEditorWindow : ::testing::Test {
    // Members are destroyed in reverse order: the window goes first, then the base, and the folder
    // with the files last.
    TestDir dir;
    HerbDataSet base;
    QWidget window;
    QTableView* grid = nullptr;
    QLineEdit* nameEdit = nullptr;
    HerbEditorPages* pages = nullptr;
    int stored = 0;

    void SetUp() override {
        ASSERT_EQ(base.openBase(QString(), dir.path()), HerbDataSet::OpenResult::Opened);
        // Element 44 is what grid cell 43 shows, and element 3 is the fourth bar of the tape. The
        // different signs tell the two apart.
        std::vector<double> v(72, 0.0);
        v[44] = 0.25;
        v[3] = -0.25;
        addHerb(base, QStringLiteral("Аир"), v);
        addHerb(base, QStringLiteral("Бадьян"));
        // The view is sorted by name, so this selects "Аир", the herb with a vector. "Бадьян" has
        // none and serves as the empty neighbour.
        base.data().first();
        auto* layout = new QVBoxLayout(&window);
        grid = new QTableView(&window);
        nameEdit = new QLineEdit(&window);
        // The window's own tab control takes the two pages.
        auto* tabs = new QTabWidget(&window);
        pages = new HerbEditorPages(&window, tabs);
        layout->addWidget(grid);
        layout->addWidget(nameEdit);
        layout->addWidget(tabs);
        pages->attach(&base);
        pages->watchKeysOf(&window);
        // This object opened the base first and holds it, so the editors are on.
        pages->setBaseWritable(base.held());
        pages->onVectorStored = [this] { ++stored; };
        window.resize(900, 700);
        window.show();
        // Focus and key handling depend on an active, exposed window, so the tests wait for one.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Unties the pages from the base while both still exist.
    void TearDown() override { pages->detach(); }

    void clickCell(int g) {
        ChartWidget* chart = pages->DBChart2;
        chart->redrawNow();
        // Adding 0.5 aims at the middle of the cell, so pixel rounding cannot hit a neighbour. The
        // check below makes sure that the chart finds the same cell before the click is sent.
        const QPoint at = pixelOf(chart, herbgrid::cellX(g) + 0.5, herbgrid::cellZ(g) + 0.5);
        ASSERT_EQ(chart->cellAt(at), std::make_pair(0, g));
        QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, at);
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Sends the key where a real one would go: to the focused widget, or to the window if
        // nothing has the focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(target, Qt::Key(k), mods);
    }
    // Press and release are separate, so a modifier can stay down over several mouse events.
    void modifier(int k, bool down) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        if (down)
            QTest::keyPress(target, Qt::Key(k));
        else
            QTest::keyRelease(target, Qt::Key(k));
    }
};

} // namespace

TEST_F(HerbEditorWindow, GridClickKeysAndTypedValue) {
    EXPECT_EQ(pages->PageControl2->currentWidget(), pages->TabSheet7);
    pages->PageControl2->setCurrentWidget(pages->TabSheet6);
    // Keys before the first click leave the grid alone.
    key(Qt::Key_Up);
    EXPECT_TRUE(pages->Label19->text().isEmpty());

    clickCell(43);
    EXPECT_EQ(pages->Label19->text(), QStringLiteral("X=8 Z=4 I=43"));
    EXPECT_EQ(pages->Label2->text(), QStringLiteral("Селезёнка - Жар"));
    EXPECT_DOUBLE_EQ(pages->CalcValue->value(), 0.25);
    EXPECT_TRUE(pages->CalcValue->hasFocus());
    // Choosing a cell, by click or by key, must not put the record into edit state; only a changed
    // value does.
    EXPECT_EQ(base.data().state(), Dataset::State::Browse);

    key(Qt::Key_Up);
    EXPECT_EQ(pages->Label19->text(), QStringLiteral("X=8 Z=5 I=55"));
    EXPECT_EQ(pages->Label2->text(), QStringLiteral("Сердце - Жар"));
    key(Qt::Key_End);
    EXPECT_EQ(pages->Label19->text(), QStringLiteral("X=12 Z=5 I=59"));
    key(Qt::Key_Right);
    EXPECT_EQ(pages->Label19->text(), QStringLiteral("X=12 Z=5 I=59"));
    EXPECT_EQ(base.data().state(), Dataset::State::Browse);

    // Typing into the value edits the cell (clamped) and puts the row into edit state.
    QLineEdit* text = pages->CalcValue->findChild<QLineEdit*>();
    text->selectAll();
    // The value is typed with a decimal comma.
    QTest::keyClicks(text, QStringLiteral("-0,5"));
    // The grid and the tape number the same values differently. Series11 is read by vector index,
    // Series1 by cell number, and both must show the new value.
    const int i = herbgrid::vectorIndexOf(59);
    EXPECT_DOUBLE_EQ(pages->editor().tapeValue(i), -0.5);
    EXPECT_EQ(base.data().state(), Dataset::State::Edit);
    EXPECT_DOUBLE_EQ(pages->Series11->y(i), -0.5);
    EXPECT_DOUBLE_EQ(pages->Series1->y(59), -0.5);

    // Keys typed into another text field stay there.
    nameEdit->setFocus();
    QTest::keyClick(nameEdit, Qt::Key_Home);
    EXPECT_EQ(pages->Label19->text(), QStringLiteral("X=12 Z=5 I=59"));

    ASSERT_TRUE(base.data().post());
    EXPECT_EQ(stored, 1);
    const std::vector<double> v = base.currentVector();
    // The herb was stored with 72 values; after an edit the vector comes back with 73.
    ASSERT_EQ(v.size(), 73u);
    EXPECT_DOUBLE_EQ(v[i], -0.5);
    EXPECT_DOUBLE_EQ(v[44], 0.25);
}

TEST_F(HerbEditorWindow, BlinkInvertsTheSelectedCellAndPaletteRuns) {
    pages->PageControl2->setCurrentWidget(pages->TabSheet6);
    ChartSeries* s = pages->Series1;
    // Red belongs to positive and blue to negative values, with white at zero. The other channels
    // fade as 255 * (1 - |v|), so 0.5 gives 127.5, rounded to 128. Values beyond 1 get the colour
    // of 1.
    const struct {
        double value;
        QColor color;
    } palette[] = {{-1, QColor(0, 0, 255)},     {-0.5, QColor(128, 128, 255)},
                   {0, QColor(255, 255, 255)},   {0.5, QColor(255, 128, 128)},
                   {1, QColor(255, 0, 0)},       {1.7, QColor(255, 0, 0)}};
    for (const auto& p : palette) {
        s->setY(0, p.value);
        EXPECT_EQ(s->cellColor(0).rgb(), p.color.rgb()) << p.value;
    }
    s->setY(0, 1.0);
    clickCell(0);
    // A blinking cell gets a colour of its own for a while, which overrides the palette. It comes
    // with time, hence the wait. The inverse of red (255, 0, 0) is (0, 255, 255).
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->point(0).color.isValid(); }, 30000));
    EXPECT_EQ(s->cellColor(0).rgb(), QColor(0, 255, 255).rgb());
    clickCell(1);
    // Leaving a cell in its inverted phase must give it back its palette colour.
    EXPECT_EQ(s->cellColor(0).rgb(), QColor(255, 0, 0).rgb());
}

TEST_F(HerbEditorWindow, TapeStrokeWithShiftHeldAndHover) {
    ChartWidget* chart = pages->Chart4;
    auto at = [&](double x, double y) { return pixelOf(chart, x, y); };
    // The pointer is at height 0.46 over bar 3, yet the label must show the bar's own value,
    // -0.25.
    mouse(chart, QEvent::MouseMove, at(3.5, 0.46), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(pages->LabelLenta->text(), QStringLiteral("Толстый киш."));
    EXPECT_EQ(pages->LabelLenta2->text(), QStringLiteral("Ветер"));
    EXPECT_TRUE(pages->LabelLenta3->text().endsWith(QStringLiteral(" Y= -0.25")));

    mouse(chart, QEvent::MouseButtonPress, at(10.5, 0.30), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(base.data().state(), Dataset::State::Edit);
    const double first = pages->editor().tapeValue(10);
    // Without Shift a bar takes the height of the pointer, give or take the pixel rounding.
    EXPECT_NEAR(first, 0.30, 0.02);
    modifier(Qt::Key_Shift, true);
    mouse(chart, QEvent::MouseMove, at(11.5, 0.30), Qt::NoButton, Qt::LeftButton);
    const double held = pages->editor().tapeValue(11);
    // With Shift down the height of the pointer no longer counts: bar 12 gets the value held since
    // bar 11, although the pointer is at 0.8.
    mouse(chart, QEvent::MouseMove, at(12.5, 0.8), Qt::NoButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(pages->editor().tapeValue(12), held);
    EXPECT_EQ(pages->LabelLenta3->text(), HerbVectorEditor::heldLabel(held));
    // Even with the focus in the herb grid, Shift+Up changes the held value by 0.1, rounded to two
    // decimals, as the pages watch the keys of the whole window.
    grid->setFocus();
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(pages->editor().shiftKey.Held, HerbVectorEditor::round2(held + 0.1));
    modifier(Qt::Key_Shift, false);
    mouse(chart, QEvent::MouseMove, at(13.5, -0.6), Qt::NoButton, Qt::LeftButton);
    EXPECT_NEAR(pages->editor().tapeValue(13), -0.6, 0.02);
    mouse(chart, QEvent::MouseButtonRelease, at(13.5, -0.6), Qt::LeftButton, Qt::NoButton);

    // A cancel draws the herb again and forgets the edits.
    base.data().cancel();
    EXPECT_FALSE(pages->editor().vectorEdited());
    EXPECT_EQ(pages->editor().tapeValue(12), 0.0);
    EXPECT_EQ(pages->editor().tapeValue(3), -0.25);
    // A text edit of another herb posted afterwards keeps its vector.
    base.data().next();
    base.data().edit();
    base.data().field(HerbDataSet::TASTE).setString(QStringLiteral("сладкий"));
    ASSERT_TRUE(base.data().post());
    // If the edited mark of the cancelled stroke had survived, this post would store the tape in
    // the wrong herb. The empty vector and the zero count show that it did not.
    EXPECT_TRUE(base.currentVector().empty());
    EXPECT_EQ(stored, 0);
}

TEST_F(HerbEditorWindow, DiagnosisAlignmentClearAndStateRule) {
    // Without a diagnosis there is nothing to show, align to or invert, while clearing needs just
    // a writable base.
    EXPECT_FALSE(pages->CheckDiagnos->isEnabled());
    EXPECT_FALSE(pages->BtnD2S->isEnabled());
    EXPECT_FALSE(pages->CheckInvertD->isEnabled());
    EXPECT_TRUE(pages->BtnClrS->isEnabled());
    std::vector<double> diagnosis(73, 0.0);
    // Values run from -160 to 160 in steps of 40, and element 71 is then raised to 511 to be the
    // largest by far. The alignment divides by it.
    for (int x = 0; x < 72; ++x) diagnosis[x] = (x % 9) * 40 - 160;
    diagnosis[71] = 511;
    // Hands over 72 values; the series must still have 73, with a zero at the end.
    pages->setDiagnosis(std::vector<double>(diagnosis.begin(), diagnosis.begin() + 72));
    EXPECT_EQ(pages->Series4->count(), 73);
    EXPECT_EQ(pages->Series4->y(72), 0.0);
    EXPECT_TRUE(pages->CheckDiagnos->isEnabled());
    pages->CheckDiagnos->setChecked(true);
    EXPECT_TRUE(pages->Series4->active());
    EXPECT_TRUE(pages->BtnD2S->isEnabled());
    EXPECT_TRUE(pages->CheckInvertD->isEnabled());
    const ChartSettings& s = pages->Chart4->model().settings();
    EXPECT_DOUBLE_EQ(s.axes[int(AxisId::Left)].minimum, -1.1);
    EXPECT_DOUBLE_EQ(s.axes[int(AxisId::Left)].maximum, 1.1);
    // Both axes leave the same tenth as a margin: 1 * 1.1 on the left, 511 * 1.1 = 562.1 on the
    // right.
    EXPECT_DOUBLE_EQ(s.axes[int(AxisId::Right)].maximum, 511 * 1.1);
    EXPECT_TRUE(s.axes[int(AxisId::Left)].inverted);
    EXPECT_TRUE(s.axes[int(AxisId::Right)].inverted);

    std::vector<double> redrawn;
    pages->onTapeRedrawn = [&](const std::vector<double>& t) { redrawn = t; };
    QTest::mouseClick(pages->BtnD2S, Qt::LeftButton);
    EXPECT_FALSE(pages->CheckDiagnos->isChecked());
    EXPECT_TRUE(pages->CheckInvertD->isChecked());
    EXPECT_EQ(base.data().state(), Dataset::State::Edit);
    // Aligning scales by the largest magnitude and turns the sign: 511 becomes -1, and the -160 of
    // element 0 becomes 160 / 511, about 0.31.
    EXPECT_DOUBLE_EQ(pages->editor().tapeValue(71), -1.0);
    EXPECT_DOUBLE_EQ(pages->editor().tapeValue(0), 160.0 / 511);
    EXPECT_EQ(pages->editor().tapeValue(72), 0.0);
    EXPECT_EQ(redrawn.size(), 73u);
    ASSERT_TRUE(base.data().post());
    EXPECT_EQ(stored, 1);
    EXPECT_TRUE(pages->CheckDiagnos->isEnabled());

    QTest::mouseClick(pages->BtnClrS, Qt::LeftButton);
    ASSERT_TRUE(base.data().post());
    // Clearing stores 73 zeros, which is not the same as a herb without a vector: that one reads
    // as empty.
    EXPECT_EQ(base.currentVector(), std::vector<double>(73, 0.0));

    // A second window on the same base: its editors are off.
    HerbDataSet second;
    ASSERT_EQ(second.openFile(base.path()), HerbDataSet::OpenResult::ReadOnly);
    HerbEditorPages other;
    other.attach(&second);
    other.setBaseWritable(second.held());
    other.setDiagnosis(diagnosis);
    // The diagnosis is present and shown here, so the align button can be off only because the
    // base is not writable.
    other.CheckDiagnos->setChecked(true);
    EXPECT_FALSE(other.BtnClrS->isEnabled());
    EXPECT_FALSE(other.BtnD2S->isEnabled());
    // Calls the handlers directly, past the disabled widgets. They have to refuse on their own,
    // leaving the record in browse state.
    other.tapeMouse(5.5, 0.7, true);
    other.Series1Click(10);
    other.CalcValueChange(0.9);
    EXPECT_EQ(second.data().state(), Dataset::State::Browse);
    EXPECT_FALSE(other.editor().vectorEdited());
    other.detach();
}

TEST_F(HerbEditorWindow, TextsFollowTheLanguage) {
    LanguageManager languages;
    pages->PageControl2->setCurrentWidget(pages->TabSheet6);
    // Selects a cell first, so that Label2 has a name to translate.
    clickCell(43);
    languages.setActiveLanguage(2);
    // Lets pending events run before the texts are compared.
    QApplication::processEvents();
    EXPECT_EQ(pages->PageControl2->tabText(0), QStringLiteral("Matrix"));
    EXPECT_EQ(pages->BtnD2S->text(), QStringLiteral("Match the diagnosis"));
    EXPECT_EQ(pages->Label2->text(), QStringLiteral("Spleen - Heat"));
    languages.setActiveLanguage(3);
    QApplication::processEvents();
    EXPECT_EQ(pages->Label2->text(), QStringLiteral("脾 - 热"));
    // Ends on the language it began with, whose texts the other tests compare against.
    languages.setActiveLanguage(1);
    QApplication::processEvents();
    EXPECT_EQ(pages->PageControl2->tabText(1), QStringLiteral("Лента"));
    EXPECT_EQ(pages->Label2->text(), QStringLiteral("Селезёнка - Жар"));
}

// The organ and factor under the tape follow a language switch at once, not on the next
// mouse move over the tape.
TEST_F(HerbEditorWindow, TapeNamesFollowTheLanguageWithoutAMouseMove) {
    LanguageManager languages;
    pages->PageControl2->setCurrentWidget(pages->TabSheet7);
    ChartWidget* chart = pages->Chart4;
    // The one mouse move of this test. Bar 41 stays under the pointer while the languages change,
    // so new names can come only from the switch itself.
    mouse(chart, QEvent::MouseMove, pixelOf(chart, 41.5, 0.2), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(pages->LabelLenta->text(), QStringLiteral("Перикард"));
    EXPECT_EQ(pages->LabelLenta2->text(), QStringLiteral("Ветер"));
    const struct {
        int language;
        const char* organ;
        const char* factor;
    } steps[] = {{3, "心包", "风"}, {2, "Pericardium", "Wind"}, {1, "Перикард", "Ветер"}};
    for (const auto& s : steps) {
        languages.setActiveLanguage(s.language);
        QApplication::processEvents();
        EXPECT_EQ(pages->LabelLenta->text(), QString::fromUtf8(s.organ)) << s.language;
        EXPECT_EQ(pages->LabelLenta2->text(), QString::fromUtf8(s.factor)) << s.language;
    }
}

TEST_F(HerbEditorWindow, PopupCommandsThroughTheirDialogs) {
    HerbExchangeMenu menu(base, &window, dir.path());
    menu.attachTo(grid);
    QStringList messages;
    // The prompts and the file chooser are replaced, so no dialog blocks the test. Each request
    // for a file is recorded, and "next" is the answer.
    menu.prompts.inform = [&](const QString& m) { messages << m; };
    menu.prompts.ask = [](const QString&) { return true; };
    QString next;
    QList<HerbExchangeMenu::Dialog> asked;
    menu.chooseFile = [&](HerbExchangeMenu::Dialog d, const QString&) {
        asked << d;
        return next;
    };
    int changed = 0;
    menu.onBaseChanged = [&] { ++changed; };
    ASSERT_EQ(menu.PopupMenu1->actions().size(), 5);
    EXPECT_EQ(menu.ImportS->text(), QStringLiteral("Импорт из файла"));

    // The export comes first because the imports below read the file it makes.
    next = dir.path("out.txt");
    menu.ExportS->trigger();
    EXPECT_TRUE(QFile::exists(dir.path("out.txt")));
    next.clear(); // a cancelled dialog changes nothing
    menu.ImportS->trigger();
    EXPECT_EQ(changed, 0);
    next = dir.path("out.txt");
    menu.AddImportS->trigger();
    EXPECT_EQ(changed, 1);
    // The target is named after the text file, out.txt giving out.cds. Adding the two exported
    // herbs to the two present makes 4; the replacing import below then leaves 2.
    EXPECT_EQ(base.path(), dir.path("out.cds"));
    EXPECT_EQ(base.data().recordCount(), 4);
    menu.ImportS->trigger();
    EXPECT_EQ(base.data().recordCount(), 2);
    next = dir.path("Herb.cds");
    menu.LoadBaseS->trigger();
    EXPECT_EQ(base.path(), dir.path("Herb.cds"));
    EXPECT_EQ(changed, 3);
    // Export, the cancelled import, the adding import, the replacing import and the load, in this
    // order. The cancelled one is asked for as well, but is missing from the three changes.
    EXPECT_EQ(asked, (QList<HerbExchangeMenu::Dialog>{
                         HerbExchangeMenu::Dialog::SaveDialog1, HerbExchangeMenu::Dialog::OpenDialog2,
                         HerbExchangeMenu::Dialog::OpenDialog2, HerbExchangeMenu::Dialog::OpenDialog2,
                         HerbExchangeMenu::Dialog::OpenDialog1}));
    EXPECT_TRUE(messages.isEmpty());

    // The last file names are kept in the ini file.
    {
        // The inner scope finishes with this storage object before another one reads the same ini
        // file.
        FormStorage storage(QStringLiteral("TReceptForm"), dir.path("FormSetting.ini"));
        menu.bindSettings(storage);
        ASSERT_TRUE(storage.save());
    }
    HerbExchangeMenu again(base, &window, dir.path());
    FormStorage storage(QStringLiteral("TReceptForm"), dir.path("FormSetting.ini"));
    // Binding must come before restore(), which fills the bound file names.
    again.bindSettings(storage);
    storage.restore();
    EXPECT_EQ(again.OpenDialog1FileName, dir.path("Herb.cds"));
    EXPECT_EQ(again.OpenDialog2FileName, dir.path("out.txt"));
    EXPECT_EQ(again.SaveDialog1FileName, dir.path("out.txt"));
}

TEST_F(HerbEditorWindow, KeysTypedInAnotherChildWindowAreNotTheEditors) {
    // Inside the main window every child window shares one top-level window: a grid of
    // another child with the focus must keep its keys, and the herb grid its cell.
    pages->PageControl2->setCurrentWidget(pages->TabSheet6);
    clickCell(43);
    ASSERT_EQ(pages->Label19->text(), QStringLiteral("X=8 Z=4 I=43"));
    const double before = pages->editor().tapeValue(herbgrid::vectorIndexOf(43));

    QWidget frame;
    auto* row = new QHBoxLayout(&frame);
    // The fixture's window becomes a child of the frame, so both grids share one top-level window.
    window.setParent(&frame);
    row->addWidget(&window);
    auto* otherGrid = new QTableView;
    row->addWidget(otherGrid);
    frame.resize(1400, 700);
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    otherGrid->setFocus();
    ASSERT_TRUE(otherGrid->hasFocus());

    // Mixes keys that move the cell with Return and a letter, none of which may reach the herb
    // editors from here.
    for (int k : {Qt::Key_Down, Qt::Key_End, Qt::Key_Up, Qt::Key_Return, Qt::Key_A})
        QTest::keyClick(otherGrid, Qt::Key(k));
    EXPECT_EQ(pages->Label19->text(), QStringLiteral("X=8 Z=4 I=43"));
    EXPECT_TRUE(otherGrid->hasFocus());
    EXPECT_DOUBLE_EQ(pages->editor().tapeValue(herbgrid::vectorIndexOf(43)), before);

    // The recipe window's own keys still move the cell.
    pages->CalcValue->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(pages->Label19->text(), QStringLiteral("X=8 Z=5 I=55"));
    // A QWidget deletes its children. The window is a member of the fixture, not a heap object, so
    // it has to leave the frame before the frame is destroyed.
    window.setParent(nullptr);
}
