/*
 * Checks the value-to-colour ramp on its own, then through a TLED bound to a LedPanel, and lastly
 * the wait cursor guard by way of Qt's override cursor stack. A value goes through SetValue into
 * the ramp, and the result reads back from the lamp as an integer and from the panel as a QColor.
 * The cursor tests share the application-wide override stack, so they leave it empty for whatever
 * runs next.
 */
#include "platform/widgets/ledcolor.h"
#include "platform/widgets/led.h"
#include "platform/widgets/ledpanel.h"
#include "platform/widgets/waitcursor.h"

#include <QApplication>
#include <QCursor>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <stdexcept>

namespace {

TEST(LedRamp, ColourTable) {
    struct Case {
        double v;
        LedRgb rgb;
    };
    // Half steps pin the rounding: 255 * 0.5 = 127.5 gives 127 in a rising channel and 255 - 127 =
    // 128 in a falling one. At 1.0 the red is 255 / 25 = 10.2, cut to 10.
    const Case cases[] = {
        {0.0, {0, 0, 0}},
        {0.5, {0, 0, 0}},
        {1.0, {10, 0, 255}},
        {12.5, {127, 0, 255}},
        {25.0, {255, 0, 255}},
        {37.5, {255, 0, 128}},
        {50.0, {255, 0, 0}},
        {62.5, {255, 127, 0}},
        {75.0, {255, 255, 0}},
        {87.5, {128, 255, 0}},
        {100.0, {0, 255, 0}},
        {150.0, {0, 255, 0}},
        {std::numeric_limits<double>::infinity(), {0, 255, 0}},
    };
    for (const auto& c : cases) {
        const auto rgb = ledRampColor(c.v);
        ASSERT_TRUE(rgb) << c.v;
        EXPECT_EQ(*rgb, c.rgb) << c.v;
    }
    // The lamp gives the same colours as the ramp.
    TLED led;
    for (const auto& c : cases) EXPECT_EQ(led.ValueToColor(c.v), c.rgb.colorValue()) << c.v;
    EXPECT_FALSE(ledRampColor(-0.001));
    EXPECT_FALSE(ledRampColor(std::nan("")));
    // Red sits in the low byte and blue in the third: 10 + 65536 * 255 = 16711690.
    EXPECT_EQ((LedRgb{10, 0, 255}.colorValue()), 10 + 65536 * 255);
    EXPECT_EQ(ledRgbOf(LedRgb{1, 2, 3}.colorValue()), (LedRgb{1, 2, 3}));
}

QColor panelColour(const LedPanel& p) {
    return p.startColor();
}

TEST(Led, ValueDrivesThePanelAndNegativeKeepsIt) {
    LedPanel panel;
    TLED led;
    EXPECT_EQ(led.Color(), 0);
    // Without a panel a negative value gives 0 and stores nothing.
    EXPECT_EQ(led.ValueToColor(-1.0), 0);
    EXPECT_DOUBLE_EQ(led.Value(), 0.0);

    led.SetControl(&panel);
    led.SetValue(50.0);
    EXPECT_EQ(led.Color(), 255);
    EXPECT_EQ(panelColour(panel), QColor(255, 0, 0));
    EXPECT_DOUBLE_EQ(led.Value(), 50.0);
    EXPECT_EQ(led.Red(), 255);

    // Below zero and NaN keep the panel's colour and the stored value.
    led.SetValue(-5.0);
    EXPECT_EQ(led.Color(), 255);
    EXPECT_DOUBLE_EQ(led.Value(), 50.0);
    led.SetValue(std::nan(""));
    EXPECT_EQ(panelColour(panel), QColor(255, 0, 0));

    // A colour set from outside is what a negative value then keeps.
    EXPECT_EQ(led.SetColor(0x00FF00), 0x00FF00);
    EXPECT_EQ(panelColour(panel), QColor(0, 255, 0));
    led.SetValue(-1.0);
    EXPECT_EQ(led.Color(), 0x00FF00);

    led.SetValue(1.0);
    EXPECT_EQ(led.Color(), 10 + 65536 * 255);
    EXPECT_EQ(panelColour(panel), QColor(10, 0, 255));
}

TEST(Led, NullControlKeepsBindingAndDeadPanelIsForgotten) {
    auto panel = std::make_unique<LedPanel>();
    TLED led;
    led.SetControl(panel.get());
    led.SetControl(nullptr);
    // Passing null is no way to unbind: the lamp keeps its panel, and the next SetValue still
    // paints it.
    EXPECT_EQ(led.Control(), panel.get());
    led.SetValue(75.0);
    EXPECT_EQ(panelColour(*panel), QColor(255, 255, 0));

    panel.reset();
    EXPECT_EQ(led.Control(), nullptr);
    led.SetValue(100.0); // must not touch the destroyed panel
    // The lamp goes on computing its own colour without a panel: 256 * 255 is full green in the
    // middle byte.
    EXPECT_EQ(led.Color(), 256 * 255);
}

TEST(Led, PanelPaintsOffscreen) {
    LedPanel panel;
    panel.resize(20, 20);
    TLED led;
    led.SetControl(&panel);
    led.SetValue(25.0);
    const QImage img = panel.grab().toImage();
    // The centre shows the lamp colour (magenta), darkening towards the rim.
    const QColor centre = img.pixelColor(10, 10);
    EXPECT_GT(centre.red(), 200);
    EXPECT_GT(centre.blue(), 200);
    EXPECT_LT(centre.green(), 40);
}

bool overrideIsWait() {
    const QCursor* c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

TEST(WaitCursor, NestedGuardsUnwindFully) {
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        TWaitCursor outer;
        EXPECT_TRUE(overrideIsWait());
        {
            TWaitCursor inner;
            EXPECT_TRUE(overrideIsWait());
        }
        // The end of the inner guard must not take away the outer guard's wait cursor.
        EXPECT_TRUE(overrideIsWait());
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(WaitCursor, KeepsACallersOwnCursorAndSurvivesExceptions) {
    QApplication::setOverrideCursor(Qt::CrossCursor);
    try {
        TWaitCursor a;
        TWaitCursor b;
        throw std::runtime_error("long operation failed");
    } catch (const std::runtime_error&) {
    }
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // Removes the cross cursor set by the test itself. Had a guard left its entry on the stack,
    // the check below would still find a cursor.
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
