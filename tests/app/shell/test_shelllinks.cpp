// The shell's links as the windows see them through the registry.
#include "platform/shell/windowregistry.h"
#include "support/fakeshelllinks.h"

#include <gtest/gtest.h>

namespace {

// Each fake is a widget and a link at once: the registry holds it as a window, and as() finds the
// link on it.
struct FakeRecordingWindow : QWidget, FakeRecordingShellLink {};
struct FakeArchiveWindow : QWidget, FakeArchiveLink {};

TEST(ShellLinks, WindowsAreReachedThroughTheirLinks) {
    WindowRegistry reg;
    reg.makeRecording = [] { return new FakeRecordingWindow; };
    reg.makeArchive = [] { return new FakeArchiveWindow; };
    // Setting the factories makes no window yet, so the lookup gives null until ensureRecording
    // has run.
    auto* rec = WindowRegistry::as<RecordingShellLink>(reg.RegForm);
    EXPECT_EQ(rec, nullptr);
    reg.ensureRecording();
    reg.ensureArchive();
    rec = WindowRegistry::as<RecordingShellLink>(reg.RegForm);
    auto* arch = WindowRegistry::as<ArchiveLink>(reg.ArhiveForm);
    ASSERT_NE(rec, nullptr);
    ASSERT_NE(arch, nullptr);
    EXPECT_EQ(WindowRegistry::as<ArchiveLink>(reg.RegForm), nullptr);
    rec->BtnStartClick();
    arch->BtnRegClick();
    // The archive was clicked too, yet the recording window's list holds its own call alone.
    EXPECT_EQ(static_cast<FakeRecordingWindow*>(rec)->ownCalls,
              QStringList{QStringLiteral("rec.BtnStartClick")});
    delete reg.RegForm.data();
    delete reg.ArhiveForm.data();
    // The registry's pointer empties when the window is deleted, so the lookup gives null, not a
    // dangling link.
    EXPECT_EQ(WindowRegistry::as<RecordingShellLink>(reg.RegForm), nullptr);
}

} // namespace
