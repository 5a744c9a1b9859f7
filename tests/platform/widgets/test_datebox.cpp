// The date box: typed from empty in the interface language's order, a calendar that opens
// at the date or today and names months in the interface language, and the locale that
// follows a language switch.
#include "platform/widgets/datebox.h"
#include "platform/widgets/datetyping.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const QLocale kRussian(QLocale::Russian, QLocale::Russia);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kChinese(QLocale::Chinese, QLocale::China);

// The month shown on the calendar's navigation bar.
QString shownMonth(QCalendarWidget* c) {
    auto* b = c->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    return b ? b->text() : QString();
}

} // namespace

TEST(DateTyping, ReadsTheLocaleOrderWithAnySeparatorOrNone) {
    const QDate today(2026, 12, 17);
    struct Case {
        QLocale locale;
        const char* text;
        QDate expected; // invalid: no date
    };
    const Case cases[] = {
        {kRussian, "15.03.1980", QDate(1980, 3, 15)},
        {kRussian, "15031980", QDate(1980, 3, 15)},
        {kRussian, "5.3.1980", QDate(1980, 3, 5)},
        {kRussian, " 15-03-1980 ", QDate(1980, 3, 15)},
        {kRussian, "15.03.80", QDate(1980, 3, 15)},  // a short year: not in the future
        {kRussian, "18.12.26", QDate(1926, 12, 18)}, // after today in this century
        {kRussian, "01.12.26", QDate(2026, 12, 1)},
        {kEnglish, "03/15/1980", QDate(1980, 3, 15)}, // month first
        {kEnglish, "03151980", QDate(1980, 3, 15)},
        {kChinese, "1980/03/15", QDate(1980, 3, 15)}, // year first
        {kChinese, "19800315", QDate(1980, 3, 15)},
        // Every language's separator in every language: "." and "-" day first, "/"
        // month first, a four-digit year first.
        {kEnglish, "15.03.1980", QDate(1980, 3, 15)},
        {kEnglish, "15-03-1980", QDate(1980, 3, 15)},
        {kEnglish, "1980-03-15", QDate(1980, 3, 15)},
        {kChinese, "15.03.1980", QDate(1980, 3, 15)},
        {kChinese, "03/15/1980", QDate(1980, 3, 15)},
        {kChinese, "1980-3-15", QDate(1980, 3, 15)},
        {kRussian, "03/15/1980", QDate(1980, 3, 15)},
        {kRussian, "1980/03/15", QDate(1980, 3, 15)},
        {kRussian, "1980.03.15", QDate(1980, 3, 15)},
        {kEnglish, "15.03.80", QDate(1980, 3, 15)},
        {kRussian, "31.02.1980", QDate()}, // no such day
        {kRussian, "00.00.0000", QDate()},
        {kRussian, "29.02.1900", QDate()}, // 1900 was no leap year
        {kEnglish, "15/03/1980", QDate()}, // the English order has no month 15
        {kRussian, "15.13.1980", QDate()},
        {kRussian, "15.03", QDate()},
        {kRussian, "1503198", QDate()},
        {kRussian, "15.03.19800", QDate()},
        {kRussian, "...", QDate()},
    };
    for (const Case& c : cases) {
        const auto got =
            datetyping::parse(QString::fromUtf8(c.text), datetyping::editFormat(c.locale), today);
        if (c.expected.isValid()) {
            ASSERT_TRUE(got.has_value()) << c.text;
            EXPECT_EQ(*got, c.expected) << c.text;
        } else {
            EXPECT_FALSE(got.has_value()) << c.text;
        }
    }
    EXPECT_EQ(datetyping::editFormat(kRussian), QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(datetyping::editFormat(kEnglish), QStringLiteral("MM/dd/yyyy"));
    EXPECT_EQ(datetyping::editFormat(kChinese), QStringLiteral("yyyy/MM/dd"));
}

// Typed into the empty box and left for another control, as a user fills a new patient in.
TEST(DateBox, TypedIntoAnEmptyBoxIsTakenOnLeaving) {
    QWidget window;
    auto* lay = new QVBoxLayout(&window);
    auto* box = new DateBox(&window);
    auto* next = new QPushButton(QStringLiteral("next"), &window);
    lay->addWidget(box);
    lay->addWidget(next);
    std::vector<std::optional<QDate>> edits;
    QObject::connect(box, &DateBox::dateEdited, &window,
                     [&](std::optional<QDate> d) { edits.push_back(d); });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    EXPECT_FALSE(box->date().has_value());
    EXPECT_TRUE(box->lineEdit()->text().isEmpty());
    EXPECT_EQ(box->lineEdit()->placeholderText(), QStringLiteral("дд.мм.гггг"));

    box->setFocus();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("15.03.1980"));
    EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("15.03.1980"));
    next->setFocus();
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0], QDate(1980, 3, 15));
    EXPECT_EQ(box->date(), QDate(1980, 3, 15));

    // Text that names no date puts the last date back, and the box says so in words.
    QStringList refusals;
    QObject::connect(box, &DateBox::refusalChanged, &window,
                     [&](const QString& why) { refusals << why; });
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("31.02.1981"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("15.03.1980"));
    EXPECT_EQ(edits.size(), 1u);
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(refusals[0], box->refusal());
    EXPECT_TRUE(box->refusal().contains(QStringLiteral("31.02.1981")))
        << box->refusal().toStdString();
    EXPECT_TRUE(box->refusal().contains(QStringLiteral("15.03.1980"))) << "the date kept is named";

    // Letters never reach the box; digits alone are a date.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("2x10o4a1990"));
    EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("21041990"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("21.04.1990"));
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[1], QDate(1990, 4, 21));
    EXPECT_TRUE(box->refusal().isEmpty()) << "a date taken clears the refusal";
    EXPECT_EQ(refusals.size(), 2);

    // Emptied: the empty state is reported, and shown empty.
    box->lineEdit()->clear();
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_FALSE(edits[2].has_value());
    EXPECT_FALSE(box->date().has_value());
}

// A birth date runs from 1800 to today; other dates through the calendar's range. A date
// outside is refused in words and the date before stays.
TEST(DateBox, TakesDatesOfItsRangeOnly) {
    const QDate today(2026, 12, 17);
    struct Case {
        bool birth;
        const char* text;
        bool taken;
        const char* words; // in the refusal
    };
    const Case cases[] = {
        {true, "01.01.1800", true, ""},
        {true, "17.12.2026", true, ""},
        {true, "15.03.1880", true, ""},
        {true, "18.12.2026", false, "позже сегодняшнего"},
        {true, "01.01.2099", false, "позже сегодняшнего"},
        {true, "31.12.1799", false, "01.01.1800"},
        {true, "00.00.0000", false, "нет"},
        {false, "01.01.2099", true, ""},
        {false, "31.12.1799", false, "01.01.1800"},
        {false, "01.01.0001", false, "01.01.1800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DateBox box;
        if (c.birth) box.setNoFutureDates(true, [today] { return today; });
        box.setDate(QDate(1990, 4, 21));
        std::vector<std::optional<QDate>> edits;
        QObject::connect(&box, &DateBox::dateEdited, &box,
                         [&](std::optional<QDate> d) { edits.push_back(d); });
        box.lineEdit()->setText(QString::fromUtf8(c.text));
        emit box.lineEdit()->editingFinished();
        EXPECT_EQ(edits.size(), c.taken ? 1u : 0u);
        if (c.taken) {
            EXPECT_TRUE(box.refusal().isEmpty());
        } else {
            EXPECT_EQ(box.date(), QDate(1990, 4, 21));
            EXPECT_EQ(box.lineEdit()->text(), QStringLiteral("21.04.1990"));
            EXPECT_TRUE(box.refusal().contains(QString::fromUtf8(c.words)))
                << box.refusal().toStdString();
            EXPECT_TRUE(box.refusal().contains(QStringLiteral("21.04.1990")));
        }
        EXPECT_EQ(box.calendar()->minimumDate(), QDate(1800, 1, 1));
        if (c.birth) EXPECT_EQ(box.calendar()->maximumDate(), today);
    }
}

TEST(DateBox, CalendarOpensAtTheDateOrTodayInTheInterfaceLanguage) {
    struct Case {
        QLocale locale;
        std::optional<QDate> date;
    };
    const Case cases[] = {
        {kRussian, std::nullopt},
        {kRussian, QDate(1980, 3, 15)},
        {kEnglish, QDate(1975, 11, 2)},
        {kChinese, std::nullopt},
    };
    for (const Case& c : cases) {
        DateBox box;
        box.setInterfaceLocale(c.locale);
        box.setDate(c.date);
        box.show();
        box.showCalendar();
        const QDate at = c.date.value_or(QDate::currentDate());
        QCalendarWidget* cal = box.calendar();
        EXPECT_TRUE(cal->isVisible());
        EXPECT_EQ(cal->yearShown(), at.year());
        EXPECT_EQ(cal->monthShown(), at.month());
        EXPECT_EQ(shownMonth(cal), c.locale.standaloneMonthName(at.month()))
            << c.locale.name().toStdString();
        EXPECT_EQ(cal->locale().dayName(1, QLocale::ShortFormat),
                  c.locale.dayName(1, QLocale::ShortFormat));

        // A day picked becomes the date.
        const QDate picked = at.addDays(1);
        std::optional<QDate> edited;
        QObject::connect(&box, &DateBox::dateEdited, &box,
                         [&](std::optional<QDate> d) { edited = d; });
        emit cal->clicked(picked);
        EXPECT_FALSE(cal->isVisible());
        EXPECT_EQ(edited, picked);
        EXPECT_EQ(box.lineEdit()->text(), c.locale.toString(picked, box.editFormat()));
    }
}

// The box asks its window for the locale again on every language switch.
TEST(DateBox, LocaleFollowsTheLanguageSwitch) {
    QLocale current = kRussian;
    DateBox box;
    box.followLocale([&] { return current; });
    box.setDate(QDate(1980, 3, 15));
    EXPECT_EQ(box.lineEdit()->text(), QStringLiteral("15.03.1980"));
    current = kEnglish;
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&box, &change);
    EXPECT_EQ(box.lineEdit()->text(), QStringLiteral("03/15/1980"));
    EXPECT_EQ(box.calendar()->locale(), kEnglish);
    EXPECT_EQ(box.date(), QDate(1980, 3, 15)) << "the value is not touched";
    current = kChinese;
    QApplication::sendEvent(&box, &change);
    EXPECT_EQ(box.lineEdit()->text(), QStringLiteral("1980/03/15"));
}
