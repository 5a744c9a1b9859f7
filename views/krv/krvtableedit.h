#pragma once
// The text side of the KRV table editor: picking a relation name or a cell in one of the
// three memos and writing a picked name over a picked cell. Pure functions over the memo's
// lines and caret; the table page only applies what they return.

#include "core/text/charx.h"

#include <QString>
#include <QStringList>

// Which memo a pick comes from; the value is the index of its pick record.
enum class KrvMemo { Yang = 0, Yin = 1, Cells = 2 };

// The last pick in one memo. start and position are the same character index in the
// memo's whole text (a line break counts one).
struct TXYmc {
    int start = 0;
    int line = 0;
    int position = 0;
    CHARx token;
    int picked = 0;

    QString tokenText() const;
};

struct KrvPick {
    enum Outcome { Stop, TextError, Picked };
    Outcome outcome = Stop;
    QString label2;   // always set: the caret as it was
    // Only when picked:
    QString token;
    int p = 0;        // the token's column
    int column = 0;   // the column reached by the walk over blanks
    int line = 0;     // the clamped line
    int index = 0;    // the token's index in the whole text
    QString label1;
    QString label3;
};

// Tokens of a table line: runs of blanks separate them.
int krvLineTokens(const QString& line);
// The token count a memo's lines need before anything in them can be picked.
int krvTokensNeeded(KrvMemo memo);

KrvPick PickTableToken(const QStringList& lines, int caretLine, int caretColumn, KrvMemo memo);

// Stores a pick in its record.
void storeKrvPick(TXYmc& record, const KrvPick& pick);

struct KrvReplace {
    enum Outcome { Nothing, TextError, Replaced };
    Outcome outcome = Nothing;
    QString name;   // what is written
    int index = 0;  // where in the cell text
    int length = 0; // how many characters it overwrites
};

// A double-click on a palette name with a cell picked in the cell text. Only the yang and
// yin palettes act. The cell text must still hold the picked cell where it was picked:
// typing since the pick would otherwise let the name land across two cells.
KrvReplace ReplaceTableCell(KrvMemo clicked, const TXYmc& source, const TXYmc& cell,
                            const QString& cellText);
