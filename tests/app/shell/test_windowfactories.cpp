// The factories the program installs, on the main window's fixture: what the windows they
// make share.

#include "mainformfixture.h"

#include "app/recording/regform.h"
#include "app/shell/windowfactories.h"
#include "views/krv/krvform.h"
#include "views/krv/krvsources.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

// A key typed in any KRV window counts in every other one, whichever command opened it.
TEST(WindowFactories, KrvWindowsShareOneKeyState) {
    MainFormFixture f;
    KrvKeyState keys;
    registerWindowFactories({f.registry, *f.frame, f.panel, f.language,
                             f.dir.path(QStringLiteral("FormSetting.ini")), f.dir.path(),
                             [&f] { return f.driver.get(); }, &keys});
    auto* recording = qobject_cast<TRegForm*>(f.registry.ensureRecording());
    ASSERT_NE(recording, nullptr);
    recording->controller().BtnViewMsClick();
    QPointer<TKrvForm> first = qobject_cast<TKrvForm*>(f.registry.KrvForm.data());
    recording->controller().BtnViewMsClick();
    QPointer<TKrvForm> second = qobject_cast<TKrvForm*>(f.registry.KrvForm.data());
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    ASSERT_NE(first, second);

    QTest::keyPress(first.data(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(keys.key, Qt::Key_1);
    EXPECT_TRUE(keys.ctrl);
    QTest::keyPress(second.data(), Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(keys.key, Qt::Key_2);
    EXPECT_TRUE(keys.alt);
    EXPECT_FALSE(keys.ctrl);
}
