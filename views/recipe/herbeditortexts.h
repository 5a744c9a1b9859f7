#pragma once
// Texts of the herb editors picked by index: the factor, element and organ names shown
// for a grid cell or tape point.

#include "platform/translations/stringtable.h"

// 24 lines: factors 0..5, elements 6..11, yang organs 12..17, yin organs 18..23.
const StringTable& herbMemoTextSource();
// "organ - factor" of a grid cell (1-based column x and row z).
QString herbCellName(int x, int z);
