// Form storage: where the file lives, a round trip of every binder kind, values it must
// refuse (keeping the default), numbers with '.' under a comma locale, placements.
#include "platform/formstorage/formstorage.h"

#include "core/system/appfolders.h"
#include "core/system/oserror.h"
#include "support/tempdir.h"
#include "support/writefaults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// One control of each kind, at its default, bound to a storage.
struct Form {
    // The window is declared first so that it is destroyed last, after the member controls have
    // left its child list. Declared after them, it would delete children that were not made with
    // new.
    QWidget window;
    QCheckBox check{&window};
    QSpinBox spin{&window};
    QDoubleSpinBox decimal{&window};
    QButtonGroup group;
    QRadioButton r0{&window}, r1{&window}, r2{&window};
    QComboBox combo{&window};
    QTabWidget pages{&window};
    int width = 10;
    QString folder = "a";
    FormStorage storage;

    explicit Form(const QString& ini) : storage("SensorForm", ini) {
        check.setChecked(true);
        // The range must come before the value. A new QSpinBox ends at 99, so setting 109 first
        // would leave it at 99.
        spin.setRange(1, 1000);
        spin.setValue(109);
        decimal.setRange(0.0, 200.0);
        decimal.setDecimals(2);
        decimal.setValue(0.5);
        // Explicit ids make checkedId() match the stored index. Without them QButtonGroup hands
        // out negative ids, and -1 is its answer for no checked button.
        group.addButton(&r0, 0);
        group.addButton(&r1, 1);
        group.addButton(&r2, 2);
        r0.setChecked(true);
        combo.addItems({"a", "b"});
        for (const char* name : {"TabSheet1", "TabSheet2"}) {
            auto* page = new QWidget;
            page->setObjectName(name);
            pages.addTab(page, name);
        }
        storage.bindChecked("Check.Checked", &check);
        storage.bindValue("Spin.Value", &spin);
        storage.bindValue("Decimal.Value", &decimal);
        storage.bindItemIndex("Group.ItemIndex", &group);
        storage.bindItemIndex("Combo.ItemIndex", &combo);
        storage.bindActivePage("Pages.ActivePage", &pages);
        storage.bindInt("Width", &width, [](int v) { return v > 0; });
        storage.bindText("Folder", &folder, [](const QString& s) { return !s.isEmpty(); });
    }
};

// Values go in as text, so a test can store what a form would refuse. A key given twice keeps the
// later value. QSettings quotes text with a comma, so 1,5 comes back as one string and not as a
// list.
void writeIni(const QString& path, const QList<std::pair<QString, QString>>& values) {
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup("SensorForm");
    for (const auto& [k, v] : values)
        ini.setValue(k, v);
    ini.endGroup();
    ini.sync();
}

} // namespace

TEST(FormStorage, FileIsFormSettingIniInTheProgramFolderUnlessGiven) {
    EXPECT_EQ(FormStorage::defaultIniPath(),
              QDir(appfolders::programFolder()).filePath("FormSetting.ini"));
    EXPECT_EQ(FormStorage::defaultIniPath("/tmp/x"), "/tmp/x/FormSetting.ini");
    EXPECT_EQ(FormStorage("MainForm").iniPath(), FormStorage::defaultIniPath());
}

// Each value saved differs from the default the second form starts with (5 against 109, page 1
// against 0), so a binding that did nothing would show. 12.25 fits the two decimals of the box and
// is exact in binary.
TEST(FormStorage, SaveAndRestoreRoundTripEveryKind) {
    TestDir dir;
    const QString ini = dir.path("FormSetting.ini");
    {
        Form f(ini);
        f.check.setChecked(false);
        f.spin.setValue(5);
        f.decimal.setValue(12.25);
        f.r2.setChecked(true);
        f.combo.setCurrentIndex(1);
        f.pages.setCurrentIndex(1);
        f.width = 33;
        f.folder = "/data/archive";
        EXPECT_TRUE(f.storage.save());
    }
    Form g(ini);
    // Connected after the constructor has set its defaults, so the count covers restore() alone.
    // The four connected controls do change there; a count of 0 means their signals did not reach
    // the handlers.
    int fired = 0;
    QObject::connect(&g.spin, &QSpinBox::valueChanged, [&] { ++fired; });
    QObject::connect(&g.check, &QCheckBox::toggled, [&] { ++fired; });
    QObject::connect(&g.group, &QButtonGroup::idToggled, [&] { ++fired; });
    QObject::connect(&g.pages, &QTabWidget::currentChanged, [&] { ++fired; });
    g.storage.restore();
    EXPECT_FALSE(g.check.isChecked());
    EXPECT_EQ(g.spin.value(), 5);
    EXPECT_DOUBLE_EQ(g.decimal.value(), 12.25);
    EXPECT_EQ(g.group.checkedId(), 2);
    EXPECT_EQ(g.combo.currentIndex(), 1);
    EXPECT_EQ(g.pages.currentWidget()->objectName(), "TabSheet2");
    EXPECT_EQ(g.width, 33);
    EXPECT_EQ(g.folder, "/data/archive");
    // The window applies its settings itself once restored.
    EXPECT_EQ(fired, 0);
}

TEST(FormStorage, ValuesItCannotTakeKeepTheDefaultsAndTheRestIsTaken) {
    TestDir dir;
    const QString ini = dir.path("FormSetting.ini");
    // 5000 lies above the spin box's 1000 and must not be clamped to it, 7.5 is not whole, -1 is
    // below the decimal's 0, index 7 has no button, index 2 is one past the two combo items, and
    // TabSheet9 names no page. The last two fail the checks given to bindInt() and bindText().
    struct Case {
        const char* key;
        const char* value;
    } broken[] = {
        {"Check.Checked", "yes"},    {"Spin.Value", "5000"},       {"Spin.Value", "7.5"},
        {"Decimal.Value", "abc"},    {"Decimal.Value", "inf"},     {"Decimal.Value", "-1"},
        {"Group.ItemIndex", "7"},    {"Combo.ItemIndex", "2"},     {"Pages.ActivePage", "TabSheet9"},
        {"Width", "-4"},             {"Folder", ""},
    };
    for (const auto& c : broken) {
        // writeIni() adds to a file that exists, so a bad value left by the previous case would be
        // read again here.
        QFile::remove(ini);
        // A good combo index 1 beside the bad value shows that one refusal does not stop the
        // others from being read. When the combo is itself the case, both entries hold the same 2,
        // so the repeated key is harmless.
        writeIni(ini, {{c.key, c.value}, {"Combo.ItemIndex", c.key == QString("Combo.ItemIndex") ? c.value : "1"}});
        Form f(ini);
        f.storage.restore();
        EXPECT_TRUE(f.check.isChecked()) << c.key << "=" << c.value;
        EXPECT_EQ(f.spin.value(), 109) << c.key << "=" << c.value;
        EXPECT_DOUBLE_EQ(f.decimal.value(), 0.5) << c.key << "=" << c.value;
        EXPECT_EQ(f.group.checkedId(), 0) << c.key << "=" << c.value;
        EXPECT_EQ(f.pages.currentIndex(), 0) << c.key << "=" << c.value;
        EXPECT_EQ(f.width, 10) << c.key << "=" << c.value;
        EXPECT_EQ(f.folder, "a") << c.key << "=" << c.value;
        if (c.key != QString("Combo.ItemIndex")) EXPECT_EQ(f.combo.currentIndex(), 1) << c.key;
        else EXPECT_EQ(f.combo.currentIndex(), 0);
    }
    // Booleans also as 1 and 0, numbers also with ','.
    QFile::remove(ini);
    // Index -1 is taken, unlike 7: it means that no button is checked. An exclusive group ignores
    // a plain setChecked(false) on its checked button, so clearing r0, on by default, takes more
    // than that call.
    writeIni(ini, {{"Check.Checked", "0"}, {"Decimal.Value", "1,5"}, {"Group.ItemIndex", "-1"}});
    Form f(ini);
    f.storage.restore();
    EXPECT_FALSE(f.check.isChecked());
    EXPECT_DOUBLE_EQ(f.decimal.value(), 1.5);
    EXPECT_EQ(f.group.checkedId(), -1);
}

TEST(FormStorage, NumbersAreWrittenWithAPointUnderACommaLocale) {
    TestDir dir;
    const QString ini = dir.path("FormSetting.ini");
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    {
        Form f(ini);
        f.decimal.setValue(27.5);
        f.storage.save();
    }
    // Put back before the first ASSERT, which leaves the test at once when it fails and would pass
    // the Russian default on to later tests.
    QLocale::setDefault(previous);
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes are checked because a restore would not tell the two forms apart: 1,5 is read
    // as 1.5 too.
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("Decimal.Value=27.5")) << text.toStdString();
    EXPECT_TRUE(text.contains("[SensorForm]"));
    EXPECT_TRUE(text.contains("Check.Checked=true"));
}

TEST(FormStorage, PlacementFullAndPositionOnly) {
    TestDir dir;
    const QString ini = dir.path("FormSetting.ini");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget a, b;
    a.setGeometry(screen.x() + 50, screen.y() + 60, 300, 200);
    b.setGeometry(screen.x() + 70, screen.y() + 80, 320, 220);
    {
        FormStorage full("A", ini), pos("B", ini);
        full.bindPlacement(&a, FormStorage::Placement::Full);
        pos.bindPlacement(&b, FormStorage::Placement::PositionOnly);
        full.save();
        pos.save();
    }
    QSettings check(ini, QSettings::IniFormat);
    EXPECT_TRUE(check.contains("A/Width"));
    EXPECT_FALSE(check.contains("B/Width"));

    QWidget a2, b2;
    a2.resize(100, 100);
    // Unlike the 320 x 220 that b had when saved, so a restored size could not pass for the kept
    // one.
    b2.resize(111, 99);
    FormStorage full("A", ini), pos("B", ini);
    full.bindPlacement(&a2, FormStorage::Placement::Full);
    pos.bindPlacement(&b2, FormStorage::Placement::PositionOnly);
    full.restore();
    pos.restore();
    EXPECT_EQ(a2.size(), QSize(300, 200));
    EXPECT_EQ(a2.pos(), a.pos());
    EXPECT_EQ(b2.size(), QSize(111, 99));
    EXPECT_EQ(b2.pos(), b.pos());
}

// Enough of the window must stay in view. With a width of 200, starting 180 px left of the screen
// leaves 20 px and is refused; starting 160 px left leaves 40 px and is accepted. An empty width
// is refused, and so is one a pixel wider than the screen.
TEST(FormStorage, PlacementsOffEveryScreenOrTooLargeAreIgnored) {
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(FormStorage::placementFits(s.x(), s.y(), 200, 100));
    EXPECT_FALSE(FormStorage::placementFits(s.x(), s.y(), 0, 100));
    EXPECT_FALSE(FormStorage::placementFits(s.x(), s.y(), s.width() + 1, 100));
    EXPECT_FALSE(FormStorage::placementFits(s.right() - 20, s.y(), 200, 100)); // 20 px left
    EXPECT_FALSE(FormStorage::placementFits(s.x(), s.bottom() - 20, 200, 100));
    EXPECT_FALSE(FormStorage::placementFits(s.x() - 180, s.y(), 200, 100));
    EXPECT_TRUE(FormStorage::placementFits(s.x() - 160, s.y(), 200, 100)); // 40 px left

    TestDir dir;
    const QString ini = dir.path("FormSetting.ini");
    {
        QSettings w(ini, QSettings::IniFormat);
        // The left edge puts the window out of reach, and the placement is then dropped as a
        // whole: the 300 x 200 size is not taken either.
        w.setValue("A/Left", 100000);
        w.setValue("A/Top", 5);
        w.setValue("A/Width", 300);
        w.setValue("A/Height", 200);
    }
    QWidget window;
    window.setGeometry(s.x() + 10, s.y() + 20, 150, 120);
    const QRect before = window.geometry();
    FormStorage st("A", ini);
    st.bindPlacement(&window);
    st.restore();
    EXPECT_EQ(window.geometry(), before);
}

TEST(FormStorage, AFailedWriteIsReportedAndNothingElse) {
    QCheckBox box;
    // /dev/null is a device and not a folder, so no file can be made beneath it, whatever rights
    // the test runs with.
    FormStorage st("A", "/dev/null/FormSetting.ini");
    st.bindChecked("Box.Checked", &box);
    EXPECT_FALSE(st.save());
    st.restore();
    EXPECT_FALSE(box.isChecked());
}

// A settings file that cannot be written whole stays as it was, with every other window's
// section, and the reason is told: at its start, late in the file, and on a full disk.
TEST(FormStorage, AWriteFailingAnywhereKeepsTheOldFileAndSaysWhy) {
    TestDir tmp;
    SmallDisk disk(256);
    QStringList folders{tmp.path()};
    if (disk.ok()) folders << disk.path();
    for (const QString& folder : folders) {
        const QString ini = QDir(folder).filePath("FormSetting.ini");
        {
            // 400 values of 40 characters make at least 16,000 in another section, so a save can
            // fail far from its start.
            QSettings other(ini, QSettings::IniFormat);
            for (int i = 0; i < 400; ++i)
                other.setValue(QStringLiteral("Other/Key%1").arg(i), QString(40, u'x'));
        }
        Form f(ini);
        ASSERT_TRUE(f.storage.save()) << f.storage.lastError().toStdString();
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        f.spin.setValue(7);
        if (folder == disk.path()) {
            disk.fill(0);
            EXPECT_FALSE(f.storage.save());
            EXPECT_TRUE(f.storage.lastError().contains(oserror::reason(ENOSPC)))
                << f.storage.lastError().toStdString();
        } else {
            // A limit of 0 stops the first byte. The other stops near the end: 109 becoming 7
            // makes the new file two bytes shorter, so it still runs 98 bytes over a limit set 100
            // below the old size.
            for (const rlim_t limit : {rlim_t(0), rlim_t(before.size() - 100)}) {
                FileSizeLimit limited(limit);
                EXPECT_FALSE(f.storage.save()) << limit;
                EXPECT_TRUE(f.storage.lastError().contains("FormSetting.ini"));
            }
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
    }
}
