/*
 * Drives the main window MDIForm1 through load, close, sleep, minimising and stored messages, and
 * reads the outcome from Globals, the settings store and the files on disk. Fixture pairs a
 * temporary folder with a Globals whose store lies in that folder, and each window works on that
 * same Globals, so a test can seed values before load() and look at them after close(). The
 * callbacks of the window are replaced where a test must catch or silence what it would do outside
 * the process.
 */
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/mainwindow/mdiform1.h"
#include "testsupport/tempfolder.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::TempFolder;

namespace {

// Member order matters: g is destroyed before tmp, so the fixture lets go of the settings store
// while its folder still exists.
struct Fixture
{
    TempFolder tmp;
    Globals g;

    Fixture()
    {
        g.DataPath = tmp.path();
        g.Settings =
            std::make_shared<SettingsStore>(tmp.file(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
    }
};

} // namespace

TEST(MDIForm1, LoadsIntoAnMdiFrameAndSavesOnClose)
{
    Fixture f;
    // The call has to be there before load(): with no station call the close saves nothing, and
    // the last check would read back the string stored below.
    f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MyCall"),
                       QStringLiteral("K1ABC"));
    // This string is one digit shorter than the one expected after the close. The missing last
    // digit loads as engaged = false and is written out as the trailing 0.
    f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("DXSMBFilter"),
                       QStringLiteral("11111111111111"));
    MDIForm1 w(f.g);
    w.load();
    w.show();
    EXPECT_EQ(w.objectName(), QStringLiteral("MDIForm1"));
    EXPECT_NE(w.findChild<QMdiArea *>(), nullptr);
    EXPECT_TRUE(f.g.SpotFilter.bands[12]);
    EXPECT_FALSE(f.g.SpotFilter.engaged);
    w.close();
    EXPECT_EQ(f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("DXSMBFilter")),
              QStringLiteral("111111111111110"));
}

TEST(MDIForm1, EmptyStationCallWritesNothingAtClose)
{
    Fixture f;
    MDIForm1 w(f.g);
    w.load();
    w.close();
    // Asks for the key itself, since a key stored with an empty value would also be a write.
    EXPECT_FALSE(f.g.Settings->contains(QStringLiteral("Settings"), QStringLiteral("DXSMBFilter")));
}

TEST(MDIForm1, SettingsFileThatCannotBeParsedIsNamedAndSetAsideOnlyWhenTheOperatorSays)
{
    const QByteArray broken = "[Settings\n\x01garbage[[\n";
    struct Case
    {
        int answer;
        bool setAside;
    };
    for (const Case c : {Case{QMessageBox::No, false}, Case{QMessageBox::Yes, true}}) {
        SCOPED_TRACE(c.setAside ? "set aside" : "left alone");
        Fixture f;
        const QString file = f.tmp.file(QStringLiteral("Velorin.ini"));
        // The broken file must be in place before the second store is made; the fixture's own
        // store was made when there was no such file.
        f.tmp.writeFile(QStringLiteral("Velorin.ini"), broken);
        f.g.Settings =
            std::make_shared<SettingsStore>(file, platform::DataProtection::Backend::KeyFileOnly);
        QStringList shown;
        MDIForm1 w(f.g);
        // Set before load(), which asks the question. The lambda keeps the text and answers at
        // once, so no dialog waits for a click.
        w.messageBox = [&shown, &c](const QString &text, int, int) {
            shown << text;
            return c.answer;
        };
        w.load();
        ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(shown[0].contains(file));
        EXPECT_TRUE(shown[0].contains(QStringLiteral("set it aside")));
        EXPECT_EQ(f.g.LoadErrorDetected, !c.setAside);
        // Gives the close a station call, without which it would save nothing and the untouched
        // file in the No case would prove little.
        f.g.MyCall = QStringLiteral("K1ABC");
        w.close();
        f.g.Settings.reset();
        const QStringList aside =
            QDir(f.tmp.path()).entryList({QStringLiteral("Velorin.ini.damaged-*")}, QDir::Files);
        if (c.setAside) {
            ASSERT_EQ(aside.size(), 1);
            EXPECT_EQ(f.tmp.readFile(aside[0]), broken) << "kept, never deleted";
            // The new file holds the settings of this run; the next start asks nothing.
            SettingsStore next(file, platform::DataProtection::Backend::KeyFileOnly);
            EXPECT_EQ(next.status(), SettingsStore::Status::Ok);
            EXPECT_EQ(next.get(QStringLiteral("Settings"), QStringLiteral("MyCall")),
                      QStringLiteral("K1ABC"));
        } else {
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_EQ(f.tmp.readFile(QStringLiteral("Velorin.ini")), broken);
        }
    }
}

TEST(MDIForm1, StoredMessageInCwGoesToTheRadio)
{
    Fixture f;
    MDIForm1 w(f.g);
    std::vector<std::pair<qint16, qint16>> sent;
    // Catches what would go to the radio: the second number is 1 from SendStoredMessageF1 and 0
    // from SendStoredMessage.
    w.sendCwMacro = [&sent](qint16 m, qint16 s) { sent.emplace_back(m, s); };
    f.g.Rig.sMode = QStringLiteral("CW");
    w.SendStoredMessageF1(1);
    w.SendStoredMessage(5);
    // The mode is looked at on each call, so message 6 is not sent and two entries remain.
    f.g.Rig.sMode = QStringLiteral("AM");
    w.SendStoredMessage(6);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], std::make_pair(qint16(1), qint16(1)));
    EXPECT_EQ(sent[1], std::make_pair(qint16(5), qint16(0)));
}

TEST(MDIForm1, SuspendHoldsTheSpotsUntilTheResume)
{
    Fixture f;
    MDIForm1 w(f.g);
    w.onPrepareForSleep(true);
    EXPECT_TRUE(f.g.SpotHold);
    w.onPrepareForSleep(false);
    EXPECT_FALSE(f.g.SpotHold);
}

TEST(MDIForm1, MinimisingWithoutTheTrayOptionKeepsTheWindow)
{
    Fixture f;
    f.g.NoSplash = true;
    MDIForm1 w(f.g);
    w.hooks.endProgram = [](int) {};
    w.load();
    w.showNormal();
    w.showMinimized();
    // A change of window state reaches the window as an event, so the queue is run before the
    // state is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
    w.showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.lCurrentWindowState & Qt::WindowMinimized);
}
