/*
 * Checks clsTooltip in two ways: by reading its properties back after a run of calls, and by
 * moving a simulated pointer over a shown form. The first test is a table whose rows turn their
 * readings into strings, which one loop compares with the wanted ones. The second follows a tip
 * through its two timers, from entering a control to the tip's showing, timing out and coming
 * back. In both, Create has to come before tips and settings are given, since earlier ones are
 * dropped, and a TipForm built anew for each row keeps state from leaking between rows.
 */
#include "main/core/widgets/clstooltip.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using velorin::clsTooltip;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Pointers are passed here too: hWnd() and ToolTipHandle() convert to bool, so a null window reads
// "false".
QString yesNo(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// A form with two controls and its tool-tip object.
struct TipForm
{
    QWidget form;
    QPushButton *a = new QPushButton(QStringLiteral("A"), &form);
    QPushButton *b = new QPushButton(QStringLiteral("B"), &form);
    // Declared last, so it is destroyed first, while the form and its buttons still exist.
    clsTooltip tips{&form};

    TipForm()
    {
        // The second test relies on this layout: the point (250, 180) lies inside the form but on
        // neither button, so moving there counts as leaving both.
        form.resize(300, 200);
        a->setGeometry(10, 10, 100, 40);
        b->setGeometry(10, 100, 100, 40);
    }
};

// One row of the table: run makes the calls and returns its readings as text, and want lists the
// same readings in the same order. With create false the row starts without a tip window and may
// call Create itself.
struct TipCase
{
    const char *name;
    bool create;
    // What the case reads back, in order.
    std::function<QStringList(TipForm &)> run;
    QStringList want;
};

// Each case starts on a fresh form, its tip window made unless told.
TEST(ClsTooltip, MembersReadBackWhatTheyWereGiven)
{
    // The usual initial delay follows the desktop's double-click time, so the wanted values are
    // worked out from it rather than written as fixed numbers.
    const int usualInitial = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const TipCase cases[] = {
        {"a second tip for a control is refused",
         true,
         [](TipForm &t) {
             // The elements of a braced list are evaluated from left to right, so the second
             // AddTool meets the tip made by the first. The refused call must leave the text at
             // "x".
             return QStringList{yesNo(t.tips.AddTool(t.a, QStringLiteral("x"))),
                                yesNo(t.tips.AddTool(t.a, QStringLiteral("y"))),
                                QString::number(t.tips.ToolCount()),
                                t.tips.ToolText(t.a),
                                yesNo(t.tips.HasToolTip(t.a)),
                                yesNo(t.tips.HasToolTip(t.b))};
         },
         {"true", "false", "1", "x", "true", "false"}},
        {"no control, no tip",
         true,
         [](TipForm &t) {
             return QStringList{yesNo(t.tips.fIsWindow(nullptr)), yesNo(t.tips.fIsWindow(t.a)),
                                yesNo(t.tips.AddTool(nullptr, QStringLiteral("x"))),
                                QString::number(t.tips.ToolCount())};
         },
         {"false", "true", "false", "0"}},
        {"the header stands before texts while its flag is set",
         true,
         [](TipForm &t) {
             QStringList got{yesNo(t.tips.ToolTipHeaderShow())};
             // Giving a header also sets the show flag, which read false a line earlier. Header
             // and text are joined by one more CR LF, so a header that ends in its own gives the
             // blank line in "BAND FILTER\r\n\r\nShow spots".
             t.tips.setToolTipHeader(QStringLiteral("BAND FILTER") + kCrLf);
             got << yesNo(t.tips.ToolTipHeaderShow());
             t.tips.AddTool(t.a, QStringLiteral("Show spots"));
             got << t.tips.ToolText(t.a);
             // Clearing the flag keeps the header itself, which still reads back at the end; just
             // the texts given from here on go without it.
             t.tips.setToolTipHeaderShow(false);
             t.tips.setToolText(t.a, QStringLiteral("Hide spots"));
             t.tips.AddTool(t.b, QStringLiteral("Show"));
             return got << t.tips.ToolText(t.a) << t.tips.ToolText(t.b) << t.tips.ToolTipHeader();
         },
         {"false", "true", "BAND FILTER\r\n\r\nShow spots", "Hide spots", "Show",
          "BAND FILTER\r\n"}},
        {"a header given later leaves the tips there are",
         true,
         [](TipForm &t) {
             t.tips.AddTool(t.a, QStringLiteral("x"));
             // The header is joined when a text is stored, not when the tip is read or shown. So
             // "x" stays bare until setToolText stores "y" as "H\r\ny".
             t.tips.setToolTipHeader(QStringLiteral("H"));
             QStringList got{t.tips.ToolText(t.a)};
             t.tips.setToolText(t.a, QStringLiteral("y"));
             return got << t.tips.ToolText(t.a) << t.a->toolTip();
         },
         {"x", "H\r\ny", "H\r\ny"}},
        {"an empty text gives a tip without text or header",
         true,
         [](TipForm &t) {
             t.tips.setToolTipHeader(QStringLiteral("H"));
             // An empty text is accepted here and counts as a tip, whereas setToolText with an
             // empty text removes the tip.
             return QStringList{yesNo(t.tips.AddTool(t.a, QString())),
                                yesNo(t.tips.HasToolTip(t.a)), t.tips.ToolText(t.a),
                                QString::number(t.tips.ToolCount())};
         },
         {"true", "true", "", "1"}},
        {"texts end at their first NUL",
         true,
         [](TipForm &t) {
             const QChar nul(0);
             t.tips.AddTool(t.a, QStringLiteral("Show") + nul + QStringLiteral("spots"));
             QStringList got{t.tips.ToolText(t.a), t.a->toolTip()};
             t.tips.setToolTipHeader(QStringLiteral("H"));
             t.tips.setToolText(t.a, QStringLiteral("x") + nul + QStringLiteral("y"));
             got << t.tips.ToolText(t.a);
             // Not empty as given: the tip stays, with the header alone.
             t.tips.setToolText(t.a, nul + QStringLiteral("z"));
             got << yesNo(t.tips.HasToolTip(t.a)) << t.tips.ToolText(t.a);
             // The cut comes after header and text are joined: "A", NUL, "B", CR LF, "t" ends at
             // the first NUL, which leaves "A" and loses the tip's own text.
             t.tips.setToolTipHeader(QStringLiteral("A") + nul + QStringLiteral("B"));
             t.tips.AddTool(t.b, QStringLiteral("t"));
             return got << t.tips.ToolText(t.b);
         },
         {"Show", "Show", "H\r\nx", "true", "H\r\n", "A"}},
        {"a text for a control without a tip gives none",
         true,
         [](TipForm &t) {
             t.tips.setToolText(t.b, QStringLiteral("y"));
             return QStringList{yesNo(t.tips.HasToolTip(t.b)), t.tips.ToolText(t.b), t.b->toolTip(),
                                QString::number(t.tips.ToolCount())};
         },
         {"false", "", "", "0"}},
        {"an empty text removes the tip",
         true,
         [](TipForm &t) {
             t.tips.AddTool(t.a, QStringLiteral("x"));
             t.tips.AddTool(t.b, QStringLiteral("z"));
             t.tips.setToolText(t.a, QString());
             return QStringList{yesNo(t.tips.HasToolTip(t.a)), t.a->toolTip(),
                                QString::number(t.tips.ToolCount()), t.tips.ToolText(t.b)};
         },
         {"false", "", "1", "z"}},
        {"a tip removed once",
         true,
         [](TipForm &t) {
             t.tips.AddTool(t.a, QStringLiteral("x"));
             QStringList got{yesNo(t.tips.RemoveTool(t.a)), yesNo(t.tips.RemoveTool(t.a)),
                             yesNo(t.tips.RemoveTool(t.b)), QString::number(t.tips.ToolCount())};
             // Removed, the control can have a tip again.
             return got << yesNo(t.tips.AddTool(t.a, QStringLiteral("again")))
                        << t.tips.ToolText(t.a);
         },
         {"true", "false", "false", "0", "true", "again"}},
        {"a control gone takes its tip along",
         true,
         [](TipForm &t) {
             t.tips.AddTool(t.a, QStringLiteral("x"));
             t.tips.AddTool(t.b, QStringLiteral("y"));
             // No RemoveTool is called, so the count can drop from 2 to 1 just because the object
             // noticed the button's end. The form does not delete the button again, as a destroyed
             // child leaves its parent's list.
             delete t.b;
             return QStringList{QString::number(t.tips.ToolCount())};
         },
         {"1"}},
        {"no width limit reads 65535",
         true,
         [](TipForm &t) {
             QStringList got{QString::number(t.tips.MaxTipWidth())};
             // Zero and negative widths both lift the limit. They alternate with real widths, so
             // each return to 65535 is seen as a change from 200 or 150.
             for (const int width : {200, 0, 150, -5}) {
                 t.tips.setMaxTipWidth(width);
                 got << QString::number(t.tips.MaxTipWidth());
             }
             return got;
         },
         {"65535", "200", "65535", "150", "65535"}},
        {"margins by side, none beyond the four",
         true,
         [](TipForm &t) {
             for (int side = 0; side < 4; ++side)
                 t.tips.setMargin(side, side + 1);
             // Sides outside 0 to 3 are ignored and read 0. They don't wrap as delay kinds do, or
             // side 4 would have turned side 0 from 1 into 5.
             t.tips.setMargin(4, 5);
             t.tips.setMargin(-1, 5);
             QStringList got;
             for (const int side : {0, 1, 2, 3, 4, -1})
                 got << QString::number(t.tips.Margin(side));
             return got;
         },
         {"1", "2", "3", "4", "0", "0"}},
        {"delays by kind modulo 4",
         true,
         [](TipForm &t) {
             // Kind 2 is the auto-pop time and kind 3 the initial delay; 6 and 7 reach them as 6 %
             // 4 = 2 and 7 % 4 = 3, and 5 reaches kind 1.
             t.tips.setDelayTime(2, 20000);
             QStringList got{QString::number(t.tips.DelayTime(2)),
                             QString::number(t.tips.DelayTime(6))};
             t.tips.setDelayTime(7, 300);
             got << QString::number(t.tips.DelayTime(3)) << QString::number(t.tips.DelayTime(2));
             t.tips.setDelayTime(5, 40);
             got << QString::number(t.tips.DelayTime(1));
             t.tips.AddTool(t.a, QStringLiteral("x"));
             got << QString::number(t.a->toolTipDuration());
             // Automatic sets the other three from the initial delay.
             t.tips.setDelayTime(4, 100);
             // Kind 4 wraps to 0, automatic: 100 becomes the initial delay, a fifth of it (20)
             // goes to kind 1 and ten times it (1000) to auto-pop. Kind 0 reads back the initial
             // delay.
             for (const int kind : {0, 1, 2, 3})
                 got << QString::number(t.tips.DelayTime(kind));
             // The control's own toolTipDuration follows the auto-pop time even for a tip added
             // before the change: 20000 earlier, 1000 now.
             got << QString::number(t.a->toolTipDuration());
             return got;
         },
         {"20000", "20000", "300", "20000", "40", "20000", "100", "20", "1000", "100", "1000"}},
        {"a negative delay is the usual one",
         true,
         [](TipForm &t) {
             t.tips.setDelayTime(0, 1);
             // A negative value resets the named kind alone: auto-pop goes back to ten times the
             // double-click time while the initial delay stays 1. With a double-click time of 400
             // ms the three readings are 4000, 1 and 400.
             t.tips.setDelayTime(2, -1);
             QStringList got{QString::number(t.tips.DelayTime(2)),
                             QString::number(t.tips.DelayTime(3))};
             t.tips.setDelayTime(0, -1);
             return got << QString::number(t.tips.DelayTime(3));
         },
         {QString::number(usualInitial * 10), "1", QString::number(usualInitial)}},
        {"colours",
         true,
         [](TipForm &t) {
             t.tips.setForeColor(QColor(0x33, 0x33, 0x33));
             t.tips.setBackColor(QColor(247, 252, 203));
             // The background has to reach the tip window's palette as well as the property, since
             // the palette is what the window is painted with.
             return QStringList{t.tips.ForeColor().name(), t.tips.BackColor().name(),
                                t.tips.hWnd()->palette().color(QPalette::Window).name()};
         },
         {"#333333", "#f7fccb", "#f7fccb"}},
        {"before Create every property reads 0 and every tool operation fails",
         false,
         [](TipForm &t) {
             // These setters have no window to act on and must leave nothing behind: the readings
             // below are 0, empty or invalid rather than the values given here.
             t.tips.setMaxTipWidth(200);
             t.tips.setMargin(0, 5);
             t.tips.setDelayTime(2, 20000);
             t.tips.setBackColor(Qt::red);
             t.tips.setToolText(t.a, QStringLiteral("x"));
             return QStringList{yesNo(t.tips.hWnd()),
                                yesNo(t.tips.ToolTipHandle()),
                                yesNo(t.tips.AddTool(t.a, QStringLiteral("x"))),
                                yesNo(t.tips.HasToolTip(t.a)),
                                yesNo(t.tips.RemoveTool(t.a)),
                                t.tips.ToolText(t.a),
                                t.a->toolTip(),
                                QString::number(t.tips.ToolCount()),
                                QString::number(t.tips.MaxTipWidth()),
                                QString::number(t.tips.Margin(0)),
                                QString::number(t.tips.DelayTime(2)),
                                yesNo(t.tips.BackColor().isValid()),
                                yesNo(t.tips.ForeColor().isValid())};
         },
         {"false", "false", "false", "false", "false", "", "", "0", "0", "0", "0", "false",
          "false"}},
        {"a second Create keeps the first window",
         false,
         [](TipForm &t) {
             // The second Create reports success but must not move the tip window to this widget,
             // which is destroyed when the lambda returns and would take a child window with it.
             QWidget other;
             QStringList got{yesNo(t.tips.Create(nullptr)), yesNo(t.tips.Create(&t.form))};
             QWidget *first = t.tips.hWnd();
             got << yesNo(t.tips.Create(&other)) << yesNo(t.tips.hWnd() == first)
                 << yesNo(t.tips.ToolTipHandle() == first)
                 << yesNo(first->parentWidget() == &t.form) << first->objectName();
             return got;
         },
         {"false", "true", "true", "true", "true", "true", "TipWindow"}},
    };
    for (const TipCase &c : cases) {
        TipForm t;
        if (c.create) {
            ASSERT_TRUE(t.tips.Create(&t.form)) << c.name;
        }
        // Joining the readings lets a failure print the whole row, so a wrong value is seen beside
        // the ones around it.
        EXPECT_EQ(c.run(t).join(QStringLiteral(" | ")).toStdString(),
                  c.want.join(QStringLiteral(" | ")).toStdString())
            << c.name;
    }
}

// The pointer comes to rest on a control: its tip shows after the initial
// delay, stays for the auto-pop time while the pointer rests, and comes
// again only when the pointer leaves and comes back.
TEST(ClsTooltip, TipShowsAfterTheInitialDelayAndStaysTheAutoPopTime)
{
    struct Delays
    {
        int kind, ms;
    };
    struct Case
    {
        const char *name;
        // An initializer_list doesn't own its elements. Their array lives as long as the cases
        // table, so a Case must not be copied out to outlive it.
        std::initializer_list<Delays> delays;
        int initial, autoPop;
        QString text = QStringLiteral("Tip of A");
    };
    // Wanted times follow the modulo and automatic rules: kind 0 with 30 gives 30 and 300, and
    // kinds 7 and 6 set an initial delay of 0 and an auto-pop time of 150.
    const Case cases[] = {
        {"initial and auto-pop apart", {{3, 120}, {2, 250}}, 120, 250},
        {"automatic", {{0, 30}}, 30, 300},
        {"kinds beyond 3", {{7, 0}, {6, 150}}, 0, 150},
        {"a text shows up to its first NUL",
         {{3, 40}, {2, 300}},
         40,
         300,
         QStringLiteral("Tip of A") + QChar(0) + QStringLiteral("junk")},
    };
    for (const Case &c : cases) {
        TipForm t;
        ASSERT_TRUE(t.tips.Create(&t.form));
        for (const Delays &d : c.delays)
            t.tips.setDelayTime(d.kind, d.ms);
        // Must precede AddTool, or the tip would be stored without "HEAD".
        t.tips.setToolTipHeader(QStringLiteral("HEAD"));
        ASSERT_TRUE(t.tips.AddTool(t.a, c.text));
        t.form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.form));
        // The window handle exists once the form has been shown, so it can't be fetched earlier.
        QWindow *shown = t.form.windowHandle();
        auto *tip = qobject_cast<QLabel *>(t.tips.hWnd());
        ASSERT_TRUE(tip);
        // The timers are found by object name among the children of tips, so renaming or
        // reparenting them breaks this test.
        auto *initial = t.tips.findChild<QTimer *>(QStringLiteral("InitialDelay"));
        auto *autoPop = t.tips.findChild<QTimer *>(QStringLiteral("AutoPop"));
        ASSERT_TRUE(initial && autoPop);

        const QPoint at = t.a->geometry().center();
        // Starts off the buttons, so that the next move truly enters A; the last one then moves
        // within it.
        QTest::mouseMove(shown, QPoint(250, 180));
        QTest::mouseMove(shown, at - QPoint(3, 3));
        QTest::mouseMove(shown, at);
        // Reads the interval rather than isActive, because with a delay of 0 the timer may already
        // have fired.
        EXPECT_EQ(initial->interval(), c.initial) << c.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, 3000)) << c.name;
        EXPECT_EQ(tip->text(), QStringLiteral("HEAD\r\nTip of A")) << c.name;
        EXPECT_EQ(autoPop->interval(), c.autoPop) << c.name;
        // Below the pointer.
        EXPECT_GT(tip->y(), t.form.mapToGlobal(at).y()) << c.name;
        // Gone by itself while the pointer rests, and not back on a move.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tip->isVisible(); }, 3000)) << c.name;
        // Still inside A. The timer is checked along with the tip, since a restarted delay would
        // bring the tip back only after the visibility check had passed.
        QTest::mouseMove(shown, at + QPoint(2, 2));
        EXPECT_FALSE(initial->isActive()) << c.name;
        EXPECT_FALSE(tip->isVisible()) << c.name;
        // Out and in again: it comes back; leaving takes it away.
        QTest::mouseMove(shown, QPoint(250, 180));
        QTest::mouseMove(shown, at);
        EXPECT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, 3000)) << c.name;
        // B has no tip, so going straight to it must hide A's at once and start no new delay;
        // nothing is waited for here.
        QTest::mouseMove(shown, t.b->geometry().center());
        EXPECT_FALSE(tip->isVisible()) << c.name;
        EXPECT_FALSE(initial->isActive()) << c.name;
    }
}

} // namespace
