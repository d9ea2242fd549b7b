/*
 * Checks which window ends up with the wheel when it is turned over various parts of the main
 * window. Each test registers counting widgets with the window's opener, starts the window and
 * opens a form. It then sends wheel events and reads the counters to see who received them.
 * Registering comes before start and open, because open creates its widget from the registered
 * entry. The routing also depends on the band spotter's active flag, which the tests set apart
 * from which form is active.
 */
#include "fixture.h"

#include "main/mainwindow/wheelroute.h"
#include "main/mainwindow/windowopener.h"

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::MainWindowFixture;

namespace {

// A window that counts the wheel notches it is given.
class WheelCounter : public QWidget
{
public:
    int notches = 0;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        // One notch is 120 units of angle, so a turn of -1 arrives as -120 and lowers the count.
        // The sum is signed: 2 and then -1 leaves 1.
        notches += event->angleDelta().y() / 120;
        event->accept();
    }
};

// A window of the main window, as a counter.
void RegisterCounter(MDIForm1 &w, const char *opener, const char *caption, const char *inside,
                     const char *outside)
{
    // Drops the four letters of "Form", so "Form62" gives the token "62". The name is captured by
    // value below because the widget is created after this function has returned.
    const QString form = QLatin1String(inside);
    w.opener().registerWindow({.opener = QLatin1String(opener),
                               .caption = QLatin1String(caption),
                               .tokens = {form.mid(4)},
                               .insideForm = form,
                               .outsideForm = QLatin1String(outside),
                               .create = [form] {
                                   auto *c = new WheelCounter;
                                   c->setObjectName(form);
                                   return c;
                               }});
}

// The band spotter's forms, as counters.
void RegisterSpotter(MDIForm1 &w)
{
    RegisterCounter(w, "OpenBandSpotter", "Band Spotter", "Form62", "Form79");
}

WheelCounter *Loaded(MDIForm1 &w, const char *form)
{
    // The cast gives null if the content is some other widget, so callers assert the result before
    // using it.
    return dynamic_cast<WheelCounter *>(ContentOf(w.opener().loadedForm(QLatin1String(form))));
}

void Turn(QWidget *over, int notches)
{
    const QPointF at(5, 5);
    // The global position belongs to the same point as the local one, since the route maps it back
    // into whichever widget takes the wheel.
    QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent runs the event filters and the handler before it returns, so a test can read the
    // counters on the next line.
    QApplication::sendEvent(over, &wheel);
}

} // namespace

// The flag splits the forms in two groups: set, only Form62 and Form79 take the wheel; clear, only
// Form4 and Form83 do. Form23 takes it in neither state.
TEST(WheelRoute, TheActiveFormsThatTakeTheWheel)
{
    const struct
    {
        const char *form;
        bool spotterActive;
        bool takes;
    } cases[] = {{"Form62", true, true},  {"Form79", true, true},  {"Form62", false, false},
                 {"Form4", false, true},  {"Form83", false, true}, {"Form4", true, false},
                 {"Form23", true, false}, {"Form23", false, false}};
    for (const auto &c : cases)
        EXPECT_EQ(TakesTheWheel(QLatin1String(c.form), c.spotterActive), c.takes)
            << c.form << " " << c.spotterActive;
}

// The wheel turned anywhere in the main window reaches the band spotter
// while it is the active window, once; without its flag, or over an open
// menu, the wheel stays where it was turned. Over the spotter itself while
// it is not the active window the wheel tunes nothing.
TEST(WheelRoute, TheWheelOverTheFrameReachesTheActiveBandSpotter)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    RegisterSpotter(*w);
    f.start(*w, 0);
    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenBandSpotter")));
    WheelCounter *spotter = Loaded(*w, "Form62");
    ASSERT_TRUE(spotter);
    ASSERT_EQ(w->activeFormName(), QStringLiteral("Form62"));
    // The viewport lies outside the spotter, so a wheel turned here can reach the spotter only by
    // being routed.
    QWidget *frame = w->mdiArea()->viewport();

    f.g.BandSpotters.setActive(true);
    Turn(frame, 2);
    EXPECT_EQ(spotter->notches, 2);
    // One delivery brings the count from 2 to 1; a second, routed copy would bring it to 0.
    Turn(spotter, -1);
    EXPECT_EQ(spotter->notches, 1) << "over the spotter itself: once";

    // The menu is never shown. Its popup window type alone is enough to keep its wheel, even while
    // the spotter is the target.
    QMenu menu;
    menu.setObjectName(QStringLiteral("AnOpenMenu"));
    Turn(&menu, 3);
    EXPECT_EQ(spotter->notches, 1) << "a menu keeps its wheel";

    // The spotter is still the active form, but with the flag cleared the route has no target.
    f.g.BandSpotters.setActive(false);
    Turn(frame, 2);
    EXPECT_EQ(spotter->notches, 1);
    Turn(spotter, 2);
    // The child handles no wheel itself, and Qt passes an unhandled wheel on to the parent. The
    // route therefore has to stop it for children of the spotter as well. The spotter owns and
    // deletes the child.
    Turn(new QWidget(spotter), 1);
    EXPECT_EQ(spotter->notches, 1) << "over the inactive spotter";
    WheelCounter other;
    Turn(&other, 3);
    EXPECT_EQ(other.notches, 3) << "a window that takes no wheel of another's";
}

// The Tuner loaded behind another window takes no wheel turned over it.
TEST(WheelRoute, TheTunerBehindAnotherWindowTakesNoWheel)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    RegisterCounter(*w, "OpenTuner", "Tuner", "Form4", "Form83");
    RegisterCounter(*w, "OpenNotepad", "Notepad", "Form23", "Form123");
    f.start(*w, 0);
    // No spotter flag is set here, so Form4 takes the wheel as long as it is the active form.
    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenTuner")));
    WheelCounter *tuner = Loaded(*w, "Form4");
    ASSERT_TRUE(tuner);
    Turn(tuner, 1);
    EXPECT_EQ(tuner->notches, 1) << "active, it takes its wheel";
    // Opening the second window makes Form23 active while the Tuner stays loaded, which is the
    // state in which its wheel has to be swallowed.
    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenNotepad")));
    WheelCounter *other = Loaded(*w, "Form23");
    ASSERT_TRUE(other);
    ASSERT_EQ(w->activeFormName(), QStringLiteral("Form23"));
    Turn(tuner, 2);
    EXPECT_EQ(tuner->notches, 1);
    Turn(other, 3);
    EXPECT_EQ(other->notches, 3);
}

TEST(WheelRoute, TheOutsideBandSpotterTakesTheWheelToo)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    RegisterSpotter(*w);
    f.start(*w, 0);
    // Set before the window is opened, since this text makes the opener load the spotter as Form79
    // instead of Form62.
    f.g.outside().setText(QStringLiteral("|62|"));
    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenBandSpotter")));
    QWidget *host = w->opener().loadedForm(QStringLiteral("Form79"));
    ASSERT_TRUE(host);
    auto *spotter = dynamic_cast<WheelCounter *>(ContentOf(host));
    ASSERT_TRUE(spotter);
    QWidget *taking = WheelTakingForm(w->opener(), QStringLiteral("Form79"), true);
    // The result is the counter inside the host, not the host that loadedForm returns.
    EXPECT_EQ(taking, spotter);
    // Form62 passes the rule for the active form, but nothing is loaded under that name, so the
    // answer is null.
    EXPECT_EQ(WheelTakingForm(w->opener(), QStringLiteral("Form62"), true), nullptr)
        << "not loaded inside";
}
