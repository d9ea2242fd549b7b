#include "main/app/startupwiring.h"
#include "main/app/tests/programhome.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/tests/tracecapture.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/help/contexthelp.h"
#include "main/mainwindow/help/helpsearch.h"
#include "main/mainwindow/help/helpviewer.h"
#include "main/mainwindow/help/popuptexts.h"
#include "main/mainwindow/help/tests/popupcoverage.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/tests/testdesktop.h"
#include "main/mainwindow/windowopener.h"
#include "testsupport/modalanswer.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::TempFolder;

// F1 and the Help menu on the wired program, with the help folder the build
// lays next to the program.

namespace {

const QString kHelp = QStringLiteral(SHIPPED_HELP);

struct HelpFrame
{
    TempFolder home;
    Globals g;
    std::unique_ptr<MDIForm1> window;
    QStringList boxes;
    QList<QUrl> opened;

    HelpFrame()
    {
        velorin::testing::UseProgramHome(home, g);
        // Neither the first-run radio set-up nor the windows a first start
        // opens come over the windows the tests open and press F1 in.
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("ExpressSetupOff"),
                         QStringLiteral("True"));
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("OpenWindowsOnStart"),
                         QStringLiteral("False"));
        velorin::testing::WireProgramWindow(window, g);
        velorin::testing::NoteWindowOutput(*window, boxes, opened);
        velorin::testing::TestDesktopOf(*window).on.startProgram = [](const QString &) {
            return false;
        };
        velorin::testing::TestDesktopOf(*window).on.startProgramWith =
            [](const QString &, const QStringList &) { return false; };
        window->load();
        window->setHelpFolder(kHelp);
        window->show();
        window->Form_Activate();
        g.HelpIsF1 = true;
        // The start is over (the servers answered, last run's windows are
        // back) before a test presses its keys.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return g.StationReady && !window->tick().startStepWaiting(); }, 10000))
            << "the start did not end";
    }
    ~HelpFrame()
    {
        // Closing one window may take others with it.
        velorin::testing::CloseFrameWindows(window.get());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void command(int id)
    {
        window->commandBars().action(id)->trigger();
        for (int tick = 0; tick < 3; ++tick)
            window->tick().Timer1_Timer();
        // Past the Tuner's taking the focus back on its next tick.
        EXPECT_TRUE(velorin::testing::DrainPostedEvents());
        EXPECT_TRUE(
            QTest::qWaitFor([] { return !velorin::testing::TunerRefocusPending(); }, 10000));
    }
    // The box a window shows on opening (a TNC that is not there) is up.
    static bool boxShown()
    {
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->inherits("QMessageBox"))
                return true;
        return false;
    }
    // Boxes a window shows on opening (a TNC that is not there) go away.
    void closeBoxes()
    {
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->inherits("QMessageBox"))
                t->close();
    }
    // The window in front, the keyboard in it.
    void bringForward(QWidget *host, const char *focusName = nullptr)
    {
        auto *sub = qobject_cast<QMdiSubWindow *>(host);
        const auto forward = [&] {
            // The frame first: coming back, it makes its last child active again.
            host->activateWindow();
            if (sub)
                window->mdiArea()->setActiveSubWindow(sub);
            if (QWidget *content = ContentOf(host)) {
                QWidget *focus = content->focusWidget() ? content->focusWidget() : content;
                if (focusName)
                    focus = content->findChild<QWidget *>(QLatin1String(focusName));
                focus->setFocus();
            }
        };
        forward();
        EXPECT_TRUE(QTest::qWaitForWindowActive(host->window(), 10000));
        // A window that ends its loading meanwhile may hand the activation
        // on (its focused grid filled anew): it is brought forward again
        // until it stays in front.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                if (!velorin::testing::DrainPostedEvents() ||
                    velorin::testing::TunerRefocusPending())
                    return false;
                const bool inFront = sub ? window->mdiArea()->activeSubWindow() == sub
                                         : QApplication::activeWindow() == host->window();
                if (!inFront)
                    forward();
                return inFront;
            },
            10000));
    }
    // F1 pressed where the keyboard is, in the window in front.
    void pressF1()
    {
        QWidget *at = QApplication::focusWidget();
        if (!at)
            at = QApplication::activeWindow();
        if (!at)
            at = window.get();
        QTest::keyClick(at, Qt::Key_F1);
    }
    // Help > Search, a word searched for; the dialog with its hits.
    HelpSearchDialog *searchFor(const QString &word)
    {
        command(CommandId::HelpSearch);
        auto *search = window->findChild<HelpSearchDialog *>();
        if (!search)
            return nullptr;
        search->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(word);
        search->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        return search;
    }
    QString lastPage() const { return opened.isEmpty() ? QString() : opened.last().toString(); }
};

QString PageOf(const QString &topic)
{
    return HelpPageUrl(kHelp, topic).toString();
}

} // namespace

// F1 in each window opens that window's page of the shipped help.
TEST(HelpWiring, F1InEachWindowOpensItsPage)
{
    HelpFrame f;
    f.pressF1();
    EXPECT_EQ(f.lastPage(), PageOf(QStringLiteral("::/Main_Window.htm")));
    const struct
    {
        int command;
        const char *form, *topic;
        bool box = false; // says in a box that its TNC is not there
    } windows[] = {
        {1030, "Form23", "::/Log.htm"},
        {1198, "Form65", "::/Quick_log.htm"},
        {1028, "Form6", "::/DX_Spots.htm"},
        {1025, "Form4", "::/Tuner.htm"},
        {1032, "Form62", "::/Band_Spotter.htm"},
        {1031, "Form57", "::/DX_Tracker.htm"},
        {1033, "Form2", "::/Code.htm"},
        {1026, "Form1", "::/Spectrum_Analyzer.htm"},
        {1034, "Form7", "::/Instant_Web_Page.htm"},
        {1099, "Form64", "::/Telnet.htm"},
        {1098, "Form3", "::/Packet_Cluster.htm", true},
        {1084, "frmBandPlan", "::/Band_Plan.htm"},
        {1186, "Form27", "::/Awards.htm"},
        {1187, "Form54", "::/Awards.htm#DXCC_Entity_Status_Grid"},
        {1188, "Form70", "::/Awards.htm#DXCC_Award"},
        {1182, "Form50", "::/WAS_Tracking.htm"},
        {1180, "Form51", "::/WAC_Tracking.htm"},
        {1179, "Form90", "::/WAZ_Tracking.htm"},
        {1094, "Form30", "::/Log_Report.htm"},
        {1095, "Form28", "::/QSL_Report.htm"},
        {1096, "Form32", "::/Label_Report.htm"},
        {CommandId::ImportEditor, "Form60", "::/Import_Editor.htm"},
    };
    QStringList wrong;
    for (const auto &w : windows) {
        f.command(w.command);
        if (w.box)
            EXPECT_TRUE(QTest::qWaitFor(HelpFrame::boxShown, 10000)) << w.form;
        f.closeBoxes();
        QWidget *host = f.window->opener().loadedForm(QLatin1String(w.form));
        if (!host) {
            wrong << QStringLiteral("%1: no window %2").arg(w.command).arg(QLatin1String(w.form));
            continue;
        }
        f.bringForward(host);
        const qsizetype before = f.opened.size();
        f.pressF1();
        const QString want = PageOf(QLatin1String(w.topic));
        if (f.opened.size() != before + 1 || f.lastPage() != want)
            wrong << QStringLiteral("%1 %2: %3 page(s), %4 (want %5) active %6")
                         .arg(w.command)
                         .arg(QLatin1String(w.form))
                         .arg(f.opened.size() - before)
                         .arg(f.lastPage(), want,
                              f.window->mdiArea()->activeSubWindow()
                                  ? f.window->mdiArea()->activeSubWindow()->objectName()
                                  : QString());
        EXPECT_TRUE(QFileInfo::exists(HelpPageUrl(kHelp, QLatin1String(w.topic)).toLocalFile()));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

// F1 in Quick Log says in the trace that it opens the page, and that it
// could not when no page shows.
TEST(HelpWiring, F1InQuickLogTracesAPageThatDidNotOpen)
{
    HelpFrame f;
    const velorin::testing::TraceCapture trace;
    f.command(1198);
    f.closeBoxes();
    QWidget *host = f.window->opener().loadedForm(QStringLiteral("Form65"));
    ASSERT_NE(host, nullptr);
    const QString attempt = QStringLiteral("Attempting to open Quick Log Help");
    const QString error = QStringLiteral("Error attempting to display Quick Log help");
    for (const bool opens : {true, false}) {
        velorin::testing::TestDesktopOf(*f.window).on.openUrl = [&f, opens](const QUrl &url) {
            f.opened << url;
            return opens;
        };
        const qsizetype before = trace.lines().size();
        f.bringForward(host);
        f.pressF1();
        const QStringList lines = trace.lines().mid(before);
        EXPECT_TRUE(lines.contains(attempt)) << opens;
        EXPECT_EQ(lines.contains(error), !opens) << lines.join(u'|').toStdString();
        EXPECT_EQ(f.lastPage(), PageOf(QStringLiteral("::/Quick_log.htm")));
    }
}

// The outside windows and the digital-mode windows.
TEST(HelpWiring, F1InOutsideAndModemWindows)
{
    HelpFrame f;
    QStringList wrong;
    const auto check = [&](const char *form, const char *topic, const char *focus = nullptr) {
        f.closeBoxes();
        QWidget *host = f.window->opener().loadedForm(QLatin1String(form));
        if (!host) {
            wrong << QStringLiteral("no window %1").arg(QLatin1String(form));
            return;
        }
        f.bringForward(host, focus);
        const qsizetype before = f.opened.size();
        f.pressF1();
        if (f.opened.size() != before + 1 || f.lastPage() != PageOf(QLatin1String(topic)))
            wrong << QStringLiteral("%1: %2 page(s), %3")
                         .arg(QLatin1String(form))
                         .arg(f.opened.size() - before)
                         .arg(f.lastPage());
    };
    f.g.outside().setText(QStringLiteral("|4|23|"));
    f.command(1025);
    check("Form83", "::/Tuner.htm");
    f.command(1030);
    check("Form85", "::/Log.htm");
    f.g.UseMMTTY.choose(1);
    f.window->OpenRTTY();
    // Without fldigi the window says so in a box of its own.
    EXPECT_TRUE(QTest::qWaitFor(HelpFrame::boxShown, 10000));
    check("Form400", "::/RTTY.htm", "Text");
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

// F1 in the settings windows opens the part of the page chosen in the tree;
// in a modal window without a page of its own, the index.
TEST(HelpWiring, F1InTheSettingsWindows)
{
    HelpFrame f;
    const struct
    {
        int command;
        const char *node, *topic;
        bool chosen = true;
    } dialogs[] = {
        {CommandId::StationSettings, "CW Hang", "::/Configuring_Velorin.htm#Code"},
        {CommandId::ProgramSettings, "Backup Periodic", "::/Configuring_Velorin.htm#Backup"},
        {CommandId::SpotsSettings, "Telnet URLs", "::/Configuring_Velorin.htm#Telnet"},
        {CommandId::RadioSettings, "All Radios Polling", "::/Configuring_Velorin.htm#AllRadios"},
        {CommandId::ExpressSetup, nullptr, "::/Express_start.htm"},
        // A node current but not chosen, as the focus leaves it: the general page.
        {CommandId::StationSettings, "CW Hang", "::/Configuring_Velorin.htm", false},
    };
    QStringList wrong;
    for (const auto &d : dialogs) {
        const qsizetype before = f.opened.size();
        QString name;
        bool done = false;
        const velorin::testing::ModalAnswer<QDialog> answer([&](QDialog &shown) {
            done = true;
            QDialog *dialog = &shown;
            name = dialog->objectName();
            if (d.node) {
                auto *tree = dialog->findChild<QTreeWidget *>();
                for (QTreeWidgetItemIterator it(tree); *it; ++it)
                    if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String(d.node))
                        tree->setCurrentItem(*it);
                if (!d.chosen)
                    tree->clearSelection();
                tree->setFocus();
            }
            f.pressF1();
            // Shift+F1 stays What's This? of the controls.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, Qt::ShiftModifier);
            dialog->close();
        });
        f.window->commandBars().action(d.command)->trigger();
        // Some are shown modal without waiting for them.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, velorin::testing::kModalBoundMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.opened.size() > before; }, 10000));
        if (f.opened.size() != before + 1 || f.lastPage() != PageOf(QLatin1String(d.topic)))
            wrong << QStringLiteral("%1 %2: %3 page(s), %4")
                         .arg(d.command)
                         .arg(name)
                         .arg(f.opened.size() - before)
                         .arg(f.lastPage());
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();

    // With F1 for CW message 1, F1 in a settings window opens nothing.
    f.g.HelpIsF1 = false;
    const qsizetype before = f.opened.size();
    const velorin::testing::ModalAnswer<QDialog> answer([&](QDialog &dialog) {
        f.pressF1();
        dialog.close();
    });
    f.window->commandBars().action(CommandId::ProgramSettings)->trigger();
    EXPECT_EQ(f.opened.size(), before);
}

// Help > Contents opens the page of the window in front, Index the index,
// and Search finds the pages holding a word and opens the one chosen.
TEST(HelpWiring, ContentsIndexAndSearchWorkOnTheShippedPages)
{
    HelpFrame f;
    f.command(CommandId::HelpContents);
    EXPECT_EQ(f.lastPage(), PageOf(QStringLiteral("::/Main_Window.htm")));
    f.command(CommandId::HelpIndex);
    EXPECT_EQ(f.lastPage(), PageOf(QString()));
    f.command(1030);
    f.bringForward(f.window->opener().loadedForm(QStringLiteral("Form23")));
    f.command(CommandId::HelpContents);
    EXPECT_EQ(f.lastPage(), PageOf(QStringLiteral("::/Log.htm")));

    HelpSearchDialog *search = f.searchFor(QStringLiteral("WinKeyer"));
    ASSERT_NE(search, nullptr);
    auto *list = search->findChild<QListWidget *>(QStringLiteral("List1"));
    QStringList titles;
    for (int i = 0; i < list->count(); ++i)
        titles << list->item(i)->text();
    ASSERT_TRUE(titles.contains(QStringLiteral("Configuring Velorin")))
        << titles.join(QStringLiteral(", ")).toStdString();
    list->setCurrentRow(int(titles.indexOf(QStringLiteral("Configuring Velorin"))));
    search->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    EXPECT_EQ(f.lastPage(), PageOf(QStringLiteral("::/Configuring_Velorin.htm")));
}

// Enter in the search box searches once; Enter on a topic of the list opens
// that topic and leaves the list as the operator set it.
TEST(HelpWiring, EnterInTheSearchWindowDoesOneThing)
{
    HelpFrame f;
    f.command(CommandId::HelpSearch);
    auto *search = f.window->findChild<HelpSearchDialog *>();
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(search, 10000));
    auto *text = search->findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *list = search->findChild<QListWidget *>(QStringLiteral("List1"));
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("WinKeyer"));
    QSignalSpy filled(list->model(), &QAbstractItemModel::rowsInserted);
    QTest::keyClick(text, Qt::Key_Return);
    ASSERT_GT(list->count(), 1);
    EXPECT_EQ(filled.count(), list->count()) << "the search ran more than once";

    const int chosen = list->count() - 1;
    const QString topic = list->item(chosen)->data(Qt::UserRole).toString();
    list->setFocus();
    list->setCurrentRow(chosen);
    filled.clear();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(QUrl(f.lastPage()).toLocalFile(), QDir(kHelp).absoluteFilePath(topic));
    EXPECT_EQ(filled.count(), 0) << "Enter on a topic searched again";
    EXPECT_EQ(list->currentRow(), chosen);

    // Asked for again, the one search window comes back as the operator left it.
    f.command(CommandId::HelpSearch);
    EXPECT_EQ(f.window->findChildren<HelpSearchDialog *>().size(), 1);
    EXPECT_EQ(list->currentRow(), chosen);
    EXPECT_TRUE(QTest::qWaitForWindowActive(search, 10000));
}

// Without a browser on the station the pages still show: in the program's
// own help window, at the window's anchor, its links followed inside the
// help folder only, and the search opening its pages there too.
TEST(HelpWiring, PagesShowInTheProgramsHelpWindowAtTheirAnchor)
{
    HelpFrame f;
    // The window's own opener again.
    velorin::testing::TestDesktopOf(*f.window).on.openUrl = nullptr;
    f.command(1187);
    f.closeBoxes();
    f.bringForward(f.window->opener().loadedForm(QStringLiteral("Form54")));
    f.pressF1();
    auto *viewer = f.window->findChild<HelpViewer *>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    QTextBrowser *page = viewer->browser();
    EXPECT_EQ(page->source(),
              HelpPageUrl(kHelp, QStringLiteral("::/Awards.htm#DXCC_Entity_Status_Grid")));
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("DXCC Awards - Velorin Help"));
    EXPECT_GT(page->verticalScrollBar()->value(), 0) << "not scrolled to its anchor";

    emit page->anchorClicked(QUrl(QStringLiteral("Log.htm")));
    EXPECT_EQ(page->source(), HelpPageUrl(kHelp, QStringLiteral("::/Log.htm")));
    emit page->anchorClicked(QUrl(QStringLiteral("../../../etc/hostname")));
    EXPECT_EQ(page->source(), HelpPageUrl(kHelp, QStringLiteral("::/Log.htm")));
    page->backward();
    EXPECT_EQ(page->source().path(), HelpPageUrl(kHelp, QStringLiteral("::/Awards.htm")).path());

    HelpSearchDialog *search = f.searchFor(QStringLiteral("WinKeyer"));
    ASSERT_NE(search, nullptr);
    auto *list = search->findChild<QListWidget *>(QStringLiteral("List1"));
    ASSERT_GT(list->count(), 0);
    search->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    EXPECT_EQ(page->source().toLocalFile(),
              QDir(kHelp).absoluteFilePath(list->currentItem()->data(Qt::UserRole).toString()));
    EXPECT_EQ(f.window->findChildren<HelpViewer *>().size(), 1);

    // Help asked for under a modal dialog is the dialog's window, so that
    // the dialog neither blocks it nor covers it.
    QDialog modal(f.window.get());
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    EXPECT_TRUE(f.window->openUrl(HelpPageUrl(kHelp, QStringLiteral("::/Express_start.htm"))));
    EXPECT_EQ(viewer->parentWidget(), &modal);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(f.boxes.isEmpty()) << f.boxes.join(QLatin1Char('\n')).toStdString();
}

// Every control the operator sets in the windows with pop-up help has its
// text in the shipped topic file, and the open window gives it the text.
TEST(HelpWiring, TheWindowsWithPopupHelpHaveATextForEveryControl)
{
    HelpFrame f;
    const PopupTexts texts = PopupTexts::fromFile(PopupTextPath(kHelp));
    QFile file(PopupTextPath(kHelp));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString topicFile = QString::fromUtf8(file.readAll());
    QStringList missing, seen;
    const auto check = [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        seen << dialog->objectName();
        for (const QString &m : velorin::testing::ControlsWithoutPopupText(*dialog, texts))
            missing << dialog->objectName() + QLatin1Char('.') + m;
        for (const QString &m : velorin::testing::PopupTopicsWithoutControl(*dialog, topicFile))
            missing << dialog->objectName() + QLatin1Char('.') + m +
                           QStringLiteral(" (no control)");
        // The open dialog gives each control its text.
        for (const QWidget *c : velorin::testing::OperatedControls(*dialog))
            if (const QString text = texts.text(dialog->objectName(), c->objectName());
                !text.isEmpty() && c->whatsThis() != text)
                missing << dialog->objectName() + QLatin1Char('.') + c->objectName() +
                               QStringLiteral(" (not given)");
        if (auto *tree = dialog->findChild<QTreeWidget *>())
            EXPECT_EQ(tree->whatsThis(), texts.text(dialog->objectName(), tree->objectName()));
        dialog->close();
    };
    // The first modal dialog shown, other than one named `passed`, checked.
    const auto openModal = [&](const std::function<void()> &open, const char *passed = nullptr) {
        bool done = false;
        const velorin::testing::ModalAnswer<QDialog> answer(
            [passed](QDialog &d) { return !passed || d.objectName() != QLatin1String(passed); },
            [&](QDialog &) {
                check();
                done = true;
            });
        open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, velorin::testing::kModalBoundMs));
    };
    for (int id : {CommandId::StationSettings, CommandId::ProgramSettings, CommandId::SpotsSettings,
                   CommandId::RadioSettings})
        openModal([&f, id] { f.window->commandBars().action(id)->trigger(); });
    // The log window's Log Style Editor, the Telnet window's Find.
    f.command(1030);
    QWidget *log = ContentOf(f.window->opener().loadedForm(QStringLiteral("Form23")));
    ASSERT_NE(log, nullptr);
    openModal([log] { log->findChild<QAction *>(QStringLiteral("LogStyleEditor"))->trigger(); });
    // The editor's Open Log Style dialog, checked while the editor waits for it.
    openModal(
        [&] {
            const velorin::testing::ModalAnswer<QDialog> editor(
                [](QDialog &d) { return d.objectName() == QLatin1String("Form35"); },
                [](QDialog &d) {
                    d.findChild<QAction *>(QStringLiteral("open"))->trigger();
                    d.close();
                });
            log->findChild<QAction *>(QStringLiteral("LogStyleEditor"))->trigger();
        },
        "Form35");
    f.command(1099);
    QWidget *telnet = f.window->opener().loadedForm(QStringLiteral("Form64"));
    ASSERT_NE(telnet, nullptr);
    f.bringForward(telnet);
    openModal([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier); });
    EXPECT_EQ(seen, (QStringList{"frmOptions", "Form43", "Form44", "Form61", "Form35", "Dialog9",
                                 "Dialog10"}));
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
}

// The message keys beside the help key in a CW mode, pressed in the main
// window, with F1 as the help key and without: each reaches help or the
// message it names, and only that one. Without a radio a message says that
// it sent no CW.
TEST(HelpWiring, F1IsHelpOrMessageOneAndShiftF1AlwaysTheMessage)
{
    struct KeyCase
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool helpIsF1;
        bool help;           // a help page opens
        const char *message; // the message key that says it sent no CW
    };
    const KeyCase cases[] = {
        {Qt::Key_F1, Qt::NoModifier, true, true, nullptr},
        {Qt::Key_F1, Qt::ShiftModifier, true, false, "F1"},
        {Qt::Key_F1, Qt::NoModifier, false, false, "F1"},
        {Qt::Key_F1, Qt::ShiftModifier, false, false, "F1"},
        {Qt::Key_F2, Qt::NoModifier, true, false, "F2"},
        {Qt::Key_F2, Qt::ShiftModifier, true, false, "F2"},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers.toInt()).toString().toStdString());
        SCOPED_TRACE(c.helpIsF1 ? "F1 is help" : "F1 is message 1");
        // A frame of its own: each reason for sending nothing is told once.
        HelpFrame f;
        WritableRig(f.g).sMode = QStringLiteral("CW");
        f.g.HelpIsF1 = c.helpIsF1;
        f.closeBoxes();
        f.boxes.clear();
        QTest::keyClick(f.window.get(), c.key, c.modifiers);
        // What the key does comes first; the checks below then show that
        // nothing else came with it.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                if (c.help)
                    return !f.opened.isEmpty();
                for (const QString &box : f.boxes)
                    if (box.startsWith(QLatin1String(c.message) + QStringLiteral(" sent no CW")))
                        return true;
                return false;
            },
            10000));
        EXPECT_EQ(!f.opened.isEmpty(), c.help);
        for (const char *key : {"F1", "F2"}) {
            bool sent = false;
            for (const QString &box : f.boxes)
                sent = sent || box.startsWith(QLatin1String(key) + QStringLiteral(" sent no CW"));
            EXPECT_EQ(sent, c.message && qstrcmp(c.message, key) == 0)
                << key << ": " << f.boxes.join(u'|').toStdString();
        }
    }
}
