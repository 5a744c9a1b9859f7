// The language switch: which numbers it takes, Qt's own texts and the program's catalogues
// per language, one retranslation per window, and texts read by index.
#include "platform/translations/languagemanager.h"
#include "platform/translations/stringtable.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Switches the language through a LanguageManager and reads texts back from three places: Qt's own
// Cancel button, the program's catalogues, and a StringTable. Languages are numbered 1 Russian, 2
// English and 3 Chinese, with Russian active at the start. Translations belong to the whole
// application, so each test has its own manager, whose destruction takes its catalogues away
// before the next test.
QString cancelText() {
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Cancel);
    // The ampersand only marks the keyboard shortcut and would spoil the comparison.
    return box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&'));
}

class CountingWindow : public QWidget {
public:
    int changes = 0;

protected:
    // Counts the event, then passes it on so that the widget's normal handling still happens.
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::LanguageChange) ++changes;
        QWidget::changeEvent(e);
    }
};

} // namespace

TEST(LanguageManager, IgnoresNumbersOutsideTheThreeAndTheActiveOne) {
    LanguageManager lm;
    QList<int> spy;
    QObject::connect(&lm, &LanguageManager::languageChanged, [&](int n) { spy << n; });
    EXPECT_EQ(lm.activeLanguage(), 1);
    // Three numbers outside the range and the language already active; none may emit the signal.
    for (int n : {0, 4, -1, 1}) {
        lm.setActiveLanguage(n);
        EXPECT_EQ(lm.activeLanguage(), 1) << n;
    }
    EXPECT_EQ(spy.count(), 0);
    lm.setActiveLanguage(3);
    lm.setActiveLanguage(3);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0), 3);
}

TEST(LanguageManager, QtTextsAndOurCataloguesFollowTheLanguage) {
    LanguageManager lm;
    // A lambda, so the lookup is repeated after each switch. The source texts are Russian, so the
    // Russian result equals the key.
    const auto ours = [] {
        return QCoreApplication::translate("DatasetNavigator", "Удалить запись?");
    };
    EXPECT_EQ(cancelText(), "Отмена");
    EXPECT_EQ(ours(), "Удалить запись?");

    lm.setActiveLanguage(2);
    EXPECT_EQ(cancelText(), "Cancel");
    EXPECT_EQ(ours(), "Delete record?");

    lm.setActiveLanguage(3);
    EXPECT_EQ(cancelText(), "取消");
    EXPECT_EQ(ours(), "删除记录？");

    // Going back must also drop the Chinese texts, or they would still be found.
    lm.setActiveLanguage(1);
    EXPECT_EQ(cancelText(), "Отмена");
    EXPECT_EQ(ours(), "Удалить запись?");
}

TEST(LanguageManager, DatesAreShownInTheLocaleOfTheActiveLanguage) {
    struct Case {
        int language;
        QLocale::Language expected;
    };
    // Unknown numbers such as 0 and 7 fall back to Russian.
    for (const Case& c : {Case{LanguageManager::Russian, QLocale::Russian},
                          Case{LanguageManager::English, QLocale::English},
                          Case{LanguageManager::Chinese, QLocale::Chinese},
                          Case{0, QLocale::Russian}, Case{7, QLocale::Russian}})
        EXPECT_EQ(LanguageManager::localeOf(c.language).language(), c.expected) << c.language;
    LanguageManager manager;
    manager.setActiveLanguage(LanguageManager::Chinese);
    EXPECT_EQ(manager.locale().language(), QLocale::Chinese);
}

TEST(LanguageManager, EachWindowRetranslatesOncePerSwitch) {
    LanguageManager lm;
    CountingWindow window;
    window.show();
    QCoreApplication::processEvents();
    // Showing the window may deliver events of its own, so counting starts after they are
    // processed.
    window.changes = 0;
    lm.setActiveLanguage(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.changes, 1);
}

TEST(LanguageManager, DestroyingItRemovesItsCatalogues) {
    {
        // The inner scope ends the manager's life before the lookup, which must then return the
        // untranslated key.
        LanguageManager lm;
        lm.setActiveLanguage(2);
    }
    EXPECT_EQ(QCoreApplication::translate("DatasetNavigator", "Удалить запись?"),
              "Удалить запись?");
}

TEST(StringTable, LinesByIndexInTheActiveLanguage) {
    // The macro only marks the texts for translation. The lookup is made in line(), so a table
    // built before the manager still follows a later switch.
    const StringTable table("DatasetNavigator", {QT_TRANSLATE_NOOP("DatasetNavigator", "Первая запись"),
                                                 QT_TRANSLATE_NOOP("DatasetNavigator", "Последняя запись")});
    EXPECT_EQ(table.count(), 2);
    EXPECT_EQ(table.line(1), "Последняя запись");
    // An index below zero or past the end gives an empty text.
    EXPECT_EQ(table.line(-1), "");
    EXPECT_EQ(table.line(2), "");
    LanguageManager lm;
    lm.setActiveLanguage(2);
    EXPECT_EQ(table.line(0), "First record");
}
