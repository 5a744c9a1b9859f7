#include "platform/shell/windowregistry.h"

QWidget* WindowRegistry::ensure(QPointer<QWidget>& entry,
                                const std::function<QWidget*()>& factory) {
    if (entry) return entry.data();
    return makeNew(entry, factory);
}

QWidget* WindowRegistry::makeNew(QPointer<QWidget>& entry,
                                 const std::function<QWidget*()>& factory) {
    if (!factory) return nullptr;
    QWidget* w = factory();
    if (!w) return nullptr;
    entry = w;
    if (adoptChild) adoptChild(w);
    // The adoption may hand the window to a frame that refuses it and frees it.
    return entry.data();
}
