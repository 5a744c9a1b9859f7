#pragma once

#include <QDate>

namespace app {
// The date of the configure step (SOURCE_DATE_EPOCH when set, for reproducible builds).
QDate buildDate();
} // namespace app
