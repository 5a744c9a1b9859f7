#pragma once
// A date box that may be empty: the date is typed in the interface language's format from
// any state, empty included, and taken when the box is left (or Enter is pressed); the
// button opens a calendar at the box's date, or at today when it is empty, that names
// months and days in the interface language. Text that names no date puts the last date
// back. The locale follows the language switch through `followLocale`.

#include <QDate>
#include <QLocale>
#include <QWidget>

#include <functional>
#include <optional>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

class DateBox : public QWidget {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    std::optional<QDate> date() const { return date_; }
    // Shows a date, or the empty state; no dateEdited.
    void setDate(std::optional<QDate> date);

    void setInterfaceLocale(const QLocale& locale);
    // Asks `locale` now and again after every language switch.
    void followLocale(std::function<QLocale()> locale);
    QString editFormat() const { return format_; }

    QLineEdit* lineEdit() const { return edit_; }
    QToolButton* calendarButton() const { return button_; }
    // The calendar's popup; hidden until the button is pressed.
    QCalendarWidget* calendar() const { return calendar_; }
    void showCalendar();

signals:
    // The user's change: a date typed and taken, picked in the calendar, or the box
    // emptied (nullopt).
    void dateEdited(std::optional<QDate> date);

protected:
    void changeEvent(QEvent* event) override;

private:
    void takeTyped();
    void pick(const QDate& date);
    void showDate();

    QLineEdit* edit_ = nullptr;
    QToolButton* button_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
    std::optional<QDate> date_;
    QLocale locale_{QLocale::Russian, QLocale::Russia};
    QString format_;
    std::function<QLocale()> localeSource_;
};
