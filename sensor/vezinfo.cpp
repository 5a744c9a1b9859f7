/*
 * Cuts a sensor's identification reply into name, version word, serial and settings key.
 */
#include "sensor/vezinfo.h"

#include <string>

TVEZInfo::TVEZInfo() {
    ResetOptions();
}

void TVEZInfo::ResetOptions() {
    Options.SetText(nullptr);
    Type.SetText("V1.0 SRS");
    Version = 1.0;
}

int TVEZInfo::Parse(const char* text) {
    Name.SetText(nullptr);
    Serial.SetText(nullptr);
    if (!text) return 0;
    const std::string all = text;
    if (all.find("VEZ V") == std::string::npos) return 0;

    CHARx t(all.substr(all.find("VEZ")).c_str());
    t.Trim();
    IdText.SetText(t.c_str());

    Name.SetText(t.Token(1, "-"));
    Name.Trim();
    VersionWord.SetText(Name.Token(2, " "));

    // For "VEZ V3.207D4-01234.x" the second dash token is "01234.x", and its part before the dot
    // leaves "01234".
    CHARx afterDash(t.Token(2, "-"));
    Serial.SetText(afterDash.Token(1, "."));
    Serial.Trim();

    // The null checks keep an empty text's pointer out of the %s conversions.
    SensorId.Format("%s-%s", Name.c_str() ? Name.c_str() : "",
                    Serial.c_str() ? Serial.c_str() : "");
    return 1;
}

int TVEZInfo::Assign(const TVEZInfo& other) {
    return Parse(other.IdText.c_str());
}
