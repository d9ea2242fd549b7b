#include "main/app/tests/programhome.h"
#include "main/app/tests/wiredstart.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/windowopener.h"
#include "testsupport/ownrun.h"
#include "testsupport/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kEveryWindowRunMs = 600000;

// Where a window the openers show must lie whole: the main window's client
// area for one inside it, the screen's free area (the maximised main window's)
// for one of its own.
QRect AreaOfHost(const QWidget *host)
{
    if (qobject_cast<const QMdiSubWindow *>(host))
        return host->parentWidget()->rect();
    return host->screen()->availableGeometry();
}

QRect PlaceOfHost(const QWidget *host)
{
    return qobject_cast<const QMdiSubWindow *>(host) ? host->geometry() : host->frameGeometry();
}

QString RectText(const QRect &r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

} // namespace

// Run on a screen of its own size by the test below: every window the main
// window's openers show, inside the maximised main window and standing
// outside it, opens whole inside the area it shows in.
TEST(WindowPlacesOnThisScreen, DISABLED_EveryWindowOpensWholeInsideItsArea)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart s;
    ASSERT_TRUE(s.loadsReadyWithoutWindows());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    s.window->showMaximized();
    // The offscreen platform keeps the size of a maximised window as it was.
    s.window->setGeometry(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return s.window->frameGeometry().size() == screen.size() ||
               s.window->geometry().size() == screen.size();
    }));
    velorin::testing::ModalDialogCloser closer;
    QStringList outside, checked;
    for (const char *set : {"", kEveryOutsideToken}) {
        s.g.outside().setText(QLatin1String(set));
        s.openEachWindow([&](const QString &opener, bool opened) {
            if (!opened)
                return;
            // A window's own placing of itself runs as it is first shown.
            QTest::qWait(0);
            for (QWidget *host : s.window->opener().loadedHosts()) {
                const QRect area = AreaOfHost(host), place = PlaceOfHost(host);
                checked << opener;
                // The award maps open at the size their controls are laid
                // out for, which is their least.
                const QWidget *content = velorin::ContentOf(host);
                const bool awardMap = host->objectName() == QLatin1String("Form50") ||
                                      host->objectName() == QLatin1String("Form51");
                if (awardMap && content && content->size() != content->minimumSize())
                    outside << host->objectName() + QStringLiteral(" opens at ") +
                                   RectText(QRect(QPoint(), content->size())) +
                                   QStringLiteral(", laid out for ") +
                                   RectText(QRect(QPoint(), content->minimumSize()));
                if (!area.contains(place))
                    outside << opener + QLatin1Char(' ') + host->objectName() +
                                   QStringLiteral(": ") + RectText(place) + QStringLiteral(" in ") +
                                   RectText(area);
            }
        });
    }
    EXPECT_GT(checked.size(), 40) << checked.join(u' ').toStdString();
    EXPECT_TRUE(checked.contains(QStringLiteral("OpenWAC")));
    EXPECT_TRUE(checked.contains(QStringLiteral("OpenWAS")));
    EXPECT_TRUE(outside.isEmpty()) << outside.join(u'\n').toStdString();
    s.g.outside().setText(QString());
    s.window->close();
}

// The table: on a small and on a large screen, every window opens whole
// inside the main window's area. Each screen is a run of this program on an
// offscreen screen of that size.
TEST(WindowPlaces, EveryWindowOpensWholeInsideTheMainWindowsAreaOnEachScreen)
{
    REQUIRE_CLEAN_SESSION_BUS();
    velorin::testing::TempFolder folder;
    for (const QSize &size : {QSize(1024, 768), QSize(1600, 1000)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        const QString config = folder.file(QStringLiteral("screen%1.json").arg(size.width()));
        folder.writeFile(QStringLiteral("screen%1.json").arg(size.width()),
                         velorin::testing::OffscreenScreen(size));
        const velorin::testing::OwnTestsRun run = velorin::testing::RunOwnTests(
            QStringLiteral("WindowPlacesOnThisScreen.*"),
            velorin::testing::OnOffscreenScreen(config), kEveryWindowRunMs);
        EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test")))
            << run.output.right(6000).toStdString();
        EXPECT_EQ(run.exitCode, 0);
    }
}

// The Import Editor, opened by its main-window command, gives every control
// of its check area at least the height and width it asks for: the check
// line and the buttons show whole, captions uncut.
TEST(WindowPlaces, TheImportEditorOpensWithEveryCheckControlWhole)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart s;
    ASSERT_TRUE(s.loadsReadyWithoutWindows());
    s.window->commandBars().action(velorin::CommandId::ImportEditor)->trigger();
    QWidget *host = s.window->opener().loadedForm(QStringLiteral("Form60"));
    ASSERT_TRUE(host);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
    QWidget *frame = host->findChild<QWidget *>(QStringLiteral("Frame1"));
    ASSERT_TRUE(frame);
    QStringList cut;
    for (const char *name :
         {"Text3", "Label8", "Label1", "Command10", "Command11", "Command3", "Command4", "Command5",
          "Command6", "Command7", "Label4", "Label5", "Label6", "Label7"}) {
        const QWidget *c = frame->findChild<QWidget *>(QLatin1String(name));
        ASSERT_TRUE(c) << name;
        const QSize hint = c->sizeHint();
        if (c->height() < hint.height() || c->width() < hint.width())
            cut << QStringLiteral("%1 %2x%3 of %4x%5")
                       .arg(QLatin1String(name))
                       .arg(c->width())
                       .arg(c->height())
                       .arg(hint.width())
                       .arg(hint.height());
    }
    // At the size it opens at, its design size.
    QWidget *form = host->objectName() == QLatin1String("Form60")
                        ? host
                        : host->findChild<QWidget *>(QStringLiteral("Form60"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->size(), QSize(551, 421));
    EXPECT_TRUE(cut.isEmpty()) << RectText(host->geometry()).toStdString() << ": "
                               << cut.join(u'\n').toStdString();
    s.window->close();
}
