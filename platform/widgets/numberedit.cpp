/*
 * Spin boxes fixed to the C locale, so '.' is the decimal point in every interface language;
 * DecimalEdit also takes ',' by swapping it for '.' before reading.
 */
#include "platform/widgets/numberedit.h"

#include "core/text/numtext.h"

#include <QLocale>

namespace {

QString withPoint(QString text) {
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

} // namespace

IntEdit::IntEdit(QWidget* parent) : QSpinBox(parent) {
    setLocale(QLocale::c());
}

DecimalEdit::DecimalEdit(QWidget* parent) : QDoubleSpinBox(parent) {
    setLocale(QLocale::c());
}

double DecimalEdit::parse(const QString& text, bool* ok) {
    const auto v = numtext::parseDouble(withPoint(text.trimmed()).toStdString());
    // A failed read returns 0.0, so only ok tells it from a typed zero.
    if (ok) *ok = v.has_value();
    return v.value_or(0.0);
}

QValidator::State DecimalEdit::validate(QString& input, int& pos) const {
    // The C locale validator understands '.', so ',' is checked as if it were one.
    QString pointed = withPoint(input);
    // Only the copy is changed, so the typed comma stays visible; the swap keeps the length, so
    // pos still fits.
    return QDoubleSpinBox::validate(pointed, pos);
}

double DecimalEdit::valueFromText(const QString& text) const {
    return QDoubleSpinBox::valueFromText(withPoint(text));
}

QString DecimalEdit::textFromValue(double value) const {
    return QString::fromStdString(numtext::formatFixed(value, decimals()));
}
