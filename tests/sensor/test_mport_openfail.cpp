// Open failures on real Linux nodes, in the shapes the sensor log shows.

#include "sensor/mport.h"

#include "tests/support/tempdir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct Case {
    std::string name;
    QStringList log;
};

// Runs one attempt on a new driver, so no state carries over between cases, and checks that the
// port and its line are both closed afterwards. The returned lines have lost their first 13
// characters, the time stamp such as "12:34:56:789 ", so they can be compared exactly.
QStringList tryOpen(const std::string& name, int* lastError) {
    TMPort port(serial::makeSystemSerialLine(),
                std::make_shared<serial::FixedPortLister>(std::vector<std::string>{}));
    QStringList log;
    port.OnLog = [&](const QString& s) { log << s.mid(13); };
    EXPECT_EQ(port.TryOpen(name), 0) << name;
    EXPECT_EQ(port.IsOpen, 0) << name;
    EXPECT_FALSE(port.line().isOpen()) << name;
    *lastError = port.LastError;
    return log;
}

TEST(MPortOpenFailures, LinuxNodes) {
    TestDir dir;
    const std::string file = dir.path("plain").toStdString();
    QFile f(QString::fromStdString(file));
    // The file exists and can be opened, which takes the attempt past ComCreateFile and makes it
    // fail at the file type check instead.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const std::string missing = dir.path("missing").toStdString();
    const QString qf = QString::fromStdString(file);
    const QString qm = QString::fromStdString(missing);

    const Case cases[] = {
        // A character device whose line settings cannot be had (locked for this test).
        {"/dev/null",
         {"/dev/null Com Ok", "/dev/null GetCommState Error=3", "/dev/null Close Error=3",
          "/dev/null Open_ Error=91"}},
        {file, {qf + " Close", qf + " GetFileType Error=1", qf + " Open_ Error=91"}},
        {missing, {qm + " ComCreateFile Error=888", qm + " Open_ Error=91"}},
    };
    for (const auto& c : cases) {
        int lastError = 0;
        EXPECT_EQ(tryOpen(c.name, &lastError), c.log) << c.name;
        // The code of the failed step (3, 1 or 888) shows up in the log, while LastError ends at
        // 91 from the closing Open_ line.
        EXPECT_EQ(lastError, 91) << c.name;
    }
}

} // namespace
