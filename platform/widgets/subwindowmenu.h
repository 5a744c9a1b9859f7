#pragma once
// A child window's system menu (restore, move, size, minimise, maximise, stay on top,
// close) is made once in the language of that moment and never follows a language switch
// by itself; this puts its items into the language active now, from Qt's own catalogue.

class QMdiSubWindow;

void retranslateSystemMenu(QMdiSubWindow* window);
