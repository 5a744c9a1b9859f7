#pragma once
// What the recording, archive and analysis windows need of the main window. The main
// window implements it; tests pass a fake.

#include <QString>

class QMdiArea;
class ShellState;

class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;

    virtual ShellState& shell() = 0;
    // The active sensor tab: its caption, its hint (the scanner entry, later the
    // identification) and its port. Empty texts when there is no tab.
    virtual QString activeTabCaption() const = 0;
    virtual QString activeTabHint() const = 0;
    virtual QString activeTabPort() const = 0;
    // The frame's child area; the child windows are its sub-windows.
    virtual QMdiArea* mdiArea() = 0;
    // The splash picture serves as the about window.
    virtual void showSplash() = 0;
    virtual void hideSplash() = 0;
    virtual void toggleSplash() = 0;
};
