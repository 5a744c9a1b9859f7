/*
 * Row tests for the buffer's duplicate searches; an empty wanted text matches any row text in
 * SameReg, but only an empty one in SameUser.
 */
#include "archive/pulse_record.h"

bool SameUser(const TUserRecord& wanted, const TUserRecord& row) {
    return row.FIO == wanted.FIO && row.NAME2 == wanted.NAME2 && row.NAME3 == wanted.NAME3 &&
           row.BORN == wanted.BORN;
}

bool SameReg(const TRegRecord& wanted, const TRegRecord& row) {
    return row.CREATED == wanted.CREATED && row.NOTES.startsWith(wanted.NOTES) &&
           row.TYPE.startsWith(wanted.TYPE) && row.ID_SENSOR.startsWith(wanted.ID_SENSOR);
}
