#pragma once
// Checks of a Qt Linguist catalogue (.ts): every live message needs a finished, non-empty
// translation that keeps the placeholders of its source (Qt's %1..%99 and %n, printf
// conversions such as %s, %i, %3.0f). Messages marked vanished or obsolete are skipped.

#include <QIODevice>
#include <QString>
#include <QStringList>

namespace tscheck {

// The placeholders of a text, sorted ("%%" is not one).
QStringList placeholders(const QString& text);

// One line per problem: "<name>: <context>: \"<source>\": <what>". An unreadable catalogue
// is one problem.
QStringList checkCatalogue(QIODevice& device, const QString& name);

} // namespace tscheck
