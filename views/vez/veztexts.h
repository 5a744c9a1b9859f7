#pragma once
// Hidden texts of the VEZ analysis window that its views read by line: factor, element
// and organ names (MemoTextSource), the copy and identification words (MemoLang3) and the
// syndrome words (MemoLangSindrom). Translated when read.

#include "platform/translations/stringtable.h"

namespace vez {

// 0..5 the factors, 6..8 the matrix captions, 9..14 the elements, 15..20 the Yang organs,
// 21..26 the Yin organs.
const StringTable& MemoTextSource();
// 0 "копия от", 1 "Идентификационный код", 2 "№".
const StringTable& MemoLang3();
// The words of the syndrome texts and of the balance captions (12 lines).
const StringTable& MemoLangSindrom();

} // namespace vez
