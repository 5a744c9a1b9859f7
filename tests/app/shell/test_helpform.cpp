/*
 * Checks the help window on small pages in a temporary folder, and then the real manual pages
 * against the program's own texts. The window tests change the language through a callback and
 * collect external addresses in a list, so no browser or mail program is started. The page tests
 * read the manuals from the build folder and the captions from the translation catalogues in the
 * source folder, so both must exist when the tests run. They compare the three languages with each
 * other and look up each quoted caption, so that a renamed control shows up as an outdated manual.
 */
#include "app/shell/helpform.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTest>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

void writePage(const QString& folder, const QString& file, const QString& body) {
    const QString path = QDir(folder).filePath(file);
    // The name may contain folders, as in manual/ru/index.htm, and QFile does not create them.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failure here leaves only this helper; the calling test is marked as failed but goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("<html><body>%1</body></html>").arg(body).toUtf8());
}

// Every text of the windows in a language, from the catalogues: the Russian sources, or the
// English or Chinese translations.
QMultiHash<QString, QString> catalogue(int language) {
    QMultiHash<QString, QString> texts; // source -> as shown (a source may differ by context)
    // Language 1 also reads the Chinese catalogues: only their source texts are used then, and
    // each is mapped to itself.
    const QString suffix = language == 2 ? QStringLiteral("_en.ts") : QStringLiteral("_zh_CN.ts");
    const QDir folder(QStringLiteral(PULSE_SOURCE_DIR "/translations"));
    for (const QString& name : folder.entryList({QStringLiteral("*") + suffix}, QDir::Files)) {
        QFile f(folder.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        QXmlStreamReader xml(&f);
        QString source;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) continue;
            if (xml.name() == u"source") {
                // Kept until the translation element that follows it in the same message.
                source = xml.readElementText();
            } else if (xml.name() == u"translation") {
                // Plural forms are nested elements, and the default mode of readElementText treats
                // child elements as an error.
                const QString shown = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                texts.insert(source, language == 1 ? source : shown);
            }
        }
    }
    return texts;
}

struct HelpFixture : ::testing::Test {
    TestDir dir;
    int language = 1;
    QList<QUrl> external;
    void SetUp() override {
        writePage(dir.path(), QStringLiteral("manual/ru/index.htm"),
                  QStringLiteral("Русская <a href=\"other.htm\">дальше</a>"));
        writePage(dir.path(), QStringLiteral("manual/ru/other.htm"), QStringLiteral("Вторая"));
        writePage(dir.path(), QStringLiteral("manual/en/index.htm"), QStringLiteral("English"));
        // The Chinese manual lives in the folder named fr; language 3 is expected to open it
        // there.
        writePage(dir.path(), QStringLiteral("manual/fr/index.htm"), QStringLiteral("中文"));
    }
    std::unique_ptr<THelpForm> make() {
        // The form asks for the language through the callback, so a test switches it by changing
        // the member and then sending the event or navigating.
        return std::make_unique<THelpForm>([this] { return language; }, nullptr, dir.path(),
                                           [this](const QUrl& u) { external << u; });
    }
    static QString text(THelpForm& h) { return h.WebBrowser1->toPlainText(); }
};

TEST_F(HelpFixture, EachLanguageOpensItsPageAndASwitchReloads) {
    auto help = make();
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Справка"));
    EXPECT_TRUE(text(*help).contains(QStringLiteral("Русская")));
    EXPECT_EQ(help->URLEdit->text(),
              QUrl::fromLocalFile(dir.path(QStringLiteral("manual/ru/index.htm"))).toString());
    language = 2;
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers at once, so the new page can be checked on the next line without an event
    // loop.
    QCoreApplication::sendEvent(help.get(), &change);
    EXPECT_TRUE(text(*help).contains(QStringLiteral("English")));
    language = 3;
    QCoreApplication::sendEvent(help.get(), &change);
    EXPECT_TRUE(text(*help).contains(QStringLiteral("中文")));
    EXPECT_TRUE(help->URLEdit->text().endsWith(QStringLiteral("manual/fr/index.htm")));
    language = 7; // no manual: the page shown stays
    help->NavigateManual();
    EXPECT_TRUE(text(*help).contains(QStringLiteral("中文")));
}

TEST_F(HelpFixture, AFolderWithBlanksAndHashStaysAPath) {
    TestDir odd;
    // Read as a URL, the # would start a fragment and %20 would turn into a blank, and the page
    // would not be found. The name therefore has to be treated as a file path throughout.
    const QString folder = odd.path(QStringLiteral("my help #1 %20"));
    writePage(folder, QStringLiteral("manual/ru/index.htm"), QStringLiteral("Найдено"));
    THelpForm help([] { return 1; }, nullptr, folder);
    EXPECT_TRUE(text(help).contains(QStringLiteral("Найдено")));
    EXPECT_TRUE(help.WebBrowser1->missing.isEmpty());
}

TEST_F(HelpFixture, AMissingPageShowsTheErrorPageNamingIt) {
    QFile::remove(dir.path(QStringLiteral("manual/en/index.htm")));
    language = 2;
    auto help = make();
    const QString file = QDir::toNativeSeparators(dir.path(QStringLiteral("manual/en/index.htm")));
    EXPECT_TRUE(text(*help).contains(file)) << text(*help).toStdString();
    // The address line keeps the page that was asked for, not the error page, which is what lets
    // the reload below find it.
    EXPECT_TRUE(help->URLEdit->text().endsWith(QStringLiteral("manual/en/index.htm")));
    // Once the file is there, reload shows it.
    writePage(dir.path(), QStringLiteral("manual/en/index.htm"), QStringLiteral("English"));
    help->BtnRefreshClick();
    EXPECT_TRUE(text(*help).contains(QStringLiteral("English")));
}

TEST_F(HelpFixture, LinksTypedAddressesBackAndExternalAddresses) {
    auto help = make();
    // The signal is emitted directly in place of a mouse click. The relative link has to be
    // resolved against the page shown, so it leads to manual/ru/other.htm.
    emit help->WebBrowser1->anchorClicked(QUrl(QStringLiteral("other.htm")));
    EXPECT_TRUE(text(*help).contains(QStringLiteral("Вторая")));
    help->BtnBackClick();
    EXPECT_TRUE(text(*help).contains(QStringLiteral("Русская")));

    // A plain path is typed, and the address line then shows it as a file URL.
    help->URLEdit->setText(dir.path(QStringLiteral("manual/en/index.htm")));
    QTest::keyClick(help->URLEdit, Qt::Key_Return);
    EXPECT_TRUE(text(*help).contains(QStringLiteral("English")));
    EXPECT_EQ(help->URLEdit->text(),
              QUrl::fromLocalFile(dir.path(QStringLiteral("manual/en/index.htm"))).toString());

    help->URLEdit->setText(QStringLiteral("https://example.org/page"));
    help->URLEditEnter();
    emit help->WebBrowser1->anchorClicked(QUrl(QStringLiteral("mailto:someone@example.org")));
    // Both addresses reach the callback in order, and the page shown stays the English one.
    EXPECT_EQ(external, (QList<QUrl>{QUrl(QStringLiteral("https://example.org/page")),
                                     QUrl(QStringLiteral("mailto:someone@example.org"))}));
    EXPECT_TRUE(text(*help).contains(QStringLiteral("English")));
}

TEST_F(HelpFixture, SizedInTheChildAreaAndFreedWhenClosed) {
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    area.viewport()->resize(1000, 700);
    // Released because the sub-window takes over the widget as its parent; a unique_ptr kept here
    // would delete it a second time.
    auto* help = make().release();
    QPointer<THelpForm> guard(help);
    QMdiSubWindow* sub = area.addSubWindow(help);
    sub->show();
    help->TimerActiveTimer();
    // A viewport of 1000 by 700 gives 955 by 640 at (6, 32). The size is read from the viewport
    // because the area may lay it out anew.
    EXPECT_EQ(sub->geometry(),
              QRect(6, 32, area.viewport()->width() - 45, area.viewport()->height() - 60));
    EXPECT_EQ(sub->pos(), QPoint(6, 32));
    help->BtnCloseClick();
    // No event loop runs here, so the deferred deletion has to be delivered explicitly before the
    // guard can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

// The pages as the build delivers them.
TEST(HelpPages, EveryLanguageHasTheSameSectionsAndNamesEveryKey) {
    const QString root = QStringLiteral(PULSE_BUILD_DIR);
    QList<QStringList> anchors;
    for (int language = 1; language <= 3; ++language) {
        const QString path = QDir(root).filePath(THelpForm::manualFile(language));
        SCOPED_TRACE(path.toStdString());
        QFile f(path);
        // Ends the whole test, so the comparisons after the loop can rely on three entries in
        // anchors.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QStringDecoder utf8(QStringDecoder::Utf8);
        // The decoder does its work when the result is converted to QString, so hasError means
        // something only after this line.
        const QString html = utf8(bytes);
        EXPECT_FALSE(utf8.hasError());
        EXPECT_TRUE(html.contains(QStringLiteral("charset=utf-8")));
        EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));

        QStringList names;
        // Only names made of lower-case letters count as sections.
        const QRegularExpression anchor(QStringLiteral("<a name=\"([a-z]+)\">"));
        for (auto it = anchor.globalMatch(html); it.hasNext();)
            names << it.next().captured(1);
        anchors << names;

        // The keys table: the section after the anchor "keys".
        const QString keys = html.mid(html.indexOf(QStringLiteral("name=\"keys\"")));
        for (const char* key : {"F1", "Alt+D", "Alt+A", "Alt+S", "Alt+U", "Alt+X", "Alt+W", "Alt+P",
                                "<td>D</td>", "Esc"})
            EXPECT_TRUE(keys.contains(QLatin1String(key))) << key;
        EXPECT_TRUE(keys.contains(QStringLiteral("Alt+")));

        // What a user without shipped tables or herb base must find: where the cell file
        // goes, the way to the table editor, and the herb text format with its example.
        const QString tables = html.mid(html.indexOf(QStringLiteral("name=\"krvtables\"")));
        for (const char* text : {"DefaultChange.txt", "Ctrl", "1"})
            EXPECT_TRUE(tables.contains(QLatin1String(text))) << text;
        const QMultiHash<QString, QString> shown = catalogue(language);
        for (const char* caption : {"Type", "Gender", "Save to file", "Solve"})
            EXPECT_TRUE(tables.contains(shown.value(QLatin1String(caption)))) << caption;
        const QString herbs = html.mid(html.indexOf(QStringLiteral("name=\"herbs\"")));
        for (const char* text :
             {"Herb.cds", "Fields;NAME; NAME_FULL; PARTS; TASTE; TEMP; CINDICATIONS; Ms72;",
              "Escaped", "{"})
            EXPECT_TRUE(herbs.contains(QLatin1String(text))) << text;

        static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
        static const QRegularExpression han(QStringLiteral("[\\x{4E00}-\\x{9FFF}]"));
        if (language == 1) {
            EXPECT_TRUE(html.contains(cyrillic));
        }
        if (language == 3) {
            EXPECT_TRUE(html.contains(han));
        }

        // Opens the delivered page in the real window, which also shows whether anything it refers
        // to could not be loaded.
        THelpForm help([language] { return language; }, nullptr, root);
        EXPECT_TRUE(help.WebBrowser1->missing.isEmpty())
            << help.WebBrowser1->missing.value(0).toString().toStdString();
        EXPECT_FALSE(help.WebBrowser1->toPlainText().isEmpty());
    }
    // Ten sections, in the same order in each language, since the lists are compared element by
    // element.
    EXPECT_EQ(anchors[0].size(), 10);
    EXPECT_EQ(anchors[0], anchors[1]);
    EXPECT_EQ(anchors[0], anchors[2]);
}

// Each caption a page quotes is a text the windows show in that language; texts of files,
// file names and the untranslated tab are the same in every language.
TEST(HelpPages, EveryQuotedCaptionIsAWindowTextOfThePagesLanguage) {
    const QStringList fileTexts{
        QStringLiteral("..."),           QStringLiteral(";"),
        QStringLiteral(".vz4r"),         QStringLiteral("Herb.cds"),
        QStringLiteral("sensor.cds"),    QStringLiteral("Escaped"),
        QStringLiteral("Sensor not found"),
        QStringLiteral("// Ce-My man"),  QStringLiteral("// Ce-My woman"),
        QStringLiteral("// Trigramm man"), QStringLiteral("// Trigramm woman"),
        QStringLiteral("//Yang base"),   QStringLiteral("//Yin base"),
        QStringLiteral("//Divisor's")};
    // Indexed by language, which starts at 1, so the first row stays empty.
    const char* const quotes[4][2] = {{}, {"«", "»"}, {"\"", "\""}, {"“", "”"}};
    for (int language = 1; language <= 3; ++language) {
        const QString path = QDir(QStringLiteral(PULSE_BUILD_DIR)).filePath(THelpForm::manualFile(language));
        SCOPED_TRACE(path.toStdString());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        text = text.mid(text.indexOf(QStringLiteral("<body>")));
        // Tags go before the entities are decoded, or a quoted &lt;b&gt; would turn into a tag and
        // vanish. This also removes the attributes, whose straight quotes would look like captions
        // in English. &amp; is decoded last, so that &amp;lt; ends as &lt; and not as <.
        text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        const QMultiHash<QString, QString> texts = catalogue(language);
        QSet<QString> shown;
        // Window texts carry & as the shortcut mark, which the manual does not quote: "&Solve" is
        // compared as "Solve". The copy in the loop is needed because remove changes the text.
        for (QString t : texts) shown.insert(t.remove(QLatin1Char('&')).trimmed());
        const QString open = QString::fromUtf8(quotes[language][0]);
        const QString close = QString::fromUtf8(quotes[language][1]);
        // The lazy match stops at the first closing mark, which matters in English, where both
        // marks are the same. A quote over 60 characters or across a line break is not taken for a
        // caption.
        const QRegularExpression quoted(QRegularExpression::escape(open) + QStringLiteral("([^\n]{1,60}?)") +
                                        QRegularExpression::escape(close));
        int checked = 0;
        for (auto it = quoted.globalMatch(text); it.hasNext();) {
            const QString caption = it.next().captured(1).trimmed();
            if (fileTexts.contains(caption)) continue;
            ++checked;
            EXPECT_TRUE(shown.contains(caption)) << "\"" << caption.toStdString() << "\" is no text of the windows";
        }
        // Keeps the test from passing on nothing, for instance if a page used other quotation
        // marks. The texts of files skipped above do not count.
        EXPECT_GT(checked, 40);
    }
}

} // namespace
