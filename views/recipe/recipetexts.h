#pragma once
// The texts the recipe window picks by index at run time (its hidden memos) and its
// messages, translated when read.

#include "platform/translations/stringtable.h"

#include <QString>

namespace recipetexts {

// Factor names (0..5), element names (6..11), yang organs (12..17), yin organs (18..23).
const StringTable& textSource();
// Report texts: 0..10 the column and label texts of the report, 11 the footer, 12 the
// version line (filled at print time), 13 the title.
const StringTable& frxPrint();

QString captionLabel();  // "Рецепт:"
QString sessionLabel();  // "Сеанс:"
QString timeLimitPassed();
// A solve refused for missing cells: %1 missing of 72, %2 the tables' folder.
QString cellsIncomplete(int missing, const QString& folder);
// A computation whose numbers overflowed the doubles and were refused.
QString krvNonFinite();
QString unsavedOnClose();
QString deleteQuestion();

} // namespace recipetexts
