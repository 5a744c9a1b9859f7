// The recording window offscreen: the monitor page's texts in three languages, its buttons,
// the save and view commands with fakes, the samples a driver hands over, and pictures of
// both pages while a synthetic pulse runs.

#include "app/recording/regform.h"
#include "pipeline_fixture.h"
#include "platform/charts/chartwidget.h"
#include "platform/translations/languagemanager.h"
#include "support/tempdir.h"
#include "views/krv/krvsources.h"
#include "support/eventwait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Puts a real recording window on the pipeline's fake panel, main window and archive, and lets the
// tests work it through its buttons or its controller. Samples go into the controller's queue, are
// taken out by timer or by hand, and end up in chart series and labels. Controller state shows on
// the widgets after syncControls, and a language change needs settle before texts are read. The
// window may delete itself after a save, so it is held by a guarded pointer.
struct MonitorWindow {
    PipelineFixture pipe{1};
    TestDir dir;
    QPointer<TRegForm> form;
    std::vector<UnsavedRecording> views;

    MonitorWindow() {
        // The pipeline's own rec is dropped before the window is built on the same panel and
        // links, so the window's controller is the one at work.
        pipe.rec.reset();
        form = new TRegForm(pipe.panel, pipe.main, &pipe.archive, dir.path("FormSetting.ini"));
        form->setKrvOpener([this](const UnsavedRecording& u) { views.push_back(u); });
        form->resize(1200, 800);
        form->show();
        // The first state sync takes the panel's method and clears the set: run it now, so
        // that a timer cannot clear what a test stores.
        form->controller().UpdateCaptionAndMethod(0);
        settle();
    }
    // A window that has already closed and deleted itself leaves the pointer null, and deleting
    // null does nothing.
    ~MonitorWindow() { delete form.data(); }
    static void settle() {
        // Several rounds are run because handling one event can post another, such as a layout or
        // repaint request.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    template <class T>
    T* find(const char* name) {
        return form->findChild<T*>(QLatin1String(name));
    }
    // Looks for a label first, then a push button. An unknown name gives a marker text, so the
    // comparison fails with a readable message instead of a null access.
    QString text(const char* name) {
        if (auto* l = find<QLabel>(name)) return l->text();
        if (auto* b = find<QPushButton>(name)) return b->text();
        return QStringLiteral("<missing>");
    }
    RecordingController& rec() { return form->controller(); }
};

} // namespace

TEST(RegFormMonitor, TextsInEveryLanguage) {
    MonitorWindow w;
    const std::vector<std::pair<const char*, QString>> russian{
        {"Label_O_VEZ", QStringLiteral("Монитор пульса")},
        {"Label8", QStringLiteral("Частота пульса")},
        {"Label7", QStringLiteral("Bpm")},
        {"Label5", QStringLiteral("Вариация частоты \r\nпульса, bpm")},
        {"Label4", QStringLiteral("T, сек.")},
        {"BtnStartM", QStringLiteral("Старт")},
        {"BtnPauseM", QStringLiteral("Пауза")},
        {"BtnStopM", QStringLiteral("Стоп")},
        {"BtnExitM", QStringLiteral("Закрыть")},
        {"LabelBpm", QStringLiteral("...")},
    };
    // The same table is checked again at the end, which shows that going through English and
    // Chinese and back restores each text in it.
    for (const auto& [name, text] : russian)
        EXPECT_EQ(w.text(name), text) << name;
    // The chart keeps its title as a list with one entry per row, while Label5 holds the same
    // words in one string with a line break. The later checks join the rows with a space.
    EXPECT_EQ(w.rec().Chart20.settings().title,
              (QStringList{QStringLiteral("Вариация частоты"), QStringLiteral("пульса, bpm")}));
    EXPECT_EQ(w.rec().Chart16.axis(AxisId::Left).title, QStringLiteral("mV"));

    LanguageManager languages;
    languages.setActiveLanguage(LanguageManager::English);
    w.settle();
    EXPECT_EQ(w.text("Label_O_VEZ"), QStringLiteral("Pulse monitor"));
    EXPECT_EQ(w.text("BtnExitM"), QStringLiteral("Close"));
    EXPECT_EQ(w.rec().Chart20.settings().title.join(' '), QStringLiteral("Pulse rate variation, bpm"));
    languages.setActiveLanguage(LanguageManager::Chinese);
    w.settle();
    EXPECT_EQ(w.text("Label_O_VEZ"), QStringLiteral("脉搏监护"));
    languages.setActiveLanguage(LanguageManager::Russian);
    w.settle();
    for (const auto& [name, text] : russian)
        EXPECT_EQ(w.text(name), text) << name;
    EXPECT_EQ(w.rec().Chart20.settings().title.join(' '),
              QStringLiteral("Вариация частоты пульса, bpm"));
}

TEST(RegFormMonitor, MessagesInEveryLanguage) {
    MonitorWindow w;
    TEDATA wave;
    for (int i = 0; i < 128; ++i)
        wave.Append(i % 7);
    // One stored position gives the save command something to save, while the fake archive has no
    // patient, so the command must refuse with a message.
    w.rec().Positions.StoreWave(wave, 380, 0);
    LanguageManager languages;
    languages.setActiveLanguage(LanguageManager::English);
    w.settle();
    // click() does nothing on a disabled button, so the button is enabled by hand here instead of
    // through a controller sync.
    w.find<QToolButton>("BtnSave")->setEnabled(true);
    w.find<QToolButton>("BtnSave")->click();
    // The box can be examined right after click() returns, so the command must show it without
    // waiting for an answer.
    auto* box = w.find<QMessageBox>("RecordingMessage");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("The recording was not saved")));
    box->close();
    languages.setActiveLanguage(LanguageManager::Russian);
    w.settle();
    EXPECT_TRUE(w.rec().BtnSaveClick() == false);
    QMessageBox* again = nullptr;
    // The closed English box may still exist as a hidden child, so a plain search by name could
    // return it. The visible one is the new message.
    for (QMessageBox* b : w.form->findChildren<QMessageBox*>())
        if (b->isVisible()) again = b;
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(),
              QStringLiteral("Запись не сохранена: в архиве не выбран пациент. Выберите пациента "
                             "в архиве и нажмите «Сохранить в архиве»."));
}

TEST(RegFormMonitor, SaveClosesTheWindowAndViewKeepsIt) {
    MonitorWindow w;
    w.pipe.archive.patient = ArchivePatient{4, 45000.5, QStringLiteral("Дмитриев Д.Д."), 0, 20000};
    w.pipe.archive.saveResult.outcome = SaveOutcome::Saved;
    TEDATA wave;
    for (int i = 0; i < 128; ++i)
        wave.Append(i % 7);
    // All twelve positions, 0 to 11, get the same 128 samples, so channel 5 of the viewed packet
    // must hold 128 as well.
    for (int p = 0; p < 12; ++p)
        w.rec().Positions.StoreWave(wave, 380, p);
    w.find<QToolButton>("BtnViewMs")->click();
    ASSERT_EQ(w.views.size(), 1u);
    EXPECT_EQ(w.views[0].packet.Channel[5].count(), 128);
    // Viewing passes the set to the opener and leaves the archive untouched. The checks after it
    // show that the set then no longer counts as unsaved, which turns the save button off.
    EXPECT_EQ(w.pipe.calls.filter("archive.").size(), 0);
    w.rec().TimerLed();
    w.form->syncControls();
    EXPECT_FALSE(w.find<QToolButton>("BtnSave")->isEnabled());

    w.rec().Positions.StoreWave(wave, 380, 0); // marked unsaved again
    w.rec().TimerLed();
    w.form->syncControls();
    ASSERT_TRUE(w.find<QToolButton>("BtnSave")->isEnabled());
    w.find<QToolButton>("BtnSave")->click();
    // The window outlives the first click because its deletion is deferred. The second click must
    // not save again: the call log below holds one SaveRecording, for patient 4.
    w.find<QToolButton>("BtnSave")->click();
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        // processEvents alone does not carry out deferred deletions when no event loop is running,
        // so they are sent explicitly.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(w.form.isNull()) << "saved: the window closed";
    EXPECT_EQ(w.pipe.calls.filter("archive.").join(','),
              "archive.SaveRecording 4,archive.OpenAnalysisBtnClick");
}

TEST(RegFormMonitor, DriverBatchesReachTheSweepThroughTheTimer) {
    MonitorWindow w;
    w.form->BtnStartClick();
    ASSERT_TRUE(w.pipe.pumpUntilStreaming());
    const std::vector<double> xs = PipelineFixture::pulse(1.0);
    // The port gets a bare pointer into xs, so the vector has to stay alive and unchanged while
    // the block is accepted.
    w.pipe.port().Samples = xs.data();
    w.pipe.port().SampleCount = static_cast<int>(xs.size());
    w.form->AcceptSampleBlock(&w.pipe.port());
    auto* timer = w.form->findChild<QTimer*>(QStringLiteral("TimerVievData"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    // The window's timer empties the queue while waitFor runs the event loop; 30000 is the limit,
    // not a fixed delay. The result is ignored here, so the next line checks the count again.
    waitFor([&] { return w.rec().SampleQueue.Count() == 0; }, 30000);
    EXPECT_EQ(w.rec().SampleQueue.Count(), 0);
    // Sample 100 sits at point 100 with its value unchanged, so the sweep began at its first point
    // and lost no sample before this one.
    EXPECT_DOUBLE_EQ(w.rec().Series1->y(100), xs[100]);
}

// Both pages with a synthetic pulse running: pictures to look at (written where
// PULSE_SCREENSHOT_DIR says).
TEST(RegFormMonitor, PagesPicture) {
    MonitorWindow w;
    w.pipe.panel.collector.setSeriesLength(2);
    w.pipe.main.state.autoTag = 1;
    RecordingController& r = w.rec();
    r.UpdateCaptionAndMethod(0);
    r.autoRegDown = true;
    r.BindPatient(7, 44000.0, QStringLiteral("Иванова Мария П."), 1, 30000.0);
    r.SampleStep = 1.0 / PipelineFixture::kRate;
    // Feeds the pulse in blocks of 20 with one tick after each, as the timer would, but without
    // waiting in real time. The last block takes what is left: 110 samples would give five blocks
    // of 20 and one of 10.
    auto feed = [&](double seconds) {
        const std::vector<double> xs = PipelineFixture::pulse(seconds, 120.0);
        for (std::size_t at = 0; at < xs.size(); at += 20) {
            r.SampleQueue.PushBlock(xs.data() + at, static_cast<int>(std::min<std::size_t>(20, xs.size() - at)));
            r.ProcessSampleTick();
        }
    };
    feed(12);
    // The periodic steps are called directly, so labels and lamp are up to date whether or not
    // their timers have fired.
    r.TimerParam();
    r.TimerLed();
    r.TimerPulseLed();
    w.form->syncControls();
    w.settle();
    EXPECT_GT(r.Series3->count(), 100);
    const QString folder = qEnvironmentVariable("PULSE_SCREENSHOT_DIR");
    LanguageManager languages;
    for (int language : {LanguageManager::Russian, LanguageManager::English,
                         LanguageManager::Chinese}) {
        languages.setActiveLanguage(language);
        w.settle();
        r.taskPage = RecordingController::TaskPage::Recorder;
        w.form->syncControls();
        w.settle();
        const QImage recorder = w.form->grab().toImage();
        r.taskPage = RecordingController::TaskPage::Monitor;
        w.form->syncControls();
        // The samples are fed after the switch to the monitor page, so the picture shows that page
        // with fresh data.
        feed(8);
        r.ColourMonitorButtons();
        w.form->syncControls();
        w.settle();
        const QImage monitor = w.form->grab().toImage();
        ASSERT_FALSE(monitor.isNull());
        // Both pages are drawn in each language even without a folder; the variable decides just
        // whether the pictures are written.
        if (!folder.isEmpty()) {
            EXPECT_TRUE(recorder.save(folder + QStringLiteral("/regform_pulse_%1.png").arg(language)));
            EXPECT_TRUE(monitor.save(folder + QStringLiteral("/regform_monitor_%1.png").arg(language)));
        }
    }
    // The label starts as "...", as the text test shows, so any other text means that a rate was
    // worked out from the fed pulse.
    EXPECT_NE(r.LabelBpm, QStringLiteral("..."));
    // Russian is put back because the text test expects it before choosing any language itself.
    languages.setActiveLanguage(LanguageManager::Russian);
    w.settle();
}
