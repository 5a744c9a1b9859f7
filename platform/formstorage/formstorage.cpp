/*
 * Keeps a window's settings as text in one section of an INI file. Each bind call stores a key
 * with two closures, one turning the live widget or variable into text, the other parsing text
 * back and refusing what does not fit; restore and save walk that same list. The closures hold raw
 * pointers, so what they point to must still exist at the last restore or save. Window placement
 * goes beside the list under its own fixed keys, once bindPlacement has named a window. Binding
 * comes first: a key bound after restore keeps its default until the next one.
 */
#include "platform/formstorage/formstorage.h"

#include "core/system/appfolders.h"
#include "core/system/regularfile.h"
#include "core/text/numtext.h"
#include "core/text/textfile.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWidget>
#include <cmath>
#include <limits>
#include <memory>
#include <unistd.h>

namespace {

// Side, in Qt's screen units, of the piece of a window's top strip that must lie on one screen; it
// is also the height assumed for that strip.
constexpr int kCorner = 40;

QString boolText(bool on) {
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QString FormStorage::defaultIniPath(const QString& folder) {
    const QString dir = folder.isEmpty() ? appfolders::programFolder() : folder;
    return QDir(dir).filePath(QStringLiteral("FormSetting.ini"));
}

FormStorage::FormStorage(const QString& section, const QString& iniPath)
    : section_(section), iniPath_(iniPath) {}

// Case and outer spaces do not matter, so " TRUE " and "1" both give true. Other text gives
// nullopt rather than false, which lets a reader tell a bad value from a stored "off".
std::optional<bool> FormStorage::parseBool(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1")) return true;
    if (t == QLatin1String("false") || t == QLatin1String("0")) return false;
    return std::nullopt;
}

std::optional<double> FormStorage::parseNumber(const QString& text) {
    const auto v = numtext::parseDouble(text.trimmed().toStdString());
    // NaN has to stop here: both comparisons in a caller's range check are false for it, so it
    // would pass as being in range.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::optional<int> FormStorage::parseWhole(const QString& text) {
    const auto v = numtext::parseInt(text.trimmed().toStdString());
    // The range test must precede the cast, which would turn a too wide number into a different
    // one: 4294967297 would become 1 where int has 32 bits.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*v);
}

QString FormStorage::formatNumber(double value) {
    return QString::fromStdString(numtext::formatShortest(value));
}

// Decides whether a stored placement is still usable on the screens connected now. On one
// 1920×1080 screen at 0,0 a window 800 wide passes with left 1880, where 40 units stay visible,
// and fails with 1881, where 39 do. With no screens both maxima stay 0 and everything is refused.
bool FormStorage::placementFits(int left, int top, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    const auto screens = QGuiApplication::screens();
    int maxWidth = 0, maxHeight = 0;
    for (const QScreen* s : screens) {
        maxWidth = std::max(maxWidth, s->geometry().width());
        maxHeight = std::max(maxHeight, s->geometry().height());
    }
    // The two maxima may come from different screens: 1920×1080 beside 1080×1920 allows up to
    // 1920×1920.
    if (width > maxWidth || height > maxHeight) return false;
    const QRect titleBar(left, top, width, kCorner);
    for (const QScreen* s : screens) {
        const QRect seen = s->geometry().intersected(titleBar);
        // One screen must show the whole piece; parts on two screens are not added up. The strip
        // is exactly kCorner high, so a top of -1 already fails, and so does a window narrower
        // than kCorner.
        if (seen.width() >= kCorner && seen.height() >= kCorner) return true;
    }
    return false;
}

void FormStorage::add(const QString& key, std::function<QString()> write,
                      std::function<bool(const QString&)> read) {
    // Equal keys are not merged: restore hands the value to both readers, and on save the later
    // binding overwrites the earlier one.
    bindings_.push_back({key, std::move(write), std::move(read)});
}

// For values the typed binds do not cover. restore ignores the reader's result, so a reader that
// refuses a text must leave its target untouched itself.
void FormStorage::bind(const QString& key, std::function<QString()> write,
                       std::function<bool(const QString&)> read) {
    add(key, std::move(write), std::move(read));
}

void FormStorage::bindChecked(const QString& key, QAbstractButton* box) {
    add(
        key, [box] { return boolText(box->isChecked()); },
        [box](const QString& text) {
            const auto v = parseBool(text);
            if (!v) return false;
            // Slots connected to the box do not run during restore, so anything that depends on
            // its state has to be brought up to date afterwards.
            const QSignalBlocker block(box);
            box->setChecked(*v);
            return true;
        });
}

void FormStorage::bindChecked(const QString& key, QAction* action) {
    add(
        key, [action] { return boolText(action->isChecked()); },
        [action](const QString& text) {
            const auto v = parseBool(text);
            if (!v || !action->isCheckable()) return false;
            // Silences both toggled and changed of the action while the stored state goes in.
            const QSignalBlocker block(action);
            action->setChecked(*v);
            return true;
        });
}

void FormStorage::bindValue(const QString& key, QSpinBox* box) {
    add(
        key, [box] { return QString::number(box->value()); },
        [box](const QString& text) {
            const auto v = parseWhole(text);
            // Checked here because setValue would clamp: with a maximum of 100, a stored 500 would
            // become 100 instead of leaving the default. The box's range must therefore be set
            // before restore.
            if (!v || *v < box->minimum() || *v > box->maximum()) return false;
            const QSignalBlocker block(box);
            box->setValue(*v);
            return true;
        });
}

void FormStorage::bindValue(const QString& key, QDoubleSpinBox* box) {
    add(
        key, [box] { return formatNumber(box->value()); },
        [box](const QString& text) {
            const auto v = parseNumber(text);
            if (!v || *v < box->minimum() || *v > box->maximum()) return false;
            const QSignalBlocker block(box);
            // The box rounds to its own number of decimals, so 1.239 becomes 1.24 with two.
            box->setValue(*v);
            return true;
        });
}

void FormStorage::bindItemIndex(const QString& key, QButtonGroup* group) {
    add(
        key, [group] { return QString::number(group->checkedId()); },
        [group](const QString& text) {
            const auto v = parseWhole(text);
            if (!v) return false;
            // checkedId gives -1 when no button is checked, so that is a state to bring back and
            // not an error.
            if (*v == -1) {
                QAbstractButton* checked = group->checkedButton();
                if (!checked) return true;
                const QSignalBlocker blockGroup(group);
                const QSignalBlocker blockButton(checked);
                const bool exclusive = group->exclusive();
                // An exclusive group does not let its checked button be unchecked, so exclusivity
                // is lifted for this one call and then put back as it was.
                group->setExclusive(false);
                checked->setChecked(false);
                group->setExclusive(exclusive);
                return true;
            }
            QAbstractButton* button = group->button(*v);
            if (!button) return false;
            const QSignalBlocker blockGroup(group);
            std::vector<std::unique_ptr<QSignalBlocker>> blocks;
            // Every button is blocked, not just the target: checking one in an exclusive group
            // unchecks the previous one, which would emit its own toggled.
            for (QAbstractButton* b : group->buttons())
                blocks.push_back(std::make_unique<QSignalBlocker>(b));
            button->setChecked(true);
            return true;
        });
}

void FormStorage::bindItemIndex(const QString& key, QComboBox* box) {
    add(
        key, [box] { return QString::number(box->currentIndex()); },
        [box](const QString& text) {
            const auto v = parseWhole(text);
            // -1 stands for no current item. The list must be filled before restore: with three
            // items -1 to 2 are taken and 3 is refused.
            if (!v || *v < -1 || *v >= box->count()) return false;
            const QSignalBlocker block(box);
            box->setCurrentIndex(*v);
            return true;
        });
}

// Pages are stored by object name, not index, so the right one is found again after tabs are
// reordered.
void FormStorage::bindActivePage(const QString& key, QTabWidget* pages) {
    add(
        key,
        [pages] {
            const QWidget* page = pages->currentWidget();
            return page ? page->objectName() : QString();
        },
        [pages](const QString& text) {
            const QString name = text.trimmed();
            // An empty name is saved when there is no page or the page is unnamed; without this
            // test it would match the first unnamed page.
            if (name.isEmpty()) return false;
            for (int i = 0; i < pages->count(); ++i) {
                if (pages->widget(i)->objectName() == name) {
                    const QSignalBlocker block(pages);
                    pages->setCurrentIndex(i);
                    return true;
                }
            }
            return false;
        });
}

void FormStorage::bindInt(const QString& key, int* member, std::function<bool(int)> check) {
    add(
        key, [member] { return QString::number(*member); },
        [member, check](const QString& text) {
            const auto v = parseWhole(text);
            // The check sees only numbers that fit an int; an empty check accepts them all.
            if (!v || (check && !check(*v))) return false;
            *member = *v;
            return true;
        });
}

void FormStorage::bindText(const QString& key, QString* member,
                           std::function<bool(const QString&)> check) {
    // Unlike the other readers, this one neither trims nor parses: check and member get the text
    // exactly as read.
    add(
        key, [member] { return *member; },
        [member, check](const QString& text) {
            if (check && !check(text)) return false;
            *member = text;
            return true;
        });
}

void FormStorage::bindPlacement(QWidget* window, Placement kind) {
    window_ = window;
    placement_ = kind;
}

void FormStorage::restore() {
    QSettings ini(iniPath_, QSettings::IniFormat);
    ini.beginGroup(section_);
    for (const Binding& b : bindings_) {
        const QVariant v = ini.value(b.key);
        // A key absent from the file leaves the bound value alone, as on a first run.
        if (!v.isValid()) continue;
        b.read(v.toString()); // a value it cannot take keeps the default
    }
    // Runs while the group is open, because the placement keys are looked up relative to the
    // section.
    if (window_) restorePlacement(ini);
    ini.endGroup();
}

namespace {

// The whole file, or nothing for a name with nothing under it; false when it is there but
// cannot be read (the other windows' settings in it must not be lost to a rewrite).
bool readWhole(const QString& path, QByteArray* bytes, QString* error) {
    // A missing file counts as success with *bytes untouched, so a first save starts from empty
    // text.
    if (regularfile::kindOf(path) == regularfile::Kind::Missing) return true;
    const int fd = regularfile::openForReading(path, error);
    if (fd < 0) return false;
    QFile f;
    // Once open succeeds the QFile owns fd and closes it; after a failure it is still this
    // function's to close.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *error = f.errorString();
        return false;
    }
    *bytes = f.readAll();
    // readAll has no failure result of its own, so only error() tells a broken read from a short
    // file.
    if (f.error() == QFileDevice::NoError) return true;
    *error = f.errorString();
    return false;
}

bool writePlain(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // The flush brings a write error out here, while it can still be returned; the destructor
    // could not report it.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// Every key and value of the settings file at path.
QMap<QString, QString> allValues(const QSettings& ini) {
    QMap<QString, QString> values;
    for (const QString& key : ini.allKeys())
        values.insert(key, ini.value(key).toString());
    return values;
}

} // namespace

bool FormStorage::save() {
    // The settings' own writer can lose a full disk's error on its way to the file and
    // then replaces the old file with a cut one. So the section is changed in a private
    // copy, the copy's text is checked by reading it back under another name (one the
    // settings' cache has never seen), and only then does the checked writer replace the
    // file, which stays as it was on any failure.
    lastError_.clear();
    auto failed = [this](const QString& why) {
        lastError_ = QStringLiteral("%1: %2").arg(QFileInfo(iniPath_).absoluteFilePath(), why);
        return false;
    };
    QByteArray old;
    QString why;
    // Stops before anything is written, since starting from empty text would drop the other
    // sections.
    if (!readWhole(iniPath_, &old, &why)) return failed(why);
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("settings.ini"));
    const QString check = scratch.filePath(QStringLiteral("check.ini"));
    const QString notWritten =
        QCoreApplication::translate("FormStorage", "настройки не удаётся подготовить к записи");
    if (!scratch.isValid() || !writePlain(copy, old)) return failed(notWritten);
    QMap<QString, QString> expected;
    {
        QSettings ini(copy, QSettings::IniFormat);
        ini.beginGroup(section_);
        for (const Binding& b : bindings_)
            ini.setValue(b.key, b.write());
        if (window_) savePlacement(ini);
        // Closing the group first makes allValues list full keys from every section, so the
        // comparison below covers other windows' settings too.
        ini.endGroup();
        ini.sync();
        if (ini.status() != QSettings::NoError) return failed(notWritten);
        expected = allValues(ini);
    }
    QByteArray text;
    // The bytes read here are the ones checked and then passed to writeBytes, so what was compared
    // is what gets written. A shortened copy would lack keys or values and differ from expected.
    if (!readWhole(copy, &text, &why) || !writePlain(check, text) ||
        allValues(QSettings(check, QSettings::IniFormat)) != expected)
        return failed(notWritten);
    if (!textfile::writeBytes(iniPath_, text, &why)) return failed(why);
    return true;
}

void FormStorage::restorePlacement(const QSettings& ini) {
    const auto left = parseWhole(ini.value(QStringLiteral("Left")).toString());
    const auto top = parseWhole(ini.value(QStringLiteral("Top")).toString());
    if (!left || !top) return;
    if (placement_ == Placement::PositionOnly) {
        // The size is not stored in this mode, so the fit is judged by the window's present size,
        // frame included.
        const QSize size = window_->frameGeometry().size();
        if (placementFits(*left, *top, size.width(), size.height())) window_->move(*left, *top);
        return;
    }
    const auto width = parseWhole(ini.value(QStringLiteral("Width")).toString());
    const auto height = parseWhole(ini.value(QStringLiteral("Height")).toString());
    if (!width || !height || !placementFits(*left, *top, *width, *height)) return;
    // Position and size go in before the maximized state, so that leaving it returns the window to
    // them.
    window_->move(*left, *top);
    window_->resize(*width, *height);
    const auto maximized = parseBool(ini.value(QStringLiteral("Maximized")).toString());
    if (maximized && *maximized)
        window_->setWindowState(window_->windowState() | Qt::WindowMaximized);
}

void FormStorage::savePlacement(QSettings& ini) const {
    const bool maximized = window_->isMaximized();
    // A maximized window's own geometry is about that of the screen; the normal one keeps the size
    // to return to.
    const QRect normal = maximized ? window_->normalGeometry() : window_->geometry();
    // pos() includes the frame, as move() expects. Under a title bar 30 high, a window moved to
    // 100 has a geometry top of 130, and storing that would shift it down on each run.
    const QPoint pos = maximized ? normal.topLeft() : window_->pos();
    ini.setValue(QStringLiteral("Left"), pos.x());
    ini.setValue(QStringLiteral("Top"), pos.y());
    if (placement_ == Placement::PositionOnly) return;
    ini.setValue(QStringLiteral("Width"), normal.width());
    ini.setValue(QStringLiteral("Height"), normal.height());
    ini.setValue(QStringLiteral("Maximized"), boolText(maximized));
}
