// The "Outside Window" choices over the program's own openers: ticking a
// family's box moves its open windows outside, clearing it moves them back.
#include "wiredstart.h"

#include "main/logbookwindows/editor/editoropeners.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/windowopener.h"
#include "main/settings/outsidewindows.h"
#include "testsupport/modalanswer.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using velorin::settings::ApplyOutsideWindowChoices;
using velorin::settings::OutsideChoiceCount;
using velorin::settings::OutsideWindowChoices;

TEST(OutsideChoices, EveryFamilyMovesItsOpenWindowOutAndBack)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart s;
    ASSERT_TRUE(s.loadsReadyWithNoWindows());
    velorin::WindowOpener &opener = s.window->opener();
    velorin::testing::ModalDialogCloser closer;
    const auto &rows = OutsideWindowChoices();
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto &row = rows[i];
        for (qsizetype f = 0; f < row.openers.size(); ++f) {
            SCOPED_TRACE(row.openers[f].toStdString());
            s.g.outside().setText(QStringLiteral("||"));
            ASSERT_TRUE(opener.open(row.openers[f]));
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return opener.loadedForm(row.insideForms[f]) != nullptr; }, kWaitMs))
                << opener.loadedForms().join(u' ').toStdString();
            // The form shown and its twin gone, in each direction.
            for (const bool outside : {true, false}) {
                std::array<bool, OutsideChoiceCount> ticked{};
                ticked[i] = outside;
                ApplyOutsideWindowChoices(s.g, ticked, &opener);
                const QString &now = outside ? row.outsideForms[f] : row.insideForms[f];
                const QString &gone = outside ? row.insideForms[f] : row.outsideForms[f];
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return opener.loadedForm(now) && !opener.loadedForm(gone); }, kWaitMs))
                    << opener.loadedForms().join(u' ').toStdString();
            }
            opener.closeAll();
        }
    }
    closer.stop();
}

// A settings dialog of the main window's command `command`: the button
// `T` named `name` set to `on` as the operator leaves it, and OK.
template <typename T> void SetAndOk(WiredStart &s, int command, const char *name, bool on)
{
    const velorin::testing::ModalAnswer<QDialog> answer([&](QDialog &dialog) {
        auto *button = dialog.findChild<T *>(QLatin1String(name));
        ASSERT_TRUE(button) << name;
        button->setChecked(on);
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            if (b->isVisible() && b->text().remove(QLatin1Char('&')) == QLatin1String("OK"))
                return QTest::mouseClick(b, Qt::LeftButton);
        ADD_FAILURE() << "no OK";
    });
    s.window->commandBars().action(command)->trigger();
}

// Both log windows move together, and clearing the box also takes out the
// Quick Log's older token, which the openers count as the log's.
TEST(OutsideChoices, TheLogBoxMovesTheLogAndTheQuickLogAndClearsTheOlderToken)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart s;
    ASSERT_TRUE(s.loadsReadyWithNoWindows());
    velorin::WindowOpener &opener = s.window->opener();
    const auto shown = [&](std::initializer_list<const char *> forms) {
        return QTest::qWaitFor(
            [&] {
                for (const char *f : forms)
                    if (!opener.loadedForm(QLatin1String(f)))
                        return false;
                return true;
            },
            kWaitMs);
    };
    const struct
    {
        const char *before;
        bool ticked;
        const char *after;
        std::initializer_list<const char *> from, to;
    } cases[] = {{"||", true, "|||23|", {"Form23", "Form65"}, {"Form85", "Form81"}},
                 {"||65|", false, "|", {"Form85", "Form81"}, {"Form23", "Form65"}},
                 {"||65||23||6|", false, "||6|", {"Form85", "Form81"}, {"Form23", "Form65"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        opener.closeAll();
        s.g.outside().setText(QLatin1String(c.before));
        {
            velorin::testing::ModalDialogCloser closer;
            ASSERT_TRUE(opener.open(QStringLiteral("OpenAdvancedLog")));
            ASSERT_TRUE(opener.open(QStringLiteral("OpenBasicLog")));
            ASSERT_TRUE(shown(c.from)) << opener.loadedForms().join(u' ').toStdString();
            // The openers fold the older token into the log's own.
            s.g.outside().setText(QLatin1String(c.before));
        }
        SetAndOk<QCheckBox>(s, velorin::CommandId::ProgramSettings, "Check29", c.ticked);
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, kWaitMs));
        EXPECT_EQ(s.g.outside().text(), QLatin1String(c.after));
        EXPECT_TRUE(shown(c.to)) << opener.loadedForms().join(u' ').toStdString();
        for (const char *f : c.from)
            EXPECT_EQ(opener.loadedForm(QLatin1String(f)), nullptr) << f;
    }
    opener.closeAll();
}

// Station Settings' "Quick Log" as the preferred log writes the log
// windows' token as the Quick Log's old one while the log window is open
// outside: the windows that look for the log, and the log window's own
// "Outside" item, still find it there.
TEST(OutsideChoices, TheLogWindowOutsideUnderTheQuickLogsOldTokenIsFoundAndComesInside)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart s;
    ASSERT_TRUE(s.loadsReadyWithNoWindows());
    velorin::WindowOpener &opener = s.window->opener();
    s.g.outside().setText(QStringLiteral("|||23|"));
    {
        velorin::testing::ModalDialogCloser closer;
        ASSERT_TRUE(opener.open(QStringLiteral("OpenAdvancedLog")));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return opener.loadedForm(QStringLiteral("Form85")); }, kWaitMs));
    }
    SetAndOk<QRadioButton>(s, velorin::CommandId::StationSettings, "Option7", true);
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, kWaitMs));
    ASSERT_EQ(s.g.outside().text(), QStringLiteral("|||65|"));

    velorin::Form23 *log = velorin::LogWindowInUse(*s.window, s.g);
    ASSERT_TRUE(log) << "the log window in use is the one outside";
    QWidget *area = log->findChild<QWidget *>(QStringLiteral("EntryArea"));
    ASSERT_TRUE(area);
    QAction *outside = log->grid()->popupItem(QStringLiteral("tbOutside"));
    bool shownOutside = false;
    bool shown = false;
    QTimer::singleShot(0, log->grid()->popup(), [&] {
        shown = true;
        shownOutside = outside->isChecked();
        outside->trigger();
        log->grid()->popup()->close();
    });
    QTest::mouseClick(area, Qt::RightButton, {}, QPoint(2, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown; }, kWaitMs));
    EXPECT_TRUE(shownOutside);
    // One press takes the log windows inside: the preferred Quick Log, which
    // the tick opens next, opens inside.
    EXPECT_FALSE(s.g.outside().holdsLogWindows()) << s.g.outside().text().toStdString();
    EXPECT_TRUE(s.ticksUntil([&] { return opener.loadedForm(QStringLiteral("Form65")); }))
        << opener.loadedForms().join(u' ').toStdString();
    EXPECT_FALSE(opener.loadedForm(QStringLiteral("Form81")));
    opener.closeAll();
}

} // namespace
