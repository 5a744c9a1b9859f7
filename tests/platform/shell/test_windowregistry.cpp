/*
 * Checks the registry that makes the shell's windows through assignable factories and remembers
 * them in pointers that turn null when a window dies. The ensure calls reuse a living window,
 * while the new calls make another each time; a fresh window passes through the adoption hook if
 * one is set. The last test covers the shell's caption and mode flags.
 */
#include "platform/shell/closequery.h"
#include "platform/shell/shellstate.h"
#include "platform/shell/windowregistry.h"

#include <gtest/gtest.h>

namespace {

struct Closing : QWidget, CloseQuery {
    bool FormCloseQuery(bool) override { return true; }
};

TEST(WindowRegistry, SingleWindowsAreMadeOnceAndForgottenWhenDestroyed) {
    WindowRegistry reg;
    int made = 0;
    QList<QWidget*> adopted;
    reg.adoptChild = [&](QWidget* w) { adopted << w; };
    EXPECT_EQ(reg.ensureArchive(), nullptr); // no factory: nothing happens

    reg.makeArchive = [&] {
        ++made;
        return new QWidget;
    };
    QWidget* a = reg.ensureArchive();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reg.ensureArchive(), a);
    EXPECT_EQ(made, 1);
    // One adoption for two calls: a reused window is not handed over again.
    EXPECT_EQ(adopted, QList<QWidget*>{a});
    EXPECT_EQ(reg.ArhiveForm.data(), a);

    delete a;
    EXPECT_TRUE(reg.ArhiveForm.isNull());
    QWidget* b = reg.ensureArchive();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(reg.ArhiveForm.data(), b);
    delete b;
}

TEST(WindowRegistry, ManyWindowKindsMakeOneOnEveryCallAndNameTheLatest) {
    WindowRegistry reg;
    EXPECT_EQ(reg.newStatistics(), nullptr);
    reg.makeStatistics = [] { return new QWidget; };
    QWidget* s1 = reg.newStatistics();
    QWidget* s2 = reg.newStatistics();
    EXPECT_NE(s1, s2);
    EXPECT_EQ(reg.KrvStatForm.data(), s2);
    delete s2;
    EXPECT_TRUE(reg.KrvStatForm.isNull()); // the older one is not named again
    // Still alive although no entry names it, so it has to be freed through the caller's own
    // pointer.
    delete s1;
}

TEST(WindowRegistry, AnAdoptionThatFreesTheWindowGivesNull) {
    WindowRegistry reg;
    reg.makeRecording = [] { return new QWidget; };
    reg.adoptChild = [](QWidget* w) { delete w; };
    // The result must come from the tracked pointer after the hook has run; the factory's raw
    // pointer would dangle here.
    EXPECT_EQ(reg.ensureRecording(), nullptr);
    EXPECT_TRUE(reg.RegForm.isNull());
}

TEST(WindowRegistry, EntriesSeenThroughTheirInterfaces) {
    WindowRegistry reg;
    Closing closing;
    QWidget plain;
    // Entries do not own their windows, so objects on the stack can be entered.
    reg.RegForm = &closing;
    reg.HelpForm = &plain;
    EXPECT_EQ(WindowRegistry::as<CloseQuery>(reg.RegForm), static_cast<CloseQuery*>(&closing));
    EXPECT_EQ(WindowRegistry::as<CloseQuery>(reg.HelpForm), nullptr);
    EXPECT_EQ(WindowRegistry::as<CloseQuery>(reg.KrvForm), nullptr);
}

TEST(ShellState, CaptionAndChangeMarker) {
    ShellState s;
    s.CaptionDate2 = QDate(2026, 3, 7);
    EXPECT_EQ(s.mainCaption(), QStringLiteral("КРВ 2.3.71SG  - 07.03.2026"));
    EXPECT_FALSE(s.manualMode());
    s.autoTag = 1;
    EXPECT_TRUE(s.manualMode());
    s.aruTag = 1;
    EXPECT_EQ(s.takeAruChange(), 1);
    // Taking the marker also clears it, so one change is reported once.
    EXPECT_EQ(s.takeAruChange(), 0);
}

} // namespace
