#include "app/shell/helpform.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void writePage(const QString& folder, const QString& file, const QString& body) {
    const QString path = QDir(folder).filePath(file);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("<html><body>%1</body></html>").arg(body).toUtf8());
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
        writePage(dir.path(), QStringLiteral("manual/fr/index.htm"), QStringLiteral("中文"));
    }
    std::unique_ptr<THelpForm> make() {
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
    EXPECT_TRUE(help->URLEdit->text().endsWith(QStringLiteral("manual/en/index.htm")));
    // Once the file is there, reload shows it.
    writePage(dir.path(), QStringLiteral("manual/en/index.htm"), QStringLiteral("English"));
    help->BtnRefreshClick();
    EXPECT_TRUE(text(*help).contains(QStringLiteral("English")));
}

TEST_F(HelpFixture, LinksTypedAddressesBackAndExternalAddresses) {
    auto help = make();
    emit help->WebBrowser1->anchorClicked(QUrl(QStringLiteral("other.htm")));
    EXPECT_TRUE(text(*help).contains(QStringLiteral("Вторая")));
    help->BtnBackClick();
    EXPECT_TRUE(text(*help).contains(QStringLiteral("Русская")));

    help->URLEdit->setText(dir.path(QStringLiteral("manual/en/index.htm")));
    QTest::keyClick(help->URLEdit, Qt::Key_Return);
    EXPECT_TRUE(text(*help).contains(QStringLiteral("English")));
    EXPECT_EQ(help->URLEdit->text(),
              QUrl::fromLocalFile(dir.path(QStringLiteral("manual/en/index.htm"))).toString());

    help->URLEdit->setText(QStringLiteral("https://example.org/page"));
    help->URLEditEnter();
    emit help->WebBrowser1->anchorClicked(QUrl(QStringLiteral("mailto:someone@example.org")));
    EXPECT_EQ(external, (QList<QUrl>{QUrl(QStringLiteral("https://example.org/page")),
                                     QUrl(QStringLiteral("mailto:someone@example.org"))}));
    EXPECT_TRUE(text(*help).contains(QStringLiteral("English")));
}

TEST_F(HelpFixture, SizedInTheChildAreaAndFreedWhenClosed) {
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    area.viewport()->resize(1000, 700);
    auto* help = make().release();
    QPointer<THelpForm> guard(help);
    QMdiSubWindow* sub = area.addSubWindow(help);
    sub->show();
    help->TimerActiveTimer();
    EXPECT_EQ(sub->geometry(),
              QRect(6, 32, area.viewport()->width() - 45, area.viewport()->height() - 60));
    EXPECT_EQ(sub->pos(), QPoint(6, 32));
    help->BtnCloseClick();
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
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString html = utf8(bytes);
        EXPECT_FALSE(utf8.hasError());
        EXPECT_TRUE(html.contains(QStringLiteral("charset=utf-8")));
        EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));

        QStringList names;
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
        for (const char* text : {"DefaultChange.txt", "Ctrl", "1", "Save to file", "Solve"})
            EXPECT_TRUE(tables.contains(QLatin1String(text))) << text;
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

        THelpForm help([language] { return language; }, nullptr, root);
        EXPECT_TRUE(help.WebBrowser1->missing.isEmpty())
            << help.WebBrowser1->missing.value(0).toString().toStdString();
        EXPECT_FALSE(help.WebBrowser1->toPlainText().isEmpty());
    }
    EXPECT_EQ(anchors[0].size(), 10);
    EXPECT_EQ(anchors[0], anchors[1]);
    EXPECT_EQ(anchors[0], anchors[2]);
}

} // namespace
