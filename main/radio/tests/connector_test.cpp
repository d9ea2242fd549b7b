/*
 * Tests the sharing, release and retry rules of SharedServerConnector with a fake server, and the
 * error box with real widgets. The fake counts creations and releases in statics, which a test
 * sets to zero before it relies on them. An error box blocks inside exec, so each test that
 * expects one first sets up something that will close it, by a timer or a held-key helper. The
 * last test uses the real WebConnector with an empty server folder.
 */
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "main/core/globals.h"
#include "main/core/widgets/heldkeys.h"
#include "main/radio/serverconnector.h"
#include "main/radio/webconnector.h"
#include "testsupport/heldkey.h"
#include "testsupport/tempfolder.h"

using namespace velorin::radio;

namespace {

// A server kind whose creation the test controls.
struct FakeServer
{
    // Class-wide, as the tests never see the moment the connector makes or deletes the object.
    static inline int created = 0;
    static inline int released = 0;
};

struct FakeTraits
{
    using Server = FakeServer;
    static QString serverName() { return QStringLiteral("Fake"); }
    static constexpr bool hidesSplash = false;
    // Stays as set until changed, so the test that raises it also lowers it.
    static inline bool fail = false;
    static std::shared_ptr<FakeServer> create(ConnectorFailure &failure)
    {
        if (fail) {
            failure = {429, QStringLiteral("org.quorvane.Fake"), QStringLiteral("not there")};
            return {};
        }
        // Reached only on success; failed attempts are not counted.
        ++FakeServer::created;
        // The deleter runs when the last reference goes, so `released` counts real ends of the
        // object, not connectors going.
        return std::shared_ptr<FakeServer>(new FakeServer, [](FakeServer *s) {
            ++FakeServer::released;
            delete s;
        });
    }
};
using FakeConnector = SharedServerConnector<FakeTraits>;

// Closes the next error box and keeps its text.
class ErrorBoxCatcher
{
public:
    ErrorBoxCatcher()
    {
        // The timer belongs to m_owner and dies with the catcher, so no later box is closed by it.
        auto *timer = new QTimer(&m_owner);
        // The timer still fires while the box is open because exec runs an event loop of its own.
        QObject::connect(timer, &QTimer::timeout, &m_owner, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->text();
                titles << box->windowTitle();
                box->accept();
            }
        });
        // Repeats every 10 ms, so several boxes in a row are all caught.
        timer->start(10);
    }
    QStringList texts;
    QStringList titles;

private:
    QObject m_owner;
};

TEST(ServerConnector, WindowsShareOneServerAndTheLastReleasesIt)
{
    FakeServer::created = FakeServer::released = 0;
    auto first = std::make_unique<FakeConnector>();
    auto second = std::make_unique<FakeConnector>();
    // The second connector found the server in place: one creation, two connectors.
    EXPECT_EQ(FakeServer::created, 1);
    EXPECT_EQ(FakeConnector::connectorCount(), 2);
    EXPECT_EQ(first->server().get(), second->server().get());
    first.reset();
    // The count fell from 2 to 1, which must not release anything.
    EXPECT_EQ(FakeServer::released, 0);
    EXPECT_TRUE(FakeConnector::sharedServer());
    second.reset();
    EXPECT_EQ(FakeServer::released, 1);
    EXPECT_EQ(FakeConnector::connectorCount(), 0);
    EXPECT_FALSE(FakeConnector::sharedServer());
}

TEST(ServerConnector, AReferenceHandedOutOutlivesTheLastConnector)
{
    FakeServer::created = FakeServer::released = 0;
    std::shared_ptr<FakeServer> kept;
    {
        FakeConnector window;
        kept = window.server();
    }
    // The connector dropped the shared reference, but `kept` still holds one, so the deleter has
    // not run.
    EXPECT_EQ(FakeServer::released, 0);
    kept.reset();
    EXPECT_EQ(FakeServer::released, 1);
}

TEST(ServerConnector, AFailedCreationIsShownCountedAndRetried)
{
    FakeServer::created = FakeServer::released = 0;
    FakeTraits::fail = true;
    // Must exist before the connectors: their constructors show the box and would otherwise wait
    // for an operator.
    ErrorBoxCatcher boxes;
    {
        FakeConnector first;
        FakeConnector second;
        // A connector counts even when its creation failed, since its destructor lowers the count
        // in any case.
        EXPECT_EQ(FakeConnector::connectorCount(), 2);
        EXPECT_FALSE(first.server());
        // Two boxes: the second connector found no server and tried again.
        ASSERT_EQ(boxes.texts.size(), 2);
        EXPECT_EQ(boxes.texts[0], QStringLiteral("Error 429 org.quorvane.Fake not there (Fake)"));
        EXPECT_EQ(boxes.titles[0], QStringLiteral("Error"));
        EXPECT_EQ(first.failureNumber(), 429);
        EXPECT_EQ(second.failureNumber(), 429);
        FakeTraits::fail = false;
        FakeConnector third;
        EXPECT_TRUE(third.server());
        EXPECT_EQ(third.failureNumber(), 0);
        // `first` sees the server that `third` made, because the pointer is shared by the class;
        // its own failure number stays 429.
        EXPECT_FALSE(first.server() == nullptr);
    }
    EXPECT_EQ(FakeServer::created, 1);
    EXPECT_EQ(FakeServer::released, 1);
}

// The splash screen never takes the focus: shown, it still gives way to
// the web server's box, and the radio server's box stands above it.
TEST(ServerConnector, AShownSplashGivesWayToTheWebServersBoxAndTheRadiosBoxStandsAboveIt)
{
    QWidget splash(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint);
    splash.setObjectName(QStringLiteral("frmSplash1"));
    splash.setAttribute(Qt::WA_ShowWithoutActivating);
    splash.show();
    bool onTop = false;
    QTimer watch;
    // Reads the flag while the box is open, as the box is gone once ShowConnectorError returns.
    QObject::connect(&watch, &QTimer::timeout, [&onTop] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            static_cast<QMessageBox *>(box)->accept();
        }
    });
    watch.start(10);
    ConnectorFailure failure{429, QStringLiteral("org.quorvane.Tavrix"), QStringLiteral("gone")};
    ShowConnectorError(QStringLiteral("Tavrix"), failure, false);
    EXPECT_TRUE(onTop);
    EXPECT_TRUE(splash.isVisible());
    // The splash is hidden for being visible, even if it is not the active window.
    ShowConnectorError(QStringLiteral("Nimbrel"), failure, true);
    EXPECT_FALSE(splash.isVisible());
}

// The set-up was started with Return, still held as the box comes: the
// operator closes the box, not the key's repeats.
TEST(ServerConnector, TheErrorBoxWaitsForAReturnOfItsOwn)
{
    const velorin::HeldKeyGuard heldKeys; // as the program runs
    velorin::testing::HeldReturnBox box(QMessageBox::Ok);
    ConnectorFailure failure{429, QStringLiteral("org.quorvane.Tavrix"), QStringLiteral("gone")};
    ShowConnectorError(QStringLiteral("Tavrix"), failure, false);
    EXPECT_TRUE(box.answered());
    EXPECT_TRUE(box.stayed);
}

TEST(ServerConnector, AMissingWebServerHidesTheSplashBeforeItsBox)
{
    QWidget splash;
    splash.setObjectName(QStringLiteral("frmSplash1"));
    splash.show();
    // Covers the other case from the shown splash above: here the splash is made the active
    // window.
    QApplication::setActiveWindow(&splash);
    // An installation without the server program.
    velorin::testing::TempFolder noServers;
    qputenv("VELORIN_SERVER_FOLDER", noServers.path().toUtf8());
    ErrorBoxCatcher boxes;
    WebConnector web;
    // The constructor has already searched, so the variable can go before the checks and does not
    // reach later tests.
    qunsetenv("VELORIN_SERVER_FOLDER");
    EXPECT_FALSE(web.clsWeb());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Error 429 org.quorvane.Nimbrel ")));
    EXPECT_TRUE(boxes.texts[0].endsWith(QStringLiteral(" (Nimbrel)")));
    EXPECT_FALSE(splash.isVisible());
}

} // namespace
