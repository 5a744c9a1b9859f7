/*
 * Checks the herb vector editor from the ground up: the fixed mapping between 72 vector positions
 * and a grid of 12 by 6 cells, the state of a key, and the calls that change the vector. Grid
 * cells and tape positions are two views of the same values. In the editing tests draw loads a
 * vector and drops earlier edits; a stroke or typed value that would change something then needs a
 * yes from markEdited before it is stored. Order matters for shift, which holds the value hovered
 * before it was pressed.
 */
#include "core/herbs/herbeditor.h"

#include <gtest/gtest.h>

#include <cmath>

using herbgrid::cellX;
using herbgrid::cellZ;
using Key = HerbVectorEditor::GridKey;

namespace {

// The editor with a row that counts how often it was put into edit state.
struct HerbEditor : ::testing::Test {
    HerbVectorEditor editor;
    int marks = 0;
    bool rowRefuses = false;
    void SetUp() override {
        // The return value decides whether the write goes ahead, so marks counts granted edits
        // only.
        editor.markEdited = [this] {
            if (rowRefuses) return false;
            ++marks;
            return true;
        };
        editor.setWritable(true);
    }
};

const char* const kNames[herbgrid::kNameLines] = {
    "Ветер", "Жар", "Влажность", "Сухость", "Холод", "Огонь",
    "Дерево", "Огонь", "Земля", "Металл", "Вода", "Огонь-министр",
    "Желчный пуз.", "Тонкий киш.", "Желудок", "Толстый киш.", "Моч. пуз.", "Три полости",
    "Печень", "Сердце", "Селезёнка", "Легкие", "Почки", "Перикард"};

std::string cellName(int g) {
    const int x = cellX(g), z = cellZ(g);
    return std::string(kNames[herbgrid::organLineAt(x, z)]) + " - " +
           kNames[herbgrid::factorLineAt(x)];
}

} // namespace

TEST(HerbGrid, MappingAndNames) {
    for (int i = 0; i < 72; ++i) {
        EXPECT_EQ(herbgrid::vectorIndexOf(herbgrid::gridIndexOf(i)), i);
        EXPECT_EQ(herbgrid::organLineOf(i), herbgrid::organLineAt(cellX(herbgrid::gridIndexOf(i)),
                                                                  cellZ(herbgrid::gridIndexOf(i))));
        // The vector's layout: half * 36 + factor * 6 + organ.
        EXPECT_EQ(herbgrid::organLineOf(i), 12 + (i / 36) * 6 + i % 6) << i;
        EXPECT_EQ(herbgrid::factorLineOf(i), (i % 36) / 6) << i;
    }
    // Indexes outside 0 to 71 are clamped to the nearer end, so -5 lands on the cell of 0 (x = 1,
    // z = 6).
    EXPECT_EQ(herbgrid::gridIndexOf(-5), herbgrid::gridIndexOf(0));
    EXPECT_EQ(herbgrid::gridIndexOf(500), herbgrid::gridIndexOf(71));

    // x runs through the six factors of one half and then of the other, while z falls as the organ
    // number rises. So x = 8, z = 4 is half 1, factor 1, organ 2: 36 + 6 + 2 = 44.
    const struct {
        int x, z, i;
        const char* name;
    } cells[] = {
        {8, 4, 44, "Селезёнка - Жар"},
        {1, 6, 0, "Желчный пуз. - Ветер"},
        {6, 1, 35, "Три полости - Огонь"},
        {7, 6, 36, "Печень - Ветер"},
        {12, 1, 71, "Перикард - Огонь"},
    };
    for (const auto& c : cells) {
        const int g = herbgrid::gridIndexAt(c.x, c.z);
        EXPECT_EQ(herbgrid::vectorIndexOf(g), c.i) << c.name;
        EXPECT_EQ(cellName(g), c.name);
    }
    EXPECT_EQ(HerbVectorEditor::cellLabel(43), QStringLiteral("X=8 Z=4 I=43"));
    EXPECT_EQ(HerbVectorEditor().selectedCell(), 43);
}

TEST(HerbGrid, KeyMoves) {
    const int start = herbgrid::gridIndexAt(8, 4);
    // Up adds 1 to z and so 12 to the grid index. A move at an edge stays put: Right at x = 12
    // does not run on into the next row.
    const struct {
        int from;
        Key key;
        int x, z;
    } moves[] = {
        {start, Key::Up, 8, 5},         {start, Key::Down, 8, 3},
        {start, Key::Left, 7, 4},       {start, Key::Right, 9, 4},
        {start, Key::End, 12, 4},       {start, Key::Home, 1, 4},
        {start, Key::PageUp, 8, 6},     {start, Key::PageDown, 8, 1},
        {herbgrid::gridIndexAt(8, 1), Key::Down, 8, 1},
        {herbgrid::gridIndexAt(12, 3), Key::Right, 12, 3},
        {herbgrid::gridIndexAt(1, 6), Key::Up, 1, 6},
        {herbgrid::gridIndexAt(1, 6), Key::Left, 1, 6},
    };
    for (const auto& m : moves) {
        const int g = HerbVectorEditor::movedCell(m.from, m.key);
        EXPECT_EQ(cellX(g), m.x) << int(m.key);
        EXPECT_EQ(cellZ(g), m.z) << int(m.key);
    }
    EXPECT_EQ(HerbVectorEditor::movedCell(start, Key::Up), 55);
    EXPECT_EQ(cellName(55), "Сердце - Жар");
}

TEST(HerbKeys, DiffValueTracksRiseAndFall) {
    TDiffValue key;
    key.Update(1);
    EXPECT_EQ(key.Change, 1);
    EXPECT_EQ(key.Rise, 1);
    EXPECT_EQ(key.Fall, 0);
    // A repeated update clears Change but leaves Rise at 1, until the release sets it to 0 and
    // Fall to -1.
    key.Update(1);
    EXPECT_EQ(key.Change, 0);
    EXPECT_EQ(key.Rise, 1);
    EXPECT_EQ(key.Fall, 0);
    key.Update(0);
    EXPECT_EQ(key.Fall, -1);
    EXPECT_EQ(key.Rise, 0);
    EXPECT_EQ(key.Current, 0);
}

TEST_F(HerbEditor, TypedCellValues) {
    std::vector<double> v(72, 0.0);
    v[44] = 0.25;
    // Values are clamped to -1..1 and rounded to three decimals before they are compared with the
    // stored 0.25, so 0.2504 is no edit. NaN is turned down and the cell keeps its value.
    const struct {
        double typed;
        bool changes;
        double stored;
    } cases[] = {
        {1.5, true, 1.0},   {-0.25, true, -0.25}, {0.12345, true, 0.123},
        {0.25, false, 0.25}, {0.2504, false, 0.25}, {-7, true, -1.0},
        {NAN, false, 0.25},
    };
    for (const auto& c : cases) {
        // Drawing again restores 0.25 and clears the edited flag left by the previous case.
        editor.draw(v);
        marks = 0;
        editor.selectCell(43);
        EXPECT_EQ(editor.setSelectedValue(c.typed), c.changes) << c.typed;
        EXPECT_DOUBLE_EQ(editor.tapeValue(44), c.stored) << c.typed;
        EXPECT_EQ(editor.vectorEdited(), c.changes) << c.typed;
        EXPECT_EQ(marks, c.changes ? 1 : 0) << c.typed;
    }
    // Selecting never marks; a base that is not writable or a refusing row takes nothing.
    editor.draw(v);
    marks = 0;
    editor.selectCell(0);
    EXPECT_EQ(marks, 0);
    editor.setWritable(false);
    EXPECT_FALSE(editor.setSelectedValue(0.5));
    editor.setWritable(true);
    rowRefuses = true;
    EXPECT_FALSE(editor.setSelectedValue(0.5));
    EXPECT_EQ(editor.tapeValue(0), 0.0);
    EXPECT_FALSE(editor.vectorEdited());
}

TEST_F(HerbEditor, TapeStrokes) {
    // x is cut to a whole position and kept within 0 to 71, so 72.5 does not reach the 73rd value.
    // For y, 0.4449 must give 0.45: that is 0.445 at three decimals and then 0.45 at two, where
    // direct rounding would give 0.44.
    const struct {
        double x, y;
        int index;
        double value;
    } cases[] = {
        {3.7, 0.456, 3, 0.46}, {3.7, 0.4449, 3, 0.45}, {3.7, 1.7, 3, 1.0},
        {3.7, -3, 3, -1.0},    {72.5, 0.5, 71, 0.5},   {-1.5, 0.5, 0, 0.5},
    };
    for (const auto& c : cases) {
        editor.draw({});
        EXPECT_TRUE(editor.stroke(c.x, c.y)) << c.x << ' ' << c.y;
        EXPECT_DOUBLE_EQ(editor.tapeValue(c.index), c.value) << c.x << ' ' << c.y;
        EXPECT_EQ(editor.tapeValue(72), 0.0);
        // The grid shows the same value.
        EXPECT_DOUBLE_EQ(editor.cellValue(herbgrid::gridIndexOf(c.index)), c.value);
    }

    // A stroke over values it would not change is no edit.
    std::vector<double> v(72, 0.0);
    v[3] = 0.46;
    v[4] = 0.4551; // shown as 0.455, a stroke at 0.455 writes 0.46: a change
    editor.draw(v);
    marks = 0;
    // 0.4561 rounds to the 0.46 already there, so the row is not even asked.
    EXPECT_FALSE(editor.stroke(3.1, 0.4561));
    EXPECT_FALSE(editor.vectorEdited());
    EXPECT_EQ(marks, 0);
    EXPECT_TRUE(editor.stroke(4.1, 0.455));
    EXPECT_DOUBLE_EQ(editor.tapeValue(4), 0.46);
    EXPECT_EQ(marks, 1);

    editor.setWritable(false);
    EXPECT_FALSE(editor.stroke(5, 0.9));
    EXPECT_EQ(editor.tapeValue(5), 0.0);
}

TEST_F(HerbEditor, ShiftHoldsTheStrokeValue) {
    editor.draw({});
    editor.stroke(3, 0.30);
    editor.hover(3, 0.30);
    // The key takes over 0.30 from the last hover, and later strokes write that, whatever their y.
    editor.shiftKey.Update(1); // pressed mid-stroke
    editor.stroke(4, 0.30);
    editor.hover(4, 0.30);
    editor.stroke(5, 0.8);
    const HerbVectorEditor::Hover h = editor.hover(5, 0.8);
    EXPECT_DOUBLE_EQ(editor.tapeValue(5), 0.30);
    EXPECT_TRUE(h.heldOnly);
    EXPECT_EQ(HerbVectorEditor::hoverLabel(h), QStringLiteral("Z=  0.30"));

    // A nudge moves the held value by 0.1, or by 0.01 with ctrl down, and stops at 1: 0.95 does
    // not become 1.05.
    EXPECT_TRUE(editor.nudgeHeld(true));
    EXPECT_DOUBLE_EQ(editor.shiftKey.Held, 0.40);
    editor.ctrlKey.Update(1);
    EXPECT_TRUE(editor.nudgeHeld(true));
    EXPECT_DOUBLE_EQ(editor.shiftKey.Held, 0.41);
    EXPECT_EQ(HerbVectorEditor::heldLabel(editor.shiftKey.Held), QStringLiteral("Z=  0.41"));
    editor.ctrlKey.Update(0);
    editor.stroke(6, -0.9);
    EXPECT_DOUBLE_EQ(editor.tapeValue(6), 0.41);
    editor.shiftKey.Held = 0.95;
    editor.nudgeHeld(true);
    EXPECT_DOUBLE_EQ(editor.shiftKey.Held, 1.0);

    // Released (also by losing the window's activation): the stroke follows the cursor.
    editor.releaseKeys();
    EXPECT_FALSE(editor.shiftKey.IsDown());
    EXPECT_FALSE(editor.nudgeHeld(true));
    editor.stroke(7, -0.9);
    EXPECT_DOUBLE_EQ(editor.tapeValue(7), -0.9);

    // A held value is clamped as every value the editors write.
    editor.hover(8, 3.0);
    editor.shiftKey.Update(1);
    editor.stroke(8, 3.0);
    EXPECT_DOUBLE_EQ(editor.tapeValue(8), 1.0);
}

TEST_F(HerbEditor, HoverLabels) {
    std::vector<double> v(72, 0.0);
    v[3] = -0.25;
    editor.draw(v);
    HerbVectorEditor::Hover h = editor.hover(3.2, 0.456);
    EXPECT_EQ(h.index, 3);
    EXPECT_EQ(HerbVectorEditor::hoverLabel(h), QStringLiteral("Z=  0.46 Y= -0.25"));
    // No stroke was made here, so the held 0.46 comes from the hover above, and the cursor's -0.7
    // does not replace it.
    editor.shiftKey.Update(1);
    h = editor.hover(3.2, -0.7);
    EXPECT_EQ(HerbVectorEditor::hoverLabel(h), QStringLiteral("Z=  0.46"));
    // On a base that is not writable the tape's value is shown too.
    editor.setWritable(false);
    h = editor.hover(3.2, -0.7);
    EXPECT_EQ(HerbVectorEditor::hoverLabel(h), QStringLiteral("Z=  0.46 Y= -0.25"));
}

TEST_F(HerbEditor, AlignClearAndStore) {
    std::vector<double> diagnosis(73, 0.0);
    // These values run from -100 to 338, so the 511 at position 71 has the largest magnitude. Each
    // result is the diagnosis value with its sign turned, divided by 511.
    for (int x = 0; x < 72; ++x) diagnosis[x] = (x % 7) * 73 - 100;
    diagnosis[71] = 511;
    diagnosis[72] = 30;
    editor.draw({});
    EXPECT_EQ(editor.alignToDiagnosis(diagnosis, true), HerbVectorEditor::AlignResult::Aligned);
    EXPECT_EQ(marks, 1);
    for (int x = 0; x < 73; ++x) EXPECT_DOUBLE_EQ(editor.tapeValue(x), -diagnosis[x] / 511) << x;
    EXPECT_DOUBLE_EQ(editor.tapeValue(71), -1.0);

    // Edits are handed over once: taking them drops the edited flag, and a second call returns
    // nothing until the next change.
    std::optional<std::vector<double>> stored = editor.takeEditedVector();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 73u);
    EXPECT_FALSE(editor.vectorEdited());
    EXPECT_FALSE(editor.takeEditedVector());

    editor.draw({0.5});
    marks = 0;
    // Neither refusal touches the vector or the row: zeros give nothing to scale by, and 72 values
    // are one short of the 73 aligned above.
    EXPECT_EQ(editor.alignToDiagnosis(std::vector<double>(73, 0.0), true),
              HerbVectorEditor::AlignResult::ZeroDiagnosis);
    EXPECT_EQ(editor.alignToDiagnosis(std::vector<double>(72, 1.0), true),
              HerbVectorEditor::AlignResult::NotApplicable);
    EXPECT_EQ(editor.tapeValue(0), 0.5);
    EXPECT_EQ(marks, 0);
    EXPECT_FALSE(editor.vectorEdited());

    // Only one value was drawn, yet clearing stores all 73 zeros.
    EXPECT_TRUE(editor.clearVector());
    EXPECT_EQ(marks, 1);
    stored = editor.takeEditedVector();
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, std::vector<double>(73, 0.0));
    // Clearing an empty vector is still an edit.
    EXPECT_TRUE(editor.clearVector());
    EXPECT_TRUE(editor.vectorEdited());
    editor.discardEdits();
    EXPECT_FALSE(editor.takeEditedVector());
}
