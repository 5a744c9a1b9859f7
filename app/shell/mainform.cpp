#include "app/shell/mainform.h"

#include "app/shell/builddate.h"
#include "app/shell/helpform.h"
#include "app/shell/shelllinks.h"
#include "app/shell/shellsteps.h"
#include "platform/shell/childwindow.h"
#include "platform/shell/closequery.h"
#include "platform/shell/windowregistry.h"
#include "platform/translations/languagemanager.h"
#include "platform/widgets/subwindowmenu.h"
#include "platform/widgets/waitcursor.h"
#include "sensor/comportwait.h"
#include "sensor/mport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const char* const kLanguageKey = "siLangDispatcher1.ActiveLanguage";

QIcon tabIcon(int image) {
    switch (image) {
    case kImageSensor:
        return QIcon(QStringLiteral(":/app/images/tab12.svg"));
    case kImageStreaming:
        return QIcon(QStringLiteral(":/app/images/tab14.svg"));
    default:
        return QIcon(QStringLiteral(":/app/images/tab13.svg"));
    }
}

} // namespace

TMainForm::TMainForm(WindowRegistry& registry, LanguageManager& language,
                     std::unique_ptr<TComPortWait> scanner, const QString& iniPath, QWidget* parent)
    : QMainWindow(parent),
      MemoLang1("TMainForm", {QT_TRANSLATE_NOOP("TMainForm", "Режим авто"),
                              QT_TRANSLATE_NOOP("TMainForm", "Режим ручной"), "", "", "", "",
                              QT_TRANSLATE_NOOP("TMainForm",
                                                "Ошибка ! Информация датчика не определена.")}),
      registry_(registry), language_(language), PortScanner_(std::move(scanner)),
      storage_(QStringLiteral("MainForm"), iniPath) {
    setObjectName(QStringLiteral("MainForm"));
    shell_.CaptionDate2 = app::buildDate();
    showError = [this](const QString& text) { QMessageBox::critical(this, QString(), text); };
    registry_.MainForm = this;
    registry_.adoptChild = [this](QWidget* w) { adoptChild(w); };
    buildUi();

    storage_.bindPlacement(this, FormStorage::Placement::Full);
    storage_.bind(
        QLatin1String(kLanguageKey),
        [this] { return QString::number(language_.activeLanguage()); },
        [](const QString& text) {
            // The entry applies the stored language before the windows exist.
            const auto v = FormStorage::parseWhole(text);
            return v && *v >= 1 && *v <= 3;
        });
    storage_.restore();
    connect(&language_, &LanguageManager::languageChanged, this, [this] { storage_.save(); });

    // FormCreate.
    PortScanner_->SetScan(0);
    SensorPort = nullptr;
    tabs_.PreviousSensorTab = 0;
    tabs_.SensorsFound = 0;
    setActiveImage(kImageNoSensor);
    retranslateUi();
    siLang1ChangeLanguage();

    TimerActive.setSingleShot(true);
    TimerActive.setInterval(50);
    TimerDateTime.setInterval(500);
    TimerInspectSensors.setInterval(15000);
    connect(&TimerActive, &QTimer::timeout, this, &TMainForm::TimerActiveTimer);
    connect(&TimerDateTime, &QTimer::timeout, this, &TMainForm::TimerDateTimeTimer);
    connect(&TimerInspectSensors, &QTimer::timeout, this, &TMainForm::TimerInspectSensorsTimer);
    TimerInspectSensors.start();
    TimerActive.start();
}

TMainForm::~TMainForm() {
    TimerActive.stop();
    TimerDateTime.stop();
    TimerInspectSensors.stop();
    registry_.adoptChild = nullptr;
    // The children go before the scanner and while the panel still exists.
    delete mdi_;
    mdi_ = nullptr;
    PortScanner_.reset();
}

int TMainForm::storedLanguage(const QString& iniPath) {
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("MainForm"));
    const auto v = FormStorage::parseWhole(ini.value(QLatin1String(kLanguageKey)).toString());
    return v && *v >= 1 && *v <= 3 ? *v : 0;
}

// --- building ------------------------------------------------------------------------------

void TMainForm::buildUi() {
    mdi_ = new QMdiArea;
    mdi_->setObjectName(QStringLiteral("MdiArea"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    BtnAuto = new QPushButton(Panel1);
    BtnAuto->setObjectName(QStringLiteral("BtnAuto"));
    BtnAuto->setMinimumWidth(110);
    SensorPageControl = new QTabBar(Panel1);
    SensorPageControl->setObjectName(QStringLiteral("SensorPageControl"));
    SensorPageControl->setExpanding(false);
    SensorPageControl->setDrawBase(false);
    SensorPageControl->installEventFilter(this);
    auto* Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* p2 = new QHBoxLayout(Panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    LabelDate00 = new QDateEdit(Panel2);
    LabelDate00->setObjectName(QStringLiteral("LabelDate00"));
    LabelDate00->setEnabled(false);
    LabelDate00->setButtonSymbols(QAbstractSpinBox::NoButtons);
    LabelDate00->setDate(QDate::currentDate());
    LabelClock00 = new QLabel(Panel2);
    LabelClock00->setObjectName(QStringLiteral("LabelClock00"));
    LabelClock00->setMinimumWidth(70);
    LabelClock00->setAlignment(Qt::AlignCenter);
    LabelClock00->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    p2->addWidget(LabelDate00);
    p2->addWidget(LabelClock00);
    panelLayout->addWidget(BtnAuto);
    panelLayout->addWidget(SensorPageControl, 1);
    panelLayout->addWidget(Panel2);

    auto* central = new QWidget;
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(mdi_, 1);
    v->addWidget(Panel1);
    setCentralWidget(central);

    auto action = [this](const char* name, auto handler) {
        auto* a = new QAction(this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setOrientation(Qt::Vertical);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::LeftToolBarArea, ToolBar1);
    BtnArhive = action("BtnArhive", &TMainForm::BtnArhiveClick);
    BtnHelp = action("BtnHelp", &TMainForm::BtnHelpClick);
    BtnClose = action("BtnClose", &TMainForm::BtnCloseClick);
    BtnReg = action("BtnReg", &TMainForm::BtnAutoStartClick);
    BtnReg->setEnabled(false);
    BtnMonitor = action("BtnMonitor", &TMainForm::BtnMonitorClick);
    BtnMonitor->setVisible(false);
    Button1 = action("Button1", &TMainForm::Button1Click);
    Button2 = action("Button2", &TMainForm::Button2Click);
    for (QAction* a : {BtnArhive, BtnHelp, BtnClose, BtnReg, BtnMonitor, Button1, Button2})
        ToolBar1->addAction(a);

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    N1 = bar->addMenu(QString());
    N1->setObjectName(QStringLiteral("N1"));
    BtnSensor = action("BtnSensor", &TMainForm::BtnSensorClick);
    BtnSensor->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
    BtnAutoStart = action("BtnAutoStart", &TMainForm::BtnAutoStartClick);
    BtnAutoStart->setShortcut(QKeySequence(Qt::ALT | Qt::Key_A));
    Monitor1 = action("Monitor1", &TMainForm::BtnMonitorClick);
    Monitor1->setVisible(false);
    BtnStartStop = action("BtnStartStop", &TMainForm::BtnStartStopClick);
    BtnStartStop->setVisible(false);
    // A hidden action's shortcut is off in Qt: the key gets a shortcut of its own.
    startStopKey_ = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this);
    connect(startStopKey_, &QShortcut::activated, this, &TMainForm::BtnStartStopClick);
    BtnHelpF1 = action("BtnHelpF1", &TMainForm::BtnHelpClick);
    BtnHelpF1->setShortcut(QKeySequence(Qt::Key_F1));
    BtnWk = action("BtnWk", &TMainForm::BtnWkClick);
    BtnWk->setCheckable(true);
    BtnWk->setVisible(false);
    AruSensor = action("AruSensor", &TMainForm::AruSensorClick);
    AruSensor->setCheckable(true);
    AruSensor->setShortcut(QKeySequence(Qt::ALT | Qt::Key_U));
    N8 = action("N8", [] {});
    N8->setVisible(false);
    N7 = action("N7", &TMainForm::BtnCloseClick);
    N7->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    for (QAction* a : {BtnSensor, BtnAutoStart, Monitor1, BtnStartStop, BtnHelpF1, BtnWk,
                       AruSensor, N8, N7})
        N1->addAction(a);

    N4 = bar->addMenu(QString());
    N4->setObjectName(QStringLiteral("N4"));
    MenuRussianLang = action("MenuRussianLang", [this] { language_.setActiveLanguage(1); });
    MenuEnglishLang = action("MenuEnglishLang", [this] { language_.setActiveLanguage(2); });
    MenuFrenchLang = action("MenuFrenchLang", [this] { language_.setActiveLanguage(3); });
    MenuFrenchLang->setVisible(false);
    Chinese1 = action("Chinese1", [this] { language_.setActiveLanguage(3); });
    for (QAction* a : {MenuRussianLang, MenuEnglishLang, MenuFrenchLang, Chinese1}) N4->addAction(a);

    Win1 = bar->addMenu(QString());
    Win1->setObjectName(QStringLiteral("Win1"));
    BtnCloseW = action("BtnCloseW", &TMainForm::BtnCloseWClick);
    BtnCloseW->setShortcut(QKeySequence(Qt::ALT | Qt::Key_W));
    Win1->addAction(BtnCloseW);
    connect(Win1, &QMenu::aboutToShow, this, &TMainForm::rebuildWindowMenu);

    N3 = action("N3", &TMainForm::N3Click);
    bar->addAction(N3);

    // Shortcuts of actions only in menus still act while the frame is active.
    for (QAction* a : {BtnSensor, BtnAutoStart, BtnHelpF1, AruSensor, N7, BtnCloseW}) addAction(a);

    connect(BtnAuto, &QPushButton::clicked, this, &TMainForm::BtnAutoClick);
    connect(SensorPageControl, &QTabBar::currentChanged, this, &TMainForm::onTabChanged);
    syncTabs();
}

void TMainForm::retranslateUi() {
    BtnArhive->setText(tr("Архив"));
    BtnHelp->setText(tr("Справка [F1]"));
    BtnClose->setText(tr("Выход"));
    BtnReg->setText(tr("Запись пульса"));
    BtnMonitor->setText(tr("Пульс монитор"));
    Button1->setText(tr("Статистика"));
    Button2->setText(tr("Рецепт"));
    N1->setTitle(tr("Основное"));
    BtnSensor->setText(tr("Датчик"));
    BtnAutoStart->setText(tr("Авторегистрация"));
    Monitor1->setText(tr("Monitor"));
    BtnStartStop->setText(tr("Старт/Стоп датчик"));
    BtnHelpF1->setText(tr("Справка"));
    BtnWk->setText(tr("Коррекция женской позиции"));
    AruSensor->setText(tr("Автоусиление пульса"));
    N8->setText(tr("Обновление"));
    N7->setText(tr("Выход"));
    N4->setTitle(tr("Язык"));
    MenuRussianLang->setText(tr("Русский"));
    MenuEnglishLang->setText(tr("Английский"));
    MenuFrenchLang->setText(tr("Французский"));
    Chinese1->setText(tr("Китайский"));
    Win1->setTitle(tr("Окна"));
    BtnCloseW->setText(tr("Закрыть все окна анализа"));
    N3->setText(tr("О программе"));
    BtnAuto->setText(MemoLang1.line(shell_.autoTag != 0 ? 1 : 0));
    const QLocale locale = language_.locale();
    LabelDate00->setLocale(locale);
    LabelDate00->setDisplayFormat(locale.dateFormat(QLocale::LongFormat));
    syncTabs();
}

void TMainForm::siLang1ChangeLanguage() {
    // Never translated: the product's name and version with the build date.
    setWindowTitle(shell_.mainCaption());
}

void TMainForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        siLang1ChangeLanguage();
        for (QMdiSubWindow* sub : mdi_->subWindowList())
            retranslateSystemMenu(sub);
    }
    QMainWindow::changeEvent(event);
}

// --- the sensor tabs -------------------------------------------------------------------------

void TMainForm::syncTabs() {
    syncingTabs_ = true;
    const auto& list = tabs_.tabs();
    bool same = SensorPageControl->count() == int(list.size());
    for (int i = 0; same && i < int(list.size()); ++i)
        same = SensorPageControl->tabData(i).toInt() == list[i].id;
    if (!same) {
        while (SensorPageControl->count() > 0) SensorPageControl->removeTab(0);
        for (const SensorTab& t : list) {
            const int i = SensorPageControl->addTab(QString());
            SensorPageControl->setTabData(i, t.id);
        }
    }
    for (int i = 0; i < int(list.size()); ++i) {
        const SensorTab& t = list[i];
        SensorPageControl->setTabText(i, t.detecting ? tr("Detecting sensor") : t.caption);
        SensorPageControl->setTabToolTip(i, t.hint);
        SensorPageControl->setTabIcon(i, tabIcon(t.image));
    }
    const int active = tabs_.indexOf(tabs_.activeId());
    if (active >= 0 && SensorPageControl->currentIndex() != active)
        SensorPageControl->setCurrentIndex(active);
    syncingTabs_ = false;
}

void TMainForm::setActiveImage(int image) {
    if (SensorTab* t = tabs_.active()) {
        t->image = image;
        const int i = tabs_.indexOf(t->id);
        if (i >= 0 && i < SensorPageControl->count())
            SensorPageControl->setTabIcon(i, tabIcon(image));
    }
}

void TMainForm::onTabChanged(int index) {
    if (syncingTabs_ || index < 0) return;
    const int chosen = SensorPageControl->tabData(index).toInt();
    // SensorPageControlChanging: the tab active before the change.
    tabs_.PreviousSensorTab = tabs_.activeId();
    const int keep = shellsteps::guardedTab(SensorPort != nullptr, streamState(),
                                            tabs_.PreviousSensorTab, chosen);
    tabs_.setActive(keep);
    if (keep != chosen) syncTabs();
    tabs_.PreviousSensorTab = tabs_.activeId();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SensorPageControl && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && SensorPageControl->tabAt(me->position().toPoint()) >= 0)
            // After the tab bar has made the change.
            QTimer::singleShot(0, this, &TMainForm::SensorPageControlMouseUp);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::SensorPageControlMouseUp() {
    const QString hint = tabs_.activeHint();
    if (!hint.trimmed().isEmpty())
        TabInfo.SetText(shellsteps::identificationText(hint).toUtf8().constData());
    shellsteps::TabClickInputs in;
    in.hint = hint;
    in.lastTabHint = LastTabHint;
    if (panel_)
        in.same = panel_->info().IdText.ToWide() == TabInfo.IdText.ToWide();
    in.panelVisible = panel_ && panel_->panelVisible();
    in.sensorPortSet = SensorPort != nullptr;
    in.streamState = streamState();
    auto* rec = WindowRegistry::as<RecordingShellLink>(registry_.RegForm);
    in.recordingExists = rec != nullptr;
    in.recordingMonitorPage = rec && rec->monitorPageShown();
    const shellsteps::TabClickActions a = shellsteps::tabClick(in);
    LastTabHint = a.lastTabHint;
    if (!panel_) return;
    if (a.panelVisible)
        panel_->showPanel();
    else
        panel_->hidePanel();
    if (a.loadFilters) panel_->LoadSensorFilters();
    if (a.page) panel_->ShowSensorPage(a.page);
    if (a.identify) IdentifyActiveSensor();
}

void TMainForm::IdentifyActiveSensor() {
    if (!panel_) return;
    panel_->setSensorTypeText(QStringLiteral("..."));
    if (!tabs_.activeHint().trimmed().isEmpty()) panel_->BtnGetIdClick();
}

// --- timers ------------------------------------------------------------------------------------

int TMainForm::streamState() const { return SensorPort ? SensorPort->StreamState() : -1; }

bool TMainForm::isCurrentChild(const QWidget* window) const {
    if (!window || !mdi_) return false;
    const QMdiSubWindow* current = mdi_->currentSubWindow();
    return current && current->widget() == window;
}

bool TMainForm::archiveIsCurrent() const {
    // A minimised archive that is still the current child was put aside by the user: it
    // counts as not current, or the clock would restore it at once.
    QWidget* archive = registry_.ArhiveForm.data();
    if (!isCurrentChild(archive)) return false;
    const QMdiSubWindow* sub = childwindow::frameOf(archive);
    return !sub || !sub->isMinimized();
}

void TMainForm::keepArchiveAside(bool normal) {
    QMdiSubWindow* sub = childwindow::frameOf(registry_.ArhiveForm.data());
    if (!sub || !mdi_) return;
    if (normal) {
        if (sub->isMinimized()) sub->showNormal();
        return;
    }
    // Minimising a sub-window makes it the active one: the window the user is working in
    // gets the activation back, so that the archive steps aside instead of taking over.
    QMdiSubWindow* current = mdi_->currentSubWindow();
    if (!sub->isMinimized()) sub->showMinimized();
    if (current == sub || !current) {
        // The archive was minimised while current: the topmost other window takes over.
        current = nullptr;
        const QList<QMdiSubWindow*> order = mdi_->subWindowList(QMdiArea::StackingOrder);
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if (*it != sub && (*it)->isVisible() && !(*it)->isMinimized()) {
                current = *it;
                break;
            }
    }
    if (current && mdi_->currentSubWindow() != current) mdi_->setActiveSubWindow(current);
}

bool TMainForm::recordingVisible() const {
    QWidget* w = registry_.RegForm.data();
    return w && w->isVisible();
}

void TMainForm::TimerActiveTimer() {
    TimerActive.stop();
    PortScanner_->SetScan(1);
    TimerDateTime.start();
    BtnArhiveClick();
    if (panel_) {
        panel_->ShowSensorPage(4);
        panel_->LogEvent(QStringLiteral("Detecting sensor"));
        panel_->hidePanel();
    }
}

void TMainForm::TimerDateTimeTimer() {
    auto* archive = WindowRegistry::as<ArchiveLink>(registry_.ArhiveForm);
    QWidget* archiveWindow = registry_.ArhiveForm.data();
    QWidget* recordingWindow = registry_.RegForm.data();

    shellsteps::ClockInputs in;
    in.panelExists = panel_ != nullptr;
    in.sensorPortSet = SensorPort != nullptr;
    in.streamState = SensorPort ? SensorPort->StreamState()
                                : (panel_ && panel_->port() ? panel_->port()->StreamState() : -1);
    in.hasActiveTab = tabs_.active() != nullptr;
    in.activeImage = tabs_.active() ? tabs_.active()->image : kImageNoSensor;
    in.sensorsFound = tabs_.SensorsFound;
    in.archiveExists = archiveWindow != nullptr;
    in.archiveCurrent = archiveIsCurrent();
    in.patients = archive ? archive->patientCount() : 0;
    in.recordingExists = recordingWindow != nullptr;
    in.recordingCurrent = isCurrentChild(recordingWindow);
    in.btnRegEnabled = BtnReg->isEnabled();
    in.scannerChanged = PortScanner_->Changed.load();
    const shellsteps::ClockActions a = shellsteps::clockStep(in);
    if (a.stop) return;
    if (a.takeSensorPort) SensorPort = panel_->port();

    const QDateTime now = QDateTime::currentDateTime();
    LabelDate00->setDate(now.date());
    LabelClock00->setText(now.time().toString(QStringLiteral("HH:mm:ss")));

    if (a.activeImage) setActiveImage(*a.activeImage);
    PortScanner_->SetScan(a.scanOn ? 1 : 0);
    if (a.archiveNormal && archiveWindow) keepArchiveAside(*a.archiveNormal);
    BtnArhive->setEnabled(a.btnArhiveEnabled);
    BtnReg->setEnabled(a.btnRegEnabled);
    if (a.archiveGate && archive) archive->setRecordGateEnabled(*a.archiveGate);

    if (a.rebuildTabs) {
        const std::vector<std::string> entries = PortScanner_->TakeResult();
        const shellsteps::TabRebuild r = shellsteps::rebuildTabs(tabs_, entries);
        syncTabs();
        if (r.btnRegEnabled) BtnReg->setEnabled(true);
        if (panel_)
            for (const QString& line : r.log) panel_->LogEvent(line);
        if (r.identify) IdentifyActiveSensor();
        // The identification waits with the event loop running: read the tabs afresh.
        if (shellsteps::addNotFoundTabWhenEmpty(tabs_)) {
            syncTabs();
            if (panel_ && registry_.RegForm && isCurrentChild(registry_.RegForm.data())) {
                panel_->ShowSensorPage(4);
                panel_->showPanel();
            }
        }
    }
    shellsteps::notePreviousTab(tabs_, streamState());
}

void TMainForm::TimerInspectSensorsTimer() {
    shellsteps::InspectInputs in;
    in.sensorPortSet = SensorPort != nullptr;
    in.sensorsFound = tabs_.SensorsFound;
    in.streamState = streamState();
    in.recordingExists = !registry_.RegForm.isNull();
    in.recordingVisible = recordingVisible();
    in.panelVisible = panel_ && panel_->panelVisible();
    const shellsteps::InspectActions a = shellsteps::inspectStep(in);
    if (a.forgetScans) PortScanner_->ForgetScans();
    TimerInspectSensors.start(); // restarted
    if (a.hideSplash) hideSplash();
}

// --- commands ----------------------------------------------------------------------------------

void TMainForm::adoptChild(QWidget* window) {
    childwindow::adopt(mdi_, window);
}

void TMainForm::showChild(QWidget* window) {
    childwindow::present(mdi_, window);
}

RecordingShellLink* TMainForm::ensureRecording() {
    QWidget* w = registry_.ensureRecording();
    auto* rec = WindowRegistry::as<RecordingShellLink>(registry_.RegForm);
    if (w && rec) rec->setSensorPort(SensorPort);
    return rec;
}

void TMainForm::BtnSensorClick() {
    if (!panel_) return;
    panel_->showPanel();
    panel_->ShowSensorPage(panel_->shownPage() == 3 ? 2 : 3);
}

void TMainForm::BtnAutoStartClick() {
    shell_.RegMode = 1;
    auto* rec = WindowRegistry::as<RecordingShellLink>(registry_.RegForm);
    auto* archive = WindowRegistry::as<ArchiveLink>(registry_.ArhiveForm);
    shellsteps::RegistrationInputs in;
    in.hint = tabs_.activeHint();
    in.recordingExists = rec != nullptr;
    in.recordingFullScreen = rec && rec->fullScreenMonitor();
    in.recordingCurrent = isCurrentChild(registry_.RegForm.data());
    in.archiveExists = archive != nullptr;
    in.archiveCurrent = isCurrentChild(registry_.ArhiveForm.data());
    in.patients = archive ? archive->patientCount() : 0;
    const shellsteps::RegistrationActions a = shellsteps::registration(in);
    if (a.identificationMissing) {
        if (SensorPort) SensorPort->Close();
        showError(MemoLang1.line(6));
        return;
    }
    TabInfo.SetText(shellsteps::identificationText(in.hint).toUtf8().constData());
    if (a.fullScreenOff) rec->setFullScreenMonitor(false);
    using A = shellsteps::RegistrationActions::Archive;
    if (a.archive == A::BtnRegClick)
        archive->BtnRegClick();
    else if (a.archive == A::OpenRecordingForm)
        archive->OpenRecordingForm();
}

void TMainForm::BtnMonitorClick() {
    shell_.RegMode = 2;
    RecordingShellLink* rec = ensureRecording();
    if (!rec) return;
    rec->showMonitorPage();
    rec->setFullScreenMonitor(true);
    showChild(registry_.RegForm.data());
    rec->BtnStartClick();
}

void TMainForm::BtnStartStopClick() {
    if (!SensorPort) return;
    RecordingShellLink* rec = ensureRecording();
    if (!rec) return;
    QPointer<QWidget> window = registry_.RegForm;
    if (SensorPort->StreamState() >= 0)
        rec->BtnStopClick();
    else
        rec->BtnStartClick();
    // The start waits with the event loop running; the window may be gone since.
    if (window) showChild(window.data());
}

void TMainForm::BtnArhiveClick() {
    TWaitCursor hourglass;
    QWidget* w = registry_.ensureArchive();
    if (!w) return;
    showChild(w);
}

void TMainForm::BtnHelpClick() {
    if (!registry_.HelpForm) {
        auto* help = new THelpForm([this] { return language_.activeLanguage(); }, nullptr,
                                   manualFolder_);
        registry_.HelpForm = help;
        adoptChild(help);
    }
    showChild(registry_.HelpForm.data());
}

void TMainForm::BtnCloseClick() { close(); }

void TMainForm::BtnAutoClick() {
    const auto* rec = WindowRegistry::as<RecordingShellLink>(registry_.RegForm);
    const shellsteps::ModeSwitch m =
        shellsteps::modeSwitch(shell_.autoTag, SensorPort != nullptr, rec != nullptr, streamState());
    shell_.autoTag = m.autoTag;
    BtnAuto->setText(MemoLang1.line(m.captionLine));
    if (m.selectFirstEmpty) {
        auto* r = WindowRegistry::as<RecordingShellLink>(registry_.RegForm);
        r->SelectChannel(r->FirstEmptyChannel());
    }
}

void TMainForm::BtnCloseWClick() {
    const QList<QMdiSubWindow*> list = mdi_->subWindowList();
    for (const QPointer<QMdiSubWindow> sub : list) {
        if (!sub || (registry_.RegForm && sub->widget() == registry_.RegForm.data())) continue;
        sub->close();
    }
}

void TMainForm::rebuildWindowMenu() {
    for (QAction* a : Win1->actions())
        if (a != BtnCloseW) {
            Win1->removeAction(a);
            a->deleteLater();
        }
    const QList<QMdiSubWindow*> list = mdi_->subWindowList();
    if (!list.isEmpty()) Win1->addSeparator();
    for (QMdiSubWindow* sub : list) {
        auto* a = Win1->addAction(sub->windowTitle());
        a->setCheckable(true);
        a->setChecked(sub == mdi_->currentSubWindow());
        QPointer<QMdiSubWindow> target(sub);
        connect(a, &QAction::triggered, this, [target] {
            if (target) childwindow::bringForward(target);
        });
    }
}

void TMainForm::N3Click() { showSplash(); }

void TMainForm::BtnWkClick() {
    shell_.wkChecked = !shell_.wkChecked;
    BtnWk->setChecked(shell_.wkChecked);
}

void TMainForm::AruSensorClick() {
    shell_.aruChecked = !shell_.aruChecked;
    shell_.aruTag = 1;
    AruSensor->setChecked(shell_.aruChecked);
}

void TMainForm::Button1Click() {
    if (QWidget* w = registry_.newStatistics()) showChild(w);
}

void TMainForm::Button2Click() {
    if (QWidget* w = registry_.newRecipe()) showChild(w);
}

void TMainForm::ToggleSensorPanel() {
    if (!panel_) return;
    if (panel_->panelVisible())
        panel_->hidePanel();
    else
        panel_->showPanel();
}

void TMainForm::showSplash() {
    if (QWidget* s = registry_.SplashForm.data()) {
        s->show();
        s->raise();
    }
}

void TMainForm::hideSplash() {
    if (QWidget* s = registry_.SplashForm.data()) s->hide();
}

void TMainForm::toggleSplash() {
    if (QWidget* s = registry_.SplashForm.data()) {
        if (s->isVisible())
            hideSplash();
        else
            showSplash();
    }
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
    // Keys typed in a child window are that window's, never the frame's.
    const QWidget* focus = QApplication::focusWidget();
    const bool inChild = focus && mdi_ && (focus == mdi_ || mdi_->isAncestorOf(focus));
    if (!inChild && shellsteps::isPanelToggleKey(event->key(), event->modifiers())) {
        ToggleSensorPanel();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// --- closing -----------------------------------------------------------------------------------

void TMainForm::closeEvent(QCloseEvent* event) {
    if (SensorPort && SensorPort->Busy()) {
        // A driver wait is running the event loop: closing now would free windows under
        // it. The close is carried out once the wait has returned.
        event->ignore();
        if (!closePending_) {
            closePending_ = true;
            auto retry = std::make_shared<std::function<void()>>();
            *retry = [this, retry] {
                if (SensorPort && SensorPort->Busy()) {
                    QTimer::singleShot(50, this, *retry);
                    return;
                }
                closePending_ = false;
                close();
            };
            QTimer::singleShot(50, this, *retry);
        }
        return;
    }
    // The newest window is asked first: what a recording window stores goes into the
    // archive before the archive, open since the start, saves its files.
    // A question may run the event loop: a window may go meanwhile.
    QList<QPointer<QMdiSubWindow>> newestFirst;
    for (QMdiSubWindow* sub : mdi_->subWindowList()) newestFirst.prepend(sub);
    for (const QPointer<QMdiSubWindow>& sub : newestFirst) {
        if (!sub) continue;
        if (auto* q = dynamic_cast<CloseQuery*>(sub->widget())) {
            if (!q->FormCloseQuery(true)) {
                event->ignore();
                return;
            }
        }
    }
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        // A window may be its own frame.
        auto* w = dynamic_cast<EndOfRun*>(sub->widget());
        if (!w) w = dynamic_cast<EndOfRun*>(sub);
        if (w) w->applicationEnds();
    }
    storage_.save();
    TimerDateTime.stop();
    TimerInspectSensors.stop();
    event->accept();
    emit applicationEnding();
}

// --- SensorPanelHost and MainWindowLink --------------------------------------------------------

void TMainForm::setSensorPanel(SensorPanelLink* panel) { panel_ = panel; }
void TMainForm::setScan(int on) { PortScanner_->SetScan(on); }
void TMainForm::setScanPaused(bool paused) { PortScanner_->Paused = paused ? 1 : 0; }
void TMainForm::forgetScans() { PortScanner_->ForgetScans(); }
void TMainForm::setSensorPort(TMPort* port) { SensorPort = port; }
QString TMainForm::activeTabPort() const { return tabs_.activePort(); }
int TMainForm::activeTabId() const { return tabs_.activeId(); }
int TMainForm::regMode() const { return shell_.RegMode; }
QString TMainForm::activeTabCaption() const { return tabs_.activeCaption(); }
QString TMainForm::activeTabHint() const { return tabs_.activeHint(); }

bool TMainForm::setTabHint(int tabId, const QString& text) {
    if (!tabs_.setHint(tabId, text)) return false;
    const int i = tabs_.indexOf(tabId);
    if (i >= 0 && i < SensorPageControl->count()) SensorPageControl->setTabToolTip(i, text);
    return true;
}

void TMainForm::removeSensorTabs() {
    tabs_.RemoveSensorTabs();
    syncTabs();
}

void TMainForm::setClockRunning(bool on) {
    if (on)
        TimerDateTime.start();
    else
        TimerDateTime.stop();
}
