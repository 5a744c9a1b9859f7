#pragma once
// The texts the KRV window picks by index at run time (its hidden memos), translated at
// the call, plus the English labels its report prints in Chinese.

#include <QString>
#include <QStringList>

struct KrvTexts {
    QStringList memoPrt;   // report headings, from "КРВ анализ"
    QStringList memo5;     // factor, dosha and chart titles shown by the window
    QStringList memo6;     // organ names of curves 7..18
    QStringList memoLang3; // "копия от", "Идентификационный код", "№"
    QStringList acidBase;  // legend of the four acid-base rows
    QString tensionNotStored;
    // Safe reads: a line outside a table is empty.
    static QString line(const QStringList& lines, int i) {
        return i >= 0 && i < lines.size() ? lines[i] : QString();
    }
};

// The tables in the current language.
KrvTexts currentKrvTexts();
// The Russian source texts, whatever language is active.
KrvTexts sourceKrvTexts();
// The 22 lines of the window's labels in English (never translated: the Chinese report
// prints them).
const QStringList& krvEnglishLabels();

// The notice shown while cells of the current trigram table are missing: %1 the number of
// missing cells, %2 the folder of "DefaultChange.txt".
QString krvCellNotice(int missingCells, const QString& folder);
// The notice for table files that are there but were not read: a line per error of
// readErrors (one a line, each naming its file and why); empty for none.
QString krvTableReadNotice(const QString& readErrors);
// The notice for a computation whose numbers overflowed and were refused.
QString krvNonFiniteNotice();
