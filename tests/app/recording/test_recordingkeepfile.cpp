// The offer to keep a recording the archive could not keep: the box, the file it writes
// and a write that fails.
#include "app/recording/recordingkeepfile.h"
#include "archive/pulse_buffer.h"
#include "tests/support/tempdir.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Gives each channel its own level so that a mix-up of channels or samples shows in the numbers:
// sample i of channel index c is c * 10 + i * 0.25. Index 11, sample 127 is 110 + 31.75 = 141.75.
// The stored CHANNEL counts from 1, the array index from 0.
std::shared_ptr<const TPulseRecord> recordOf(const QString& name) {
    auto r = std::make_shared<TPulseRecord>();
    r->User.ID = 3;
    r->User.NAME1 = name;
    r->User.FIO = name;
    r->Reg.ID_USER = 3;
    r->Reg.CREATED = 46000.25;
    r->Reg.TYPE = QStringLiteral("Ce-May 12");
    for (int c = 0; c < kArchiveChannels; ++c) {
        TWaveSlot& w = r->Wave[std::size_t(c)];
        w.CHANNEL = c + 1;
        w.ID_USER = 3;
        w.TPLS = 0.8;
        for (int i = 0; i < kWaveSamples; ++i)
            w.Y[std::size_t(i)] = c * 10 + i * 0.25;
    }
    return r;
}

// Looks through the visible top-level windows alone, so a null result also covers a box that
// exists but is hidden. A window of that name that is no QMessageBox gives null too.
QMessageBox* box(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return qobject_cast<QMessageBox*>(w);
    return nullptr;
}

TEST(RecordingKeepFile, TheOfferWritesTheRecordingWhereTheUserSaysAndRetriesAFailure) {
    TestDir dir;
    // The chooser lambda captures this by reference, so a new value here changes what the next
    // click on the button gets as its path.
    QString answer = dir.path(QStringLiteral("missing-folder/x.vz4r"));
    QString proposed;
    offerToKeepRecordingAsFile(nullptr, QStringLiteral("Регистрация"),
                               QStringLiteral("Архив открыт только для чтения"),
                               recordOf(QStringLiteral("Анисимова")),
                               [&](QWidget*, const QString& p) {
                                   proposed = p;
                                   return answer;
                               });
    // Finds the box and its button anew at each call, because a pointer from before a click may
    // belong to a box that has since closed.
    auto keepButton = [] {
        QMessageBox* offer = box("KeepRecordingAsFile");
        return offer ? offer->findChild<QPushButton*>(QStringLiteral("KeepAsFileButton"))
                     : nullptr;
    };
    QMessageBox* offer = box("KeepRecordingAsFile");
    ASSERT_TRUE(offer);
    EXPECT_TRUE(offer->text().startsWith(QStringLiteral("Архив открыт только для чтения")));
    ASSERT_TRUE(keepButton());

    // A folder that is not there: told, and offered again.
    keepButton()->click();
    // Lets queued events run first, so that the lookups below see the boxes as they stand after
    // the click.
    QApplication::processEvents();
    EXPECT_TRUE(proposed.startsWith(QStringLiteral("Анисимова"))) << proposed.toStdString();
    QMessageBox* failed = box("KeepRecordingAsFileFailed");
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->text().contains(QStringLiteral("x.vz4r"))) << failed->text().toStdString();
    failed->close();
    // A cancelled choice offers again too.
    answer.clear();
    ASSERT_TRUE(keepButton());
    keepButton()->click();
    QApplication::processEvents();

    answer = dir.path(QStringLiteral("kept.vz4r"));
    ASSERT_TRUE(keepButton());
    keepButton()->click();
    QApplication::processEvents();
    EXPECT_FALSE(box("KeepRecordingAsFile")) << "no offer once the file is written";
    // Reading the file back takes two steps in this order: LoadText brings in the file, ReadText
    // then fills the fields compared below.
    TPulseBuffer back;
    QString error;
    ASSERT_TRUE(back.LoadText(answer, &error)) << error.toStdString();
    ASSERT_TRUE(back.ReadText(&error)) << error.toStdString();
    EXPECT_EQ(back.User.NAME1, QStringLiteral("Анисимова"));
    // The expected value is 141.75. The tolerance leaves room for a sample written with two
    // decimals, which can be off by 0.005.
    EXPECT_NEAR(back.Wave[11].Y[127], 110 + 127 * 0.25, 0.006);
}

TEST(RecordingKeepFile, ClosingTheOfferWritesNothing) {
    TestDir dir;
    int asked = 0;
    offerToKeepRecordingAsFile(nullptr, QString(), QStringLiteral("x"), recordOf("Б"),
                               [&](QWidget*, const QString&) {
                                   ++asked;
                                   return dir.path("never.vz4r");
                               });
    QMessageBox* offer = box("KeepRecordingAsFile");
    ASSERT_TRUE(offer);
    offer->button(QMessageBox::Close)->click();
    QApplication::processEvents();
    // The path is asked for after the keep button, so closing the box must leave the chooser
    // uncalled.
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(box("KeepRecordingAsFile"));
    EXPECT_FALSE(QFileInfo::exists(dir.path("never.vz4r")));
}

} // namespace
