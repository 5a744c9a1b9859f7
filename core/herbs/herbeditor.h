#pragma once
// The herb editors' model: the tape of 73 values (the grid shows the first 72 through
// herbgrid's mapping), the selected grid cell, the key trackers and the flag that the
// tape holds edits not yet written into the herb's vector. The window binds its colour
// grid, tape chart and labels to it and feeds it clicks, keys and mouse positions.
//
// Every value the editors write is clamped to [-1, 1] and rounded the way the editors
// show it. A value counts as an edit only when it changes what is shown; then the herb
// row is put into edit state first, and when the row refuses, nothing changes.

#include "core/herbs/diffvalue.h"
#include "core/herbs/herbgrid.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class HerbVectorEditor {
public:
    HerbVectorEditor();

    // Puts the herb row into edit state; false when it cannot (the edit is dropped).
    std::function<bool()> markEdited;

    // Writable: the base is open, held by this window and no solve is running.
    void setWritable(bool on) { writable_ = on; }
    bool writable() const { return writable_; }

    // ---- values
    const std::array<double, herbgrid::kTapePoints>& tape() const { return tape_; }
    double tapeValue(int x) const;
    double cellValue(int g) const { return tape_[herbgrid::vectorIndexOf(g)]; }
    bool vectorEdited() const { return vectorEdited_; }

    // Shows a herb's vector: value x, or 0 at the tape's extra point and beyond the
    // stored values. Pending edits are dropped.
    void draw(const std::vector<double>& vector);
    // The 73 tape values when the tape holds edits, which then count as written.
    std::optional<std::vector<double>> takeEditedVector();
    // The row's edit was cancelled: the caller draws the herb again.
    void discardEdits() { vectorEdited_ = false; }

    // ---- colour grid
    enum class GridKey { Up, Down, Left, Right, PageUp, PageDown, Home, End };
    static int movedCell(int g, GridKey key);
    int selectedCell() const { return selected_; }
    void selectCell(int g);
    bool gridClicked() const { return gridClicked_; }
    void setGridClicked() { gridClicked_ = true; }
    // The blink of the selected cell: the timer toggles the phase while it runs.
    bool blinkRunning() const { return blinkRunning_; }
    void setBlinkRunning(bool on);
    bool blinkPhase() const { return blinkPhase_; }
    void toggleBlink() { blinkPhase_ = !blinkPhase_; }
    // The selected cell takes a typed value; true when it changed.
    bool setSelectedValue(double value);

    // ---- tape
    TDiffValue altKey, shiftKey, ctrlKey;
    // Every key counts as released (the window lost activation).
    void releaseKeys();
    static int tapeIndexAt(double x);
    // A step of a stroke with the left button at chart position (x, y); true when a value
    // changed.
    bool stroke(double x, double y);
    struct Hover {
        int index = 0;
        double shown = 0;   // the cursor's value, or the held one while Shift is down
        double value = 0;   // the tape's value at index
        bool heldOnly = false;
    };
    Hover hover(double x, double y);
    // Shift + Up/Down: moves the held value by 0.1 (0.01 with Ctrl); false when Shift is
    // not down or the base is not writable.
    bool nudgeHeld(bool up);
    enum class AlignResult { NotApplicable, ZeroDiagnosis, Refused, Aligned };
    // The tape takes the diagnosis (negated when inverted) scaled so its largest value is
    // 1 in size.
    AlignResult alignToDiagnosis(const std::vector<double>& diagnosis, bool inverted);
    // Every value 0; always an edit.
    bool clearVector();

    // ---- label texts
    static QString cellLabel(int g); // "X=8 Z=4 I=43"
    static QString hoverLabel(const Hover& hover);
    static QString heldLabel(double held);

    // Rounded as the editors show values: "%6.3f" and "%6.2f".
    static double round3(double v);
    static double round2(double v);

private:
    bool mark();
    bool writeValue(int index, double value);

    std::array<double, herbgrid::kTapePoints> tape_{};
    bool writable_ = false;
    bool vectorEdited_ = false;
    int selected_ = herbgrid::kInitialCell;
    bool gridClicked_ = false;
    bool blinkRunning_ = false;
    bool blinkPhase_ = false;
};
