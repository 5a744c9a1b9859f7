// The sensor panel's window offscreen: defaults, stored properties (good, broken, round
// trip), handlers reaching their objects, the language switch, the grid and the log, a
// clean end with the port open, and screenshots of every page.
#include "support/textsweep.h"
#include "tests/app/sensor/sensorformfixture.h"

#include "core/signal/realf.h"
#include "core/text/numtext.h"
#include "platform/datasets/dataset_model.h"
#include "platform/translations/languagemanager.h"
#include "platform/widgets/ledpanel.h"
#include "platform/widgets/numberedit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {

// A control's value as text: check boxes 1/0, numbers locale-free, radio groups their id.
QString valueOf(QObject* o) {
    // The first cast that fits decides. A type not listed here gives "?", which matches no value
    // in the tables, so a new kind of control has to be added here before it can be compared.
    if (auto* c = qobject_cast<QCheckBox*>(o)) return c->isChecked() ? "1" : "0";
    // The shortest form drops trailing zeros: 390.0 reads "390" and 0.33 reads "0.33". The
    // expected texts in the tables must be spelled the same way.
    if (auto* d = qobject_cast<QDoubleSpinBox*>(o))
        return QString::fromStdString(numtext::formatShortest(d->value()));
    if (auto* i = qobject_cast<QSpinBox*>(o)) return QString::number(i->value());
    // Qt gives -1 when no button of the group is checked, so an unset group never passes as choice
    // 0.
    if (auto* g = qobject_cast<QButtonGroup*>(o)) return QString::number(g->checkedId());
    if (auto* e = qobject_cast<QLineEdit*>(o)) return e->text();
    // A page is named by its object name, as in the stored ActivePage, because its caption changes
    // with the language. The tab widget must have at least one page, or currentWidget is null.
    if (auto* t = qobject_cast<QTabWidget*>(o)) return t->currentWidget()->objectName();
    return "?";
}

QString valueOf(TSensorForm& form, const char* name) {
    QObject* o = form.findChild<QObject*>(name);
    EXPECT_NE(o, nullptr) << name;
    // EXPECT_NE does not stop the test, so a missing control gives an empty text and the rest of a
    // table is still checked.
    return o ? valueOf(o) : QString();
}

// Every stored key with a value other than its default that the control can hold.
const std::vector<std::pair<const char*, const char*>> kStored = {
    {"CheckHf1.Checked", "true"},
    {"CheckHf2.Checked", "true"},
    {"CheckKu.Checked", "false"},
    {"CheckLf1.Checked", "true"},
    {"CheckLf2.Checked", "true"},
    {"CheckS0.Checked", "true"},
    {"CheckS1.Checked", "true"},
    {"CheckS2.Checked", "true"},
    {"EditHf1.Value", "5.5"},
    {"EditHf2.Value", "6.5"},
    {"EditKu.Value", "2.25"},
    {"CheckInvertY.Checked", "true"},
    {"FiltreEnabled.Checked", "false"},
    {"PageControl1.ActivePage", "TabSheet3"},
    {"EditFreqSensor.Value", "380.5"},
    {"EditS1u.Value", "2.5"},
    {"EditS2u.Value", "3.5"},
    {"EditS0.Value", "600"},
    {"CheckF2Cft.Checked", "false"},
    {"EditFFT1.Value", "0.75"},
    {"EditFFT2.Value", "20"},
    {"EditFFTdF.Value", "0.2"},
    {"FTRegim.ItemIndex", "2"},
    {"EddF.Value", "0.5"},
    {"EdDim.Value", "40"},
    {"EdF1.Value", "0.6"},
    {"EdF2.Value", "10"},
    {"EdType.ItemIndex", "2"},
    {"ChcF2.Checked", "false"},
    {"Check1AveragePls.Checked", "false"},
    {"Check1Len1.Checked", "false"},
    {"Check1P1.Checked", "false"},
    {"CheckPozPls1.Checked", "false"},
    {"Edit1Len1.Value", "4"},
    {"Edit1Len2.Value", "7"},
    {"Edit1P1.Value", "35"},
    {"Edit1P2.Value", "40"},
    {"Edit1PlsPoz.Value", "45"},
    {"CheckLineMonitor.Checked", "false"},
    {"EdLineMonitor.Value", "9"},
    {"EditFFTNum.Value", "50"},
    {"EditLf1.Value", "5"},
    {"EditLf2.Value", "6"},
    {"EditS1.Value", "7"},
    {"EditS2.Value", "8"},
    {"CheckAutoFreq.Checked", "false"},
    {"CheckAcAsData.Checked", "false"},
    {"CheckAcAsSplit.Checked", "false"},
    {"NoCheckAllProperty.Checked", "true"},
    {"MetodPulse.ItemIndex", "0"},
    {"EditKtRealF.Value", "1.5"},
    {"EditDiffCft.Value", "2"},
    {"CheckDiffY.Checked", "true"},
    {"CheckLf3.Checked", "true"},
    {"EditLf3.Value", "11"},
    {"EditHf3.Value", "12.5"},
    {"CheckHf3.Checked", "true"},
};

// The control behind a key and the value it shows for the stored text.
std::pair<std::string, QString> expectedShown(const char* key, const char* value) {
    // The part before the dot is the object name and the rest only says which property is stored:
    // "CheckHf1.Checked" with "true" becomes {"CheckHf1", "1"}. Numbers and page names pass
    // through unchanged.
    const QString k(key);
    const std::string name = k.section('.', 0, 0).toStdString();
    QString v(value);
    if (v == "true") v = "1";
    if (v == "false") v = "0";
    return {name, v};
}

// Must run before make(), since the form gets its stored values while it is created. The values
// are written as text, so a test can also store what a control would never save itself; sync puts
// them on disk before the form opens the file.
void writeIni(const QString& path, const std::vector<std::pair<const char*, const char*>>& values) {
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup("SensorForm");
    for (const auto& [k, v] : values)
        ini.setValue(k, v);
    ini.endGroup();
    ini.sync();
}

} // namespace

// No stored file is written beforehand, so what the controls show comes from the form itself and
// from the set-ups it runs.
TEST(SensorForm, EveryControlStartsAtItsDefault) {
    SensorFormFixture f;
    TSensorForm& form = f.make();
    EXPECT_EQ(form.windowTitle(), "Управление датчиком пульса");
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    // EditFFT2, EditFFTNum and EdDim are left out on purpose: the set-ups write computed values
    // into them, and they are compared with the banks further down.
    const std::pair<const char*, const char*> defaults[] = {
        {"EditFreqSensor", "372"},
        {"SolveFreqSensor", "..."},
        {"EditErrorS", "..."},
        {"CheckAutoFreq", "1"},
        {"EditFFT1", "0.5"},
        {"EditFFTdF", "0.1"},
        {"CheckF2Cft", "1"},
        {"FTRegim", "0"},
        {"CheckActiveCFT", "1"},
        {"CheckAcAsData", "1"},
        {"EditDiffCft", "1"},
        {"CheckDiffY", "0"},
        {"CheckInvertY", "0"},
        {"CheckKu", "1"},
        {"EditKu", "0.33"},
        {"CheckS0", "1"},
        {"CheckS1", "0"},
        {"CheckS2", "0"},
        {"EditS0", "50"},
        {"EditS1", "4"},
        {"EditS2", "4"},
        {"EditS1u", "1"},
        {"EditS2u", "1"},
        {"CheckLf1", "0"},
        {"CheckLf2", "0"},
        {"CheckLf3", "0"},
        {"EditLf1", "4"},
        {"EditLf2", "4"},
        {"EditLf3", "4"},
        {"CheckHf1", "1"},
        {"CheckHf2", "0"},
        {"CheckHf3", "0"},
        {"EditHf1", "16"},
        {"EditHf2", "4"},
        {"EditHf3", "4"},
        {"FiltreEnabled", "1"},
        {"NoCheckAllProperty", "0"},
        {"Check1PlsRegim", "1"},
        {"Check1P1", "1"},
        {"Edit1P1", "30"},
        {"Edit1P2", "30"},
        {"Check1Len1", "1"},
        {"Edit1Len1", "3"},
        {"CheckPozPls1", "1"},
        {"Edit1PlsPoz", "30"},
        {"Check1AveragePls", "1"},
        {"Edit1Len2", "6"},
        {"EdType", "0"},
        {"EdF1", "0.5"},
        {"EddF", "0.25"},
        {"ChcF2", "1"},
        {"CheckLineMonitor", "1"},
        {"EdLineMonitor", "8"},
        {"CheckAcAsSplit", "1"},
        {"EditKtRealF", "1"},
        {"MetodPulse", "1"},
        {"PageControl1", "TabSheet1"},
    };
    for (const auto& [name, value] : defaults)
        EXPECT_EQ(valueOf(form, name), value) << name;
    // The set-ups ran once at creation: the F2 edits and counts show the banks.
    SensorPanel& p = form.panel();
    // An assertion that ends the test, because the last detector is read below at Count() - 1,
    // which would be -1 for an empty bank.
    ASSERT_GT(p.Cft.Count(), 0);
    EXPECT_EQ(valueOf(form, "EditFFTNum"), QString::number(p.Cft.Count()));
    // The frequency takes the same way as in the edit, to two decimals and through the box's own
    // conversion. Both sides are then rounded alike and can be compared exactly, where the raw
    // frequency could differ in later digits.
    EXPECT_EQ(f.get<QDoubleSpinBox>("EditFFT2")->value(),
              f.get<QDoubleSpinBox>("EditFFT2")
                  ->valueFromText(
                      QString::number(p.Cft.Detector(p.Cft.Count() - 1).Frequency(), 'f', 2)));
    EXPECT_EQ(valueOf(form, "EdDim"), QString::number(p.Split.bank(0).Count()));
    EXPECT_EQ(p.PulseMethod, 1);
    EXPECT_TRUE(f.get<QLineEdit>("EditSN")->isReadOnly());
    EXPECT_FALSE(f.get<QLineEdit>("EditPortDevice")->isEnabled());
    EXPECT_TRUE(f.get<LedPanel>("LedSensor")->isHidden());
    EXPECT_FALSE(f.get<QPushButton>("BtnSaveFitre")->isEnabled());
}

TEST(SensorForm, StoredPropertiesSetEveryControl) {
    SensorFormFixture f;
    writeIni(f.ini(), kStored);
    TSensorForm& form = f.make();
    // A guard on the table itself: adding or dropping a row has to be matched here, so a key
    // cannot vanish from the test unnoticed.
    EXPECT_EQ(kStored.size(), 57u);
    for (const auto& [key, value] : kStored) {
        const auto [name, shown] = expectedShown(key, value);
        if (name == "EditFFT2" || name == "EdF2") continue; // rewritten by the set-ups
        EXPECT_EQ(valueOf(form, name.c_str()), shown) << key;
    }
    // Applied once after the restore.
    SensorPanel& p = form.panel();
    // CheckF2Cft is stored as false, so the count from EditFFTNum (50) sets the bank, and EditFFT2
    // is then recalculated from it. In the same way ChcF2 false lets EdDim set 40 below, which is
    // why both F2 edits are skipped in the loop.
    EXPECT_EQ(p.Cft.Count(), 50);
    EXPECT_EQ(p.Cft.SetupMode(), 1);
    EXPECT_EQ(p.Split.bank(0).Count(), 40);
    EXPECT_EQ(p.InputFilter.Hf3On, 1);
    EXPECT_EQ(p.InputFilter.Bypass, 1);
    EXPECT_DOUBLE_EQ(p.Port.SampleRate, 380.5);
    EXPECT_DOUBLE_EQ(KtRealF, 1.5);
    EXPECT_EQ(p.PulseMethod, 0);
    // Pages count from 1 here, while the tab widget counts from 0: TabSheet3 is page 3 at index 2.
    EXPECT_EQ(p.shownPage(), 3);
    // KtRealF is a global that outlives the form. Without this reset a later test in the same
    // process would start from 1.5.
    KtRealF = 1.0;
}

TEST(SensorForm, BrokenStoredValuesKeepTheirDefaults) {
    SensorFormFixture f;
    // The entries fail in different ways: no boolean, a choice or page that does not exist, a
    // fraction for a whole-number edit, not a number, a position far off any usual screen. The
    // valid CheckHf2 and EditLf1 come last and show that bad neighbours do not stop the restore;
    // "1" counts as true.
    writeIni(f.ini(), {{"CheckHf1.Checked", "maybe"},
                       {"EdDim.Value", "5000"},
                       {"FTRegim.ItemIndex", "7"},
                       {"PageControl1.ActivePage", "TabSheet99"},
                       {"Edit1P1.Value", "12.5"},
                       {"EditKu.Value", "nan"},
                       {"Left", "100000"},
                       {"Top", "100000"},
                       {"Width", "300"},
                       {"Height", "200"},
                       {"CheckHf2.Checked", "1"},
                       {"EditLf1.Value", "9"}});
    TSensorForm& form = f.make();
    EXPECT_EQ(valueOf(form, "CheckHf1"), "1");
    EXPECT_EQ(valueOf(form, "FTRegim"), "0");
    EXPECT_EQ(valueOf(form, "PageControl1"), "TabSheet1");
    EXPECT_EQ(valueOf(form, "Edit1P1"), "30");
    EXPECT_EQ(valueOf(form, "EditKu"), "0.33");
    EXPECT_NE(form.pos(), QPoint(100000, 100000));
    EXPECT_EQ(valueOf(form, "CheckHf2"), "1");
    EXPECT_EQ(valueOf(form, "EditLf1"), "9");
    // For the oversized 5000 no fixed number is expected, only that the edit and the bank agree on
    // whatever count results.
    EXPECT_EQ(form.panel().Split.bank(0).Count(), f.get<QSpinBox>("EdDim")->value());
}

TEST(SensorForm, SaveAndRestoreRoundTrip) {
    SensorFormFixture f;
    {
        // The reference lives in its own block because the second make() destroys this window
        // before it builds the next one. Only the file in the fixture's folder carries the values
        // across.
        TSensorForm& form = f.make();
        f.get<QCheckBox>("CheckLf3")->setChecked(true);
        f.get<QSpinBox>("EditLf3")->setValue(13);
        f.get<QDoubleSpinBox>("EditFreqSensor")->setValue(390.0);
        f.get<QRadioButton>("MetodPulse_0")->setChecked(true);
        f.get<QTabWidget>("PageControl1")->setCurrentIndex(3);
        form.move(40, 50);
        form.resize(700, 560);
        // Shown first, so that the visibility check after close() proves that closing hid the
        // window.
        form.show();
        form.close(); // hides, and saves
        EXPECT_FALSE(form.isVisible());
    }
    TSensorForm& again = f.make();
    EXPECT_EQ(valueOf(again, "CheckLf3"), "1");
    EXPECT_EQ(valueOf(again, "EditLf3"), "13");
    EXPECT_EQ(valueOf(again, "EditFreqSensor"), "390");
    EXPECT_EQ(valueOf(again, "MetodPulse"), "0");
    EXPECT_EQ(valueOf(again, "PageControl1"), "TabSheet4");
    EXPECT_EQ(again.size(), QSize(700, 560));
    EXPECT_EQ(valueOf(again, "CheckActiveCFT"), "1") << "not among the stored ones";
}

TEST(SensorForm, EachHandlerGroupReachesItsObjectAtOnce) {
    SensorFormFixture f;
    f.recordingExists = true;
    TSensorForm& form = f.make();
    SensorPanel& p = form.panel();

    // The flag is 0 or 1, so 1 - lf1Was is the opposite state whatever the default is. click() is
    // used rather than setChecked() because it also emits clicked, as a user's click does.
    const int lf1Was = p.InputFilter.Lf1On;
    f.get<QCheckBox>("CheckLf1")->click();
    EXPECT_EQ(p.InputFilter.Lf1On, 1 - lf1Was);
    f.get<QSpinBox>("EditLf1")->setValue(17);
    EXPECT_EQ(p.InputFilter.Lf1, 17);

    f.get<QCheckBox>("CheckF2Cft")->click(); // off: the count decides
    f.get<QSpinBox>("EditFFTNum")->setValue(30);
    EXPECT_EQ(p.Cft.Count(), 30);
    f.get<QDoubleSpinBox>("EditFFT1")->setValue(1.0);
    EXPECT_DOUBLE_EQ(p.Cft.FirstFrequency(), 1.0);

    f.get<QSpinBox>("Edit1P1")->setValue(45);
    EXPECT_EQ(p.Frame.symmetryThreshold, 45);

    // Unchecked first, so that EdDim fixes the number of detectors. The later change of EdF1 then
    // moves the first frequency to 0.8 and has to leave the count at 20.
    f.get<QCheckBox>("ChcF2")->click();
    f.get<QSpinBox>("EdDim")->setValue(20);
    f.get<QDoubleSpinBox>("EdF1")->setValue(0.8);
    EXPECT_EQ(p.Split.bank(0).Count(), 20);
    EXPECT_DOUBLE_EQ(p.Split.bank(0).FirstFrequency(), 0.8);

    f.get<QDoubleSpinBox>("EditKtRealF")->setValue(3.0);
    EXPECT_DOUBLE_EQ(KtRealF, 3.0);
    KtRealF = 1.0;

    // Both directions are tried: the click must reach Cft and the form's getter, and the setter
    // must reach Cft and the check box.
    f.get<QCheckBox>("CheckAcAsData")->click();
    EXPECT_EQ(p.Cft.AcAsData(), 0);
    EXPECT_FALSE(form.acAsData());
    form.setAcAsData(true);
    EXPECT_EQ(p.Cft.AcAsData(), 1);
    EXPECT_EQ(valueOf(form, "CheckAcAsData"), "1");

    f.get<QCheckBox>("CheckAcAsSplit")->click();
    EXPECT_EQ(p.Split.bank(0).AcAsData(), 0);

    f.get<QDoubleSpinBox>("EditFreqSensor")->setValue(365.0);
    EXPECT_DOUBLE_EQ(p.Port.SampleRate, 365.0);

    // Emptied so that "caption 0" can only come from the click below. Method 1 is the default, so
    // choosing button 0 is a real change.
    f.calls.clear();
    f.get<QRadioButton>("MetodPulse_0")->click();
    EXPECT_EQ(p.PulseMethod, 0);
    EXPECT_EQ(form.pulseMethod(), 0);
    EXPECT_TRUE(f.calls.contains("caption 0"));
}

TEST(SensorForm, LanguageSwitchRetranslatesAndComesBackExactly) {
    SensorFormFixture f;
    TSensorForm& form = f.make();
    // Set before any switch: this is data from a sensor, and retranslating the window must leave
    // it alone.
    form.setSensorTypeText("VEZ V3.207D4 - Auto");
    // Takes a snapshot of the window's texts in the order of the object tree. Two snapshots are
    // compared as whole lists, so a single text that does not come back fails the test, and so
    // would a control created or removed in between.
    auto texts = [&] {
        QStringList t{form.windowTitle()};
        for (auto* b : form.findChildren<QAbstractButton*>())
            t << b->text();
        for (auto* l : form.findChildren<QLabel*>())
            t << l->text();
        for (auto* g : form.findChildren<QGroupBox*>())
            t << g->title();
        auto* pages = f.get<QTabWidget>("PageControl1");
        for (int i = 0; i < pages->count(); ++i)
            t << pages->tabText(i);
        return t;
    };
    const QStringList russian = texts();
    LanguageManager lm;
    for (int language : {2, 3}) {
        lm.setActiveLanguage(language);
        // Qt hands the language change to top-level windows as a posted event, so the texts are
        // still the old ones until events are processed.
        QCoreApplication::processEvents();
        const QStringList now = texts();
        EXPECT_NE(now, russian) << language;
        EXPECT_NE(form.methodItems(),
                  QStringList({" Це-Май (Китай) - с 12 позиций", "Триграмм - с 1 позиции"}));
        EXPECT_EQ(f.get<QLineEdit>("EditTypeSensor")->text(), "VEZ V3.207D4 - Auto");
    }
    // The loop ended with language 3, so the Chinese caption is expected here without another
    // switch.
    EXPECT_EQ(f.get<QTabWidget>("PageControl1")->tabText(0), "1. 传感器");
    lm.setActiveLanguage(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.windowTitle(), "Pulse sensor control");
    EXPECT_EQ(form.methodCaption(), "Pulse recording method");
    lm.setActiveLanguage(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(texts(), russian);
    {
        // Every text of the window in each language: no Russian left in English or Chinese
        // but data and product names, no raw field name.
        const QStringList stray = textsweep::strayInEveryLanguage(&form, lm, {}, {});
        EXPECT_TRUE(stray.isEmpty()) << stray.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(SensorForm, IdentificationFillsTheGridAndTheLog) {
    SensorFormFixture f;
    TSensorForm& form = f.make();
    // The device is simulated in virtual time and the whole exchange finishes within the click.
    // The results are therefore read at once, without waiting or processing events.
    f.get<QPushButton>("BtnGetId")->click();
    EXPECT_EQ(f.get<QLineEdit>("EditSN")->text(), "VEZ V3.207D4-01234");
    EXPECT_EQ(f.get<QLineEdit>("EditTypeSensor")->text(), "VEZ V3.207D4 - Auto");
    auto* grid = f.get<QTableView>("DBGrid1");
    ASSERT_NE(grid->model(), nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "Название");
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 0)).toString(), "Factory settings");
    EXPECT_TRUE(grid->model()->flags(grid->model()->index(0, 4)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_TRUE(f.get<QPushButton>("BtnSaveFitre")->isEnabled());
    f.get<QPushButton>("BtnSaveFitre")->click();
    // The first row came from the identification; saving adds a second one beside it and does not
    // replace it.
    EXPECT_EQ(grid->model()->rowCount(), 2);

    const QString log = f.get<QPlainTextEdit>("Log")->toPlainText();
    // The newest line stands on top, so the first line is the last thing that happened, the port
    // closing after the exchange. Character 10 is the line feed.
    EXPECT_TRUE(log.section(QLatin1Char(10), 0, 0).endsWith("ttyS1 Close"))
        << log.left(300).toStdString();
    EXPECT_TRUE(log.contains("ttyS1 Open Ok 0"));
    // The text has no line feed after its last line, so five entries would hold four feeds; hence
    // the + 1.
    EXPECT_EQ(form.panel().log.count(), log.count('\n') + 1);
}

TEST(SensorForm, LogViewDropsItsOldestLinesWithTheLog) {
    SensorFormFixture f;
    TSensorForm& form = f.make();
    for (int i = 0; i < 2005; ++i)
        form.LogEvent(QString::number(i));
    auto* log = f.get<QPlainTextEdit>("Log");
    // Events 0 to 2004 are logged and 2001 lines stay, so the view runs from 2004 at the top down
    // to 4, and 0 to 3 are gone. The colon and blank in the checks keep ": 4" from matching 14 or
    // 2004.
    EXPECT_EQ(log->document()->blockCount(), 2001);
    EXPECT_TRUE(log->document()->firstBlock().text().endsWith(": 2004"));
    EXPECT_TRUE(log->document()->lastBlock().text().endsWith(": 4"));
}

TEST(SensorForm, PagesVisibilityAndHiddenLamp) {
    SensorFormFixture f;
    TSensorForm& form = f.make();
    form.showPanel();
    EXPECT_TRUE(form.panelVisible());
    // Page 0 stands for the log, the last tab at index 3. The other direction is index plus one:
    // index 1 is reported as page 2.
    form.ShowSensorPage(0);
    EXPECT_EQ(f.get<QTabWidget>("PageControl1")->currentIndex(), 3);
    f.get<QTabWidget>("PageControl1")->setCurrentIndex(1);
    EXPECT_EQ(form.shownPage(), 2);
    form.panel().TabSheet6MouseDown(Qt::RightButton);
    // The fixture starts no timers, so the tick is called by hand after the right click.
    form.panel().TimerSaveToSensorTimer();
    // isHidden tells whether the lamp itself was hidden, not whether it can be seen, so the check
    // holds even when its page is not the current one.
    EXPECT_FALSE(f.get<LedPanel>("LedSensor")->isHidden());
    form.hidePanel();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.panel().panelVisible());
}

TEST(SensorForm, DestroyedWithThePortOpen) {
    SensorFormFixture f;
    TSensorForm& form = f.make();
    // Without an open port the destruction below would prove nothing, so a failed connection ends
    // the test here.
    ASSERT_EQ(form.port()->Connect("ttyS1"), 1);
    EXPECT_EQ(form.port()->IsOpen, 1);
    // Destroyed while the fixture's device, host and call list still exist. Reaching the next line
    // without a crash is the result.
    f.form.reset(); // the driver closes last and logs to nobody
    SUCCEED();
}

TEST(SensorForm, Screenshots) {
    SensorFormFixture f;
    TSensorForm& form = f.make();
    form.resize(760, 560);
    form.show();
    f.get<QPushButton>("BtnGetId")->click();
    form.LogEvent("Detecting sensor");
    // The variable lets the pictures be kept in a chosen folder; otherwise they go into the
    // fixture's temporary one.
    const QString folder = qEnvironmentVariableIsSet("PULSE_SCREENSHOT_DIR")
                               ? qEnvironmentVariable("PULSE_SCREENSHOT_DIR")
                               : f.dir.path("shots");
    QDir().mkpath(folder);
    auto* pages = f.get<QTabWidget>("PageControl1");
    auto* signal = f.get<QTabWidget>("PageControl3");
    // Events run before each grab, so a page change, layout or language switch made just before is
    // in the picture. That is why the switches below need no processing of their own.
    auto shoot = [&](const QString& name) {
        QCoreApplication::processEvents();
        const QString path = QDir(folder).filePath(name + ".png");
        EXPECT_TRUE(form.grab().save(path)) << path.toStdString();
    };
    pages->setCurrentIndex(0);
    shoot("sensor_1_sensor_ru");
    pages->setCurrentIndex(1);
    signal->setCurrentIndex(0);
    shoot("sensor_2_cft_ru");
    signal->setCurrentIndex(1);
    shoot("sensor_2_filters_ru");
    pages->setCurrentIndex(2);
    shoot("sensor_3_pulse_ru");
    pages->setCurrentIndex(3);
    shoot("sensor_4_log_ru");
    LanguageManager lm;
    lm.setActiveLanguage(3);
    pages->setCurrentIndex(1);
    signal->setCurrentIndex(1);
    shoot("sensor_2_filters_zh");
    pages->setCurrentIndex(2);
    shoot("sensor_3_pulse_zh");
    lm.setActiveLanguage(2);
    shoot("sensor_3_pulse_en");
    // Five Russian, two Chinese and one English picture. Every PNG in the folder is counted, so a
    // chosen folder must hold no others.
    EXPECT_EQ(QDir(folder).entryList({"*.png"}).size(), 8);
}
