#include "main/core/widgets/itemchoice.h"
#include "testsupport/combolist.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace velorin::testing;

// A window with one list box of many entries, the buttons set up as the
// program's start sets them.
class ComboListButtonsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        velorin::ComboBoxesPickOnlyOnPurpose(QCoreApplication::instance());
        auto *layout = new QVBoxLayout(&window);
        box = new QComboBox;
        for (int i = 0; i < 40; ++i)
            box->addItem(QStringLiteral("Entry %1").arg(i, 2, 10, QLatin1Char('0')));
        box->setMaxVisibleItems(10);
        layout->addWidget(box);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
    }
    void TearDown() override { box->hidePopup(); }

    QWidget window;
    QComboBox *box = nullptr;
};

// Any other button, clicked or double clicked on an entry of the open list,
// leaves the list open and the box's entry as it was; the left button picks.
TEST_F(ComboListButtonsTest, OnlyTheLeftButtonPicksAnEntry)
{
    QSignalSpy picked(box, &QComboBox::activated);
    for (const bool twice : {false, true}) {
        for (const Qt::MouseButton button : kOtherMouseButtons) {
            SCOPED_TRACE(::testing::Message() << button << (twice ? " twice" : ""));
            if (!ComboListShown(box))
                ASSERT_TRUE(OpenComboList(box));
            ClickComboListEntry(box, 3, button, twice);
            EXPECT_TRUE(ComboListShown(box));
            EXPECT_EQ(box->currentIndex(), 0);
            EXPECT_EQ(picked.size(), 0);
        }
    }
    ClickComboListEntry(box, 3, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !ComboListShown(box); }, 10000));
    EXPECT_EQ(box->currentIndex(), 3);
    EXPECT_EQ(picked.size(), 1);
}

// The list closes as before: by Esc and by a click of any button beside it,
// without a pick; the keys pick as before.
TEST_F(ComboListButtonsTest, TheListClosesAndTheKeysPickAsBefore)
{
    struct Case
    {
        const char *name;
        std::function<void(QComboBox *)> act;
        int entry;
    };
    const auto keys = [](std::initializer_list<Qt::Key> keys) {
        return [keys](QComboBox *box) {
            for (const Qt::Key key : keys)
                QTest::keyClick(box->view(), key);
        };
    };
    const Case cases[] = {
        {"Esc", keys({Qt::Key_Down, Qt::Key_Escape}), 0},
        {"left click beside", [](QComboBox *box) { ClickBesideComboList(box, Qt::LeftButton); }, 0},
        {"right click beside", [](QComboBox *box) { ClickBesideComboList(box, Qt::RightButton); },
         0},
        {"arrows and Enter", keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}), 2},
        {"typing and Enter",
         [](QComboBox *box) {
             QTest::keyClicks(box->view(), QStringLiteral("Entry 1"));
             QTest::keyClick(box->view(), Qt::Key_Enter);
         },
         10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        box->setCurrentIndex(0);
        ASSERT_TRUE(OpenComboList(box));
        c.act(box);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !ComboListShown(box); }, 10000));
        EXPECT_EQ(box->currentIndex(), c.entry);
    }
}

// The wheel scrolls the open list, whose entries the left button then
// picks; over the closed box it steps the entry.
TEST_F(ComboListButtonsTest, TheWheelScrollsTheListAndStepsTheBox)
{
    const auto turn = [](QWidget *at) {
        const QPointF centre = QRectF(at->rect()).center();
        QWheelEvent wheel(centre, at->mapToGlobal(centre), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(at, &wheel);
    };
    ASSERT_TRUE(OpenComboList(box));
    QScrollBar *bar = box->view()->verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    turn(box->view()->viewport());
    EXPECT_GT(bar->value(), 0);
    ClickComboListEntry(box, 12, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !ComboListShown(box); }, 10000));
    EXPECT_EQ(box->currentIndex(), 12);

    turn(box);
    EXPECT_EQ(box->currentIndex(), 13);
}

// The wheel over a box the operator is not in (a list box, a spin box, a
// slider, a scroll bar of its own or a tab strip) scrolls the area that holds it and leaves its
// value; the box in focus still steps.
TEST_F(ComboListButtonsTest, TheWheelStepsOnlyTheBoxInFocus)
{
    struct Kind
    {
        const char *name;
        std::function<QWidget *(QWidget *inside)> make;
        std::function<int(const QWidget *)> value;
        int stepped;
    };
    const Kind kinds[] = {
        {"list box",
         [](QWidget *inside) {
             auto *b = new QComboBox(inside);
             b->addItems({QStringLiteral("CW"), QStringLiteral("USB"), QStringLiteral("LSB")});
             return b;
         },
         [](const QWidget *w) { return static_cast<const QComboBox *>(w)->currentIndex(); }, 1},
        {"spin box",
         [](QWidget *inside) {
             auto *s = new QSpinBox(inside);
             s->setRange(0, 10);
             s->setValue(5);
             return s;
         },
         [](const QWidget *w) { return static_cast<const QSpinBox *>(w)->value(); }, 4},
        {"slider",
         [](QWidget *inside) {
             auto *s = new QSlider(Qt::Horizontal, inside);
             s->setRange(0, 10);
             s->setValue(5);
             return s;
         },
         // A notch moves a slider by the desktop's wheel lines (three).
         [](const QWidget *w) { return static_cast<const QSlider *>(w)->value(); }, 2},
        // A scroll bar standing alone sets a value (a view's span, a level).
        {"scroll bar of its own",
         [](QWidget *inside) {
             auto *s = new QScrollBar(Qt::Horizontal, inside);
             s->setRange(0, 10);
             s->setValue(5);
             s->setFixedWidth(120);
             return s;
         },
         [](const QWidget *w) { return static_cast<const QScrollBar *>(w)->value(); }, 8},
        {"tab strip",
         [](QWidget *inside) {
             auto *t = new QTabBar(inside);
             for (const char *caption : {"DXCC", "WPX", "WAZ"})
                 t->addTab(QLatin1String(caption));
             t->setCurrentIndex(1);
             return t;
         },
         [](const QWidget *w) { return static_cast<const QTabBar *>(w)->currentIndex(); }, 2},
    };
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        auto *area = new QScrollArea;
        auto *inside = new QWidget;
        inside->setMinimumHeight(2000);
        QWidget *other = kind.make(inside);
        const int before = kind.value(other);
        other->move(10, 10);
        area->setWidget(inside);
        area->setFixedHeight(200);
        window.layout()->addWidget(area);
        QScrollBar *bar = area->verticalScrollBar();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return other->isVisible() && bar->maximum() > 0; }, 10000));
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return box->hasFocus(); }, 10000));
        ASSERT_EQ(bar->value(), 0);
        TurnTheWheelOver(other);
        EXPECT_EQ(kind.value(other), before);
        EXPECT_GT(bar->value(), 0);
        EXPECT_FALSE(other->hasFocus());

        other->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([other] { return other->hasFocus(); }, 10000));
        TurnTheWheelOver(other);
        EXPECT_EQ(kind.value(other), kind.stepped);
        delete area;
    }
}

// A scroll bar out of focus still takes the wheel: it is what scrolls.
TEST_F(ComboListButtonsTest, TheWheelOverAScrollBarScrolls)
{
    auto *area = new QScrollArea;
    auto *inside = new QWidget;
    inside->setMinimumHeight(2000);
    area->setWidget(inside);
    area->setFixedHeight(200);
    window.layout()->addWidget(area);
    QScrollBar *bar = area->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible() && bar->maximum() > 0; }, 10000));
    box->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return box->hasFocus(); }, 10000));
    TurnTheWheelOver(bar);
    EXPECT_GT(bar->value(), 0);
    delete area;
}

} // namespace
