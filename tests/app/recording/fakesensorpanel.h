/*
 * Lets a test drive a recording window through SensorPanelLink without a real panel. The test sets
 * the public members, the window reads them back through the overrides, and commands append a line
 * such as "panel.showPanel" to a list the test owns, where the prefix tells them from other
 * entries. Plain setters such as setPulseMethod change their member and leave no line.
 */
#pragma once
// A sensor panel for the recording window's tests and benchmark: it owns the real signal
// objects, answers from plain members and records its calls in order.

#include "core/signal/beatcollector.h"
#include "core/signal/realcfft.h"
#include "core/signal/wavelhfiltre.h"
#include "core/signal/wavesplit.h"
#include "core/system/mainthreadposter.h"
#include "sensor/sensorpanellinks.h"
#include "sensor/vezinfo.h"

#include <QStringList>

struct FakeSensorPanel : SensorPanelLink {
    // Not owned; port() returns null until a test sets it.
    TMPort* driver = nullptr;
    TRealCFFT cftBank;
    TWAVE_FRAME collector;
    TaskQueuePoster poster;
    // Built from the poster, so it must stay declared after it: members are initialized in
    // declaration order.
    TWaveSplit splitter{poster};
    TWaveLHFiltre chain;
    // Not owned and not checked: it must be non-null and outlive the recorded calls.
    QStringList* calls = nullptr;
    int method = 0;
    // Independent of method: after setPulseMethod(1), methodIndex() still gives 0 until a test
    // changes this member.
    int methodItem = 0;
    bool visible = false;
    int page = 1;
    bool loaded = false;
    bool acAs = true;
    double freq = 380.0;
    int autoRestarts = 0;
    TVEZInfo sensorInfo;

    explicit FakeSensorPanel(QStringList* c) : calls(c) {}

    TMPort* port() override { return driver; }
    TRealCFFT* cft() override { return &cftBank; }
    TWAVE_FRAME* frame() override { return &collector; }
    TWaveSplit* split() override { return &splitter; }
    TWaveLHFiltre* inputFilter() override { return &chain; }
    void LogEvent(const QString& text) override { *calls << "panel.LogEvent " + text; }
    void BtnGetIdClick() override { *calls << "panel.BtnGetIdClick"; }
    const TVEZInfo& info() const override { return sensorInfo; }
    void setSensorTypeText(const QString& text) override { *calls << "panel.setSensorTypeText " + text; }
    int LoadSensorFilters() override {
        *calls << "panel.LoadSensorFilters";
        loaded = true;
        return 1;
    }
    bool filtersLoaded() const override { return loaded; }
    void ApplyAllSettings() override { *calls << "panel.ApplyAllSettings"; }
    int ShowSensorPage(int n) override {
        *calls << QStringLiteral("panel.ShowSensorPage %1").arg(n);
        // A number outside 1 to 4 is recorded but leaves the page as it was: ShowSensorPage(5) on
        // page 2 keeps 2 and still returns 1.
        if (n >= 1 && n <= 4) page = n;
        return 1;
    }
    int shownPage() const override { return page; }
    int pulseMethod() const override { return method; }
    void setPulseMethod(int m) override { method = m; }
    void clearAutoRestarts() override { autoRestarts = 0; }
    double freqSensorValue() const override { return freq; }
    QString freqSensorText() const override { return QString::number(freq); }
    QString methodCaption() const override { return QStringLiteral("Метод регистрации пульса"); }
    QStringList methodItems() const override {
        return {QStringLiteral(" Це-Май (Китай) - с 12 позиций"),
                QStringLiteral("Триграмм - с 1 позиции")};
    }
    int methodIndex() const override { return methodItem; }
    bool acAsData() const override { return acAs; }
    void setAcAsData(bool on) override { acAs = on; }
    bool panelVisible() const override { return visible; }
    void showPanel() override {
        *calls << "panel.showPanel";
        visible = true;
    }
    void hidePanel() override {
        *calls << "panel.hidePanel";
        visible = false;
    }
};

