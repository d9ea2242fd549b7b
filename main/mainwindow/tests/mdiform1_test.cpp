#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/mainwindow/mdiform1.h"
#include "testsupport/tempfolder.h"

#include <QApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::TempFolder;

namespace {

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
    f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MyCall"),
                       QStringLiteral("K1ABC"));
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
    EXPECT_FALSE(f.g.Settings->contains(QStringLiteral("Settings"), QStringLiteral("DXSMBFilter")));
}

TEST(MDIForm1, BrokenSettingsFileWarnsAndStaysUntouched)
{
    Fixture f;
    const QByteArray broken = "[Settings\n\x01garbage[[\n";
    f.tmp.writeFile(QStringLiteral("Velorin.ini"), broken);
    f.g.Settings = std::make_shared<SettingsStore>(f.tmp.file(QStringLiteral("Velorin.ini")),
                                                   platform::DataProtection::Backend::KeyFileOnly);
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    poll.start(10);
    MDIForm1 w(f.g);
    w.load();
    EXPECT_EQ(shown, QStringLiteral("A load error was detected: please restart Velorin."));
    EXPECT_TRUE(f.g.LoadErrorDetected);
    f.g.MyCall = QStringLiteral("K1ABC");
    w.close();
    f.g.Settings.reset();
    EXPECT_EQ(f.tmp.readFile(QStringLiteral("Velorin.ini")), broken);
}

TEST(MDIForm1, StoredMessageInCwGoesToTheRadio)
{
    Fixture f;
    MDIForm1 w(f.g);
    std::vector<std::pair<qint16, qint16>> sent;
    w.sendCwMacro = [&sent](qint16 m, qint16 s) { sent.emplace_back(m, s); };
    f.g.Rig.sMode = QStringLiteral("CW");
    w.SendStoredMessageF1(1);
    w.SendStoredMessage(5);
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
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
    w.showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.lCurrentWindowState & Qt::WindowMinimized);
}
