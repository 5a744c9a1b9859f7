/*
 * Finds the token under a caret and checks whether a picked cell can be replaced, on plain strings
 * and without touching a widget. PickTableToken gives a pick, storeKrvPick keeps it in a record,
 * and ReplaceTableCell later compares that record with the current text. The caller makes the
 * actual edit.
 */
#include "views/krv/krvtableedit.h"

#include <algorithm>

namespace {

constexpr int kMaxWalk = 10;
constexpr int kTokenLength = 3;

// A position outside the line counts as not blank, so a caret at the line end does not step back
// here.
bool isBlankAt(const QString& line, int i) {
    return i >= 0 && i < line.size() && line[i] == QLatin1Char(' ');
}

QString memoSuffix(KrvMemo memo) {
    switch (memo) {
    case KrvMemo::Yang: return QStringLiteral("Y");
    case KrvMemo::Yin: return QStringLiteral("I");
    case KrvMemo::Cells: break;
    }
    return QStringLiteral("MS");
}

QString position(int x, int y) {
    return QStringLiteral("X = %1, Y = %2").arg(x).arg(y);
}

} // namespace

QString TXYmc::tokenText() const {
    return token.Text() ? QString::fromUtf8(token.Text()) : QString();
}

int krvLineTokens(const QString& line) {
    CHARx text(line);
    return text.CountTokens(" ");
}

int krvTokensNeeded(KrvMemo memo) {
    return memo == KrvMemo::Cells ? 12 : 6;
}

KrvPick PickTableToken(const QStringList& lines, int caretLine, int caretColumn, KrvMemo memo) {
    KrvPick pick;
    pick.label2 = position(caretColumn, caretLine);
    if (lines.isEmpty()) return pick;
    const int y = std::clamp(caretLine, 0, int(lines.size()) - 1);
    const int x = std::max(caretColumn, 0);
    const QString& line = lines[y];
    if (line.contains(QStringLiteral("//")) || line.trimmed().isEmpty()) return pick;
    if (krvLineTokens(line) != krvTokensNeeded(memo)) {
        pick.outcome = KrvPick::TextError;
        return pick;
    }

    // A caret on a blank first moves back to the token before it, then to that token's start. In
    // "Y11 Y12", column 6 walks back to 4 and gives Y12, while column 3 steps to 2 and on to 0 for
    // Y11.
    int p = std::min(x, int(line.size()));
    for (int steps = 0; steps < kMaxWalk && p >= 1 && isBlankAt(line, p); ++steps)
        --p;
    const int reached = p;
    for (int steps = 0; steps < kMaxWalk && p > 0 && !isBlankAt(line, p - 1); ++steps)
        --p;
    // Never past the line end: a short last token must not take the line break with it.
    pick.token = line.mid(p, kTokenLength);

    int index = p;
    for (int i = 0; i < y; ++i)
        index += int(lines[i].size()) + 1;

    pick.outcome = KrvPick::Picked;
    pick.p = p;
    pick.column = reached;
    pick.line = y;
    pick.index = index;
    pick.label1 = position(reached, y);
    pick.label3 = QStringLiteral("%1 Memo_%2").arg(pick.token, memoSuffix(memo));
    return pick;
}

// Other outcomes leave the record as it was, so a click on a comment line does not lose the
// earlier pick.
void storeKrvPick(TXYmc& record, const KrvPick& pick) {
    if (pick.outcome != KrvPick::Picked) return;
    record.start = pick.index;
    record.position = pick.index;
    record.line = pick.line;
    record.token = CHARx(pick.token);
    record.picked = 1;
}

KrvReplace ReplaceTableCell(KrvMemo clicked, const TXYmc& source, const TXYmc& cell,
                            const QString& cellText) {
    KrvReplace result;
    if (clicked == KrvMemo::Cells) return result;
    const QString name = source.tokenText().trimmed();
    const QString picked = cell.tokenText();
    if (name.isEmpty() || !cell.picked || picked.trimmed().isEmpty()) return result;
    // Typing since the pick may have moved the cell. The text at the stored position must still
    // equal the token, or the wrong characters would be replaced.
    if (cell.position < 0 || cellText.mid(cell.position, picked.size()) != picked) {
        result.outcome = KrvReplace::TextError;
        return result;
    }
    result.outcome = KrvReplace::Replaced;
    result.name = name;
    result.index = cell.position;
    result.length = int(picked.size());
    return result;
}
