// The WAS Status window in the wired program: a US call the logbook does not
// know takes its state from the callbook, also from one on the web.
#include "loggingstation.h"

#include "calldata/lookup/pellumshared.h"
#include "calldata/tests/webcallbook.h"
#include "main/app/stationservices.h"
#include "main/awards/wasstatus.h"
#include "main/core/globals.h"
#include "main/mainwindow/windowopener.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace velorin::testing {
namespace {

bool WaitPointerShown()
{
    const QCursor *c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

// The operator enters a call in the window's call box; the web callbook's
// answer, which comes after the key has returned, names the state.
TEST(WasLookupWiring, ATypedCallTakesItsStateFromTheWebCallbookOnceItAnswers)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    ModalOperator op;
    Station station;
    ASSERT_TRUE(station.start()) << station.boxes.join('|').toStdString();
    ASSERT_TRUE(station.services->Pellum);
    const auto server = StartWebCallbook(*station.home, *station.services->Pellum);
    ASSERT_TRUE(server->started());
    calldata::pellumShared().LastCall.clear();

    ASSERT_TRUE(station.window->opener().open(QStringLiteral("OpenWASStatus")));
    auto *was = station.window->findChild<awards::Form86 *>();
    ASSERT_TRUE(was);
    QApplication::setActiveWindow(was->window());
    QLineEdit *box = was->lookupBox();
    ASSERT_TRUE(box);
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("K1AAA"));
    QTest::keyClick(box, Qt::Key_Return);

    ASSERT_TRUE(QTest::qWaitFor([&] { return was->sState == QLatin1String("MA"); }, kStationWaitMs))
        << was->windowTitle().toStdString();
    EXPECT_EQ(was->windowTitle(), QStringLiteral("WAS Status: MA"));
    EXPECT_EQ(was->iDXCC, 291);
    EXPECT_GE(CallbookQueries(*server), 1);
    EXPECT_TRUE(QTest::qWaitFor([] { return !calldata::pellumShared().LookupRequestInFlight; },
                                kStationWaitMs));
    EXPECT_FALSE(WaitPointerShown());
    EXPECT_FALSE(station.g.wasLookup().busy());
    station.window->close();
}

} // namespace
} // namespace velorin::testing
