/*
 * Drives the canvas widget Pic through its public calls and simulated mouse input, and checks the
 * readers of attribute text. The objects form one ordered list, indexed from 1, whose order is
 * also the stacking order, so name lists, hit tests and order changes all look at the same state.
 * Many tests start from the three boxes of AddThree, and their expected numbers follow from those
 * boxes. Pic is a widget, so a QApplication must exist before a test builds one.
 */
#include "main/canvas/canvasattributes.h"
#include "main/canvas/canvascontrol.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using velorin::canvas::AttributeValue;
using velorin::canvas::ColourNumberOfText;
using velorin::canvas::Pic;

namespace {

// Index 1 is the bottom of the stack and ObjectCount() the top, so the loop includes its upper
// bound.
QStringList Names(const Pic &pic)
{
    QStringList names;
    for (int i = 1; i <= pic.ObjectCount(); ++i)
        names << pic.ObjectName(i);
    return names;
}

// Boxes a and b overlap at x 30 to 59 and y 20 to 39, while c stands apart. The hit tests depend
// on this, so a changed number here changes their expected names.
void AddThree(Pic &pic)
{
    pic.AddObject("a", 4, 10, 10, 50, 40, "", "FillColor=RGB(255,0,0);");
    pic.AddObject("b", 2, 30, 20, 80, 20, "Call",
                  "FontName=1;FontSize=20;ForeColor=RGB( 0, 0, 255);");
    pic.AddObject("c", 6, 200, 100, 40, 30, "", "PenWidth=2;");
}

} // namespace

TEST(CanvasObjects, AddDeleteUndoKeepOrderAndFields)
{
    Pic pic;
    AddThree(pic);
    ASSERT_EQ(Names(pic), QStringList({"a", "b", "c"}));
    EXPECT_EQ(pic.ObjectIndex("b"), 2);
    // Since indexes start at 1, 0 is free to mean that no object has the name.
    EXPECT_EQ(pic.ObjectIndex("zz"), 0);
    EXPECT_EQ(pic.ObjectKind(2), 2);
    EXPECT_EQ(pic.ObjectLeft(2), 30);
    EXPECT_EQ(pic.ObjectTop(2), 20);
    EXPECT_EQ(pic.ObjectWidth(2), 80);
    EXPECT_EQ(pic.ObjectHeight(2), 20);
    EXPECT_EQ(pic.ObjectText(2), "Call");
    EXPECT_EQ(pic.ObjectAttributes(2), "FontName=1;FontSize=20;ForeColor=RGB( 0, 0, 255);");
    EXPECT_EQ(pic.ObjectName(9), "");

    ASSERT_TRUE(pic.DeleteObject("b"));
    EXPECT_EQ(Names(pic), QStringList({"a", "c"}));
    // The refused second deletion must not disturb what Undo holds: b still returns to its old
    // place between a and c, with its text.
    EXPECT_FALSE(pic.DeleteObject("b"));
    ASSERT_TRUE(pic.Undo());
    EXPECT_EQ(Names(pic), QStringList({"a", "b", "c"}));
    EXPECT_EQ(pic.ObjectText(2), "Call");
    EXPECT_FALSE(pic.Undo()) << "only the last deletion comes back";
}

TEST(CanvasObjects, AddsSeveralAtOnceAndRefusesTheSameAsOneByOne)
{
    Pic pic;
    AddThree(pic);
    using velorin::canvas::CanvasObject;
    const QList<CanvasObject> more = {CanvasObject{"d", 2, 0, 0, 10, 10, "x", ""},
                                      CanvasObject{"bad", 99, 0, 0, 10, 10, "", ""},
                                      CanvasObject{"far", 2, 0, 40000, 10, 10, "", ""},
                                      CanvasObject{"e", 4, 5, 5, 10, 10, "", ""}};
    // Kind 99 and a top of 40000 make the result false, yet the good entries d and e are still
    // added: a batch is not all or nothing.
    EXPECT_FALSE(pic.AddObjects(more));
    EXPECT_EQ(Names(pic), QStringList({"a", "b", "c", "d", "e"}));
    EXPECT_TRUE(pic.AddObjects({}));
    // Both d (0 to 9) and e (5 to 14) cover this point. The later one wins, so a batch is stacked
    // in list order.
    EXPECT_EQ(pic.ObjectAt(6, 6), "e");
}

TEST(CanvasObjects, RejectsUnknownKindsAndBoxesBeyondSixteenBits)
{
    struct Case
    {
        int kind, left, width;
        bool added;
    };
    // Kinds 0 and 8 lie just outside the accepted range, and 32768 and -32769 just outside a
    // signed 16-bit number. A negative width is allowed, and the last case puts left and width at
    // their limits together.
    const Case cases[] = {{4, -5, -20, true},   {0, 0, 1, false},      {8, 0, 1, false},
                          {4, 32768, 1, false}, {4, 0, -32769, false}, {7, -32768, 32767, true}};
    for (const Case &c : cases) {
        Pic pic;
        EXPECT_EQ(pic.AddObject("x", c.kind, c.left, 0, c.width, 5, "", ""), c.added)
            << c.kind << " " << c.left << " " << c.width;
        EXPECT_EQ(pic.ObjectCount(), c.added ? 1 : 0);
    }
}

TEST(CanvasObjects, AttributesMergeOrReplace)
{
    struct Case
    {
        QString before, change;
        int merge;
        QString after;
    };
    // Merging matches keys without regard to case and changes the value in place, keeping the
    // stored spelling: "fontsize=8" turns FontSize=20 into FontSize=8. New keys go to the end, and
    // a missing final ";" is added. With merge 0 the new text replaces the old one exactly as
    // given.
    const Case cases[] = {
        {"FontName=1;FontSize=20;ForeColor=RGB(0,0,0);", "FontSize=24.5", 1,
         "FontName=1;FontSize=24.5;ForeColor=RGB(0,0,0);"},
        {"FontName=1;FontSize=20", "fontsize=8;FontBold=1;", 1,
         "FontName=1;FontSize=8;FontBold=1;"},
        {"FontName=1;FontSize=20;", "PenWidth=3", 0, "PenWidth=3"},
        {"", "FillColor=RGB(1, 2, 3);", 1, "FillColor=RGB(1, 2, 3);"},
    };
    for (const Case &c : cases) {
        Pic pic;
        pic.AddObject("o", 4, 0, 0, 10, 10, "", c.before);
        ASSERT_TRUE(pic.SetObjectAttributes("o", c.change, c.merge));
        EXPECT_EQ(pic.ObjectAttributes(1), c.after) << c.before.toStdString();
    }
    Pic pic;
    // The stored key is spelt differently from the one asked for, and a blank precedes the number;
    // both lookups must cope with that.
    pic.AddObject("o", 2, 0, 0, 10, 10, "", "Forecolor=RGB( 10, 20, 30);FontSize= 24.5;");
    EXPECT_EQ(pic.GetObjectAttribString("o", "ForeColor"), "RGB( 10, 20, 30)");
    EXPECT_DOUBLE_EQ(pic.GetObjectAttribValue("o", "FontSize"), 24.5);
    EXPECT_EQ(pic.GetObjectAttribString("o", "FillColor"), "");
    EXPECT_EQ(pic.GetObjectAttribString("none", "FontSize"), "");
}

TEST(CanvasObjects, SettersAndOrderChange)
{
    Pic pic;
    AddThree(pic);
    EXPECT_TRUE(pic.SetObjectLeft("c", -7));
    EXPECT_TRUE(pic.SetObjectTop("c", 9));
    EXPECT_TRUE(pic.SetObjectWidth("c", 11));
    EXPECT_TRUE(pic.SizeObject("a", 12, 13));
    EXPECT_TRUE(pic.SetObjectText("b", "Name\nline 2"));
    // A refused value leaves the field alone: the left edge is still -7 below.
    EXPECT_FALSE(pic.SetObjectLeft("c", 40000));
    EXPECT_FALSE(pic.SetObjectText("none", "x"));
    EXPECT_EQ(pic.ObjectLeft(3), -7);
    EXPECT_EQ(pic.ObjectTop(3), 9);
    EXPECT_EQ(pic.ObjectWidth(3), 11);
    EXPECT_EQ(pic.ObjectHeight(1), 13);
    EXPECT_EQ(pic.ObjectText(2), "Name\nline 2");

    struct Case
    {
        QString name;
        int position;
        QStringList order;
    };
    // The cases build on each other, each starting from the order the one before left. Positions
    // count from 1 and are clamped: 99 puts c last, and 0 keeps b first.
    const Case cases[] = {{"c", 1, {"c", "a", "b"}},
                          {"c", 99, {"a", "b", "c"}},
                          {"a", 2, {"b", "a", "c"}},
                          {"b", 0, {"b", "a", "c"}}};
    for (const Case &c : cases) {
        ASSERT_TRUE(pic.SetObjectOrder(c.name, c.position));
        EXPECT_EQ(Names(pic), c.order) << c.name.toStdString() << " to " << c.position;
    }
}

TEST(CanvasObjects, HitTestGivesTheTopObjectOrNothing)
{
    Pic pic;
    AddThree(pic);
    pic.AddObject("line", 3, 100, 100, 50, 0, "", "");
    struct Case
    {
        int x, y;
        QString name;
    };
    // A box ends before left plus width: a covers x 10 to 59 and y 10 to 49, so (59,49) hits and
    // (60,50) misses. The line has no height, so it is hit within a small distance: 1 below it
    // counts, 4 below it does not.
    const Case cases[] = {{15, 15, "a"},      {35, 25, "b"},  {59, 49, "a"},
                          {60, 50, ""},       {300, 300, ""}, {220, 110, "c"},
                          {125, 101, "line"}, {125, 104, ""}, {-1, -1, ""}};
    for (const Case &c : cases)
        EXPECT_EQ(pic.ObjectAt(c.x, c.y), c.name) << c.x << "," << c.y;
    pic.SetObjectOrder("a", 3);
    EXPECT_EQ(pic.ObjectAt(35, 25), "a") << "after the order change a is on top";
}

TEST(CanvasObjects, SelectionFollowsNamesAndDeletion)
{
    Pic pic;
    AddThree(pic);
    pic.SelectObject("b");
    EXPECT_EQ(pic.SelectedObject(), "b");
    // Selecting a name that no object has clears the selection instead of keeping b.
    pic.SelectObject("nothing");
    EXPECT_EQ(pic.SelectedObject(), "");
    pic.SelectObject("c");
    pic.DeleteObject("c");
    EXPECT_EQ(pic.SelectedObject(), "");
}

TEST(CanvasMouse, DragMovesAndSizesTheObjectAndReportsTheChange)
{
    Pic pic;
    pic.resize(500, 400);
    pic.setEditObjects(true);
    pic.AddObject("box", 4, 50, 50, 60, 40, "", "");
    pic.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pic));
    QSignalSpy changes(&pic, &Pic::ObjectChanged);
    QSignalSpy actions(&pic, &Pic::MouseAction);
    QWidget *vp = pic.viewport();
    // Object positions are scene coordinates, whereas mouse events need viewport points, so each
    // point goes through this mapping.
    const auto at = [&](int x, int y) { return pic.mapFromScene(QPointF(x, y)); };

    QTest::mousePress(vp, Qt::LeftButton, {}, at(60, 60));
    EXPECT_EQ(pic.SelectedObject(), "box");
    // The event is built by hand so that it carries the left button as held, which marks the move
    // as part of a drag.
    QMouseEvent move(QEvent::MouseMove, at(90, 80), vp->mapToGlobal(at(90, 80)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, at(90, 80));
    // The pointer went from (60,60) to (90,80), so the box moves by 30 and 20, from (50,50) to
    // (80,70). The press was inside the box, not on its corner, hence a move and not a sizing.
    EXPECT_EQ(pic.ObjectLeft(1), 80);
    EXPECT_EQ(pic.ObjectTop(1), 70);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].toString(), "box");
    EXPECT_EQ(changes[0][1].toInt(), 80);
    EXPECT_EQ(changes[0][2].toInt(), 70);
    EXPECT_TRUE(pic.Changed());

    // The handle at the lower right corner sizes it.
    const QPoint corner = at(80 + 59, 70 + 39);
    QTest::mousePress(vp, Qt::LeftButton, {}, corner);
    const QPoint bigger = at(80 + 79, 70 + 49);
    QMouseEvent drag(QEvent::MouseMove, bigger, vp->mapToGlobal(bigger), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &drag);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, bigger);
    EXPECT_EQ(pic.ObjectWidth(1), 80);
    EXPECT_EQ(pic.ObjectHeight(1), 50);
    EXPECT_EQ(pic.ObjectLeft(1), 80);
    ASSERT_EQ(changes.size(), 2);

    // A click that moves nothing reports no change; actions come in order.
    actions.clear();
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, at(300, 300));
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(pic.SelectedObject(), "");
    ASSERT_EQ(actions.size(), 2);
    // The press reports 1 and the release 3, with the modifiers packed into the second argument,
    // from which ShiftMask extracts Shift as 1.
    EXPECT_EQ(actions[0][0].toInt(), 1);
    EXPECT_EQ(actions[0][2].toInt(), 300);
    EXPECT_EQ(Pic::ShiftMask(actions[0][1].toInt()), 1);
    EXPECT_EQ(actions[1][0].toInt(), 3);
}

TEST(CanvasMouse, TrackerFollowsTheDragWhenNotEditing)
{
    Pic pic;
    pic.resize(400, 300);
    // Object editing is not switched on here, so the drag goes to the tracker: from (20,30) to
    // (120,80) it spans 100 by 50.
    pic.setTrackerMode(1);
    pic.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pic));
    QWidget *vp = pic.viewport();
    const QPoint from = pic.mapFromScene(QPointF(20, 30));
    const QPoint to = pic.mapFromScene(QPointF(120, 80));
    QTest::mousePress(vp, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    EXPECT_EQ(pic.TrackerLeft(), 20);
    EXPECT_EQ(pic.TrackerTop(), 30);
    EXPECT_EQ(pic.TrackerWidth(), 100);
    EXPECT_EQ(pic.TrackerHeight(), 50);
}

TEST(CanvasColours, NumbersAndSystemColours)
{
    Pic pic;
    struct Case
    {
        int number;
        QColor colour;
    };
    // Red is in the lowest byte, then green, then blue: 65280 is 255 * 256, pure green. With the
    // top bit set, the number picks a palette colour instead.
    const Case cases[] = {{0, Qt::black},
                          {255, Qt::red},
                          {65280, Qt::green},
                          {16777215, Qt::white},
                          {int(0x8000000F), QGuiApplication::palette().color(QPalette::Button)},
                          {int(0x80000008), QGuiApplication::palette().color(QPalette::Text)}};
    for (const Case &c : cases) {
        pic.setForeColor(c.number);
        // The colour is read back from a drawn pixel: the line runs along y = 1, so (1,1) lies on
        // it.
        pic.CreateBitmap("", 4, 4);
        pic.DrawLine(0, 1, 3, 1);
        ASSERT_TRUE(pic.PickColor("", 1, 1));
        EXPECT_EQ(QColor(pic.PickedRed(), pic.PickedGreen(), pic.PickedBlue()), c.colour)
            << c.number;
    }
}

// A value's number ends where its digits end: a second point or a digit of
// another script stops it, as any letter does, and leaves the number read.
TEST(CanvasAttributes, NumbersEndWhereTheirDigitsEnd)
{
    const struct
    {
        QString value;
        double number;
    } cases[] = {{QStringLiteral("12"), 12},
                 {QStringLiteral(" -3.5pt"), -3.5},
                 {QStringLiteral("1.2.3"), 1.2},
                 {QStringLiteral(u"12\u0663"), 12},
                 {QStringLiteral("x1"), 0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(
            AttributeValue(QStringLiteral("FontSize=") + c.value, QStringLiteral("FontSize")),
            c.number)
            << c.value.toStdString();
    // Each part is read by the same digit rule and then rounded: "1.5.0" gives 1.5 and so 2, and
    // "2" followed by a full-width zero stays 2. The result is 2 + 512 + 196608 = 197122.
    EXPECT_EQ(ColourNumberOfText(QStringLiteral(u"RGB(1.5.0,2\uff10,3)")), 2 + 2 * 256 + 3 * 65536);
}
