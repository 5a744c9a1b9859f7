#pragma once
// A date box that may be empty: the date is typed in the interface language's format from
// any state, empty included, and taken when the box is left (or Enter is pressed); the
// button opens a calendar at the box's date, or at today when it is empty, that names
// months and days in the interface language. The box takes dates in its range only (the
// calendar's, or up to today for a birth date); a text it cannot take puts the last date
// back and says why in `refusal` (and `refused`). The locale follows the language switch
// through `followLocale`.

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

    // The dates taken run from 1800 to the calendar's last date; the calendar offers the
    // same.
    // Dates after today are refused as well (a birth date). today defaults to the clock's.
    void setNoFutureDates(bool on, std::function<QDate()> today = {});
    QDate firstDate() const { return first_; }
    QDate lastDate() const;
    // Why the last typed text was not taken, with the date kept; empty after a date taken.
    QString refusal() const { return refusal_; }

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
    // The refusal changed: a text was refused (why), or a date was taken or set (empty).
    void refusalChanged(const QString& why);

protected:
    void changeEvent(QEvent* event) override;

private:
    void takeTyped();
    void pick(const QDate& date);
    void showDate();
    void setRefusal(const QString& why);
    QString refusalOf(const QString& typed, const std::optional<QDate>& date) const;
    QDate today() const;

    QLineEdit* edit_ = nullptr;
    QToolButton* button_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
    std::optional<QDate> date_;
    QLocale locale_{QLocale::Russian, QLocale::Russia};
    QString format_;
    std::function<QLocale()> localeSource_;
    QDate first_{1800, 1, 1};
    QDate last_;
    bool noFuture_ = false;
    std::function<QDate()> today_;
    QString refusal_;
    // The text refused and the date it named, for the words in another language.
    QString refusedText_;
    std::optional<QDate> refusedDate_;
};
