// The catalogue checker behind translations_complete: a finished catalogue passes; an
// unfinished message, an empty translation and a dropped or added placeholder each fail.
#include "tools/tscheck/tscheck.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Wraps the message elements in a one-context catalogue and returns the checker's problem list.
// The context name Win matters: the fault cases below look for it in the problem text. The buffer
// reads the local array in place, so the check has to run before this function returns.
QStringList check(const QString& messages) {
    QByteArray xml = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                       "<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"en\" "
                                       "sourcelanguage=\"ru\">\n<context>\n<name>Win</name>\n");
    xml += messages.toUtf8();
    xml += "</context>\n</TS>\n";
    QBuffer buffer(&xml);
    buffer.open(QIODevice::ReadOnly);
    return tscheck::checkCatalogue(buffer, QStringLiteral("t.ts"));
}

// Source and translation go in unescaped, so neither may hold a raw ampersand or angle bracket.
// The three-argument arg replaces in one pass; chained calls would take a %1 inside the source for
// a marker.
QString message(const QString& source, const QString& translation, const QString& type = {}) {
    const QString attr = type.isEmpty() ? QString() : QStringLiteral(" type=\"%1\"").arg(type);
    return QStringLiteral("<message><source>%1</source><translation%2>%3</translation></message>\n")
        .arg(source, attr, translation);
}

} // namespace

TEST(TsCheck, PlaceholdersOfBothKinds) {
    // The expected list is sorted rather than in text order, and %3.0f stands twice because
    // repeats count.
    EXPECT_EQ(tscheck::placeholders("%3.0f;%3.0f-%4.1f; %s 100%% %1 %L2 %n"),
              (QStringList{"%1", "%3.0f", "%3.0f", "%4.1f", "%L2", "%n", "%s"}));
    // The second percent sign followed by " d" would read as the printf conversion "% d" if the
    // pair were not skipped as a whole.
    EXPECT_TRUE(tscheck::placeholders("50 %% done").isEmpty());
}

TEST(TsCheck, FinishedCatalogueAndSkippedMessagesPass) {
    EXPECT_TRUE(check(message("Файл %1", "File %1") + message("Старое", "", "vanished") +
                      message("Устарело", "", "obsolete"))
                    .isEmpty());
}

TEST(TsCheck, EachFaultFailsNamingTheMessage) {
    struct Case {
        const char* name;
        QString messages;
    } cases[] = {
        {"unfinished", message("Отмена", "Cancel", "unfinished")},
        {"empty", message("Отмена", "")},
        {"dropped %1", message("Файл %1", "File")},
        {"added %2", message("Файл %1", "File %1 %2")},
        {"dropped printf", message("Ошибка=%i", "Error")},
    };
    // Exactly one problem per case: a fault must neither slip through nor be reported twice.
    for (const auto& c : cases) {
        const QStringList problems = check(c.messages);
        ASSERT_EQ(problems.size(), 1) << c.name;
        EXPECT_TRUE(problems[0].contains("Win")) << c.name << problems[0].toStdString();
    }
}

TEST(TsCheck, NumerusFormsAreCheckedEach) {
    // The first form keeps %n and the second drops it, so the single problem shows that a good
    // form does not cover for a bad one.
    const QString m = "<message numerus=\"yes\"><source>%n записей</source><translation>"
                      "<numerusform>%n record</numerusform><numerusform>records</numerusform>"
                      "</translation></message>\n";
    EXPECT_EQ(check(m).size(), 1);
}

TEST(TsCheck, BrokenXmlIsAProblem) {
    QByteArray xml("<TS><context><name>x</name><message>");
    QBuffer buffer(&xml);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_FALSE(tscheck::checkCatalogue(buffer, "b.ts").isEmpty());
}
