#pragma once
// Collects every text a user can read on a window (titles, labels, buttons, group boxes, tab
// captions, menu items, tooltips, grid headers, list items, input hints) and finds those
// left untranslated: Cyrillic outside Russian, or a raw field name of a dataset in any
// language.

#include <QString>
#include <QStringList>

#include <initializer_list>

class Dataset;
class LanguageManager;
class QWidget;

namespace textsweep {

// Every readable text on `root` and its children that are not hidden (pages of a tab or
// stack and popup menus count as shown: a click shows them), each prefixed with where it
// was found.
QStringList collect(QWidget* root);

// The texts of `collect` that break the rules of `language` (1 Russian, 2 English, 3
// Chinese): Cyrillic in English or Chinese once the product names and `data` (patient
// names and such, shown as they were entered) are taken out; a text that equals one of
// `fieldNames` in any language.
QStringList stray(QWidget* root, int language, const QStringList& fieldNames,
                  const QStringList& data = {});

// `stray` in each of the three languages, switched through `languages` (Russian again at the
// end); each finding names its language.
QStringList strayInEveryLanguage(QWidget* root, LanguageManager& languages,
                                 const QStringList& fieldNames, const QStringList& data = {});

// The field names of datasets, for `stray`.
QStringList fieldNamesOf(std::initializer_list<const Dataset*> datasets);

} // namespace textsweep
