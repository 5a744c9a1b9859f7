#pragma once
// The system's reasons for a failed file operation in the interface language: the C
// library and Qt give them only in English.

#include <QString>

namespace oserror {

// The reason for the C library's error number errnum, translated where it is one a user
// meets with files; any other keeps the system's own words.
QString reason(int errnum);

} // namespace oserror
