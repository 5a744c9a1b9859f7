/*
 * Keeps one optional date in step with a text field and a popup calendar. Typed text goes through
 * takeTyped, which parses it, checks the range and either stores the date or puts the old text
 * back with a refusal; a calendar choice goes through pick. A taken date lands in date_, and
 * showDate rewrites the text from it. setInterfaceLocale changes locale_ and format_ together,
 * because parsing, display and the placeholder share that format.
 */
#include "platform/widgets/datebox.h"

#include "platform/widgets/datetyping.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QToolButton>

#include <algorithm>

DateBox::DateBox(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("DateText"));
    // Digits and separators only: a letter typed by mistake never reaches the date.
    edit_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9 ./\\-]{0,12}")), edit_));
    edit_->setClearButtonEnabled(false);
    row->addWidget(edit_, 1);
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("DateCalendarButton"));
    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(button_);
    setFocusProxy(edit_);

    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("DateCalendar"));
    calendar_->setWindowFlags(Qt::Popup);
    calendar_->setMinimumDate(first_);
    // Read before any setDateRange call narrows the calendar, so that lastDate can return to the
    // full range when future dates are allowed again.
    last_ = calendar_->maximumDate();
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->hide();

    // The validator's pattern also matches an empty text, so an emptied box still reports
    // editingFinished and takeTyped can clear the date.
    connect(edit_, &QLineEdit::editingFinished, this, &DateBox::takeTyped);
    connect(button_, &QToolButton::clicked, this, &DateBox::showCalendar);
    connect(calendar_, &QCalendarWidget::clicked, this, &DateBox::pick);
    // One choice may arrive through both signals; the second call of pick finds the date unchanged
    // and emits nothing.
    connect(calendar_, &QCalendarWidget::activated, this, &DateBox::pick);
    setInterfaceLocale(locale_);
}

void DateBox::setDate(std::optional<QDate> date) {
    // An invalid QDate counts as empty. The range is not checked here.
    date_ = date && date->isValid() ? date : std::nullopt;
    setRefusal(QString());
    showDate();
}

void DateBox::setNoFutureDates(bool on, std::function<QDate()> today) {
    noFuture_ = on;
    today_ = std::move(today);
    calendar_->setDateRange(first_, lastDate());
}

QDate DateBox::today() const {
    return today_ ? today_() : QDate::currentDate();
}

QDate DateBox::lastDate() const {
    // Worked out at each call, so the limit moves on when the day changes.
    return noFuture_ ? std::min(last_, today()) : last_;
}

// Reads date_ as the date that was kept, so it must run while date_ still holds it.
QString DateBox::refusalOf(const QString& typed, const std::optional<QDate>& date) const {
    QString why;
    if (!date)
        why = tr("«%1» — такой даты нет").arg(typed);
    else if (noFuture_ && *date > today())
        why = tr("%1 — дата рождения не может быть позже сегодняшнего дня")
                  .arg(locale_.toString(*date, format_));
    else
        why = tr("%1 — дата вне допустимого диапазона: от %2 до %3")
                  .arg(locale_.toString(*date, format_), locale_.toString(first_, format_),
                       locale_.toString(lastDate(), format_));
    return date_ ? tr("%1. Оставлена прежняя дата %2.").arg(why, locale_.toString(*date_, format_))
                 : tr("%1. Дата не задана.").arg(why);
}

void DateBox::setRefusal(const QString& why) {
    // The same refusal twice in a row emits no second signal.
    if (why == refusal_) return;
    refusal_ = why;
    edit_->setToolTip(why);
    emit refusalChanged(why);
}

void DateBox::setInterfaceLocale(const QLocale& locale) {
    locale_ = locale;
    format_ = datetyping::editFormat(locale);
    setLocale(locale);
    calendar_->setLocale(locale);
    edit_->setPlaceholderText(datetyping::pattern(format_));
    // Room for two characters more than the format: "dd.MM.yyyy" has 10, so the field is at least
    // 12 zeros wide.
    const int chars = int(format_.size()) + 2;
    edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars);
    showDate();
}

void DateBox::followLocale(std::function<QLocale()> locale) {
    localeSource_ = std::move(locale);
    if (localeSource_) setInterfaceLocale(localeSource_());
}

void DateBox::showCalendar() {
    // Set again at each opening, since today may have moved since setNoFutureDates.
    calendar_->setDateRange(first_, lastDate());
    // The selection has to lie in the range: with future dates off, a stored date of next week
    // opens the calendar at today.
    const QDate at = std::clamp(date_.value_or(today()), first_, lastDate());
    calendar_->setSelectedDate(at);
    calendar_->setCurrentPage(at.year(), at.month());
    calendar_->adjustSize();
    QPoint pos = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // Opens below the box, or above it when the bottom of the screen is too near.
        if (pos.y() + calendar_->height() > area.bottom())
            pos.setY(mapToGlobal(QPoint(0, 0)).y() - calendar_->height());
        pos.setX(std::clamp(pos.x(), area.left(),
                            std::max(area.left(), area.right() - calendar_->width())));
    }
    calendar_->move(pos);
    calendar_->show();
    calendar_->setFocus();
}

void DateBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        if (localeSource_)
            setInterfaceLocale(localeSource_());
        else
            edit_->setPlaceholderText(datetyping::pattern(format_));
        // The stored refusal is in the old language, so it is rebuilt from the text and date that
        // takeTyped kept.
        if (!refusal_.isEmpty()) setRefusal(refusalOf(refusedText_, refusedDate_));
    }
    QWidget::changeEvent(event);
}

void DateBox::takeTyped() {
    const QString text = edit_->text().trimmed();
    if (text.isEmpty()) {
        setRefusal(QString());
        if (!date_) return;
        date_.reset();
        emit dateEdited(std::nullopt);
        return;
    }
    // With "dd.MM.yyyy" and a today in 2024, "150380" is cut into 15, 03 and 80; 2080 would lie
    // after today, so the year becomes 1980.
    const std::optional<QDate> typed = datetyping::parse(text, format_, today());
    if (!typed || *typed < first_ || *typed > lastDate()) {
        // The last date stays, and the box says so: a silent switch back would look as
        // if the typed date were taken.
        refusedText_ = text;
        refusedDate_ = typed;
        const QString why = refusalOf(text, typed);
        // The old date is back in the field before refusalChanged goes out, so a listener sees the
        // restored text.
        showDate();
        setRefusal(why);
        return;
    }
    // Compared before date_ is overwritten. Enter followed by leaving the box can bring the same
    // date twice, and only a real change is announced.
    const bool changed = typed != date_;
    date_ = typed;
    setRefusal(QString());
    showDate();
    if (changed) emit dateEdited(date_);
}

void DateBox::pick(const QDate& date) {
    calendar_->hide();
    if (!date.isValid()) return;
    const bool changed = date != date_;
    date_ = date;
    setRefusal(QString());
    showDate();
    if (changed) emit dateEdited(date_);
}

void DateBox::showDate() {
    // setText does not raise editingFinished, so showing a date never leads back into takeTyped.
    edit_->setText(date_ ? locale_.toString(*date_, format_) : QString());
}
