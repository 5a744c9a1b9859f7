#pragma once
// Keeps a window's placement and chosen control properties in an ini file
// ("FormSetting.ini" in the program folder by default), one section per window, one key
// per property ("CheckHf1.Checked", "FTRegim.ItemIndex", "PageControl1.ActivePage").
//
// A window binds its controls once, calls restore() after building itself and save() when
// it hides or closes. restore() checks every stored value first and keeps the control's
// default for one it cannot take (wrong kind, out of range, unknown page, a placement off
// every screen), silently. Restoring does not fire the controls' change signals: the
// window applies its settings once afterwards. Numbers are written and read with '.',
// whatever the locale.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QTabWidget;
class QWidget;

class FormStorage {
public:
    enum class Placement { Full, PositionOnly };

    // "FormSetting.ini" in `folder`; an empty folder means appfolders::programFolder().
    static QString defaultIniPath(const QString& folder = QString());

    explicit FormStorage(const QString& section, const QString& iniPath = defaultIniPath());

    QString section() const { return section_; }
    QString iniPath() const { return iniPath_; }

    void bindChecked(const QString& key, QAbstractButton* box);
    void bindChecked(const QString& key, QAction* action);
    void bindValue(const QString& key, QSpinBox* box);
    void bindValue(const QString& key, QDoubleSpinBox* box);
    // The checked id of a radio group (-1: none), the current row of a combo box.
    void bindItemIndex(const QString& key, QButtonGroup* group);
    void bindItemIndex(const QString& key, QComboBox* box);
    // The object name of the current page.
    void bindActivePage(const QString& key, QTabWidget* pages);
    // A member of the window; `check` (optional) rejects values it cannot take.
    void bindInt(const QString& key, int* member, std::function<bool(int)> check = {});
    void bindText(const QString& key, QString* member,
                  std::function<bool(const QString&)> check = {});
    // Any other kind: `write` gives the stored text; `read` takes it and returns false
    // when it cannot.
    void bind(const QString& key, std::function<QString()> write,
              std::function<bool(const QString&)> read);
    // Keys "Left", "Top" and, for Full, "Width", "Height", "Maximized".
    void bindPlacement(QWidget* window, Placement kind = Placement::Full);

    void restore();
    // False when the file could not be written (lastError() says why); the old file then
    // stays as it was, and callers go on as if it had been written.
    bool save();
    const QString& lastError() const { return lastError_; }

    // The value rules restore() applies, for binders of other kinds.
    static std::optional<bool> parseBool(const QString& text);     // true false 1 0
    static std::optional<double> parseNumber(const QString& text); // finite, '.' or ','
    static std::optional<int> parseWhole(const QString& text);     // an integer, no fraction
    static QString formatNumber(double value);
    // Whether a window at `left`, `top` of that size stays reachable: a size above 0 that
    // fits the largest screen, and at least a 40 x 40 corner of its title bar on a screen.
    static bool placementFits(int left, int top, int width, int height);

private:
    struct Binding {
        QString key;
        std::function<QString()> write;
        std::function<bool(const QString&)> read;
    };
    void add(const QString& key, std::function<QString()> write,
             std::function<bool(const QString&)> read);
    void restorePlacement(const class QSettings& ini);
    void savePlacement(class QSettings& ini) const;

    QString section_;
    QString iniPath_;
    QString lastError_;
    std::vector<Binding> bindings_;
    QWidget* window_ = nullptr;
    Placement placement_ = Placement::Full;
};
