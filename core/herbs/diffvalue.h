#pragma once
// A key's state as the herb editors track it: the present value, the last change and
// whether that change was a rise or a fall, and a value the editor holds while the key
// is down.

class TDiffValue {
public:
    void Update(double value) {
        Change = value - Current;
        if (Change > 0) {
            Rise = Change;
            Fall = 0;
        } else if (Change < 0) {
            Fall = Change;
            Rise = 0;
        }
        Current = value;
    }
    bool IsDown() const { return Current != 0; }

    double Current = 0;
    double Change = 0;
    double Rise = 0;
    double Fall = 0;
    double Held = 0;
};
