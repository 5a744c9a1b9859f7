#pragma once
// The herb editors of the recipe window's "Ресурсы" page: the colour grid "Матрица" with
// its value edit and the drawn tape "Лента" with the diagnosis laid over it. The widget
// binds HerbVectorEditor to the controls and to the herb base: it draws the current herb,
// writes pending edits into "Ms72" before a post and watches the window's keys.

#include "core/herbs/herbeditor.h"

#include <QWidget>
#include <functional>
#include <vector>

class ChartSeries;
class ChartWidget;
class DecimalEdit;
class HerbDataSet;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;

class HerbEditorPages : public QWidget {
    Q_OBJECT
public:
    // With pageControl the two pages go into the window's own tab control, and this
    // widget only holds them (it stays hidden); else it shows a tab control of its own.
    explicit HerbEditorPages(QWidget* parent = nullptr, QTabWidget* pageControl = nullptr);
    ~HerbEditorPages() override;

    // Draws the base's current herb and stores edits before its posts. The base must
    // outlive the binding (detach() or the widget's end).
    void attach(HerbDataSet* base);
    void detach();
    // Watches the keys of window (Alt, Shift, Ctrl, the grid's keys, Shift + Up/Down on the
    // tape) before its controls see them.
    void watchKeysOf(QWidget* window);

    // The base is writable here: open, held by this window and no solve running.
    void setBaseWritable(bool on);
    bool baseWritable() const { return writable_; }
    // The diagnosis laid over the tape (72 or 73 values, the 73rd 0 when missing; empty:
    // none).
    void setDiagnosis(const std::vector<double>& diagnosis);

    // Draws the herb's vector on the tape and the grid.
    void drawVector(const std::vector<double>& vector);
    // The base's before-post step: pending edits become the row's "Ms72".
    void storeHerbVector();

    // The window's collaborators: called after the tape's values were redrawn by an
    // editor command (the window's correlation chart follows them), and after edits were
    // written into the row (the ranking is stale until the next solve).
    std::function<void(const std::vector<double>& tape)> onTapeRedrawn;
    std::function<void()> onVectorStored;

    HerbVectorEditor& editor() { return editor_; }

    QTabWidget* PageControl2 = nullptr;
    QWidget* TabSheet6 = nullptr;
    QWidget* TabSheet7 = nullptr;
    QFrame* Panel6 = nullptr;
    ChartWidget* DBChart2 = nullptr;
    ChartSeries* Series1 = nullptr;
    DecimalEdit* CalcValue = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label2 = nullptr;
    QTimer* TimerMS = nullptr;
    QTimer* TimerTxtCalc = nullptr;
    ChartWidget* Chart4 = nullptr;
    ChartSeries* Series11 = nullptr;
    ChartSeries* Series4 = nullptr;
    QCheckBox* CheckDiagnos = nullptr;
    QCheckBox* CheckInvertD = nullptr;
    QPushButton* BtnD2S = nullptr;
    QPushButton* BtnClrS = nullptr;
    QLabel* LabelLenta = nullptr;
    QLabel* LabelLenta2 = nullptr;
    QLabel* LabelLenta3 = nullptr;

    // The window's actions, reachable for its key preview and for tests.
    void Series1Click(int g);
    void CalcValueChange(double value);
    void BtnD2SClick();
    void BtnClrSClick();
    // One step of the tape's mouse: a press or a move at chart position (x, y).
    void tapeMouse(double x, double y, bool leftHeld);
    // The grid's and the tape's keys; true when the key was taken.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildGridPage();
    void buildTapePage();
    void retranslateUi();
    void showTapeNames(int index);
    void updateState();
    void applyInversion();
    void showTape();
    void showSelection();
    void restoreCellColor(int g);
    void blinkTick();
    void startBlink();
    void stopBlink();
    void setCalcValueSilently(double value);
    bool markHerbEdited();
    bool gridPageShown() const;
    bool tapePageShown() const;
    void trackModifier(int key, double state);

    HerbVectorEditor editor_;
    HerbDataSet* base_ = nullptr;
    QWidget* keyWindow_ = nullptr;
    bool writable_ = false;
    std::vector<double> diagnosis_;
    int hoverIndex_ = -1;
};
