#pragma once
// TKrvForm: the KRV analysis of one recording in a child window of the main window. The
// window owns its engine and its recording; the engine computes on the Qi workers and calls
// back, and every completion redraws the four view pages. A hidden table page carries the
// KRV model's texts; the report prints six pages.

#include "core/krv/krv_engine.h"
#include "core/krv/krv_tables.h"
#include "core/wave/pulswavepacket.h"
#include "platform/shell/closequery.h"
#include "views/krv/krvsources.h"
#include "views/krv/krvtableedit.h"
#include "views/krv/krvtexts.h"
#include "views/krv/krvviews.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class ChartWidget;
class FormStorage;
class KrvQiSource;
class LanguageManager;
class MainThreadPoster;
class MainWindowLink;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class Report;
class TTabChange;
class WindowRegistry;

// What a KRV window is given by whoever opens it. Everything pointed to outlives the windows.
struct KrvWindowContext {
    MainWindowLink* main = nullptr;       // the child area and the version text of the caption
    WindowRegistry* registry = nullptr;   // its KrvForm entry names the newest window
    LanguageManager* languages = nullptr; // null: Russian
    KrvKeyState* keys = nullptr;          // shared by every KRV window; null: the window's own
    TTabChange* tables = nullptr;         // null: the program's TabChange()
    MainThreadPoster* poster = nullptr;   // null: the application's poster
    // Tests hand the engine a scripted analyser; the program leaves it empty.
    std::function<std::unique_ptr<KrvQiSource>()> makeQi;
    QString iniPath;    // "FormSetting.ini"; empty: the program folder's
    QString signFolder; // where "Signs.txt" is read; empty: the working directory
    // Shows the report modally; empty: the report preview.
    std::function<void(Report&, QWidget*)> preview;
    // Shows a warning of the table page; empty: a message box.
    std::function<void(QWidget*, const QString&)> warn;
    int unsavedCaptionDelayMs = 1500;
};

class TKrvForm : public QWidget, public EndOfRun {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 891;
    static constexpr int kDefaultHeight = 702;

    explicit TKrvForm(const KrvWindowContext& context, QWidget* parent = nullptr);
    ~TKrvForm() override;

    TKRV4_1& engine() { return *engine_; }
    TPulsWavePacket recording;
    int runCounter = 0;
    int shownModelType = 0;
    int shownGender = 0;

    void PrepareAndCompute();
    void OnAnalysisDone(int counter);
    void ShowResults();
    void ShowPulseWave(int i);
    void PrintReport();
    void ListKRVListBoxDblClick(int index);
    void Chart11DblClick(ChartWidget* chart);

    // A statistics row's stored result instead of a computation: the engine takes the block,
    // the window keeps the row's caption. 0 when the block was refused (zeros are shown).
    int ShowStoredResult(const QByteArray& dataMc, const QString& fio, double dateT,
                         const QString& notes);
    bool isStoredResult() const { return stored_; }
    // Sets the "Reg. data" caption of an unsaved recording once the delay has passed; the
    // next drawing replaces it. Closing the window first cancels it.
    void ScheduleUnsavedCaption();
    // Shows the window in the main window's child area at (1, 1) with its stored size.
    void ShowInFrame();

    // The notice about missing trigram cells: shown while the table a result was computed
    // with lacks cells (never for a stored result). The table editor updates it after "Solve".
    void UpdateCellNotice(const KrvModel& model);
    QString cellNotice() const;

    KrvCharts& charts() { return *charts_; }
    const KrvTexts& texts() const { return texts_; }
    int activeLanguage() const;

    // Controls (object names as the window's design names them).
    QListWidget* ListKRV = nullptr;
    QStackedWidget* Pages = nullptr;
    QWidget* TabSheet3 = nullptr; // Qi
    QWidget* TabSheet2 = nullptr; // doshas
    QWidget* TabSheet1 = nullptr; // acid-base balance
    QWidget* TabSheet4 = nullptr; // Qi matrix
    QWidget* TabSheet6 = nullptr; // pulse wave (no way in)
    QWidget* TabSheet8 = nullptr; // model tables
    ChartWidget* Chart11 = nullptr;
    ChartWidget* Chart7 = nullptr;
    ChartWidget* Chart6 = nullptr;
    ChartWidget* Chart1 = nullptr;
    ChartWidget* Chart9 = nullptr;
    ChartWidget* Chart8 = nullptr;
    ChartWidget* Chart13 = nullptr;
    ChartWidget* Chart2 = nullptr;
    ChartWidget* Chart3 = nullptr;
    ChartWidget* Chart14 = nullptr;
    QSplitter* QiSplitter = nullptr;
    QPlainTextEdit* Memo3 = nullptr;    // the trigram cell text
    QPlainTextEdit* Memo1 = nullptr;    // the yang names
    QPlainTextEdit* Memo2 = nullptr;    // the yin names
    QPlainTextEdit* MemoBase = nullptr; // the bases and divisors
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QCheckBox* CheckRead = nullptr;
    QButtonGroup* TypeMC = nullptr;
    QButtonGroup* CheckGender = nullptr;
    QGroupBox* TypeBox = nullptr;
    QGroupBox* GenderBox = nullptr;
    QPushButton* BtnSetChange = nullptr;
    QPushButton* BtnSolve = nullptr;
    QLabel* CellNotice = nullptr;

    // The design-time texts of the two table memos.
    static QStringList defaultCellText();
    static QStringList defaultBaseText();
    static QStringList yangPalette();
    static QStringList yinPalette();

    // The table page: picks of Memo1, Memo2 and Memo3 (in that order) and its handlers.
    TXYmc XYmc[3];
    int skipNextMouseUp = 0;
    void Memo1MouseUp(QPlainTextEdit* memo);
    void Memo1DblClick(QPlainTextEdit* memo);
    void Memo3KeyDown();
    void MemoBaseKeyDown();
    void CheckReadClick();
    void BtnSetChangeClick();
    void BtnSolveClick();
    void PickTableToken(QPlainTextEdit* memo);
    void ReplaceTableCell(QPlainTextEdit* memo);

    // The placement is kept when the program ends with the window open.
    void applicationEnds() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void buildTablePage();
    void retranslateTablePage();
    void fitTablePage();
    void FillTablePage();
    // Shows a status of the table page, kept untranslated so a language switch retranslates it.
    void SetTableStatus(QLabel* label, const char* status);
    TXYmc& pickRecord(KrvMemo memo);
    KrvMemo memoKind(const QPlainTextEdit* memo) const;
    void retranslateUi();
    // The state a language gives the charts (the bottom labels of the acid-base bars).
    void applyLanguageState();
    void siLang1ChangeLanguage();
    void FormCreate();
    void watchKeys(QWidget* w);
    void ApplyChart13Height();
    TTabChange& tables() const;

    KrvWindowContext context_;
    KrvKeyState ownKeys_;
    std::unique_ptr<KrvCharts> charts_;
    std::unique_ptr<TKRV4_1> engine_;
    std::unique_ptr<FormStorage> storage_;
    KrvTexts texts_;
    bool stored_ = false;
    QString storedCaption_;
    int missingCells_ = 0;
    QString tableReadErrors_; // of the table files, a line each; empty when all were read
    std::vector<LossyRead> lossyTableReads_; // table files read with bytes that are no UTF-8
    bool nonFinite_ = false;  // the shown results overflowed and were refused
    bool printing_ = false;
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    int chart13Height_ = 0;
    const char* label4Status_ = nullptr;
    const char* label5Status_ = nullptr;
};
