/*
 * Carries the record to and from disk in two stages, with Lines between them. Export needs
 * WriteText before SaveText, import LoadText before ReadText, because the file calls never touch
 * the record.
 */
#include "archive/pulse_buffer.h"

#include "core/text/textfile.h"

void TPulseBuffer::ClearWaves() {
    for (TWaveSlot& slot : Wave) {
        slot.TPLS = 0.0;
        slot.Y.fill(0.0);
    }
    // Reg and Lines keep their contents.
    User.ID = 0;
    User.NAME1.clear();
    User.NAME2.clear();
    User.NAME3.clear();
}

void TPulseBuffer::AddLine(const QString& line) {
    Lines.append(line);
}

void TPulseBuffer::WriteText() {
    Lines = regtext::Write(*this);
}

bool TPulseBuffer::ReadText(QString* error) {
    regtext::ParseResult parsed = regtext::Parse(Lines, olderFormMask_.get());
    if (!parsed.ok) {
        if (error) *error = parsed.error;
        return false;
    }
    // Assigns the base part only, so Lines, the dataset pointers and the mask survive.
    static_cast<TPulseRecord&>(*this) = parsed.record;
    return true;
}

bool TPulseBuffer::SaveText(const QString& path, QString* error) const {
    return textfile::writeLines(path, Lines, error);
}

bool TPulseBuffer::LoadText(const QString& path, QString* error, QString* warning) {
    // A registration file is some 150 short lines; a megabyte is no such file.
    constexpr qint64 kMaxRegistrationFileBytes = 1024 * 1024;
    textfile::ReadResult read = textfile::readLines(path, kMaxRegistrationFileBytes);
    if (!read.ok) {
        if (error) *error = read.error;
        return false;
    }
    Lines = std::move(read.lines);
    // Overwritten even when empty, clearing a caller's earlier text; a failed read leaves it
    // alone.
    if (warning) *warning = std::move(read.warning);
    return true;
}
