#pragma once
// Texts that code picks by index at run time (message lines, position names, hexagram
// names): a translation context and its source texts, marked for lupdate with
// QT_TRANSLATE_NOOP("<context>", "..."). Each line is translated when it is read, so it
// always follows the active language.

#include <QString>
#include <initializer_list>
#include <vector>

class StringTable {
public:
    StringTable(const char* context, std::initializer_list<const char*> sources)
        : context_(context), sources_(sources) {}

    // Line i in the active language; "" outside the table.
    QString line(int i) const;
    int count() const { return int(sources_.size()); }
    const char* context() const { return context_; }
    // The untranslated (Russian) source of line i; null outside the table.
    const char* source(int i) const;

private:
    const char* context_;
    std::vector<const char*> sources_;
};
