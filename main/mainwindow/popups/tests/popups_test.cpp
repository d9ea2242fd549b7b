#include <gtest/gtest.h>

#include <QTest>

#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/mainwindow/popups/alertpopups.h"

namespace velorin {
namespace {

int FixedHeight(const QString &text, int)
{
    return 16 * int(text.count(QLatin1Char('\n')));
}

const QString Sample = QStringLiteral("|CALLA|14.025|CALLB|7.012|");

// The main window's pop-ups in a look, and what clicks on them asked for.
struct ClickedPopups
{
    explicit ClickedPopups(const QString &look)
    {
        g.Popup.restyle(look);
        QObject::connect(&popups, &AlertPopups::tune, [this](qint32 f) { tuned.append(f); });
        QObject::connect(&popups, &AlertPopups::callsClicked,
                         [this](const QString &calls) { clickedCalls.append(calls); });
    }
    Globals g;
    AlertPopups popups{g};
    QList<qint32> tuned;
    QStringList clickedCalls;
};

TEST(PopupLayout, ItemsPerStyle)
{
    struct Case
    {
        const char *style;
        int items, theme, width, height;
        QColor firstFill;
    };
    const Case cases[] = {
        {"2003", 3, 2, 175, 30 + 32 + 20, {}},
        {"2007", 3, 2, 175, 30 + 32 + 20, {}},
        {"black", 5, 5, 175, 30 + 32 + 30, QColor(10, 10, 10)},
        {"red", 5, 5, 175, 30 + 32 + 30, QColor(255, 50, 50)},
        {"purple", 0, 0, -1, -1, {}},
    };
    for (const Case &c : cases) {
        const PopupLayout l = ComposeSpotAlert(
            Sample, QStringLiteral("||%1|200|Y|7|").arg(QLatin1String(c.style)), FixedHeight);
        ASSERT_EQ(l.items.size(), c.items) << c.style;
        EXPECT_EQ(l.theme, c.theme) << c.style;
        EXPECT_EQ(l.size.value_or(QSize()), QSize(c.width, c.height)) << c.style;
        EXPECT_EQ(l.opacity, 200);
        EXPECT_EQ(l.displayMs, 7000);
        if (c.firstFill.isValid())
            EXPECT_EQ(l.items.first().fill.value_or(QColor()), c.firstFill) << c.style;
    }
    const PopupLayout black =
        ComposeSpotAlert(Sample, QStringLiteral("||black|255|Y|5|"), FixedHeight);
    EXPECT_EQ(black.items.at(2).text, QStringLiteral("CALLA\r\nCALLB\r\n"));
    EXPECT_EQ(black.items.at(3).text, QStringLiteral("14.025\r\n7.012\r\n"));
    EXPECT_EQ(black.items.at(4).text, QStringLiteral("DX Alert"));
    EXPECT_EQ(black.items.at(4).textColour, QColor(Qt::white));
    EXPECT_FALSE(black.items.at(4).link);

    // A notice: one body, display time always five seconds.
    const PopupLayout notice = ComposeStateNotice(QStringLiteral("iPhone is connected"),
                                                  QStringLiteral("||2003|255|Y|9|"), FixedHeight);
    ASSERT_EQ(notice.items.size(), 2);
    EXPECT_EQ(notice.items.at(1).text, QStringLiteral("iPhone is connected\r\n"));
    EXPECT_FALSE(notice.size.has_value());
    EXPECT_EQ(notice.displayMs, 5000);
}

TEST(PopupLayout, IncompleteSettingsAndOddAlerts)
{
    // Four fields: animation and display time completed for this pop-up.
    PopupLayout l = ComposeSpotAlert(Sample, QStringLiteral("||2003|200"), FixedHeight);
    EXPECT_EQ(l.animated, true);
    EXPECT_EQ(l.displayMs, 5000);
    // Fewer than three fields: no style, no items, nothing else broken.
    l = ComposeSpotAlert(Sample, QStringLiteral("|"), FixedHeight);
    EXPECT_TRUE(l.items.isEmpty());
    l = ComposeSpotAlert(Sample, QString(), FixedHeight);
    EXPECT_TRUE(l.items.isEmpty());
    // Ten spots: "Plus" and "more" share the last line.
    QString many = QStringLiteral("|");
    for (int i = 0; i < 9; ++i)
        many += QStringLiteral("C%1|14.0%1|").arg(i);
    many += QStringLiteral("Plus more|");
    l = ComposeSpotAlert(many, QStringLiteral("||2003|255|Y|5|"), FixedHeight);
    EXPECT_TRUE(l.items.at(1).text.endsWith(QStringLiteral("C8\r\nPlus\r\n")));
    EXPECT_TRUE(l.items.at(2).text.endsWith(QStringLiteral("more\r\n")));
}

TEST(PopupLayout, PositionAndClicks)
{
    const struct
    {
        const char *info;
        QPoint at;
        const char *moved;
    } moves[] = {
        {"||black|255|Y|5|", {812, 604}, "812|604|black|255|Y|5|"},
        {"1|2|black|255|Y|5|", {3, 4}, "3|4|black|255|Y|5|"},
        {"x", {3, 4}, "3|4|"},
    };
    for (const auto &c : moves) {
        PopupLook look;
        look.restyle(QLatin1String(c.info));
        look.moveTo(c.at);
        EXPECT_EQ(look.info(), QLatin1String(c.moved)) << c.info;
    }
    EXPECT_EQ(PopupClickFrequency(QStringLiteral("14.025\r\n7.012\r\n"), 2), 1402500);
    EXPECT_EQ(PopupClickFrequency(QStringLiteral("14.025.00"), 2), 1402500);
    EXPECT_EQ(PopupClickFrequency(QStringLiteral("CALLA\r\n"), 2), std::nullopt);
    EXPECT_EQ(PopupClickFrequency(QStringLiteral(".\r\n"), 2), std::nullopt);
    EXPECT_EQ(PopupClickCalls(QStringLiteral("CALLA\r\nCALLB\r\nPlus\r\n")),
              QStringLiteral("CALLA,CALLB,"));
}

TEST(AlertPopups, ClicksTuneOrWatchAndAMoveIsRemembered)
{
    ClickedPopups clicked(QStringLiteral("||black|255|Y|5|"));
    auto &[g, popups, tuned, clickedCalls] = clicked;
    popups.PopMessage(QStringLiteral("|CALLA|14.025|CALLB|7.012|"));
    PopupWindow *w = popups.current();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    const QList<PopupItem> items = w->layout().items;
    // The right and the middle button click no item.
    for (const Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton})
        for (const int item : {2, 3})
            QTest::mouseClick(w, other, {}, items.at(item).rect.center());
    EXPECT_TRUE(tuned.isEmpty());
    EXPECT_TRUE(clickedCalls.isEmpty());
    QTest::mouseClick(w, Qt::LeftButton, {}, items.at(3).rect.center());
    EXPECT_EQ(tuned, QList<qint32>{1402500});
    QTest::mouseClick(w, Qt::LeftButton, {}, items.at(2).rect.center());
    EXPECT_EQ(clickedCalls, QStringList{QStringLiteral("CALLA,CALLB,")});
    // The title and the empty background leave the watch list alone.
    QTest::mouseClick(w, Qt::LeftButton, {}, items.at(4).rect.center());
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, w->height() - 2));
    EXPECT_EQ(clickedCalls, QStringList{QStringLiteral("CALLA,CALLB,")});
    EXPECT_EQ(tuned, QList<qint32>{1402500});

    w->move(812, 604);
    emit w->stateChanged();
    EXPECT_EQ(g.Popup.info(), QStringLiteral("812|604|black|255|Y|5|"));

    // A new pop-up replaces the old one where it was left.
    popups.PopStateMessage(QStringLiteral("iPhone is disconnected"));
    EXPECT_NE(popups.current(), w);
    EXPECT_EQ(popups.current()->layout().position, QPoint(812, 604));
    QTest::mouseClick(popups.current(), Qt::LeftButton, {},
                      popups.current()->layout().items.at(2).rect.center());
    EXPECT_EQ(clickedCalls, QStringList{QStringLiteral("CALLA,CALLB,")});
}

// A pop-up dragged by the left button stays a drag when another button is
// pressed and let go meanwhile: letting the left go clicks no item.
TEST(AlertPopups, AnotherButtonDuringADragLeavesItADrag)
{
    ClickedPopups clicked(QStringLiteral("||black|255|Y|5|"));
    auto &[g, popups, tuned, clickedCalls] = clicked;
    popups.PopMessage(QStringLiteral("|CALLA|14.025|CALLB|7.012|"));
    PopupWindow *w = popups.current();
    ASSERT_TRUE(w);
    const QPoint frequency = w->layout().items.at(3).rect.center();
    for (const Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(int(other));
        const QPoint before = w->pos();
        QTest::mousePress(w, Qt::LeftButton, {}, frequency);
        QTest::mouseMove(w, frequency + QPoint(12, 0));
        EXPECT_NE(w->pos(), before);
        QTest::mousePress(w, other, {}, frequency);
        QTest::mouseRelease(w, other, {}, frequency);
        QTest::mouseRelease(w, Qt::LeftButton, {}, frequency);
        EXPECT_TRUE(tuned.isEmpty());
        EXPECT_TRUE(clickedCalls.isEmpty());
    }
    // A plain click still tunes.
    QTest::mouseClick(w, Qt::LeftButton, {}, frequency);
    EXPECT_EQ(tuned, QList<qint32>{1402500});
}

// The watch alert writes its frequencies in the operator's style, the rule
// alerts and the settings' test pop-up in MHz: a click on any of them tunes
// the radio to the frequency shown.
TEST(AlertPopups, AClickOnAFrequencyTunesToItInEveryStyle)
{
    const struct
    {
        qint32 style;
        QString shown;
        qint32 tuned;
    } cases[] = {
        {0, FormatFrequency(1402500, 0), 1402500}, // 14025.00
        {1, FormatFrequency(1402500, 1), 1402500}, // 14.02500
        {2, FormatFrequency(1402500, 2), 1402500}, // 14.025.00
        {2, FormatFrequency(47500, 2), 47500},     // 475.00
        {1, QStringLiteral("14.02"), 1402000},     // a rule alert's 14.02500 less 3
        {0, QStringLiteral("14.245"), 1424500},    {1, QStringLiteral("14.245"), 1424500},
        {2, QStringLiteral("14.245"), 1424500},    {2, QStringLiteral("144.300"), 14430000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        Globals g;
        g.FrequencyFormat = c.style;
        g.Popup.restyle(QStringLiteral("||black|255|N|5|"));
        AlertPopups popups(g);
        QList<qint32> tuned;
        QObject::connect(&popups, &AlertPopups::tune, [&](qint32 f) { tuned.append(f); });
        popups.PopMessage(QStringLiteral("|K1ABC|") + c.shown + QLatin1Char('|'));
        PopupWindow *w = popups.current();
        ASSERT_TRUE(w);
        const PopupItem &frequencies = w->layout().items.at(3);
        ASSERT_EQ(frequencies.role, PopupItem::Role::Frequencies);
        QTest::mouseClick(w, Qt::LeftButton, {}, frequencies.rect.center());
        EXPECT_EQ(tuned, QList<qint32>{c.tuned});
    }
}

// A text with points is a frequency only when it reads as a number: calls
// that spell "nan" once their points are dropped tune nothing and become
// the watch list like any other calls.
TEST(AlertPopups, CallsThatOnlySpellANumberTuneNothing)
{
    for (const char *call : {"N.A.N", "n.a.n.", "I.N.F"}) {
        SCOPED_TRACE(call);
        ClickedPopups clicked(QStringLiteral("||black|255|N|5|"));
        auto &[g, popups, tuned, clickedCalls] = clicked;
        popups.PopMessage(QStringLiteral("|%1|14.025|").arg(QLatin1String(call)));
        PopupWindow *w = popups.current();
        ASSERT_TRUE(w);
        const PopupItem &calls = w->layout().items.at(2);
        ASSERT_EQ(calls.role, PopupItem::Role::Calls);
        QTest::mouseClick(w, Qt::LeftButton, {}, calls.rect.center());
        EXPECT_TRUE(tuned.isEmpty());
        EXPECT_EQ(clickedCalls, QStringList{QLatin1String(call) + QLatin1Char(',')});
    }
}

// Spots Settings writes the opacity as its percentage times 255 / 100, a
// fraction for most percentages (50 % is 127.5): the pop-up takes its value.
TEST(AlertPopups, APositionWrittenWithAFractionPlacesThePopup)
{
    for (const char *info : {"812.0|604.4|black|255|N|5|", " 812 | 604 |black|255|N|5|"}) {
        SCOPED_TRACE(info);
        Globals g;
        g.Popup.restyle(QLatin1String(info));
        AlertPopups popups(g);
        popups.PopMessage(Sample);
        ASSERT_TRUE(popups.current());
        EXPECT_EQ(popups.current()->layout().position, QPoint(812, 604));
        EXPECT_EQ(popups.current()->pos(), QPoint(812, 604));
    }
}

TEST(AlertPopups, TheOpacityOfAFractionIsTaken)
{
    const struct
    {
        const char *opacity;
        int taken;
    } cases[] = {{"127.5", 128}, {"198.9", 199}, {"51", 51}, {"0.5", 0}, {"300", 255}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.opacity);
        Globals g;
        g.Popup.restyle(QStringLiteral("||black|%1|N|5|").arg(QLatin1String(c.opacity)));
        AlertPopups popups(g);
        popups.PopMessage(Sample);
        ASSERT_TRUE(popups.current());
        EXPECT_EQ(popups.current()->layout().opacity, c.taken);
        EXPECT_NEAR(popups.current()->windowOpacity(), c.taken / 255.0, 0.01);
        popups.PopStateMessage(QStringLiteral("iPhone is connected"));
        EXPECT_EQ(popups.current()->layout().opacity, c.taken);
    }
}

// A settings text of three fields names no opacity, animation or display
// time: the pop-up keeps those of the one before it.
TEST(AlertPopups, ASettingsTextWithoutTheLookKeepsTheLastPopupsLook)
{
    Globals g;
    AlertPopups popups(g);
    g.Popup.restyle(QStringLiteral("||black|128|N|9|"));
    popups.PopMessage(Sample);
    ASSERT_TRUE(popups.current());
    g.Popup.restyle(QStringLiteral("||2003"));
    for (const bool spotAlert : {true, false}) {
        if (spotAlert)
            popups.PopMessage(Sample);
        else
            popups.PopStateMessage(QStringLiteral("iPhone is connected"));
        const PopupLayout &l = popups.current()->layout();
        EXPECT_EQ(l.opacity, 128) << spotAlert;
        EXPECT_EQ(l.animated, false) << spotAlert;
        // A notice always shows five seconds; the spot alert after it keeps them.
        EXPECT_EQ(l.displayMs, spotAlert ? 9000 : 5000) << spotAlert;
        EXPECT_NEAR(popups.current()->windowOpacity(), 128 / 255.0, 0.01) << spotAlert;
    }
    popups.PopMessage(Sample);
    EXPECT_EQ(popups.current()->layout().displayMs, 5000);
}

} // namespace
} // namespace velorin
