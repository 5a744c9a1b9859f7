/*
 * Keeps the chosen view, object and type and turns user events into calls on the host, which owns
 * the controls and does the drawing. A view choice updates the selection, synchronises the
 * controls and ends in ShowView. Two flags stop the events this causes from being handled again:
 * one silences object list changes, the other resizing.
 */
#include "views/vez/vezviewcontroller.h"

#include <QCoreApplication>

namespace vez {

const char* const kLabelObjectText = QT_TRANSLATE_NOOP("TVezForm", "Обьект");
const char* const kLabelPlaneText = QT_TRANSLATE_NOOP("TVezForm", "Вид анализа");

// The texts are translated at the time of the call, so a change of language needs a fresh call.
VezTexts TranslatedTexts() {
    const auto tr = [](const char* source) {
        return QCoreApplication::translate("TVezForm", source);
    };
    VezTexts t;
    t.labelObject = tr(kLabelObjectText);
    t.labelPlane = tr(kLabelPlaneText);
    for (std::size_t i = 0; i < t.objects.size(); ++i)
        t.objects[i] = tr(ObjectTexts[i]);
    for (std::size_t i = 0; i < t.views.size(); ++i)
        t.views[i] = tr(AnalysisViews[i].text);
    for (std::size_t i = 0; i < t.types.size(); ++i)
        t.types[i] = tr(TypeTexts[i]);
    return t;
}

namespace {
// Sets a flag for a scope and clears it however the scope is left.
class FlagScope {
public:
    // The end of the scope sets false, not the former value, so scopes on the same flag must not
    // be nested.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};
} // namespace

void VezViewController::FormCreate() {
    // Raised before the controls are synchronised and left up, so list changes draw nothing until
    // the timer or a first view choice clears it.
    objectListGuard_ = true;
    controls_ = VezControls{};
    controls_.view = 2;
    controls_.object = 0;
    controls_.type = 0;
    savedObject_ = previousView_ = currentView_ = 0;
    host_.syncControls();
}

QString VezViewController::statusText(int view, const VezTexts& texts) const {
    if (!isView(view)) return QString();
    QString shown;
    // For the type views the type's name stands in the object's place; an object out of range
    // leaves that place empty.
    if (isTypeView(view))
        shown = texts.types[static_cast<std::size_t>(clampType(controls_.type))];
    else if (isObject(controls_.object))
        shown = texts.objects[static_cast<std::size_t>(controls_.object)];
    return texts.labelObject + QStringLiteral(" - ") + shown + QStringLiteral(" ") +
           texts.labelPlane + QStringLiteral(" - ") + texts.views[static_cast<std::size_t>(view)];
}

int VezViewController::ShowView() {
    const int object = controls_.object;
    const int view = controls_.view;
    controls_.objectListEnabled = view != 2;
    host_.syncControls();
    // The range is checked before the view's size key is looked up.
    if (!isView(view)) return 0;
    host_.loadViewSize(view);
    const int type = clampType(controls_.type);
    host_.runViewOperation(view, object, type);
    host_.setStatusText(statusText(view, host_.texts()));
    host_.showPage(AnalysisViews[static_cast<std::size_t>(view)].page);
    return 1;
}

void VezViewController::PlaneListListBoxClick() {
    // Loading the view's size can resize the window, and FormResize must ignore that.
    const FlagScope windowGuard(formGuard_);
    signatureUserStepped_ = false;
    const int v = controls_.view;
    previousView_ = currentView_;
    currentView_ = v;
    {
        // Synchronising may fire ObjectListChange, which would draw the view a second time.
        const FlagScope listGuard(objectListGuard_);
        if (v == 2) {
            // Choosing the state-matrix view again keeps the object remembered before.
            if (previousView_ != 2) savedObject_ = controls_.object;
            controls_.object = 0;
        } else if (previousView_ == 2) {
            controls_.object = savedObject_;
        }
        controls_.objectListEnabled = v != 2;
        host_.syncControls();
        ShowView();
    }
    // View 11 also puts the focus on the type box, although its object list stays enabled.
    host_.focusControl(isTypeView(v) ? FocusTarget::TypeBox : FocusTarget::ObjectList);
}

void VezViewController::ObjectListChange() {
    if (!objectListGuard_) ShowView();
}

void VezViewController::TimerActiveTimer() {
    objectListGuard_ = false;
    PlaneListListBoxClick();
    ShowView();
}

VezViewController::ResizeDecision VezViewController::FormResize(bool minimisedOrMaximised,
                                                                bool ready) {
    // The window gets a decision to carry out; the default one asks for nothing.
    ResizeDecision d;
    if (formGuard_) return d;
    const FlagScope windowGuard(formGuard_);
    if (minimisedOrMaximised) {
        d.restoreNormal = true;
        return d;
    }
    if (controls_.view < 0) {
        controls_.view = 0;
        host_.syncControls();
    }
    // Before the window is ready its size is not yet the user's, so no view is named for storing.
    if (ready) d.storeView = controls_.view;
    return d;
}

} // namespace vez
