#pragma once
// A window that may refuse to close (an archive import running, a herb base not saved)
// implements this; the main window asks every child that does before the application ends.

class CloseQuery {
public:
    virtual ~CloseQuery() = default;
    // True to allow the close. applicationEnding is true when the main window closes, so
    // that a window can offer what only makes sense then (discarding its changes).
    virtual bool FormCloseQuery(bool applicationEnding) = 0;
};

// A window that keeps settings of its own (its placement, its list) when it closes
// implements this: the main window calls it for every open child once the application's
// end is settled, so the settings are kept as when the window is closed by itself.
class EndOfRun {
public:
    virtual ~EndOfRun() = default;
    virtual void applicationEnds() = 0;
};
