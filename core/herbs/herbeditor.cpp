/*
 * Keeps the tape of a herb's values and turns typed values, mouse strokes and key states into
 * edits of it. Single-value edits pass through writeValue, while aligning and clearing change the
 * whole tape at once; both routes ask mark for permission before touching the tape and then set
 * the edited flag. That flag lives until takeEditedVector hands the tape out, draw loads another
 * herb or the edits are discarded. The Shift tracker's Held value is shared by stroke, hover and
 * nudgeHeld, so the order of those calls decides what a stroke writes.
 */
#include "core/herbs/herbeditor.h"

#include "core/text/numtext.h"

#include <algorithm>
#include <cmath>

namespace {

double clampUnit(double v) {
    return std::clamp(v, -1.0, 1.0);
}

QString fixed62(double v) {
    return QString::fromStdString(numtext::formatFixedWidth(v, 6, 2));
}

// Rounds through the formatted text, so the stored number equals the one displayed; if the text
// can't be parsed, the value stays unrounded.
double roundVia(double v, int decimals) {
    return numtext::parseDouble(numtext::formatFixedWidth(v, 6, decimals)).value_or(v);
}

} // namespace

HerbVectorEditor::HerbVectorEditor() = default;

double HerbVectorEditor::round3(double v) {
    return roundVia(v, 3);
}

double HerbVectorEditor::round2(double v) {
    return roundVia(v, 2);
}

double HerbVectorEditor::tapeValue(int x) const {
    return x >= 0 && x < herbgrid::kTapePoints ? tape_[x] : 0.0;
}

void HerbVectorEditor::draw(const std::vector<double>& vector) {
    for (int x = 0; x < herbgrid::kTapePoints; ++x)
        tape_[x] = x < herbgrid::kCells && x < int(vector.size()) ? vector[x] : 0.0;
    vectorEdited_ = false;
}

std::optional<std::vector<double>> HerbVectorEditor::takeEditedVector() {
    if (!vectorEdited_) return std::nullopt;
    vectorEdited_ = false;
    return std::vector<double>(tape_.begin(), tape_.end());
}

// Without a callback, every edit is allowed.
bool HerbVectorEditor::mark() {
    return !markEdited || markEdited();
}

bool HerbVectorEditor::writeValue(int index, double value) {
    if (!writable_) return false;
    // Compared with the rounded tape value, so retyping what is shown is no edit and keeps the
    // finer stored digits: 0.123 over a stored 0.12345 changes nothing.
    if (value == round3(tape_[index])) return false;
    if (!mark()) return false;
    tape_[index] = value;
    vectorEdited_ = true;
    return true;
}

int HerbVectorEditor::movedCell(int g, GridKey key) {
    int x = herbgrid::cellX(g);
    int z = herbgrid::cellZ(g);
    switch (key) {
    case GridKey::Up: ++z; break;
    case GridKey::Down: --z; break;
    case GridKey::Left: --x; break;
    case GridKey::Right: ++x; break;
    case GridKey::PageUp: z = herbgrid::kRows; break;
    case GridKey::PageDown: z = 1; break;
    case GridKey::Home: x = 1; break;
    case GridKey::End: x = herbgrid::kColumns; break;
    }
    return herbgrid::gridIndexAt(x, z);
}

void HerbVectorEditor::selectCell(int g) {
    selected_ = std::clamp(g, 0, herbgrid::kCells - 1);
}

void HerbVectorEditor::setBlinkRunning(bool on) {
    blinkRunning_ = on;
    // Stopping resets the phase, so the next run starts from the same state.
    if (!on) blinkPhase_ = false;
}

bool HerbVectorEditor::setSelectedValue(double value) {
    // Checked first because clamping would let NaN through.
    if (!std::isfinite(value)) return false;
    return writeValue(herbgrid::vectorIndexOf(selected_), round3(clampUnit(value)));
}

void HerbVectorEditor::releaseKeys() {
    for (TDiffValue* key : {&altKey, &shiftKey, &ctrlKey})
        if (key->IsDown()) key->Update(0);
}

int HerbVectorEditor::tapeIndexAt(double x) {
    if (!std::isfinite(x)) return 0;
    // Clamped before the conversion, since a huge double doesn't fit an int. 5.9 gives 5, and the
    // upper limit of 71 keeps the mouse off the tape's extra point.
    return int(std::clamp(std::trunc(x), 0.0, double(herbgrid::kCells - 1)));
}

bool HerbVectorEditor::stroke(double x, double y) {
    if (!writable_ || !std::isfinite(y)) return false;
    const int index = tapeIndexAt(x);
    double value = round2(round3(clampUnit(y)));
    if (shiftKey.IsDown()) {
        // The first stroke after Shift goes down uses up Rise and captures the value under the
        // cursor; later strokes repeat it, drawing a level line.
        if (shiftKey.Rise != 0) {
            shiftKey.Rise = 0;
            shiftKey.Held = value;
        }
        value = shiftKey.Held;
    }
    return writeValue(index, value);
}

HerbVectorEditor::Hover HerbVectorEditor::hover(double x, double y) {
    Hover h;
    h.index = tapeIndexAt(x);
    const bool shiftDown = shiftKey.IsDown();
    h.shown = shiftDown ? shiftKey.Held : round2(std::isfinite(y) ? y : 0.0);
    // While Shift is up, Held follows the cursor, limited to the unit range: y = 1.3 shows 1.30
    // but holds 1.
    shiftKey.Held = clampUnit(h.shown);
    h.value = tape_[h.index];
    h.heldOnly = shiftDown && writable_;
    return h;
}

bool HerbVectorEditor::nudgeHeld(bool up) {
    if (!writable_ || !shiftKey.IsDown()) return false;
    const double step = ctrlKey.IsDown() ? 0.01 : 0.1;
    shiftKey.Held = round2(clampUnit(shiftKey.Held + (up ? step : -step)));
    return true;
}

HerbVectorEditor::AlignResult HerbVectorEditor::alignToDiagnosis(
    const std::vector<double>& diagnosis, bool inverted) {
    if (!writable_ || int(diagnosis.size()) < herbgrid::kTapePoints)
        return AlignResult::NotApplicable;
    std::array<double, herbgrid::kTapePoints> w{};
    double largest = 0;
    for (int x = 0; x < herbgrid::kTapePoints; ++x) {
        const double d = std::isfinite(diagnosis[x]) ? diagnosis[x] : 0.0;
        w[x] = inverted ? -d : d;
        largest = std::max(largest, std::abs(w[x]));
    }
    // Tested before mark, so an all-zero diagnosis neither divides by zero nor puts the row into
    // edit state.
    if (largest == 0) return AlignResult::ZeroDiagnosis;
    if (!mark()) return AlignResult::Refused;
    // For example, a largest size of 2 turns 0.5 into 0.25 and -2 into -1.
    for (int x = 0; x < herbgrid::kTapePoints; ++x)
        tape_[x] = w[x] / largest;
    vectorEdited_ = true;
    return AlignResult::Aligned;
}

bool HerbVectorEditor::clearVector() {
    if (!writable_ || !mark()) return false;
    tape_.fill(0.0);
    vectorEdited_ = true;
    return true;
}

QString HerbVectorEditor::cellLabel(int g) {
    return QStringLiteral("X=%1 Z=%2 I=%3").arg(herbgrid::cellX(g)).arg(herbgrid::cellZ(g)).arg(g);
}

QString HerbVectorEditor::hoverLabel(const Hover& hover) {
    if (hover.heldOnly) return heldLabel(hover.shown);
    return QStringLiteral("Z=") + fixed62(hover.shown) + QStringLiteral(" Y=") + fixed62(hover.value);
}

QString HerbVectorEditor::heldLabel(double held) {
    return QStringLiteral("Z=") + fixed62(held);
}
