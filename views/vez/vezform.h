#pragma once
// The VEZ analysis window: one recording, its own Qi analyser, and twelve views of the
// result for any of the nineteen analysis objects. Every request opens a new window; an
// open window can be copied with its results. The decisions live in the plain classes of
// views/vez*.h; this widget binds the controls to them.

#include "core/qi/qimatrix.h"
#include "core/signal/dayperiod.h"
#include "core/wave/pulswavepacket.h"
#include "platform/shell/closequery.h"
#include "views/vez/vezlayout.h"
#include "views/vez/pages/vezstar.h"
#include "views/vez/pages/vezsignature.h"
#include "views/vez/vezviewcontroller.h"
#include "views/vez/vezviewsizes.h"
#include "views/vez/vezwaves.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class ChartWidget;
class DecimalEdit;
class LanguageManager;
class Report;
class FormStorage;
class MainThreadPoster;
class MainWindowLink;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QPushButton;
class QStackedWidget;
class VezMatrixPage;
struct ChartMouse;
namespace vez {
struct VezReport;
}

// What a VEZ window needs from the program; copies get the same.
struct VezFormServices {
    // Where the analyser's workers hand their results back (a drained queue in tests).
    // Must outlive every window; null: the program's applicationPoster().
    MainThreadPoster* poster = nullptr;
    // The main window: its MDI area holds the windows and gives the height of the
    // three-matrix layout. Null: free-standing windows (tests).
    MainWindowLink* mainWindow = nullptr;
    // The settings file; empty: "FormSetting.ini" in the program's folder.
    QString settingsFile;
    // The interface language (the report's date is written in it); null: Russian.
    const LanguageManager* languages = nullptr;
    // Shows a built report; empty: the modal report preview.
    std::function<void(Report&, QWidget* parent)> preview;
};

class TVezForm : public QMdiSubWindow, public EndOfRun, private vez::VezViewHost {
    Q_OBJECT
public:
    explicit TVezForm(const VezFormServices& services, QWidget* parent = nullptr);
    ~TVezForm() override;

    // --- state --------------------------------------------------------------------
    TPulsWavePacket recording;
    TMatrixCi analyzer;
    vez::ObjectWaveArray objectWave;
    vez::ObjectPeriodArray objectPeriod{};
    double qi[6] = {};
    double dqi[6] = {};
    double balance[3][3] = {};
    TPULS_MAN dayPeriods;
    bool threeMatricesRequested = false;
    // The five-phase star of the U-Sin view, drawn on UsinChart.
    vez::TSTARXY star;
    vez::TSignumFaze signum;
    // The three matrix report feeders join here with their view.

    // 0 while the archive builds the window: resizes then store no size. A copy is ready
    // from its creation.
    bool VezFormReady() const { return ready_; }
    void setVezFormReady(bool ready) { ready_ = ready; }

    // --- operations -----------------------------------------------------------------
    // Builds the object waves, draws view 0 of the whole person and starts the twelve
    // channels (no message is processed in between).
    void StartAnalysis();
    void OnAnalysisEvent(int code);
    int ShowView();
    // load: the size kept for the view into the window; else the window's size into it.
    void SyncViewSize(bool load, int view);
    void BuildObjectWaves();
    int ShowPulseWave(int object);
    // Qi and deviation of the six factors of an object into qi and dqi; 0 (nothing
    // changed) for an object outside 0..18.
    int CalcObjectQi(int object);
    // Views 1, 3, 4 and 5; each returns 0 and draws nothing for an object outside 0..18.
    int ShowUSin(int object);
    int ShowQiCirculation(int object);
    // Leaves dqi in percent of the norms.
    int ShowQiCurvature(int object);
    // Fills MemoSindrom, MemoS and Chart3.
    int ShowSyndromes(int object);
    // View 2: the type's state matrix at the window's level; the balance grid hidden.
    void ShowStateMatrix(int type);
    // View 11: the state matrix's quadrant balance over the table.
    void ShowYinYangBalance(int type);
    // Views 6 and 7 (order 0 and 1); the hexagram's row, -1 for no object.
    int ShowHexagram(int object, int order);
    // The three state matrices as text on the clipboard.
    void CopyMatrixToClipboard();
    // Builds the report of the analysis as the window shows it now (redrawing the pages it
    // copies from) and previews it; the window then shows its current view again.
    void PrintReport();
    // The report without the preview; it reads nothing of the window once built.
    std::unique_ptr<vez::VezReport> BuildReport();
    // Views 8, 9 and 10 (modes 2, 1, 0): stops the timer and draws the trace; 0 for no object.
    int ShowSignature(int object, int mode);
    // A new window with this one's waves, recording and results; it never computes.
    TVezForm* CloneForm();
    // The state matrices stacked in one, two or three windows (deferred steps).
    void ShowThreeMatrices();
    bool threeMatricesRunning() const { return layoutBusy_; }

    // The element of the record hour, and the object whose colours a view of `object` takes.
    int hourElement() const;
    int colourObjectOf(int object) const;

    vez::VezViewController& viewController() { return controller_; }
    const vez::ViewSizeList& valueList() const { return valueList_; }
    int chart3Width() const { return chart3Width_; }
    void setChart3Width(int width) { chart3Width_ = width; }
    // Writes the window's settings now (also done when it closes).
    void saveSettings();

    // Routes a chart's double-clicks through Chart2DblClick (charts of later pages bind
    // themselves here).
    void bindChartDoubleClick(ChartWidget* chart);

    // --- handlers -----------------------------------------------------------------
    void TimerActiveTimer();
    void PlaneListListBoxClick();
    void ObjectListChange();
    void TypeBoxChange();
    void CheckUSinClick();
    void CheckAbsClick();
    void EditReparationDblClick();
    void CheckSmoothMCClick();
    void Btn3MClick();
    void Chart2DblClick(const QString& chart, const ChartMouse& mouse);
    void StatusBarDblClick();
    void TabSheet1Resize();
    void LabelObjectDblClick();
    void TimerMs3Timer();
    void CopyMStoclipbrd1Click();
    void BtrPrintAClick();
    void TimerSignumTimer();
    void Chart12MouseWheel(const ChartMouse& mouse);
    void Chart12MouseMove();
    void Chart12MouseLeave();

    // --- controls (object names as in the form) ----------------------------------
    QWidget* MenuPanel = nullptr;
    QLabel* LabelObject = nullptr;
    QComboBox* ObjectList = nullptr;
    QLabel* LabelPlane = nullptr;
    QComboBox* PlaneList = nullptr;
    QPushButton* BtrPrintA = nullptr;
    QStackedWidget* Pages = nullptr;
    QLabel* StatusBar = nullptr;
    ChartWidget* Chart2 = nullptr;
    QWidget* Panel2 = nullptr;
    QPushButton* Btn3M = nullptr;
    QCheckBox* CheckSmoothMC = nullptr;
    QComboBox* TypeBox = nullptr;
    QCheckBox* CheckUSin = nullptr;
    QLabel* Label6 = nullptr;
    DecimalEdit* EditReparation = nullptr;
    QLabel* LabelZero = nullptr;
    QLabel* LabelZIn = nullptr;
    QLabel* LabelZYn = nullptr;
    QCheckBox* CheckAbs = nullptr;
    ChartWidget* UsinChart = nullptr;
    ChartWidget* Chart14 = nullptr;
    ChartWidget* Chart1 = nullptr;
    QSplitter* SyndromeSplitter = nullptr;
    QPlainTextEdit* MemoSindrom = nullptr;
    ChartWidget* Chart3 = nullptr;
    VezMatrixPage* MatrixPage = nullptr; // the grids Chart5..Chart11 and Chart15
    ChartWidget* Chart4 = nullptr;       // the hexagram
    ChartWidget* Chart12 = nullptr;      // the signature trace
    QLabel* LabelFaze = nullptr;
    QTimer TimerSignum;
    QTimer TimerActive;
    QTimer TimerMs3;

    // The report's copy of the syndrome findings (" " and the last six lines of
    // MemoSindrom), rebuilt by ShowSyndromes.
    QStringList MemoS;

    // Hidden texts read by line.
    QString MemoTextSource(int line) const;
    QString MemoLang3(int line) const;
    QString MemoLangSindrom(int line) const;

    // The placement is kept when the program ends with the window open.
    void applicationEnds() override { FormClose(); }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // VezViewHost
    void syncControls() override;
    void loadViewSize(int view) override;
    void runViewOperation(int view, int object, int type) override;
    void showPage(int page) override;
    void setStatusText(const QString& text) override;
    void focusControl(vez::FocusTarget target) override;
    vez::VezTexts texts() const override;

    void buildUi();
    // Pages 1, 3, 4 and 5 (U-Sin, Qi circulation, Qi curvature, syndromes).
    void buildQiPages();
    void applyChart3Width();
    void retranslateUi();
    void fitMenuPanel();
    static constexpr int kMenuPanelWidth = 150;
    void FormCreate();
    void FormResize();
    void FormClose();
    // The window's key preview: true when the key was taken.
    bool FormKeyDown(QObject* watched, const QKeyEvent& key);
    void watchKeys(QObject* object);
    bool isLevelEdit(QObject* object) const;
    // Height the three-matrix layout may fill.
    int layoutHeight() const;
    void placeLayoutWindow(TVezForm* window, int top, int type);
    void layoutFirstWindow();
    void layoutCopy(std::size_t step);
    void layoutFinish();
    void toggleBalanceAndShow();
    void toggleSignatureTimer();
    // Draws the trace at the phase, steps it and shows the phase label.
    void stepSignature(double step);

    VezFormServices services_;
    vez::VezViewController controller_;
    vez::ViewSizeList valueList_;
    std::unique_ptr<FormStorage> storage_;
    int chart3Width_ = 250;
    bool chart3WidthApplied_ = false;
    bool ready_ = true;
    bool layoutBusy_ = false;
    std::vector<vez::MatrixWindowPlace> layoutPlan_;
    std::vector<QPointer<TVezForm>> layoutCopies_;
    bool settingsSaved_ = false;
    bool printing_ = false;
    bool closed_ = false;
    // The caption was made from the recording (on completion, or as a copy's): it no
    // longer follows the language.
    bool captionBuilt_ = false;
    // Where the focus goes once a window in the background is brought to the front.
    QPointer<QWidget> pendingFocus_;
};
