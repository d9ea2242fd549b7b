#include "main/core/globals.h"
#include "main/core/inifile.h"
#include "main/logbook/import/lotwdownloadwindow.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace velorin {
namespace {

// The download as a test answers it; unset, it never answers.
struct TestDownload final : Form92::Download
{
    struct
    {
        std::function<void(const QString &user, const QString &password, const QString &startDate,
                           const QString &file, const QString &call,
                           std::function<void(qint32 result, const QString &file)> done)>
            download;
        std::function<void()> cancelDownload;
    } on;
    void download(const QString &user, const QString &password, const QString &startDate,
                  const QString &file, const QString &call,
                  std::function<void(qint32 result, const QString &file)> done) override
    {
        if (on.download)
            on.download(user, password, startDate, file, call, std::move(done));
    }
    void cancelDownload() override
    {
        if (on.cancelDownload)
            on.cancelDownload();
    }
};

TEST(LotwDownload, StoresTheAccountAfterADownloadAndNeverThePasswordInClear)
{
    QTemporaryDir dir;
    Globals g;
    g.DataPath = dir.path();
    QStringList said;
    struct Call
    {
        QString user, password, start, file, call;
    } seen;
    qint32 result = 1;
    int downloads = 0;
    std::function<void(qint32, const QString &)> answer;
    auto download = std::make_unique<TestDownload>();
    download->on.download = [&](const QString &user, const QString &password, const QString &start,
                                const QString &file, const QString &call,
                                std::function<void(qint32, const QString &)> done) {
        ++downloads;
        seen = {user, password, start, file, call};
        answer = [done, path = dir.filePath("adif/" + file)](qint32 r, const QString &) {
            done(r, path);
        };
    };
    Form92 w(g, std::move(download));
    w.messageBox = [&](const QString &text, int, int) {
        said << text;
        return int(QMessageBox::Cancel);
    };
    QTest::keyClicks(w.findChild<QLineEdit *>("Text1"), "k1ab");
    w.findChild<QLineEdit *>("Text2")->setText("s3cr:t pass");
    w.findChild<QLineEdit *>("Text3")->setText("2024-01-01");
    w.findChild<QLineEdit *>("Text4")->setText("K1AB/P");
    EXPECT_EQ(w.findChild<QLineEdit *>("Text2")->echoMode(), QLineEdit::Password);
    // Each note stays above its box, filled or not.
    for (const auto &[box, note] :
         {std::pair{"Text1", "Usually your present call"}, std::pair{"Text2", "Assigned by ARRL"},
          std::pair{"Text4", "Call I was using"}, std::pair{"Text3", "YYYY-MM-DD"}}) {
        auto *label = w.findChild<QLabel *>(QLatin1String(box) + "Note");
        ASSERT_TRUE(label) << box;
        EXPECT_EQ(label->text(), QLatin1String(note));
        EXPECT_EQ(label->parentWidget(), w.findChild<QLineEdit *>(box)->parentWidget());
    }

    // A failed download stores nothing and keeps the window open.
    QTest::mouseClick(w.findChild<QPushButton *>("Command1"), Qt::LeftButton);
    ASSERT_TRUE(w.downloading());
    EXPECT_EQ(w.cursor().shape(), Qt::BusyCursor);
    answer(result, {});
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(said.value(0), "Velorin encountered an LoTW download error, display error?");
    EXPECT_TRUE(w.reportPath().isEmpty());
    EXPECT_FALSE(QFile::exists(LotwIniPath(g.DataPath)));

    result = 0;
    QTest::mouseClick(w.findChild<QPushButton *>("Command1"), Qt::LeftButton);
    // While the report comes in, OK starts nothing and the account is held.
    EXPECT_FALSE(w.findChild<QPushButton *>("Command1")->isEnabled());
    EXPECT_FALSE(w.findChild<QLineEdit *>("Text3")->isEnabled());
    QMetaObject::invokeMethod(w.findChild<QPushButton *>("Command1"), "click");
    EXPECT_EQ(downloads, 2); // the failed one and this one
    answer(result, {});
    EXPECT_EQ(seen.user, "K1AB");
    EXPECT_EQ(seen.password, "s3cr:t pass");
    EXPECT_EQ(seen.file, "LoTWK1AB2024-01-01K1AB-P.adi");
    EXPECT_EQ(w.reportPath(), dir.filePath("adif/LoTWK1AB2024-01-01K1AB-P.adi"));
    QFile ini(LotwIniPath(g.DataPath));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("s3cr:t"));
    const LotwAccount a = ReadLotwAccount(LotwIniPath(g.DataPath));
    EXPECT_EQ(a.password, "s3cr:t pass");
    EXPECT_EQ(a.user, "K1AB");
    EXPECT_EQ(a.call, "K1AB/P");
    EXPECT_EQ(a.startDate, "2024-01-01");
}

// Takes the file the window would show instead of starting a viewer.
class Viewer : public QObject
{
    Q_OBJECT
public:
    QStringList shown;
public slots:
    void show(const QUrl &url) { shown << url.toLocalFile(); }
};

TEST(LotwDownload, ErrorReportIsLookedForInBothPlaces)
{
    Viewer viewer;
    QDesktopServices::setUrlHandler("file", &viewer, "show");
    struct Case
    {
        const char *report; // where the report lies, nullptr for nowhere
        const char *said;   // what follows the question
    };
    const Case cases[] = {
        {nullptr, "Error report not found."},
        {"pellum/ImportError.txt", nullptr},
        {"Logs/ImportError.txt", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.said ? c.said : c.report);
        QTemporaryDir dir;
        Globals g;
        g.DataPath = dir.path();
        if (c.report) {
            QDir(dir.path()).mkpath(QFileInfo(dir.filePath(c.report)).path());
            QFile(dir.filePath(c.report)).open(QIODevice::WriteOnly);
        }
        viewer.shown.clear();
        auto download = std::make_unique<TestDownload>();
        download->on.download = [](const QString &, const QString &, const QString &,
                                   const QString &file, const QString &,
                                   std::function<void(qint32, const QString &)> done) {
            done(1, file);
        };
        Form92 w(g, std::move(download));
        QStringList said;
        w.messageBox = [&](const QString &text, int, int) {
            said << text;
            return int(QMessageBox::Ok);
        };
        w.show();
        QTest::mouseClick(w.findChild<QPushButton *>("Command1"), Qt::LeftButton);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(said.value(0), "Velorin encountered an LoTW download error, display error?");
        EXPECT_EQ(said.value(1), c.said ? QString(c.said) : QString());
        EXPECT_EQ(viewer.shown, c.report ? QStringList{dir.filePath(c.report)} : QStringList{});
        // Closing after the failure imports nothing.
        w.close();
        EXPECT_TRUE(w.reportPath().isEmpty());
    }
    QDesktopServices::unsetUrlHandler("file");
}

} // namespace
} // namespace velorin

#include "lotwdownloadwindow_test.moc"
