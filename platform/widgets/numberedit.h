#pragma once
// Number edits of every window: they show '.' as the decimal separator whatever the
// user's locale, and take '.' or ',' typed, like the rest of the program's number texts.

#include <QDoubleSpinBox>
#include <QSpinBox>

class IntEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit IntEdit(QWidget* parent = nullptr);
};

class DecimalEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit DecimalEdit(QWidget* parent = nullptr);

    // The value a text stands for, '.' or ',' as the separator; *ok false (and 0) when the
    // text is no number.
    static double parse(const QString& text, bool* ok);

    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;
};
