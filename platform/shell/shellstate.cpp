/*
 * Builds the main window's caption from the product text and the build date.
 */
#include "platform/shell/shellstate.h"

QString ShellState::mainCaption() const {
    const QString date = CaptionDate2.isValid()
                             ? QStringLiteral(" - %1.%2.%3")
                                   .arg(CaptionDate2.day(), 2, 10, QLatin1Char('0'))
                                   .arg(CaptionDate2.month(), 2, 10, QLatin1Char('0'))
                                   .arg(CaptionDate2.year(), 4, 10, QLatin1Char('0'))
                             : QString();
    // An invalid date leaves Caption0 and one trailing blank; 5 March 2024 adds " - 05.03.2024"
    // after that blank.
    return Caption0 + QLatin1Char(' ') + date;
}
