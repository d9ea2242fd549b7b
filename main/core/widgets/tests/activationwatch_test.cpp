#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/tests/mdidesk.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

using velorin::ActivationWatch;

namespace {

// The watch belongs to the first sub-window; the other is the active one.
struct Desk : velorin::testing::MdiDesk
{
    int activations = 0, deactivations = 0;

    Desk()
    {
        auto *watch = new ActivationWatch(form);
        QObject::connect(watch, &ActivationWatch::activated, [this] { ++activations; });
        QObject::connect(watch, &ActivationWatch::deactivated, [this] { ++deactivations; });
        QApplication::setActiveWindow(&main);
        area->setActiveSubWindow(otherHost);
        QApplication::processEvents();
        activations = deactivations = 0;
    }
};

// Every road back to the window runs its activation steps once, and every
// road away its deactivation once.
TEST(ActivationWatch, EachArrivalAndDepartureIsToldOnce)
{
    Desk d;
    d.area->setActiveSubWindow(d.formHost);
    QApplication::processEvents();
    EXPECT_EQ(d.activations, 1) << "switched to";
    {
        QDialog dialog(&d.main);
        dialog.open();
        QApplication::setActiveWindow(&dialog);
        QApplication::processEvents();
        EXPECT_EQ(d.deactivations, 1) << "left for a dialog";
        dialog.close();
    }
    QApplication::setActiveWindow(&d.main);
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.activations == 2; }, 2000)) << "after a dialog";
    d.formHost->showMinimized();
    d.area->setActiveSubWindow(d.otherHost);
    QApplication::processEvents();
    EXPECT_EQ(d.deactivations, 2) << "minimised";
    d.formHost->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(d.activations, 3) << "restored from minimised";
    EXPECT_EQ(d.deactivations, 2);
}

} // namespace
