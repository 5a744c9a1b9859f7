/*
 * Checks an index against the table and translates its source text anew on each read.
 */
#include "platform/translations/stringtable.h"

#include <QCoreApplication>

QString StringTable::line(int i) const {
    const char* s = source(i);
    return s ? QCoreApplication::translate(context_, s) : QString();
}

const char* StringTable::source(int i) const {
    return i >= 0 && i < count() ? sources_[std::size_t(i)] : nullptr;
}
