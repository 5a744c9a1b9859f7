#pragma once
// TVEZInfo: the identification of one sensor, parsed from its reply to "Inf", plus the
// type, options and version of its reply to "Get".

#include "core/text/charx.h"

class TVEZInfo {
public:
    CHARx Name;        // the reply before the first "-", trimmed: "VEZ V3.207D4"
    CHARx VersionWord; // the second word of Name: "V3.207D4"
    CHARx Serial;      // after the first "-" up to the first ".", trimmed: "01234"
    CHARx SensorId;    // Name "-" Serial: the key of the sensor's stored settings
    CHARx IdText;      // the whole accepted reply from "VEZ" on, trimmed
    CHARx Type;        // from the option reply
    CHARx Options;     // the option text between "[" and "]"
    double Version = 1.0;

    TVEZInfo();
    // 0 when the text holds no "VEZ V" (then only Name and Serial are emptied).
    int Parse(const char* text);
    int SetText(const char* text) { return Parse(text); }
    // Parses the other's IdText, so its type, options and version stay behind.
    int Assign(const TVEZInfo& other);
    // The option part as it is after every reset.
    void ResetOptions();
};
