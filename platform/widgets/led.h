#pragma once
// Status lamp: shows a colour on a bound panel, set directly or from a value 0..100
// through the lamp's colour ramp (platform/widgets/ledcolor.h).

#include <QPointer>

class LedPanel;

class TLED {
public:
    TLED() = default;

    // Binds the lamp to a panel; a null panel leaves the previous binding in place.
    void SetControl(LedPanel* panel);
    LedPanel* Control() const { return panel_; }

    // Colour values hold red in the low byte, green in the second, blue in the third.
    int SetColor(int color);
    void SetValue(double value);
    // The ramp colour of a value. Below 0 (or NaN) nothing changes and the result is the
    // bound panel's current colour (0 without a panel).
    int ValueToColor(double value);

    int Color() const { return color_; }
    double Value() const { return value_; }
    int Red() const { return red_; }
    int Green() const { return green_; }
    int Blue() const { return blue_; }

private:
    void paint();

    QPointer<LedPanel> panel_;
    double value_ = 0.0;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    int color_ = 0;
};
