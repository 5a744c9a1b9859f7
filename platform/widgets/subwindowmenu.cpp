#include "platform/widgets/subwindowmenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QMenu>

void retranslateSystemMenu(QMdiSubWindow* window) {
    QMenu* menu = window ? window->systemMenu() : nullptr;
    if (!menu) return;
    // Qt's own texts of the menu, in the order it adds them.
    static const char* const kItems[] = {"&Restore",  "&Move",        "&Size", "Mi&nimize",
                                         "Ma&ximize", "Stay on &Top", "&Close"};
    QList<QAction*> items;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) items << a;
    if (items.size() != int(std::size(kItems))) return; // a menu of its own: left alone
    for (int i = 0; i < items.size(); ++i)
        items[i]->setText(QCoreApplication::translate("QMdiSubWindow", kItems[i]));
}
