/*
 * Walks a window's widget tree, writes down what each widget displays as lines of the form "where:
 * text", and sifts those lines for raw field names and Cyrillic. The helpers append to one list,
 * from which collect removes duplicates. stray cuts each line at its first ": " to get the bare
 * text back, so add and stray must agree on that separator. The sweep over the languages lets
 * pending events run after each switch and only then calls stray.
 */
#include "support/textsweep.h"

#include "platform/datasets/dataset.h"
#include "platform/datasets/dataset_model.h"
#include "platform/shell/shellstate.h"
#include "platform/translations/languagemanager.h"

#include <QCoreApplication>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTreeView>
#include <QWidget>

#include <algorithm>

namespace textsweep {

namespace {

// isHidden tells of a widget hidden on its own account, so the children of a window never shown
// still count, where isVisible would reject them. A hidden stack page is let through and the climb
// goes on; root itself is not tested.
bool shown(QWidget* w, QWidget* root) {
    for (QWidget* x = w; x && x != root; x = x->parentWidget())
        if (x->isHidden() && !qobject_cast<QStackedWidget*>(x->parentWidget())) return false;
    return true;
}

QString name(QObject* o) {
    return QStringLiteral("%1 %2").arg(QLatin1String(o->metaObject()->className()),
                                       o->objectName());
}

void add(QStringList* out, const QString& where, const QString& text) {
    const QString t = text.trimmed();
    if (!t.isEmpty()) *out << where + QStringLiteral(": ") + t;
}

// Calls itself for submenus and lengthens the place on the way, as in "QMenuBar bar > File action
// open". An invisible action is skipped together with its submenu.
void addActions(QStringList* out, const QString& where, const QList<QAction*>& actions) {
    for (QAction* a : actions) {
        if (!a->isVisible() || a->isSeparator()) continue;
        add(out, where + QStringLiteral(" action ") + a->objectName(),
            QString(a->text()).remove(QLatin1Char('&')));
        // An action without a tooltip of its own answers with its text, which would only repeat
        // the line above.
        if (a->toolTip() != a->text())
            add(out, where + QStringLiteral(" action tooltip ") + a->objectName(), a->toolTip());
        if (QMenu* m = a->menu())
            addActions(out, where + QStringLiteral(" > ") + m->title(), m->actions());
    }
}

void headers(QStringList* out, const QString& where, QHeaderView* h) {
    if (!h || h->isHidden() || !h->model()) return;
    for (int i = 0; i < h->count(); ++i)
        if (!h->isSectionHidden(i))
            add(out, where + QStringLiteral(" header"),
                h->model()->headerData(i, h->orientation()).toString());
}

} // namespace

QStringList collect(QWidget* root) {
    QStringList out;
    add(&out, QStringLiteral("title"), root->windowTitle());
    QList<QWidget*> all = root->findChildren<QWidget*>();
    // findChildren returns descendants only, so root is put in front to have its own texts read.
    all.prepend(root);
    for (QWidget* w : all) {
        // A menu is a hidden popup until it is asked for: its items count all the same.
        if (!qobject_cast<QMenu*>(w) && !shown(w, root)) continue;
        const QString where = name(w);
        if (w != root && w->isWindow() && !qobject_cast<QMenu*>(w)) continue; // a window of its own
        add(&out, where + QStringLiteral(" tooltip"), w->toolTip());
        // Markup is reduced to plain text first; with its tags a rich label could never equal a
        // field name.
        if (auto* l = qobject_cast<QLabel*>(w))
            add(&out, where,
                Qt::mightBeRichText(l->text())
                    ? QTextDocumentFragment::fromHtml(l->text()).toPlainText()
                    : l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(&out, where, QString(b->text()).remove(QLatin1Char('&')));
        if (auto* g = qobject_cast<QGroupBox*>(w)) add(&out, where, g->title());
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) {
                add(&out, where + QStringLiteral(" tab"),
                    QString(t->tabText(i)).remove(QLatin1Char('&')));
                add(&out, where + QStringLiteral(" tab tooltip"), t->tabToolTip(i));
            }
        if (auto* e = qobject_cast<QLineEdit*>(w))
            add(&out, where + QStringLiteral(" hint"), e->placeholderText());
        if (auto* c = qobject_cast<QComboBox*>(w))
            if (!c->isEditable())
                for (int i = 0; i < c->count(); ++i)
                    add(&out, where + QStringLiteral(" item"), c->itemText(i));
        // Of a grid or tree only the column headers are read; cell contents and a table's vertical
        // header add nothing.
        if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            if (auto* table = qobject_cast<QTableView*>(v)) {
                headers(&out, where, table->horizontalHeader());
            } else if (auto* tree = qobject_cast<QTreeView*>(v)) {
                headers(&out, where, tree->header());
            }
        }
        if (auto* bar = qobject_cast<QMenuBar*>(w))
            addActions(&out, where, bar->actions());
        else if (auto* menu = qobject_cast<QMenu*>(w))
            addActions(&out, where, menu->actions());
        else
            addActions(&out, where, w->actions());
    }
    out.removeDuplicates();
    return out;
}

QStringList stray(QWidget* root, int language, const QStringList& fieldNames,
                  const QStringList& data) {
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    // The product names stay Russian in every language.
    QStringList keep{ShellState().Caption0, QStringLiteral("Крэвиан"), QStringLiteral("КРВ")};
    keep << data;
    // Longest first, because a short entry may be part of a longer one: taking "аб" out of "абв"
    // first would leave "в", which would then be reported.
    std::sort(keep.begin(), keep.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    // Besides the names given, those of every dataset a grid of the window shows.
    QStringList names = fieldNames;
    // A view adds names only when its model is itself a DatasetTableModel; a proxy model in
    // between fails the cast.
    for (QAbstractItemView* v : root->findChildren<QAbstractItemView*>())
        if (auto* m = qobject_cast<DatasetTableModel*>(v->model()))
            if (m->dataset())
                for (const FieldDef& d : m->dataset()->fieldDefs())
                    names << d.name;
    QStringList out;
    for (const QString& found : collect(root)) {
        // Only the first separator is cut, so "QLabel sum: Total: 5" gives "Total: 5".
        const QString text = found.mid(found.indexOf(QStringLiteral(": ")) + 2);
        // The whole text must match, case included. This stands before the exit for Russian, since
        // field names are reported there too, and the continue keeps a Cyrillic one from being
        // listed twice.
        if (names.contains(text)) {
            out << found + QStringLiteral("  [a field name]");
            continue;
        }
        if (language == 1) continue;
        QString rest = text;
        for (const QString& k : keep)
            if (!k.isEmpty()) rest.remove(k);
        if (rest.contains(cyrillic)) out << found;
    }
    return out;
}

QStringList strayInEveryLanguage(QWidget* root, LanguageManager& languages,
                                 const QStringList& fieldNames, const QStringList& data) {
    auto settle = [] {
        // The first call runs what the switch has queued, the second delivers posted language
        // changes to all receivers, and the third runs what their handlers queued in turn.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCoreApplication::processEvents();
    };
    QStringList out;
    for (int language :
         {LanguageManager::English, LanguageManager::Chinese, LanguageManager::Russian}) {
        languages.setActiveLanguage(language);
        settle();
        for (const QString& found : stray(root, language, fieldNames, data))
            out << QStringLiteral("[language %1] %2").arg(language).arg(found);
    }
    return out;
}

// Null datasets are skipped. A name found in two datasets stays twice, which does no harm: stray
// only asks whether the list contains a text.
QStringList fieldNamesOf(std::initializer_list<const Dataset*> datasets) {
    QStringList names;
    for (const Dataset* ds : datasets)
        if (ds)
            for (const FieldDef& d : ds->fieldDefs())
                names << d.name;
    return names;
}

} // namespace textsweep
