#pragma once
// Which view of the VEZ analysis window shows what: the object, view and type chosen on
// the window's lists, the object remembered while the state-matrix view forces the whole
// person, the guards of the lists and of the window, and the decisions of a view change
// and of showing a view. The window carries them out through VezViewHost; tests use a
// recording fake.

#include "views/vez/vezobjects.h"

#include <QString>

#include <array>

namespace vez {

// Texts the status line and the lists are made of (translated by the window).
struct VezTexts {
    QString labelObject; // "Обьект"
    QString labelPlane;  // "Вид анализа"
    std::array<QString, kObjectCount> objects;
    std::array<QString, kViewCount> views;
    std::array<QString, 3> types;
};
// The texts in the active language (the Russian sources without a translator).
VezTexts TranslatedTexts();
extern const char* const kLabelObjectText;
extern const char* const kLabelPlaneText;

enum class FocusTarget { ObjectList, TypeBox };

// The values on the window's lists.
struct VezControls {
    int object = 0; // ObjectList index
    int view = 2;   // PlaneList index
    int type = 0;   // TypeBox index
    bool objectListEnabled = true;
};

class VezViewHost {
public:
    virtual ~VezViewHost() = default;
    // Puts the controller's control values on the controls, running no handler.
    virtual void syncControls() = 0;
    // Loads the window size kept for the view.
    virtual void loadViewSize(int view) = 0;
    // Draws the view's operation (an object outside 0..18 draws nothing).
    virtual void runViewOperation(int view, int object, int type) = 0;
    virtual void showPage(int page) = 0;
    virtual void setStatusText(const QString& text) = 0;
    virtual void focusControl(FocusTarget target) = 0;
    virtual VezTexts texts() const = 0;
};

class VezViewController {
public:
    explicit VezViewController(VezViewHost& host) : host_(host) {}

    VezControls& controls() { return controls_; }
    const VezControls& controls() const { return controls_; }

    int savedObject() const { return savedObject_; }
    int previousView() const { return previousView_; }
    int currentView() const { return currentView_; }
    // Set at creation until the first display; set while a view change moves the list.
    bool objectListGuard() const { return objectListGuard_; }
    // The window's re-entry guard: set while a view change or a resize is handled.
    bool formGuard() const { return formGuard_; }
    // The signature views' flag "the user stepped the phase"; a view change clears it.
    bool signatureUserStepped() const { return signatureUserStepped_; }
    void setSignatureUserStepped(bool on) { signatureUserStepped_ = on; }

    // Creation: view 2, object 0, type 0; the object list's guard set.
    void FormCreate();
    // The current view for the current object and type; 0 for a view outside 0..11.
    int ShowView();
    // The view list's choice (already in controls().view): the view change.
    void PlaneListListBoxClick();
    // A user's choice of object: ShowView unless the object list's guard is set.
    void ObjectListChange();
    // The first display, once after creation.
    void TimerActiveTimer();

    // The status line of a view for the current object and type.
    QString statusText(int view, const VezTexts& texts) const;

    struct ResizeDecision {
        bool restoreNormal = false; // set the window back to normal (deferred)
        int storeView = -1;         // store the size for this view; -1 none
    };
    // A resize of the window: a minimised or maximised window goes back to normal (its
    // size is stored once it is normal again); otherwise the size is stored for the
    // current view when the window is ready. Nothing while the window's guard is set.
    ResizeDecision FormResize(bool minimisedOrMaximised, bool ready);

private:
    VezViewHost& host_;
    VezControls controls_;
    int savedObject_ = 0;
    int previousView_ = 0;
    int currentView_ = 0;
    bool objectListGuard_ = false;
    bool formGuard_ = false;
    bool signatureUserStepped_ = false;
};

} // namespace vez
