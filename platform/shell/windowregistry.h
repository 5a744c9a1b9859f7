#pragma once
// The windows of the run, one entry per window kind, and the factories that make the
// windows the shell opens on demand. The application entry makes the one registry and
// hands it to the windows; an entry is null once its window is destroyed, and names the
// most recently made window of its kind.

#include <QPointer>
#include <QWidget>
#include <functional>

class WindowRegistry {
public:
    WindowRegistry() = default;
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    QPointer<QWidget> MainForm;
    QPointer<QWidget> SensorForm;
    QPointer<QWidget> SplashForm;
    QPointer<QWidget> ArhiveForm;
    QPointer<QWidget> RegForm;
    QPointer<QWidget> HelpForm;
    QPointer<QWidget> KrvStatForm;
    QPointer<QWidget> KrvForm;
    QPointer<QWidget> VezForm;
    QPointer<QWidget> ReceptForm;

    // Filled at start-up by the windows that exist; a command whose factory is empty does
    // nothing. A factory returns a new window that is not shown yet.
    std::function<QWidget*()> makeArchive;
    std::function<QWidget*()> makeRecording;
    std::function<QWidget*()> makeStatistics;
    std::function<QWidget*()> makeRecipe;

    // Takes a newly made child window into the main window's child area (installed by the
    // main window). Without it a window made here stays a top-level window.
    std::function<void(QWidget*)> adoptChild;

    // The archive and the recording window are single: made by their factory only while
    // their entry is null. Null when there is neither a window nor a factory.
    QWidget* ensureArchive() { return ensure(ArhiveForm, makeArchive); }
    QWidget* ensureRecording() { return ensure(RegForm, makeRecording); }
    // The statistics and recipe windows: a new one on every call.
    QWidget* newStatistics() { return makeNew(KrvStatForm, makeStatistics); }
    QWidget* newRecipe() { return makeNew(ReceptForm, makeRecipe); }

    // The window of an entry seen through one of its interfaces; null when the entry is
    // null or its window does not implement the interface.
    template <class Link>
    static Link* as(const QPointer<QWidget>& entry) {
        return dynamic_cast<Link*>(entry.data());
    }

private:
    QWidget* ensure(QPointer<QWidget>& entry, const std::function<QWidget*()>& factory);
    QWidget* makeNew(QPointer<QWidget>& entry, const std::function<QWidget*()>& factory);
};
