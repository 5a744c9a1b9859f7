// Number edits show '.' whatever the locale and read '.' or ',' typed.
#include "platform/widgets/numberedit.h"

#include <QLineEdit>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Types a text into the edit as a user would and confirms it.
void typeIn(QAbstractSpinBox& box, const QString& text) {
    // Setting the text goes past the key-by-key validation; interpretText then makes the box parse
    // it at once.
    box.findChild<QLineEdit*>()->setText(text);
    box.interpretText();
}

struct CommaLocale {
    // Initialised before the constructor body runs, so it holds the default locale from before the
    // switch, and the destructor can put that back for later tests.
    QLocale previous;
    CommaLocale() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    ~CommaLocale() { QLocale::setDefault(previous); }
};

} // namespace

TEST(DecimalEdit, ReadsCommaAndPointAlikeAndShowsAPoint) {
    const CommaLocale comma;
    DecimalEdit e;
    e.setRange(0.0, 2000.0);
    e.setDecimals(1);
    for (const char* text : {"1,5", "1.5"}) {
        // Without this reset the second text would find 1.5 already there and pass even if it were
        // not read.
        e.setValue(0.0);
        typeIn(e, text);
        EXPECT_DOUBLE_EQ(e.value(), 1.5) << text;
        EXPECT_EQ(e.text(), "1.5") << text;
    }
    e.setValue(372.0);
    EXPECT_EQ(e.text(), "372.0");
    QString s = "12,";
    int pos = 3;
    // A number still being typed must not be Invalid, or the box would refuse the comma itself.
    EXPECT_NE(e.validate(s, pos), QValidator::Invalid);
}

TEST(DecimalEdit, ParseHelper) {
    bool ok = false;
    EXPECT_DOUBLE_EQ(DecimalEdit::parse(" 99,56 ", &ok), 99.56);
    EXPECT_TRUE(ok);
    DecimalEdit::parse("x", &ok);
    EXPECT_FALSE(ok);
}

TEST(IntEdit, ShowsPlainDigitsUnderAnyLocale) {
    const CommaLocale comma;
    IntEdit e;
    e.setRange(0, 100000);
    e.setValue(12345);
    EXPECT_EQ(e.text(), "12345");
    typeIn(e, "250");
    EXPECT_EQ(e.value(), 250);
}
