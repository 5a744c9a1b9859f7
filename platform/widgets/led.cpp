/*
 * Keeps the lamp's colour as one packed number and unpacks it in paint for the bound panel, if
 * there is one.
 */
#include "platform/widgets/led.h"

#include "platform/widgets/ledcolor.h"
#include "platform/widgets/ledpanel.h"

void TLED::SetControl(LedPanel* panel) {
    if (panel) panel_ = panel;
}

int TLED::SetColor(int color) {
    color_ = color;
    paint();
    return color_;
}

void TLED::SetValue(double value) {
    color_ = ValueToColor(value);
    paint();
}

int TLED::ValueToColor(double value) {
    const auto rgb = ledRampColor(value);
    if (!rgb) {
        // SetValue stores this result as well, so a value outside the ramp takes over the colour
        // the panel already shows.
        if (!panel_) return 0;
        const QColor c = panel_->startColor();
        return LedRgb{c.red(), c.green(), c.blue()}.colorValue();
    }
    value_ = value;
    red_ = rgb->red;
    green_ = rgb->green;
    blue_ = rgb->blue;
    return rgb->colorValue();
}

void TLED::paint() {
    if (!panel_) return;
    const LedRgb rgb = ledRgbOf(color_);
    panel_->setStartColor(QColor(rgb.red, rgb.green, rgb.blue));
}
