/*
 * Checks where the LoTW settings file lies, how its values are cut and kept, and how the upload
 * window Form93 uses them. The window loads its boxes from the file when it is built; Command1
 * takes the answer, stores it and closes, while Command2 or a plain close leaves the file as it
 * was. The upload's own values are in the LoTWUpload section and the account in the LoTW section
 * of the same file. ShowLotwUploadWindow wraps the window for a caller that gets the answer
 * through a callback.
 */
#include "main/core/inifile.h"
#include "main/logbook/import/lotwsettings.h"
#include "main/logbook/import/lotwupload.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velorin {
namespace {

// The folder name must be exactly "Program Files", wherever it stands in the path and with either
// kind of slash. The (x86) folder and the lower-case spelling do not count, so there the file goes
// under the data path's Settings folder.
TEST(LotwSettings, FileLiesBesideTheProgramOnlyUnderProgramFiles)
{
    struct Case
    {
        const char *dataPath, *expected;
    };
    const Case cases[] = {
        {"C:\\Program Files\\Quorvane\\Velorin", "/opt/velorin/LoTW.ini"},
        {"/mnt/c/Program Files/Velorin", "/opt/velorin/LoTW.ini"},
        {"C:\\Program Files (x86)\\Velorin", "C:\\Program Files (x86)\\Velorin/Settings/LoTW.ini"},
        {"C:\\program files\\Velorin", "C:\\program files\\Velorin/Settings/LoTW.ini"},
        {"/home/op/Documents/Quorvane/Velorin",
         "/home/op/Documents/Quorvane/Velorin/Settings/LoTW.ini"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LotwIniPath(c.dataPath, "/opt/velorin"), c.expected) << c.dataPath;
}

TEST(LotwSettings, ValuesReadCutAndThePlainPasswordOfOlderFiles)
{
    QTemporaryDir dir;
    const QString ini = LotwIniPath(dir.path());
    EXPECT_EQ(LotwUploadValue(ini, "location"), ""); // no file at all
    // 600 characters are written and 511 come back. Reading with ENDDATE also shows that the case
    // of a key does not matter.
    ASSERT_TRUE(SetLotwUploadValue(ini, "enddate", QString(600, 'x')));
    EXPECT_EQ(LotwUploadValue(ini, "ENDDATE"), QString(511, 'x'));
    // Never between the two halves of a character written as two units.
    ASSERT_TRUE(SetLotwUploadValue(ini, "location",
                                   QString(510, 'x') + QString::fromUtf8("\xF0\x9F\x98\x80")));
    // The last character takes two UTF-16 units, so the text has 512. A cut at 511 would split the
    // pair; the whole character is dropped and 510 remain.
    EXPECT_EQ(LotwUploadValue(ini, "location"), QString(510, 'x'));
    ASSERT_TRUE(WriteIniString("LoTW", "password", "plain words", ini));
    EXPECT_EQ(ReadLotwAccount(ini).password, "plain words");

    // A long password goes through its protected form whole.
    LotwAccount a;
    a.user = "K1AB";
    // Longer than the 511 at which the upload values are cut, so the account must not be read
    // through that limit.
    a.password = QString(700, 'p');
    ASSERT_TRUE(SaveLotwAccount(ini, a));
    EXPECT_EQ(ReadLotwAccount(ini).password, a.password);
    EXPECT_EQ(ReadIniString("LoTW", "option", ini), "1");
}

// Gives each test its own folder. The member dir has to stay declared before ini, whose
// initializer uses its path.
struct UploadWindow : ::testing::Test
{
    QTemporaryDir dir;
    QString ini = LotwIniPath(dir.path());

    // Controls are found by object name, so these names are part of what the window must keep.
    QString box(Form93 &w, const char *name) { return w.findChild<QLineEdit *>(name)->text(); }
    void click(QWidget &w, const char *name)
    {
        QTest::mouseClick(w.findChild<QPushButton *>(name), Qt::LeftButton);
    }
};

TEST_F(UploadWindow, NextCreatesTheFileAndAnswersTheLocation)
{
    Form93 w(dir.path());
    EXPECT_EQ(w.windowTitle(), "LoTW Upload");
    EXPECT_EQ(box(w, "Text1"), "");
    EXPECT_EQ(box(w, "Text2"), "");
    w.findChild<QLineEdit *>("Text1")->setText("Home QTH");
    w.findChild<QLineEdit *>("Text2")->setText("2020-01-01");
    // Shown first, so that the later isVisible check proves that the click closed the window.
    w.show();
    click(w, "Command1");
    EXPECT_TRUE(w.gotIt());
    EXPECT_EQ(w.location(), "Home QTH");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ReadIniString("LoTWUpload", "location", ini), "Home QTH");
    EXPECT_EQ(ReadIniString("LoTWUpload", "qsostartdate", ini), "2020-01-01");

    // The next showing loads what was stored.
    Form93 again(dir.path());
    EXPECT_EQ(box(again, "Text1"), "Home QTH");
    EXPECT_EQ(box(again, "Text2"), "2020-01-01");
}

TEST_F(UploadWindow, EmptyLocationIsAnAnswerCancelAndCloseAreNot)
{
    ASSERT_TRUE(SetLotwUploadValue(ini, "location", "Portable"));
    ASSERT_TRUE(SetLotwUploadValue(ini, "format", "4"));
    {
        Form93 w(dir.path());
        w.show();
        // The box was loaded with "Portable"; emptying it gives an answer of its own, which gotIt
        // tells apart from no answer.
        w.findChild<QLineEdit *>("Text1")->clear();
        click(w, "Command1");
        EXPECT_TRUE(w.gotIt());
        EXPECT_EQ(w.location(), "");
    }
    EXPECT_EQ(ReadIniString("LoTWUpload", "location", ini), "");
    EXPECT_EQ(ReadIniString("LoTWUpload", "format", ini), "4"); // the export's keys stay

    // Put back because the answer above emptied it, so the last check can tell whether a cancelled
    // or closed window wrote anything.
    ASSERT_TRUE(SetLotwUploadValue(ini, "location", "Portable"));
    Form93 cancelled(dir.path());
    cancelled.show();
    cancelled.findChild<QLineEdit *>("Text1")->setText("Elsewhere");
    click(cancelled, "Command2");
    EXPECT_FALSE(cancelled.gotIt());
    Form93 closed(dir.path());
    closed.show();
    closed.close();
    EXPECT_FALSE(closed.gotIt());
    EXPECT_EQ(ReadIniString("LoTWUpload", "location", ini), "Portable");
}

TEST_F(UploadWindow, UnwritableFileIsReportedAndTheAnswerStands)
{
    // With a plain file under that name the folder cannot be created, so saving fails without
    // relying on file permissions.
    QFile blocker(dir.filePath("Settings")); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Form93 w(dir.path());
    QStringList said;
    // Takes the place of the real message box, which would wait for a click, and records what was
    // said.
    w.messageBox = [&](const QString &text, int, int) {
        said << text;
        return 0;
    };
    w.show();
    w.findChild<QLineEdit *>("Text1")->setText("Home");
    click(w, "Command1");
    EXPECT_TRUE(w.gotIt());
    EXPECT_EQ(w.location(), "Home");
    EXPECT_EQ(said, QStringList{"The LoTW upload settings could not be saved in " + ini + "."});
}

TEST_F(UploadWindow, NextConfirmsAndCancelStopsWithoutAWait)
{
    ASSERT_TRUE(SetLotwUploadValue(ini, "location", "Field Day"));
    for (const char *button : {"Command1", "Command2"}) {
        SCOPED_TRACE(button);
        QList<std::optional<QString>> answers;
        // Becomes null once the window is destroyed, which is how the end of the loop sees it go.
        QPointer<QWidget> shown;
        ShowLotwUploadWindow(dir.path(), nullptr,
                             [&](std::optional<QString> location) { answers << location; });
        // The function hands back no window here, so it is looked up among the application's
        // visible top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<Form93 *>(w) && w->isVisible())
                shown = w;
        ASSERT_TRUE(shown);
        EXPECT_TRUE(answers.isEmpty()); // the caller goes on while the window is up
        EXPECT_EQ(shown->findChild<QLineEdit *>("Text1")->text(), "Field Day");
        QTest::mouseClick(shown->findChild<QPushButton *>(button), Qt::LeftButton);
        // Cancel answers with nullopt, not an empty string, since an empty location is a valid
        // answer.
        const std::optional<QString> confirmed =
            QLatin1String(button) == QLatin1String("Command1")
                ? std::optional<QString>(QStringLiteral("Field Day"))
                : std::nullopt;
        // Comparing the whole list also proves that the callback ran exactly once, and before the
        // click returned.
        EXPECT_EQ(answers, QList<std::optional<QString>>{confirmed});
        // Gone with its close.
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }, 10000));
    }
}

} // namespace
} // namespace velorin
