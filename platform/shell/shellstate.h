#pragma once
// Small pieces of shell state that several windows read: the requested recording mode, the
// automatic/manual switch, the marks of the main menu's check items and the product text of
// the captions. The main window owns the one instance and changes it; the others read it
// (the recording window also takes the automatic-gain change marker).

#include <QDate>
#include <QString>

class ShellState {
public:
    // What the recording window is asked for: 0 nothing yet, 1 registration, 2 pulse monitor.
    int RegMode = 0;
    // The mode switch `BtnAuto`: 0 automatic, 1 manual.
    int autoTag = 0;
    // `AruSensor`: the check mark (automatic gain) and the change marker that its click sets
    // and the recording window takes.
    bool aruChecked = false;
    int aruTag = 0;
    // `BtnWk`: the female-position correction applied by the channel loaders.
    bool wkChecked = false;
    // `Caption0`: the product and version text of the window captions and the splash.
    QString Caption0 = QStringLiteral("КРВ 2.3.71SG");
    // `CaptionDate2`: the build date.
    QDate CaptionDate2;

    bool manualMode() const { return autoTag != 0; }
    // Returns the change marker and clears it (the recording window's state sync).
    int takeAruChange() {
        const int t = aruTag;
        aruTag = 0;
        return t;
    }
    // The main window's caption: Caption0, a blank, then the build date as " - dd.mm.yyyy".
    QString mainCaption() const;
};
