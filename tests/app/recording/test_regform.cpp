// The recording window offscreen: its texts, its position charts, keys and clicks, the lamp,
// its stored settings, and a close that arrives while a start is running.

#include "app/recording/recordingfactory.h"
#include "app/recording/regform.h"
#include "platform/charts/chartwidget.h"
#include "platform/formstorage/formstorage.h"
#include "platform/shell/windowregistry.h"
#include "platform/translations/languagemanager.h"
#include "recording_fixture.h"
#include "support/tempdir.h"
#include "support/textsweep.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

// Each test drives a real TRegForm over a faked serial port and checks what its widgets,
// controller and stored settings then hold. WindowFixture wires the parts together: the simulated
// device answers on the port's line, the port is handed to the window through the panel fake, and
// make() builds and shows the window. Time is a plain number in the fixture and the controller's
// timer methods are called by hand, so a test decides when the stream advances and when the lamp
// or title is refreshed. Mouse and key events are sent synchronously, so their effects can be
// checked on the next line.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

namespace {

// Holds everything a window needs and must outlive it, since the window is constructed with the
// panel, main and archive fakes themselves. Members are destroyed in reverse order, so calls stays
// valid for the panel and archive fakes that hold its address, and ports for the device whose
// clock reads it.
struct WindowFixture {
    QStringList calls;
    PortFixture ports;
    sensorsim::Simulator sim{{}, {}, sensorsim::narrowGaussianModel()};
    std::unique_ptr<sensorsim::FakeDevice> device;
    FakeSensorPanel panel{&calls};
    FakeMainWindowLink main;
    FakeArchiveLink archive{&calls};
    TestDir dir;
    // Turns null by itself when the window is destroyed, so tests can poll it after a close, and
    // the fixture's delete is harmless if the window has already gone.
    QPointer<TRegForm> form;

    WindowFixture() {
        // The device reads its time through the lambda, so raising ports.timing.now moves the
        // simulated sensor and the port forward together.
        device = std::make_unique<sensorsim::FakeDevice>(sim, [this] { return ports.timing.now; });
        ports.line->setPeer(device.get());
        panel.driver = ports.port.get();
        main.port = QStringLiteral("ttyS1");
        main.hint = QStringLiteral("ttyS1 - \tVEZ V3.207D4 - 01234 - 1.0 SRS");
        main.state.RegMode = 1;
    }
    ~WindowFixture() {
        // The window goes first, then the port, while the line, the device behind it and the fakes
        // still exist. Leaving both to member destruction would not delete the window at all,
        // because a QPointer does not own its object.
        delete form.data();
        ports.port.reset();
    }
    // May be called again in one test, but only once the earlier window is gone: form is simply
    // overwritten, and a window still alive would leak. The settings path is the same on each
    // call, so a second window reads what the first one saved.
    TRegForm& make() {
        form = new TRegForm(panel, main, &archive, dir.path("FormSetting.ini"));
        // A fixed size keeps the layout checks independent of the platform's default, and showing
        // the window with one round of events lets visibility and geometry settle before a test
        // looks at them.
        form->resize(1000, 700);
        form->show();
        QApplication::processEvents();
        return *form;
    }
    template <class T>
    T* find(const char* name) {
        return form->findChild<T*>(QLatin1String(name));
    }
    // Ticks the port by hand until it streams, at most 40 times with 100 added to the clock before
    // each tick, so 4000 in all. The loop ends on any state of 1 or more, but only exactly 1
    // counts as success; a start that never gets there returns false instead of hanging.
    bool streaming() {
        for (int i = 0; i < 40 && ports.port->StreamState() < 1; ++i) {
            ports.timing.now += 100;
            ports.port->OnReadTimer();
        }
        return ports.port->StreamState() == 1;
    }
};

// A widget and an archive link in one object: the registry's archive slot takes a widget, and the
// link interface is then reached from that widget.
struct FakeArchiveWindow : QWidget, FakeArchiveLink {};

void mouse(QWidget* w, QEvent::Type type, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    // The last two button arguments differ in meaning: the left button caused the event, while the
    // buttons still held are none on a release. Position and global position both name the
    // widget's centre.
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, mods);
    QApplication::sendEvent(w, &e);
}

// A key typed into the focused widget the way the platform delivers it: shortcuts first.
void typeKey(QWidget* focus, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // True means a shortcut took the key, and as on a real platform the widget then gets neither
    // press nor release. Sending only a QKeyEvent would bypass the shortcut map and leave window
    // shortcuts untested.
    if (qt_sendShortcutOverrideEvent(focus, 0, key, mods, QString(), false, 1)) return;
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(focus, &release);
}

} // namespace

TEST(RegForm, RussianTextsAsTheFormHoldsThem) {
    WindowFixture f;
    // A series of one beat keeps the gauge hidden also once the state sync has run.
    f.panel.collector.setSeriesLength(1);
    TRegForm& w = f.make();
    w.controller().UpdateCaptionAndMethod(0);
    EXPECT_EQ(w.windowTitle(), "Запись пульса. ");
    EXPECT_EQ(w.pos(), QPoint(1, 1));
    struct Text {
        const char* object;
        const char* text;
        const char* hint;
    };
    // The two spaces in the BtnStop hint are part of the expected text. BtnViewMs and BtnAnalis
    // share a caption, so the object name in the failure message is what tells them apart.
    const Text buttons[] = {
        {"BtnAutoReg", "Автопозиции", ""},
        {"BtnStart", "Старт", "Старт, клавиша Alt+S"},
        {"BtnPause", "Пауза", "Пауза, клавиша Пробел"},
        {"BtnClear", "Очистить", ""},
        {"BtnSave", "Сохранить в архиве", ""},
        {"BtnStop", "Стоп", "Стоп, клавиша  Alt+S"},
        {"BtnViewMs", "Анализ", ""},
        {"BtnAnalis", "Анализ", ""},
    };
    for (const Text& t : buttons) {
        auto* b = f.find<QToolButton>(t.object);
        // An assertion rather than an expectation, because the following lines dereference the
        // pointer; a renamed button ends the test with its name instead of a crash.
        ASSERT_NE(b, nullptr) << t.object;
        EXPECT_EQ(b->text(), QString::fromUtf8(t.text)) << t.object;
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(t.hint)) << t.object;
    }
    auto* pages = f.find<QTabWidget>("PageControl1");
    EXPECT_EQ(pages->tabText(0), "Пульс");
    EXPECT_EQ(pages->tabText(1), "Навигация");
    EXPECT_EQ(f.find<QWidget>("TabSheetReg")->windowTitle(), "Регистратор");
    EXPECT_EQ(f.find<QWidget>("TabSheetMonitor")->windowTitle(), "Монитор");
    EXPECT_EQ(f.find<QProgressBar>("GaugeSeries")->toolTip(), "Индикатор заполнения серии");
    // The state of a window that has recorded nothing: no saving, no stopping, and the recorder
    // page in front.
    EXPECT_FALSE(f.find<QToolButton>("BtnSave")->isEnabled());
    EXPECT_FALSE(f.find<QToolButton>("BtnStop")->isEnabled());
    EXPECT_FALSE(f.find<QToolButton>("BtnAnalis")->isVisible());
    EXPECT_FALSE(f.find<QWidget>("PanelGauge")->isVisible());
    EXPECT_EQ(f.find<QStackedWidget>("PageTaskControl")->currentWidget()->objectName(),
              "TabSheetReg");

    // Indices 0 to 11 are the positions in the controller's order. Entries 12 and 13 are further
    // texts served by the same positionName(), and 13 is also the subtitle of the navigation
    // chart.
    const char* names[] = {"Тонкий кишечник, Ig", "Сердце, C",        "Желчный пузырь, Vb",
                           "Печень, F",           "Мочевой пузырь, V", "Почки, R",
                           "Толстый кишечник, Gi", "Легкие, P",       "Желудок, E",
                           "Селезенка, Rp",       "Три полости, Tr",  "Перикард, Mc",
                           "Пульс триграмм",      "Установите датчик в эту точку"};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(RecordingController::positionName(i), QString::fromUtf8(names[i])) << i;
    EXPECT_EQ(f.find<ChartWidget>("Chart15")->model().settings().subTitle.join(""),
              QString::fromUtf8(names[13]));
}

TEST(RegForm, PositionChartsTitledInPositionOrderForBothFigures) {
    WindowFixture f;
    TRegForm& w = f.make();
    // Maps a position index to the chart that shows it; the chart numbers do not follow the
    // positions. Index 0 is Chart7 and index 9 is Chart13.
    const char* order[] = {"Chart7",  "Chart5",  "Chart8",  "Chart4",  "Chart6", "Chart3",
                           "Chart11", "Chart14", "Chart10", "Chart13", "Chart9", "Chart12"};
    // For figure 0 the names at 0 and 1 trade places with those at 6 and 7, and the rest stay. So
    // Chart7, at index 0, reads positionName(0) for figure 1 and positionName(6) for figure 0,
    // while Chart11, at index 6, goes the other way.
    const int woman[] = {6, 7, 2, 3, 4, 5, 0, 1, 8, 9, 10, 11};
    for (int figure : {1, 0}) {
        w.controller().Positions.SetMode(figure);
        for (int i = 0; i < 12; ++i) {
            auto* c = f.find<ChartWidget>(order[i]);
            ASSERT_NE(c, nullptr) << order[i];
            EXPECT_EQ(c->model().settings().title.join(""),
                      RecordingController::positionName(figure ? i : woman[i]))
                << order[i];
            // The series has its 1200 points although no wave has been stored, and switching the
            // figure does not change that.
            EXPECT_EQ(c->model().series(0)->count(), 1200);
        }
    }
    // The grouping: outer charts a third of half the width each.
    auto* chart7 = f.find<ChartWidget>("Chart7");
    auto* panel6 = f.find<QWidget>("Panel6");
    EXPECT_EQ(chart7->parentWidget(), panel6);
    // Both divisions are integer ones: a Panel2 of 1000 pixels would call for a Panel6 of 500 and
    // a Chart7 of 166.
    EXPECT_EQ(panel6->width(), f.find<QWidget>("Panel2")->width() / 2);
    EXPECT_EQ(chart7->width(), panel6->width() / 3);
    EXPECT_EQ(f.find<ChartWidget>("Chart12")->parentWidget()->objectName(), "Panel8");
    EXPECT_EQ(f.find<ChartWidget>("Chart3")->parentWidget()->objectName(), "Panel9");
    EXPECT_EQ(f.find<ChartWidget>("Chart9")->parentWidget()->objectName(), "Panel7");
}

TEST(RegForm, SpaceWithAFocusedButtonPauses) {
    WindowFixture f;
    TRegForm& w = f.make();
    // Focus and window shortcuts depend on an active window, which showing it offscreen does not
    // guarantee.
    QApplication::setActiveWindow(&w);
    auto* clear = f.find<QToolButton>("BtnClear");
    f.main.state.autoTag = 1;
    w.controller().TimerPulseLed(); // manual: the hand panel shows
    // A focused button normally takes Space as a click on itself. Focusing BtnClear makes this the
    // hard case: the key has to reach the pause instead.
    clear->setFocus();
    typeKey(clear, Qt::Key_Space);
    EXPECT_EQ(w.controller().pauseTag, 0) << "not streaming: no pause";
    w.BtnStartClick();
    ASSERT_TRUE(f.streaming());
    // Focus is set anew so the key goes to the same button, whatever the start did to the
    // controls.
    clear->setFocus();
    typeKey(clear, Qt::Key_Space);
    EXPECT_EQ(w.controller().pauseTag, 1);
    typeKey(clear, Qt::Key_Space);
    EXPECT_EQ(w.controller().pauseTag, 0);
    // Alt with an arrow zooms the recorder.
    w.controller().Chart1.axis(AxisId::Left).setMinMax(-700, 700);
    typeKey(clear, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(w.controller().Chart1.axis(AxisId::Left).maximum, 800.0);
    w.BtnStopClick();
}

TEST(RegForm, ClickSelectsAndDoubleClickClears) {
    WindowFixture f;
    TRegForm& w = f.make();
    f.main.state.autoTag = 1;
    w.controller().UpdateCaptionAndMethod(0);
    auto* chart13 = f.find<ChartWidget>("Chart13"); // position 9
    mouse(chart13, QEvent::MouseButtonPress);
    // The grey background lasts only while the button is down; the release turns it black again,
    // so this check has to stand between the two events.
    EXPECT_EQ(chart13->model().settings().background.color, QColor(128, 128, 128));
    mouse(chart13, QEvent::MouseButtonRelease);
    EXPECT_EQ(chart13->model().settings().background.color, QColor(Qt::black));
    // Chart13 is index 9 in the position order. A click sets selected but leaves current at -1, so
    // the two fields must not be treated as one.
    EXPECT_EQ(w.controller().Positions.selected, 9);
    EXPECT_EQ(w.controller().Positions.current, -1);

    TEDATA wave;
    wave.Fill(3.0, 128);
    w.controller().Positions.StoreWave(wave, 300, 9);
    // The Shift case comes first because it must leave the wave in place; the plain double click
    // after it clears the position, and in the other order the Shift check would have nothing to
    // keep.
    mouse(chart13, QEvent::MouseButtonDblClick, Qt::ShiftModifier);
    EXPECT_EQ(w.controller().Positions.filled[9], 1);
    mouse(chart13, QEvent::MouseButtonDblClick);
    EXPECT_EQ(w.controller().Positions.filled[9], 0);
}

// The picture fills the navigation chart; only a press on the figure in it switches the
// figure (and so clears the stored positions), a press on the background around it does not.
TEST(RegForm, OnlyAPressOnTheFigureSwitchesItAndClearsThePositions) {
    WindowFixture f;
    TRegForm& w = f.make();
    auto* pages = f.find<QTabWidget>("PageControl1");
    // The chart is laid out and redrawn on the visible page before its axis rectangle is read,
    // since the press points are computed from that rectangle.
    pages->setCurrentWidget(f.find<QWidget>("TabSheet2"));
    QApplication::processEvents();
    auto* chart = f.find<ChartWidget>("Chart15");
    chart->redrawNow();
    const QRect area = chart->axisRect()->rect();
    ASSERT_GT(area.width(), 50);
    // The test relies on a new window starting with figure 1; otherwise a switch to 0 would prove
    // nothing.
    ASSERT_EQ(w.controller().Positions.figure, 1);
    // Stored after the events have run: the window's own timers may start afresh before.
    TEDATA wave;
    wave.Fill(3.0, 128);
    w.controller().Positions.StoreWave(wave, 300, 3);

    auto press = [&](QPointF at) {
        QMouseEvent e(QEvent::MouseButtonPress, at, chart->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &e);
        QMouseEvent r(QEvent::MouseButtonRelease, at, chart->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &r);
    };
    // Three corners, 3 pixels inside the area, and a point at a tenth of the width and half the
    // height. They lie within the chart area, so they show that the hit test follows the figure
    // and not the rectangle.
    const QPointF background[] = {area.topLeft() + QPointF(3, 3), area.topRight() + QPointF(-3, 3),
                                  area.bottomLeft() + QPointF(3, -3),
                                  QPointF(area.left() + area.width() * 0.1, area.center().y())};
    for (const QPointF& at : background) {
        press(at);
        EXPECT_EQ(w.controller().Positions.figure, 1) << at.x() << "," << at.y();
        EXPECT_EQ(w.controller().Positions.filled[3], 1) << at.x() << "," << at.y();
    }
    // The head of the figure.
    press(QPointF(area.left() + area.width() * 0.5, area.top() + area.height() * 0.12));
    EXPECT_EQ(w.controller().Positions.figure, 0);
    EXPECT_EQ(w.controller().Positions.filled[3], 0);
}

TEST(RegForm, LampColours) {
    WindowFixture f;
    TRegForm& w = f.make();
    auto* led = f.find<LedPanel>("pLedSensor");
    ASSERT_NE(led, nullptr);
    // Gives the colour for a wanted blink phase. The phase is preset to its opposite because the
    // tick is expected to flip it before choosing the colour: shownAt(1) goes in with 0.
    auto shownAt = [&](int phase) {
        w.controller().blinkPhase = phase ? 0 : 1;
        w.controller().TimerLed();
        return led->startColor();
    };
    EXPECT_EQ(shownAt(1), QColor(128, 128, 128));
    EXPECT_EQ(shownAt(0), QColor(0, 0, 0));
    w.BtnStartClick();
    // Has to be read before streaming() runs: yellow belongs to the time between the start and the
    // stream, and the greens below take over once the stream state is 1.
    EXPECT_EQ(shownAt(0), QColor(255, 255, 0));
    ASSERT_TRUE(f.streaming());
    EXPECT_EQ(shownAt(1), QColor(50, 157, 47));
    EXPECT_EQ(shownAt(0), QColor(68, 253, 91));
    w.BtnStopClick();
}

TEST(RegForm, SettingsRoundTripWithABrokenValueIgnored) {
    WindowFixture f;
    {
        TRegForm& w = f.make();
        w.move(40, 50);
        w.controller().Chart1.axis(AxisId::Left).setMinMax(-300, 300);
        w.controller().Chart1.axis(AxisId::Bottom).setMinMax(0, 1700);
        w.close(); // saves
        QApplication::processEvents();
        EXPECT_TRUE(f.form.isNull());
    }
    {
        // This block edits the file between two windows. QSettings writes its changes out when it
        // is destroyed, so the closing brace must come before the second make(). Axes are stored
        // as minimum, maximum and a third field, separated by semicolons, for example -300;300;0.
        QSettings ini(f.dir.path("FormSetting.ini"), QSettings::IniFormat);
        EXPECT_EQ(ini.value("RegForm/Chart1.LeftAxis").toString(), "-300;300;0");
        EXPECT_EQ(ini.value("RegForm/Chart1.BottomAxis").toString(), "0;1700;0");
        EXPECT_TRUE(ini.contains("RegForm/Panel2.Height"));
        EXPECT_TRUE(ini.contains("RegForm/Panel11.Width"));
        // A bottom axis whose minimum is not below its maximum is ignored.
        ini.setValue("RegForm/Chart1.BottomAxis", "500;100;0");
        ini.setValue("RegForm/Panel2.Height", 250);
    }
    TRegForm& w = f.make();
    EXPECT_EQ(w.pos(), QPoint(40, 50));
    const ChartAxis& left = w.controller().Chart1.axis(AxisId::Left);
    EXPECT_FALSE(left.automatic);
    EXPECT_EQ(left.maximum, 300.0);
    EXPECT_EQ(left.minimum, -300.0);
    // With 500;100 rejected the new window keeps its own 2200; neither the 100 from the file nor
    // the 1700 set in the first window shows up.
    EXPECT_EQ(w.controller().Chart1.axis(AxisId::Bottom).maximum, 2200.0);
    EXPECT_EQ(w.controller().Chart1.tool("DimLeft")->brushColor, QColor(128, 128, 128));
    // The height was written by the test and not by a window, so finding 250 here proves the value
    // came from the file.
    EXPECT_EQ(f.find<QWidget>("Panel2")->height(), 250);
}

TEST(RegForm, CloseDuringTheStartFreesTheWindowAfterIt) {
    WindowFixture f;
    TRegForm& w = f.make();
    // The failing open keeps the start busy long enough for the timing hook to run inside
    // BtnStartClick().
    f.ports.line->failStep(serial::FakeSerialLine::Step::Open, 16);
    bool asked = false;
    // Runs from within the start. The guard lets it act once, the open failure is lifted so the
    // start can go on, and close() must refuse for now: destroying the window here would pull it
    // from under its own running method.
    f.ports.timing.hook = [&] {
        if (asked) return;
        asked = true;
        f.ports.line->failStep(serial::FakeSerialLine::Step::Open, 0);
        EXPECT_FALSE(f.form->close()) << "deferred while the start runs";
    };
    w.BtnStartClick();
    ASSERT_TRUE(asked);
    // Deferred deletes may stay pending under processEvents() when no event loop is running, so
    // they are flushed explicitly. From here on w must not be used; only the QPointer tells
    // whether the window still exists.
    for (int i = 0; i < 10 && !f.form.isNull(); ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(f.form.isNull());
    // The port belongs to the fixture and outlives the window, so it can still be asked; -1 shows
    // that the close left no stream behind.
    EXPECT_EQ(f.ports.port->StreamState(), -1);
}

TEST(RegForm, OneInstanceThroughTheRegistry) {
    WindowFixture f;
    WindowRegistry registry;
    QMdiArea area;
    area.resize(900, 600);
    area.show();
    registry.adoptChild = [&](QWidget* w) { area.addSubWindow(w)->show(); };
    int made = 0;
    registerRecordingWindow(registry, f.main, f.panel, f.dir.path("FormSetting.ini"));
    // Wraps the registered maker to count real constructions. This has to follow
    // registerRecordingWindow(), which installs the maker being wrapped.
    auto factory = registry.makeRecording;
    registry.makeRecording = [&]() {
        ++made;
        return factory();
    };
    QWidget* a = registry.ensureRecording();
    QWidget* b = registry.ensureRecording();
    EXPECT_EQ(a, b);
    EXPECT_EQ(made, 1);
    QApplication::processEvents();
    ASSERT_NE(area.currentSubWindow(), nullptr);
    EXPECT_EQ(area.currentSubWindow()->widget(), a);
    EXPECT_EQ(area.currentSubWindow()->pos(), QPoint(1, 1));
    // The registry holds a plain widget; the shell and the sensor side each reach the same window
    // through their own interface, and both casts must succeed.
    auto* link = WindowRegistry::as<RecordingShellLink>(registry.RegForm);
    ASSERT_NE(link, nullptr);
    auto* sensorLink = WindowRegistry::as<SensorRecordingLink>(registry.RegForm);
    ASSERT_NE(sensorLink, nullptr);
    EXPECT_EQ(static_cast<TRegForm*>(a)->controller().SensorPort, f.ports.port.get());
    EXPECT_FALSE(sensorLink->runRequested());
    // The archive is reached through the registry while it exists: its patient is bound.
    FakeArchiveWindow archiveWindow;
    archiveWindow.patient = ArchivePatient{5, 44000.0, QStringLiteral("Орлова"), 1, 0.0};
    registry.ArhiveForm = &archiveWindow;
    // The patient is looked up at the start, not at construction: the archive window was
    // registered after the recording window had been made.
    link->BtnStartClick();
    EXPECT_EQ(static_cast<TRegForm*>(a)->controller().PatientName, "Орлова");
    link->BtnStopClick();
    area.currentSubWindow()->close();
    for (int i = 0; i < 5 && !registry.RegForm.isNull(); ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(registry.RegForm.isNull());
    // Once the closed window is gone the registry makes a fresh one through the counting wrapper,
    // hence the count of 2.
    registry.ensureRecording();
    EXPECT_EQ(made, 2);
    // The second window has to go before the last check, because ensureRecording() returns an
    // existing window and would never reach the maker that finds no panel.
    delete registry.RegForm.data();

    // Without a sensor panel no window is made.
    registerRecordingWindow(registry, f.main, [] { return static_cast<SensorPanelLink*>(nullptr); },
                            f.dir.path("FormSetting.ini"));
    EXPECT_EQ(registry.ensureRecording(), nullptr);
}

TEST(RegForm, LiveLanguageSwitchAndBack) {
    WindowFixture f;
    TRegForm& w = f.make();
    f.main.state.autoTag = 1;
    w.controller().UpdateCaptionAndMethod(0);
    // Position 3 is the liver, and Chart2 carries the name of the selected position. That gives
    // the test a title that depends on state as well as on language.
    w.controller().Positions.SelectChannel(3);
    LanguageManager languages;
    // Several rounds, so that events posted while handling the language change are delivered too.
    auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    auto* start = f.find<QToolButton>("BtnStart");
    auto* pages = f.find<QTabWidget>("PageControl1");
    auto* chart7 = f.find<ChartWidget>("Chart7");
    auto* chart2 = f.find<ChartWidget>("Chart2");

    languages.setActiveLanguage(LanguageManager::English);
    settle();
    EXPECT_EQ(start->text(), "Start");
    EXPECT_EQ(start->toolTip(), "Start, key Alt+S");
    EXPECT_EQ(f.find<QToolButton>("BtnSave")->text(), "Save to archive");
    EXPECT_EQ(pages->tabText(1), "Navigation");
    EXPECT_EQ(chart7->model().settings().title.join(""), "Small intestine, Ig");
    EXPECT_EQ(chart2->model().settings().title.join(""), "Liver, F");
    EXPECT_EQ(f.find<ChartWidget>("Chart15")->model().settings().subTitle.join(""),
              "Place the sensor on this point");
    // The title is refreshed by this tick, called by hand here instead of waiting for a timer.
    w.controller().TimerParam();
    EXPECT_TRUE(w.windowTitle().startsWith("Pulse recording. "));

    languages.setActiveLanguage(LanguageManager::Chinese);
    settle();
    EXPECT_EQ(start->text(), "开始");

    languages.setActiveLanguage(LanguageManager::Russian);
    settle();
    // Going back must restore the texts exactly, including the double space in the BtnStop hint,
    // so a translation that only works one way is caught.
    EXPECT_EQ(start->text(), "Старт");
    EXPECT_EQ(start->toolTip(), "Старт, клавиша Alt+S");
    EXPECT_EQ(f.find<QToolButton>("BtnStop")->toolTip(), "Стоп, клавиша  Alt+S");
    EXPECT_EQ(pages->tabText(0), "Пульс");
    EXPECT_EQ(chart7->model().settings().title.join(""), "Тонкий кишечник, Ig");
    EXPECT_EQ(chart2->model().settings().title.join(""), "Печень, F");
    EXPECT_EQ(f.find<ChartWidget>("Chart1")->model().settings().title.join(""),
              "    Метод регистрации пульса:  Це-Май (Китай) - с 12 позиций");
    w.controller().TimerParam();
    EXPECT_EQ(w.windowTitle(), "Запись пульса. ");
    {
        // Every text of the window in each language: no Russian left in English or Chinese
        // but data and product names, no raw field name.
        const QStringList stray = textsweep::strayInEveryLanguage(&w, languages, {}, {});
        EXPECT_TRUE(stray.isEmpty()) << stray.join(QLatin1Char('\n')).toStdString();
    }
}

// The recorder page with twelve stored waves, the woman's figure, one position selected and
// the navigation page: a picture to look at (written where PULSE_SCREENSHOT_DIR says).
TEST(RegForm, RecorderPagePicture) {
    WindowFixture f;
    TRegForm& w = f.make();
    w.resize(1200, 800);
    RecordingController& r = w.controller();
    r.UpdateCaptionAndMethod(0);
    r.BindPatient(7, 44000.0, QStringLiteral("Иванова Мария П."), 1, 30000.0);
    for (int p = 0; p < 12; ++p) {
        TEDATA wave;
        // One beat of 128 samples with t from 0 to just under 1: a hump of 80 at 0.2, a smaller
        // one of 35 that moves right by 0.01 per position, and a base of -20. Near t = 0.2 the
        // value is about 60; for position 11 the second hump sits at 0.56. The shift makes the
        // twelve charts tell apart.
        for (int i = 0; i < 128; ++i) {
            const double t = i / 128.0;
            wave.Append(80 * std::exp(-std::pow((t - 0.2) / 0.07, 2)) +
                        35 * std::exp(-std::pow((t - 0.45 - 0.01 * p) / 0.08, 2)) - 20);
        }
        r.Positions.StoreWave(wave, 300 + 10 * p, p);
        r.Positions.DrawPositionChart(p);
    }
    r.Positions.SelectChannel(4);
    // The page is set as controller state, and the ticks and syncControls() carry it to the
    // widgets; the check below that TabSheet2 is in front confirms that it arrived.
    r.sidePage = RecordingController::SidePage::Navigation;
    r.TimerPulseLed();
    r.TimerLed();
    w.syncControls();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(f.find<QTabWidget>("PageControl1")->currentWidget()->objectName(), "TabSheet2");
    LanguageManager languages;
    for (int language : {LanguageManager::Russian, LanguageManager::English,
                         LanguageManager::Chinese}) {
        languages.setActiveLanguage(language);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        r.TimerParam();
        const QImage shot = w.grab().toImage();
        ASSERT_FALSE(shot.isNull());
        // Rendering is checked on every run, but a file is written only if the variable is set.
        // The folder must already exist, since saving does not create it and the expectation would
        // then fail. The language number in the file name keeps the three pictures apart.
        const QString folder = qEnvironmentVariable("PULSE_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            EXPECT_TRUE(shot.save(folder + QStringLiteral("/regform_recorder_%1.png").arg(language)));
        }
    }
    // Leaves Russian active, which the tests that compare Russian texts take as their starting
    // point.
    languages.setActiveLanguage(LanguageManager::Russian);
    QApplication::processEvents();
}
