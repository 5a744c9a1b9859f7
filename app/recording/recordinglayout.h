#pragma once
// The proportions of the recording window's panels: the position panel below the recorder
// keeps a fifth of the height unless the user has set a sane share of their own, and the
// twelve position charts split their rows into halves and thirds.

struct RecorderPanelSizes {
    int panel10Height = 0; // the recorder and its side pages
    int panel2Height = 0;  // the twelve position charts
    int panel2Width = 0;
};

struct RecorderPanelLayout {
    int panel2Height = 0;
    int panel4Height = 0; // the upper row of position charts
    int halfWidth = 0;    // Panel6 and Panel9: the left half of each row
    int outerWidth = 0;   // each outer chart of a group of three
};

// ArrangePanels: with force, or a height share of the position panel below 0.2 or above
// 5.0, the position panel takes a fifth of the total height.
RecorderPanelLayout ArrangeRecorderPanels(const RecorderPanelSizes& sizes, int force);
