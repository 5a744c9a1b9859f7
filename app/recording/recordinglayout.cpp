/*
 * Computes new panel sizes from the current ones, without touching any widget.
 */
#include "app/recording/recordinglayout.h"

RecorderPanelLayout ArrangeRecorderPanels(const RecorderPanelSizes& sizes, int force) {
    RecorderPanelLayout out;
    out.panel2Height = sizes.panel2Height;
    const double ratio = sizes.panel10Height > 0
                             ? static_cast<double>(sizes.panel2Height) / sizes.panel10Height
                             : 0.0;
    // Heights 400 and 100 give 0.25 and stay; 450 and 50 give 0.11, so the lower panel takes 100
    // of 500. A zero panel10Height counts as ratio 0.
    if (force || ratio < 0.2 || ratio > 5.0)
        out.panel2Height =
            static_cast<int>(20.0 * (sizes.panel10Height + sizes.panel2Height) * 0.01);
    out.panel4Height = out.panel2Height / 2;
    out.halfWidth = sizes.panel2Width / 2;
    out.outerWidth = out.halfWidth / 3;
    return out;
}
