/*
 * Reads a Qt translation catalogue as a stream and returns one line of text for each problem.
 * checkCatalogue gathers a message's parts as their elements pass and hands it to judge at the
 * closing tag, when source and translation are both known. judge compares the placeholders of the
 * source with those of each translated form.
 */
#include "tools/tscheck/tscheck.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace tscheck {

// "%%" is matched so that it uses up both signs: "%%1" holds no marker.
QStringList placeholders(const QString& text) {
    // printf conversions first (they need their conversion letter), then Qt's numbered
    // markers; "%%" is a literal percent sign.
    static const QRegularExpression re(
        QStringLiteral("%%|%[-+ #0]*\\d*(?:\\.\\d+)?(?:hh|h|ll|l|L|z|j|t)?[diouxXeEfFgGcsp]|"
                       "%L?\\d{1,2}|%n"));
    QStringList found;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QString m = it.next().captured(0);
        if (m != QLatin1String("%%")) found << m;
    }
    // Sorted because a translation may reorder its markers: "%1 of %2" and "%2: %1" compare equal.
    // Repeats are kept, so losing one of two "%1" still shows.
    found.sort();
    return found;
}

namespace {

struct Message {
    QString context;
    QString source;
    QString type; // of the translation element
    QStringList forms;
    bool numerus = false;
};

void judge(const Message& m, const QString& name, QStringList* problems) {
    if (m.type == QLatin1String("vanished") || m.type == QLatin1String("obsolete")) return;
    // The three-argument arg replaces in a single pass, so a "%1" inside the source text stays as
    // it is.
    const QString where = QStringLiteral("%1: %2: \"%3\": ").arg(name, m.context, m.source);
    if (m.type == QLatin1String("unfinished")) {
        *problems << where + QStringLiteral("unfinished translation");
        return;
    }
    // Also reached by a plural message without a single numerusform.
    if (m.forms.isEmpty()) {
        *problems << where + QStringLiteral("no translation");
        return;
    }
    const QStringList expected = placeholders(m.source);
    // Each plural form must carry all the placeholders itself, "%n" included.
    for (const QString& form : m.forms) {
        if (form.isEmpty() && !m.source.isEmpty()) {
            *problems << where + QStringLiteral("empty translation");
            continue;
        }
        const QStringList got = placeholders(form);
        if (got != expected)
            *problems << where + QStringLiteral("placeholders %1 in the source, %2 in \"%3\"")
                                     .arg(expected.join(QLatin1Char(' ')),
                                          got.join(QLatin1Char(' ')), form);
    }
}

} // namespace

QStringList checkCatalogue(QIODevice& device, const QString& name) {
    QStringList problems;
    QXmlStreamReader xml(&device);
    QString context;
    Message m;
    bool inMessage = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto tag = xml.name();
            if (tag == QLatin1String("context")) {
                context.clear();
            } else if (tag == QLatin1String("name") && !inMessage) {
                context = xml.readElementText();
            } else if (tag == QLatin1String("message")) {
                inMessage = true;
                // A fresh record keeps the type and forms of the previous message from leaking
                // into this one.
                m = Message();
                m.context = context;
                m.numerus =
                    xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            } else if (tag == QLatin1String("source") && inMessage) {
                m.source = xml.readElementText();
            } else if (tag == QLatin1String("translation") && inMessage) {
                // Read before the element's text, since reading that moves the parser on to the
                // closing tag.
                m.type = xml.attributes().value(QLatin1String("type")).toString();
                // Plural forms are child elements; reading the text here would swallow them before
                // the numerusform branch sees them.
                if (!m.numerus)
                    m.forms << xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (tag == QLatin1String("numerusform") && inMessage) {
                m.forms << xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            inMessage = false;
            judge(m, name, &problems);
        }
    }
    // A parse error also ends the loop, so problems found before it are kept and this line is
    // added after them.
    if (xml.hasError())
        problems << QStringLiteral("%1: not a readable catalogue: %2 (line %3)")
                        .arg(name, xml.errorString())
                        .arg(xml.lineNumber());
    return problems;
}

} // namespace tscheck
