#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/tests/designerdriver.h"
#include "main/designers/log/elementfontdialog.h"
#include "main/designers/log/logdesigner.h"
#include "main/designers/log/logdesignerwindow.h"
#include "main/designers/log/reportfilter.h"
#include "main/designers/log/tests/logbookfixture.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/mainwindow/commands/fileedit.h"
#include "main/mainwindow/commands/formnames.h"
#include "main/mainwindow/commands/tests/oneformports.h"
#include "main/mainwindow/tests/fixture.h"
#include "main/printing/printsurface.h"
#include "testsupport/doubleclick.h"
#include "testsupport/pdftools.h"
#include "testsupport/savedialogtyping.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDialog>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::designers::log;

namespace {

// The links as a test sets them; an unset one does nothing, answers Cancel
// or empty.
struct TestLogDesignerLinks final : LogDesignerLinks
{
    struct
    {
        std::function<bool()> printerInstalled;
        std::function<void(const QString &text, int icon)> notice;
        std::function<int(const QString &text, int icon, int buttons)> ask;
        std::function<void(qint16 page)> openReportSettings;
        std::function<std::optional<QList<qint64>>()> logSelection;
        QString logGridOrder;
        std::optional<QJsonObject> logGridLayout; // the log window's grid, when open
        std::function<void()> queried;            // each read of the printed contacts
        std::function<QString(const QString &title, const QString &folder, const QString &filter)>
            openFile;
        std::function<QString(const QString &title, const QString &folder, const QString &filter,
                              const QString &start, int *filterIndex)>
            saveFile;
        std::function<std::optional<LogElementFont>(const LogElementFont &start)> chooseFont;
        std::function<bool(printing::PrintSurface &prt, int *from, int *to)> printDialog;
        std::function<bool(printing::PrintSurface &surface)> pageSetup;
        std::function<QString()> programFolder;
    } on;
    bool printerInstalled() override { return on.printerInstalled ? on.printerInstalled() : false; }
    void notice(const QString &text, int icon) override
    {
        if (on.notice)
            on.notice(text, icon);
    }
    int ask(const QString &text, int icon, int buttons) override
    {
        return on.ask ? on.ask(text, icon, buttons) : int(QMessageBox::Cancel);
    }
    void openReportSettings(qint16 page) override
    {
        if (on.openReportSettings)
            on.openReportSettings(page);
    }
    std::optional<QList<qint64>> logSelection() override
    {
        return on.logSelection ? on.logSelection() : std::optional<QList<qint64>>();
    }
    QString logGridOrder() override
    {
        if (on.queried)
            on.queried();
        return on.logGridOrder;
    }
    QString openFile(const QString &title, const QString &folder, const QString &filter) override
    {
        return on.openFile ? on.openFile(title, folder, filter) : QString();
    }
    QString saveFile(const QString &title, const QString &folder, const QString &filter,
                     const QString &start, int *filterIndex) override
    {
        return on.saveFile ? on.saveFile(title, folder, filter, start, filterIndex) : QString();
    }
    std::optional<LogElementFont> chooseFont(const LogElementFont &start) override
    {
        return on.chooseFont ? on.chooseFont(start) : std::optional<LogElementFont>();
    }
    bool printDialog(printing::PrintSurface &prt, int *from, int *to) override
    {
        return on.printDialog ? on.printDialog(prt, from, to) : false;
    }
    bool pageSetup(printing::PrintSurface &surface) override
    {
        return on.pageSetup ? on.pageSetup(surface) : false;
    }
    QString programFolder() override { return on.programFolder ? on.programFolder() : QString(); }
    std::optional<QJsonObject> logGridLayout() override { return on.logGridLayout; }
};

class LogDesignerTest : public velorin::designers::log::testing::LogbookTest
{
protected:
    void SetUp() override
    {
        LogbookTest::SetUp();
        if (HasFatalFailure())
            return;
        g.MyCall = QStringLiteral("W1AW");
        g.Reports.setLogDefaultScript(QString());
        addContacts(20);
    }

    void addContacts(int n, const QString &log = QStringLiteral("Main"))
    {
        DbConnection c(g.Log.path());
        c.db().transaction();
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, rx_frequency, "
                                 "mode, band) VALUES (?, ?, '2026-12-10T12:00:00Z', 1402500, "
                                 "'CW', '20M')"));
        for (int i = 0; i < n; ++i) {
            q.addBindValue(log);
            q.addBindValue(QStringLiteral("K%1AB").arg(i % 7));
            q.exec();
        }
        c.db().commit();
    }

    std::unique_ptr<Form30> open()
    {
        auto f = std::make_unique<Form30>(g, state, links());
        f->resize(900, 600);
        f->show();
        return f;
    }

    std::unique_ptr<TestLogDesignerLinks> links()
    {
        auto l = std::make_unique<TestLogDesignerLinks>();
        l->on.printerInstalled = [] { return true; };
        l->on.logGridLayout = gridLayout;
        l->on.notice = [this](const QString &text, int) { notices << text; };
        l->on.ask = [this](const QString &text, int, int) {
            questions << text;
            return answers.isEmpty() ? int(QMessageBox::No) : answers.takeFirst();
        };
        l->on.openReportSettings = [this](qint16 page) {
            ++settingsOpened;
            g.Report.openAt(page);
            if (onSettings)
                onSettings();
        };
        l->on.saveFile = [this](const QString &title, const QString &, const QString &,
                                const QString &, int *index) {
            asked << title;
            *index = saveFilter;
            return savePath;
        };
        l->on.openFile = [this](const QString &, const QString &, const QString &) {
            asked << QStringLiteral("open");
            return openPath;
        };
        l->on.pageSetup = [this](printing::PrintSurface &surface) {
            asked << QStringLiteral("page setup ") + surface.objectName();
            if (onPageSetup)
                return onPageSetup(surface);
            return false;
        };
        l->on.printDialog = [this](printing::PrintSurface &, int *, int *) {
            asked << QStringLiteral("print");
            return false;
        };
        l->on.queried = [this] {
            if (onQuery)
                onQuery();
        };
        l->on.logSelection = [this] {
            return selection ? selection() : std::optional<QList<qint64>>();
        };
        return l;
    }

    QListWidgetItem *item(Form30 &f, const QString &text)
    {
        auto *list = f.findChild<QListWidget *>(QStringLiteral("List3"));
        const auto found = list->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }

    QStringList checked(Form30 &f)
    {
        QStringList out;
        auto *list = f.findChild<QListWidget *>(QStringLiteral("List3"));
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                out << list->item(i)->text();
        return out;
    }

    void waitForBuild(Form30 &f)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f.building(); }, 60000));
    }

    // The preview of the design with these items checked, built.
    void previewWith(Form30 &f, const QStringList &items)
    {
        for (const QString &text : items)
            item(f, text)->setCheckState(Qt::Checked);
        answers = {QMessageBox::No};
        f.PrintPreview();
        waitForBuild(f);
    }

    // The button of a tool on one of the designer's bands.
    static QToolButton *button(Form30 &f, const QString &band, const QString &id)
    {
        auto *bar = f.findChild<QToolBar *>(band);
        if (!bar)
            return nullptr;
        for (QAction *a : bar->actions())
            if (a->objectName() == id)
                return qobject_cast<QToolButton *>(bar->widgetForAction(a));
        return nullptr;
    }

    bool close(Form30 &f)
    {
        QCloseEvent e;
        QApplication::sendEvent(&f, &e);
        return e.isAccepted();
    }

    std::shared_ptr<LogDesignerState> state = std::make_shared<LogDesignerState>();
    QStringList notices, questions;
    QStringList asked; // the file, page and print dialogs, in turn
    QList<int> answers;
    int settingsOpened = 0;
    std::function<void()> onSettings;
    std::function<void()> onQuery;
    std::function<bool(printing::PrintSurface &surface)> onPageSetup;
    // The log window's selection; nothing: the log window is closed.
    std::function<std::optional<QList<qint64>>()> selection;
    QString savePath, openPath;
    int saveFilter = 1;
    std::optional<QJsonObject> gridLayout; // the open log window's grid
};

} // namespace

TEST_F(LogDesignerTest, OpensWithTheDefaultDesign)
{
    auto f = open();
    // The page elements and the log's own columns (those it prints even when
    // empty) of the log style; the other columns wait to be chosen.
    const QStringList shown = checked(*f);
    EXPECT_EQ(shown.mid(0, 6),
              (QStringList{"Header: Call", "Header: Log Name", "Header: Page Number", "Title",
                           "Introduction", "Log"}));
    for (const char *column : {"DATA: Date", "DATA: Time", "DATA: Call", "DATA: Band", "DATA: Mode",
                               "DATA: RST-S", "DATA: RST-R", "DATA: Name"})
        EXPECT_TRUE(shown.contains(QLatin1String(column))) << column;
    EXPECT_FALSE(shown.contains(QStringLiteral("DATA: Country")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Log: Grid Lines")));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Log Designer"));
    EXPECT_EQ(f->designerPreview()->PageCount(), 1);
    // The preview shows the contacts, not only the header.
    EXPECT_EQ(f->designerPreview()->FindText(QStringLiteral("K3AB")), 1);
    EXPECT_FALSE(f->state().bDesignChanged);
}

// The bars and the zoom menu stand in their groups: a line before each
// group's first tool.
TEST_F(LogDesignerTest, BarsShowTheirToolGroups)
{
    auto f = open();
    const auto layout = [](const QList<QAction *> &actions) {
        QStringList out;
        for (const QAction *a : actions)
            out << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
        return out;
    };
    const struct
    {
        QList<QAction *> actions;
        QStringList expected;
    } bands[] = {
        {f->findChild<QToolBar *>(QStringLiteral("Print"))->actions(),
         {"print", "save", "miFilter", "miAllLogs", "|", "miFirst", "miPrevious", "miPage",
          "miNext", "miLast", "|", "miNormal", "miPageLayout", "twopages", "thumbnail", "miZoom",
          "|", "miClose"}},
        {f->findChild<QToolBar *>(QStringLiteral("Preview"))->actions(),
         {"printpreview", "open", "save", "|", "miNormal", "miPageLayout", "miZoom"}},
        {f->findChild<QMenu *>(QStringLiteral("ZoomBand"))->actions(),
         {"puFullPage", "puPageWidth", "|", "pu400", "pu200", "pu100", "pu50", "pu25"}},
    };
    for (const auto &band : bands)
        EXPECT_EQ(layout(band.actions), band.expected);
}

TEST_F(LogDesignerTest, ChecksMarkTheDesignAndClosingAsks)
{
    auto f = open();
    item(*f, QStringLiteral("DATA: Name"))->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(f->state().bDesignChanged);
    EXPECT_EQ(f->designerPreview()->FindText(QStringLiteral("K3AB")), 1);

    answers = {QMessageBox::Cancel};
    EXPECT_FALSE(close(*f));
    // Yes, then a save that cannot be written: told, kept open, still marked.
    answers = {QMessageBox::Yes};
    savePath = QStringLiteral("/nonexistent/folder/design.ldf");
    EXPECT_FALSE(close(*f));
    ASSERT_FALSE(notices.isEmpty());
    EXPECT_TRUE(notices.last().startsWith(QStringLiteral("The log design could not be saved")));
    EXPECT_TRUE(f->state().bDesignChanged);
    // Yes with the save dialog cancelled: the window stays.
    answers = {QMessageBox::Yes};
    savePath.clear();
    EXPECT_FALSE(close(*f));
    // No closes and drops the mark: the changes are not kept.
    answers = {QMessageBox::No};
    EXPECT_TRUE(close(*f));
    EXPECT_FALSE(f->state().bDesignChanged);
}

TEST_F(LogDesignerTest, BusyPointerWhileTheContactsAreReadForThePreview)
{
    QList<bool> busy; // the pointer at each read of the contacts
    onQuery = [&busy] {
        busy << (QApplication::overrideCursor() &&
                 QApplication::overrideCursor()->shape() == Qt::WaitCursor);
    };
    auto f = open();
    ASSERT_FALSE(busy.isEmpty());
    EXPECT_FALSE(busy.contains(false));
    EXPECT_FALSE(QApplication::overrideCursor());

    // A check by the operator lays the preview out again under the busy pointer.
    busy.clear();
    item(*f, QStringLiteral("DATA: Name"))->setCheckState(Qt::Unchecked);
    ASSERT_FALSE(busy.isEmpty());
    EXPECT_FALSE(busy.contains(false));
    EXPECT_FALSE(QApplication::overrideCursor());
}

// A message during the opening's busy work shows over the normal pointer.
TEST_F(LogDesignerTest, MessagesDuringTheOpeningShowTheNormalPointer)
{
    {
        DbConnection c(g.Log.path());
        QSqlQuery(c.db()).exec(QStringLiteral("DELETE FROM MainLog"));
    }
    auto l = std::make_unique<TestLogDesignerLinks>();
    l->on.printerInstalled = [] { return true; };
    QList<Qt::CursorShape> shapes;
    l->on.notice = [&](const QString &text, int) {
        notices << text;
        shapes << (QApplication::overrideCursor() ? QApplication::overrideCursor()->shape()
                                                  : Qt::ArrowCursor);
    };
    Form30 f(g, state, std::move(l));
    EXPECT_TRUE(notices.contains(QStringLiteral("No log entries have been found.")));
    ASSERT_FALSE(shapes.isEmpty());
    EXPECT_FALSE(shapes.contains(Qt::WaitCursor));
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(LogDesignerTest, SavedDesignComesBackAtTheNextOpening)
{
    {
        auto f = open();
        // Only the call of the log's columns.
        for (const QString &text : checked(*f))
            if (text.startsWith(QLatin1String("DATA: ")) && text != QLatin1String("DATA: Call"))
                item(*f, text)->setCheckState(Qt::Unchecked);
        item(*f, QStringLiteral("Introduction"))->setCheckState(Qt::Unchecked);
        f->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("Field day"));
        savePath = dir.file(QStringLiteral("fieldday"));
        f->SaveAsLog();
        EXPECT_FALSE(f->state().bDesignChanged);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Log Designer (fieldday)"));
        EXPECT_EQ(g.Reports.LogDefaultScript(), dir.file(QStringLiteral("fieldday.ldf")));
        EXPECT_TRUE(close(*f));
    }
    state = std::make_shared<LogDesignerState>(); // a new run
    auto f = open();
    EXPECT_EQ(checked(*f), (QStringList{"Header: Call", "Header: Log Name", "Header: Page Number",
                                        "Title", "Log", "DATA: Call"}));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(),
              QStringLiteral("Field day"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Log Designer (fieldday)"));

    // A missing design is told; nothing changes.
    f->openDesign(dir.file(QStringLiteral("gone.ldf")));
    EXPECT_TRUE(notices.last().endsWith(QStringLiteral("gone.ldf not found.")));
    EXPECT_EQ(g.Reports.LogDefaultScript(), dir.file(QStringLiteral("fieldday.ldf")));
}

// A design whose header font names no face: the page header takes Arial at
// 20 points, which the design keeps; the design preview's status panel
// follows the build to its end.
TEST_F(LogDesignerTest, AnEmptyHeaderFaceBecomesArialTwentyAndThePreviewSaysDone)
{
    {
        auto f = open();
        savePath = dir.file(QStringLiteral("plain"));
        f->SaveAsLog();
        EXPECT_TRUE(close(*f));
    }
    const QString path = dir.file(QStringLiteral("plain.ldf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    const qsizetype at = text.indexOf("FontNameHeader ");
    ASSERT_GE(at, 0);
    text.remove(at + 15, text.indexOf("\r\n", at) - at - 15);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();

    state = std::make_shared<LogDesignerState>(); // a new run opens it
    auto f = open();
    EXPECT_EQ(f->state().design.fntHeader.sName, QStringLiteral("Arial"));
    EXPECT_EQ(f->state().design.fntHeader.iSize, 20);
    EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("Panel1"))->text(), QStringLiteral("Done"));
}

// The log columns offered are the open log window's grid columns as they
// stand, shown ones only, in their display order; with the log window
// closed those of the log style. Each opening builds them anew.
TEST_F(LogDesignerTest, TheColumnsOfferedAreThoseOfTheOpenLogGrid)
{
    const auto grid = [](const QStringList &shown, const QStringList &hidden) {
        QJsonArray columns;
        for (const QString &c : shown)
            columns.append(QJsonObject{{"caption", c}, {"visible", true}});
        for (const QString &c : hidden)
            columns.append(QJsonObject{{"caption", c}, {"visible", false}});
        return QJsonObject{{"columns", columns}};
    };
    const auto offered = [this](Form30 &f) {
        QStringList out;
        auto *list = f.findChild<QListWidget *>(QStringLiteral("List3"));
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(QLatin1String("DATA: ")))
                out << list->item(i)->text();
        return out;
    };
    const QStringList styled = [&] {
        auto f = open();
        return offered(*f);
    }();
    ASSERT_TRUE(styled.contains(QStringLiteral("DATA: Name")));
    struct Case
    {
        std::optional<QJsonObject> grid;
        QStringList offered;
    } cases[] = {
        {grid({"Mode", "Call", "Band"}, {"Name", "Date"}),
         {"DATA: Mode", "DATA: Call", "DATA: Band"}},
        {grid({"Name", "Call"}, {"Mode"}), {"DATA: Name", "DATA: Call"}},
        {std::nullopt, styled},
    };
    for (const Case &c : cases) {
        state = std::make_shared<LogDesignerState>();
        gridLayout = c.grid;
        auto f = open();
        EXPECT_EQ(offered(*f), c.offered) << offered(*f).join(',').toStdString();
        EXPECT_TRUE(close(*f));
    }
}

// The main window's File Open asks as the designer's own Open tool does:
// a changed design is not dropped unasked.
TEST_F(LogDesignerTest, TheMainWindowsOpenAsksToSaveAsTheToolDoes)
{
    auto f = open();
    const velorin::testing::TestFileEditPorts ports =
        velorin::testing::OneFormPorts(f.get(), QLatin1String(FormName::LogDesigner));
    const QString other = dir.file(QStringLiteral("other.ldf"));
    savePath = other;
    f->SaveAsLog();
    ASSERT_TRUE(QFile::exists(other));
    item(*f, QStringLiteral("Log: Grid Lines"))->setCheckState(Qt::Checked);
    ASSERT_TRUE(f->state().bDesignChanged);
    questions.clear();
    answers = {QMessageBox::Cancel};
    openPath = other;
    ASSERT_TRUE(f->windowTitle().contains(QLatin1String("Design")));
    RunFileEditCommand(57601, ports);
    EXPECT_EQ(questions, QStringList{QStringLiteral("Save changes to Log Design?")});
    EXPECT_TRUE(checked(*f).contains(QStringLiteral("Log: Grid Lines")));
    EXPECT_TRUE(f->state().bDesignChanged);
}

TEST_F(LogDesignerTest, OpenAsksToSaveAndCancelStops)
{
    auto f = open();
    item(*f, QStringLiteral("Log: Grid Lines"))->setCheckState(Qt::Checked);
    answers = {QMessageBox::Cancel};
    openPath = dir.file(QStringLiteral("x.ldf"));
    f->toolClick(QStringLiteral("open"));
    EXPECT_EQ(questions, QStringList{QStringLiteral("Save changes to Log Design?")});
    EXPECT_TRUE(notices.isEmpty()); // nothing opened
    EXPECT_TRUE(f->state().bDesignChanged);
}

// Yes to the save question of Open or Print Preview goes on only once the
// design is saved: a cancelled save dialog or a design that could not be
// written stops the command with the design kept and still marked changed.
TEST_F(LogDesignerTest, YesToTheSaveQuestionGoesOnOnlyOnceTheDesignIsSaved)
{
    struct Case
    {
        const char *tool;
        QString savePath; // empty: the save dialog is cancelled
        bool goesOn;
    };
    const QString saved = dir.file(QStringLiteral("saved"));
    const QString unwritable = QStringLiteral("/nonexistent/folder/design.ldf");
    const Case cases[] = {
        {"open", saved, true},       {"printpreview", saved, true},
        {"open", QString(), false},  {"printpreview", QString(), false},
        {"open", unwritable, false}, {"printpreview", unwritable, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.savePath.toStdString());
        auto f = open();
        // A change whatever the design opened with (a saved row makes it the default).
        QListWidgetItem *lines = item(*f, QStringLiteral("Log: Grid Lines"));
        lines->setCheckState(lines->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        ASSERT_TRUE(f->state().bDesignChanged);
        questions.clear();
        asked.clear();
        notices.clear();
        answers = {QMessageBox::Yes};
        savePath = c.savePath;
        openPath.clear();
        QTest::mouseClick(button(*f, QStringLiteral("Preview"), QLatin1String(c.tool)),
                          Qt::LeftButton);
        EXPECT_EQ(questions.value(0), QStringLiteral("Save changes to Log Design?"));
        EXPECT_EQ(asked.value(0), QStringLiteral("Save Log Design As"));
        EXPECT_EQ(f->state().bDesignChanged, !c.goesOn);
        if (QLatin1String(c.tool) == QLatin1String("open"))
            EXPECT_EQ(asked.contains(QStringLiteral("open")), c.goesOn);
        else
            EXPECT_EQ(f->inPreview(), c.goesOn);
        waitForBuild(*f);
    }
}

// No to the save question lets the preview show the design as it stands
// and leaves nothing to ask when the window closes.
TEST_F(LogDesignerTest, NoToTheSaveQuestionOfThePreviewLeavesNothingToAsk)
{
    auto f = open();
    item(*f, QStringLiteral("Log: Grid Lines"))->setCheckState(Qt::Checked);
    ASSERT_TRUE(f->state().bDesignChanged);
    answers = {QMessageBox::No};
    f->toolClick(QStringLiteral("printpreview"));
    waitForBuild(*f);
    EXPECT_EQ(questions, QStringList{QStringLiteral("Save changes to Log Design?")});
    EXPECT_FALSE(f->state().bDesignChanged);
    f->toolClick(QStringLiteral("miClose"));
    EXPECT_TRUE(close(*f));
    EXPECT_EQ(questions.size(), 1);
}

TEST_F(LogDesignerTest, PreviewCapsAt5000AndAsks)
{
    addContacts(4981); // 5001 in all
    auto f = open();
    item(*f, QStringLiteral("DATA: Name"))->setCheckState(Qt::Unchecked);
    answers = {QMessageBox::No};
    f->toolClick(QStringLiteral("printpreview"));
    // The save question, then the cap question.
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[1].startsWith(QStringLiteral("Velorin has found 5001 log entries.  Only "
                                                       "the first 5000 (about 50 pages)")));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Log Print Preview"));
    EXPECT_EQ(f->contactCalls().size(), 5000);
    // Closing is refused while the document is built, and so is printing
    // part of it: both say why.
    EXPECT_TRUE(f->building());
    EXPECT_FALSE(close(*f));
    EXPECT_EQ(notices.last(), QStringLiteral("Please wait, still processing Print Preview."));
    notices.clear();
    f->toolClick(QStringLiteral("print"));
    EXPECT_EQ(notices, QStringList{QStringLiteral("Please wait, still processing Print Preview.")});
    EXPECT_FALSE(asked.contains(QStringLiteral("print")));
    // Escape stops the build.
    QTest::keyClick(f.get(), Qt::Key_Escape);
    waitForBuild(*f);
    EXPECT_LT(f->printDocument()->PageCount(), 40);
    EXPECT_EQ(f->findChild<QStatusBar *>(QStringLiteral("StatusBar1"))
                  ->findChildren<QLabel *>()
                  .first()
                  ->text(),
              QStringLiteral("Preview cancelled"));
}

// Every road to the preview reads its contacts under the wait pointer,
// and gives the pointer back.
TEST_F(LogDesignerTest, ThePreviewReadsItsContactsUnderTheWaitPointer)
{
    auto f = open();
    waitForBuild(*f);
    QList<int> shapes;
    onQuery = [&shapes] {
        shapes << (QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape())
                                                  : -1);
    };
    for (const char *tool : {"printpreview", "miAllLogs"}) {
        SCOPED_TRACE(tool);
        shapes.clear();
        f->toolClick(QLatin1String(tool));
        ASSERT_FALSE(shapes.isEmpty());
        for (const int shape : shapes)
            EXPECT_EQ(shape, int(Qt::WaitCursor));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        waitForBuild(*f);
    }
}

// The Report Settings dialog that Yes at the cap message opens waits for
// the operator under the normal pointer; the reading goes on busy after it.
TEST_F(LogDesignerTest, ReportSettingsFromTheCapMessageShowTheNormalPointer)
{
    addContacts(4981);
    auto f = open();
    answers = {QMessageBox::Yes};
    std::optional<int> shape;
    onSettings = [&shape] {
        shape = QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape())
                                               : int(Qt::ArrowCursor);
    };
    f->toolClick(QStringLiteral("printpreview"));
    ASSERT_EQ(settingsOpened, 1);
    ASSERT_TRUE(shape);
    EXPECT_EQ(*shape, int(Qt::ArrowCursor));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    waitForBuild(*f);
}

TEST_F(LogDesignerTest, CapYesTakesTheNewFilter)
{
    addContacts(4981);
    auto f = open();
    item(*f, QStringLiteral("DATA: Name"))->setCheckState(Qt::Unchecked);
    answers = {QMessageBox::No, QMessageBox::Yes};
    onSettings = [this] {
        ReportFilter parts;
        parts.set = true;
        parts.call = QStringLiteral("K3*");
        parts.startDate = QStringLiteral("1-Jan-1900");
        parts.endDate = QStringLiteral("1-Jan-2100");
        const ReportFilterTexts t = BuildReportFilter(parts, QslConditions{false});
        g.Report.setFilter({}, t.sql, t.values);
    };
    f->toolClick(QStringLiteral("printpreview"));
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(g.Report.ReportMode(), 0);
    EXPECT_EQ(f->contactCalls().size(), 715); // every 7th of 5001 (i % 7 == 3)
    EXPECT_TRUE(f->state().filterOn);
    waitForBuild(*f);
    // A page set-up rebuilds with the same filter.
    f->ResizePage();
    EXPECT_EQ(f->contactCalls().size(), 715);
    waitForBuild(*f);
}

// The preview's own Print reaches the printer dialog, also when the item
// list had the focus: the contact list taking it over picks no contact.
TEST_F(LogDesignerTest, PrintFromThePreviewReachesThePrinterDialog)
{
    auto f = open();
    QApplication::setActiveWindow(f.get());
    auto *list = f->findChild<QListWidget *>(QStringLiteral("List3"));
    list->setFocus();
    list->setCurrentItem(item(*f, QStringLiteral("Title")));
    f->toolClick(QStringLiteral("printpreview"));
    waitForBuild(*f);
    EXPECT_TRUE(notices.isEmpty()) << notices.join('|').toStdString();
    f->toolClick(QStringLiteral("print"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("print")});
    EXPECT_TRUE(notices.isEmpty()) << notices.join('|').toStdString();
    // In the designer without a preview there is nothing to print yet, and it is said.
    f->toolClick(QStringLiteral("miClose"));
    f->DoPrint();
    EXPECT_EQ(asked.size(), 1);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first().startsWith(QStringLiteral("There is no print preview to print")));
}

// The middle and right buttons choose no item: the font button keeps the
// font of the item chosen before.
TEST_F(LogDesignerTest, OnlyTheLeftButtonChoosesTheItemTheFontButtonEdits)
{
    auto f = open();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    auto *list = f->findChild<QListWidget *>(QStringLiteral("List3"));
    auto *font = f->findChild<QPushButton *>(QStringLiteral("Command2"));
    list->setCurrentItem(item(*f, QStringLiteral("Title")));
    ASSERT_EQ(font->text(), QStringLiteral("Title Font..."));
    QListWidgetItem *intro = item(*f, QStringLiteral("Introduction"));
    list->scrollToItem(intro);
    const QPoint at = list->visualItemRect(intro).center();
    for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton}) {
        QTest::mouseClick(list->viewport(), b, {}, at);
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        EXPECT_EQ(font->text(), QStringLiteral("Title Font...")) << int(b);
        EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Title")) << int(b);
    }
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(font->text(), QStringLiteral("Intro Font..."));
}

// A press of the middle button on another element leaves the element whose
// font the Font button sets.
TEST_F(LogDesignerTest, AMiddlePressLeavesTheElementTheFontButtonSets)
{
    auto f = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    auto *list = f->findChild<QListWidget *>(QStringLiteral("List3"));
    auto *font = f->findChild<QPushButton *>(QStringLiteral("Command2"));
    ASSERT_TRUE(font);
    const auto at = [&](const char *text) {
        QListWidgetItem *entry = item(*f, QLatin1String(text));
        list->scrollToItem(entry);
        return list->visualItemRect(entry).center();
    };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at("Title"));
    ASSERT_EQ(font->text(), QStringLiteral("Title Font..."));
    velorin::testing::DoubleClick(list->viewport(), Qt::MiddleButton, at("Introduction"));
    EXPECT_EQ(list->currentItem(), item(*f, QStringLiteral("Title")));
    EXPECT_EQ(font->text(), QStringLiteral("Title Font..."));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at("Introduction"));
    EXPECT_EQ(font->text(), QStringLiteral("Intro Font..."));
}

TEST_F(LogDesignerTest, FilterThatFindsNothingFallsBack)
{
    auto f = open();
    item(*f, QStringLiteral("DATA: Call"))->setCheckState(Qt::Checked);
    onSettings = [this] {
        g.Report.setFilter({}, QStringLiteral("call = ?"), {QStringLiteral("NOBODY")});
    };
    answers = {QMessageBox::No};
    f->toolClick(QStringLiteral("miDefineFilter"));
    f->PrintPreview();
    EXPECT_TRUE(notices.contains(QStringLiteral("No records found, filter has been removed.")));
    EXPECT_EQ(f->contactCalls().size(), 20);
    EXPECT_FALSE(f->state().filterOn);
    waitForBuild(*f);
}

TEST_F(LogDesignerTest, ContactListFindsThePageAndExportsAreWritten)
{
    addContacts(380);
    auto f = open();
    previewWith(*f, {QStringLiteral("DATA: Call"), QStringLiteral("DATA: Frequency R")});
    ASSERT_GE(f->printDocument()->PageCount(), 2);
    auto *list = f->findChild<QListWidget *>(QStringLiteral("DBList1"));
    list->setCurrentRow(399);
    EXPECT_EQ(g.Report.SelectedQSONumber(), 400);
    EXPECT_EQ(f->printDocument()->PreviewPage(), f->printDocument()->PageCount());

    saveFilter = 1;
    savePath = dir.file(QStringLiteral("mylog"));
    f->SaveAsLog();
    const QByteArray html = dir.readFile(QStringLiteral("mylog.htm"));
    EXPECT_TRUE(html.contains("<th>RX FREQ</th>"));
    EXPECT_TRUE(html.contains("<td>14.025.00</td>"));
    saveFilter = 2;
    f->SaveAsLog();
    EXPECT_TRUE(dir.readFile(QStringLiteral("mylog.rtf")).startsWith("{\\rtf1"));

    f->toolClick(QStringLiteral("miClose"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Log Designer"));
    EXPECT_EQ(f->printDocument()->PageCount(), 0);
}

// A log emptied while its preview was open: saving the preview tells so and
// writes no file, as a preview of it would show nothing.
TEST_F(LogDesignerTest, SavingThePreviewOfALogEmptiedMeanwhileWritesNothing)
{
    addContacts(3);
    auto f = open();
    previewWith(*f, {QStringLiteral("DATA: Call")});
    {
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM MainLog")));
    }
    notices.clear();
    saveFilter = 1;
    savePath = dir.file(QStringLiteral("empty"));
    f->SaveAsLog();
    EXPECT_EQ(notices, QStringList{QStringLiteral("No log entries have been found.")});
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("empty.htm"))));
}

// The introduction is the current log's comment, the log named in any
// letter case as the designer's contact queries name it.
TEST_F(LogDesignerTest, TheIntroductionIsTheCommentOfTheLogInAnyLetterCase)
{
    {
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("UPDATE LogList SET Comment = ? WHERE Log_Name = 'Main'"));
        q.addBindValue(QStringLiteral("Club station log"));
        ASSERT_TRUE(q.exec());
        ASSERT_EQ(q.numRowsAffected(), 1);
    }
    addContacts(3);
    for (const char *log : {"Main", "main"}) {
        SCOPED_TRACE(log);
        g.Log.setLogName(QLatin1String(log));
        auto f = open();
        previewWith(*f, {QStringLiteral("Introduction"), QStringLiteral("DATA: Call")});
        saveFilter = 1;
        savePath = dir.file(QStringLiteral("intro"));
        f->SaveAsLog();
        EXPECT_TRUE(dir.readFile(QStringLiteral("intro.htm")).contains("<p>Club station log</p>"));
    }
}

TEST_F(LogDesignerTest, PreviewToPdf)
{
    auto f = open();
    item(*f, QStringLiteral("DATA: Name"))->setCheckState(Qt::Unchecked);
    answers = {QMessageBox::No};
    f->PrintPreview();
    waitForBuild(*f);
    const QString pdf = dir.file(QStringLiteral("log.pdf"));
    ASSERT_TRUE(f->printDocument()->SavePdf(pdf));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_EQ(f->printDocument()->FindText(QStringLiteral("W1AW Log")), 1);
}

// All Logs, chosen in the print preview, stays on back in the designer: the
// designer preview's header says so too.
TEST_F(LogDesignerTest, AllLogsNamesTheHeaderOfTheDesignerPreviewToo)
{
    auto f = open();
    auto *pageBox = f->findChild<QLineEdit *>(QStringLiteral("Text2"));
    const auto refreshDesigner = [&] {
        pageBox->selectAll();
        QTest::keyClicks(pageBox, QStringLiteral("1"));
    };
    refreshDesigner();
    EXPECT_EQ(f->designerPreview()->FindText(QStringLiteral("All Logs")), 0);
    answers = {QMessageBox::No};
    f->PrintPreview();
    waitForBuild(*f);
    f->toolClick(QStringLiteral("miAllLogs"));
    waitForBuild(*f);
    EXPECT_EQ(f->printDocument()->FindText(QStringLiteral("All Logs")), 1);
    f->toolClick(QStringLiteral("miClose"));
    ASSERT_EQ(f->windowTitle(), QStringLiteral("Log Designer"));
    refreshDesigner();
    EXPECT_EQ(f->designerPreview()->FindText(QStringLiteral("All Logs")), 1);
}

// A heading wider than every cell under it prints whole: the names here
// have as many letters as "NAME" and take less room.
TEST_F(LogDesignerTest, PrintedHeadingsShowWhole)
{
    if (!velorin::testing::HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    {
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE MainLog SET his_name = 'Jill'")));
    }
    auto f = open();
    ASSERT_EQ(item(*f, QStringLiteral("DATA: Name"))->checkState(), Qt::Checked);
    answers = {QMessageBox::No};
    f->PrintPreview();
    waitForBuild(*f);
    const QString pdf = dir.file(QStringLiteral("headings.pdf"));
    ASSERT_TRUE(f->printDocument()->SavePdf(pdf));
    QStringList words;
    for (const velorin::testing::PdfWord &w : velorin::testing::ReadPdfWords(pdf))
        if (w.page == 1)
            words << w.text;
    EXPECT_TRUE(words.contains(QStringLiteral("NAME"))) << words.join(' ').toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("Jill")));
}

TEST_F(LogDesignerTest, EmptyLogIsTold)
{
    g.Log.setLogName(QStringLiteral("Empty"));
    auto f = open();
    EXPECT_TRUE(notices.contains(QStringLiteral("No log entries have been found.")));
    f->PrintPreview();
    EXPECT_EQ(f->printDocument()->PageCount(), 0);
}

TEST_F(LogDesignerTest, RangeIsPrintedToPdfAndTheMainWindowsPreviewReachesIt)
{
    auto f = open();
    item(*f, QStringLiteral("DATA: Call"))->setCheckState(Qt::Checked);
    // The designer's own preview takes the whole log.
    EXPECT_EQ(g.Report.firstQso(), 1);
    EXPECT_EQ(g.Report.lastQso(), 20);
    g.Report.setRange(5, 7);
    ASSERT_TRUE(QMetaObject::invokeMethod(f.get(), "PrintmeLog"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Log Print Preview"));
    EXPECT_EQ(f->contactCalls(), (QStringList{"K4AB", "K5AB", "K6AB"}));
    waitForBuild(*f);
    const QString pdf = dir.file(QStringLiteral("range.pdf"));
    ASSERT_TRUE(f->printDocument()->SavePdf(pdf));
    EXPECT_EQ(f->printDocument()->FindText(QStringLiteral("K5AB")), 1);
    EXPECT_EQ(f->printDocument()->FindText(QStringLiteral("K3AB")), 0);
    for (const char *method : {"OpenLogDesignFile", "SaveAsLog", "DoPrint", "ResizePage"})
        EXPECT_GE(f->metaObject()->indexOfMethod(QByteArray(method) + "()"), 0) << method;
    EXPECT_GE(f->metaObject()->indexOfMethod("ShowPrinterDialog(QString)"), 0);
    EXPECT_TRUE(f->setProperty("prt1PaperSize", 9));
    EXPECT_EQ(f->property("prt1PaperSize").toInt(), 9);
}

TEST_F(LogDesignerTest, FontButtonFollowsTheEntryAndStoresTheChoice)
{
    auto l = std::make_unique<TestLogDesignerLinks>();
    l->on.printerInstalled = [] { return true; };
    l->on.notice = [](const QString &, int) {};
    LogElementFont asked;
    l->on.chooseFont = [&asked](const LogElementFont &start) -> std::optional<LogElementFont> {
        asked = start;
        LogElementFont f = start;
        f.sName = QStringLiteral("DejaVu Serif");
        f.iSize = 11;
        f.bUnderline = true;
        return f;
    };
    Form30 f(g, state, std::move(l));
    auto *list = f.findChild<QListWidget *>(QStringLiteral("List3"));
    auto *button = f.findChild<QPushButton *>(QStringLiteral("Command2"));
    const std::pair<const char *, const char *> cases[] = {{"Header: Log Name", "Header Font..."},
                                                           {"Title", "Title Font..."},
                                                           {"Introduction", "Intro Font..."},
                                                           {"Log: Grid Lines", "Log Font..."},
                                                           {"DATA: Call", "Log Font..."}};
    for (const auto &[entry, caption] : cases) {
        list->setCurrentItem(item(f, QLatin1String(entry)));
        EXPECT_EQ(button->text(), QLatin1String(caption)) << entry;
    }
    list->setCurrentItem(item(f, QStringLiteral("Title")));
    button->click();
    EXPECT_EQ(asked.iSize, 14);
    EXPECT_EQ(f.state().design.fntTitle.sName, QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(f.state().design.fntTitle.bUnderline);
    EXPECT_FALSE(f.state().bDesignChanged); // a font alone asks nothing at closing
    // The button reached from the keyboard takes Enter as it takes Space.
    list->setCurrentItem(item(f, QStringLiteral("Introduction")));
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    button->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([button] { return button->hasFocus(); }, 5000));
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(f.state().design.fntIntro.sName, QStringLiteral("DejaVu Serif"));
}

// The font dialog offers the element's colour, primed from what the
// element prints in, and the element prints in the colour chosen.
TEST_F(LogDesignerTest, ElementFontsTakeTheirColourFromTheFontDialog)
{
    if (!velorin::testing::HavePdfToPpm())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    auto l = std::make_unique<TestLogDesignerLinks>();
    l->on.printerInstalled = [] { return true; };
    l->on.notice = [](const QString &, int) {};
    QList<qint32> primed;
    l->on.chooseFont = [&primed](const LogElementFont &start) -> std::optional<LogElementFont> {
        ElementFontDialog dialog(start);
        primed << dialog.colour();
        dialog.setColour(0x0000FF); // red
        dialog.accept();
        return dialog.chosen();
    };
    Form30 f(g, state, std::move(l));
    f.show();
    auto *list = f.findChild<QListWidget *>(QStringLiteral("List3"));
    auto *font = f.findChild<QPushButton *>(QStringLiteral("Command2"));
    list->setCurrentItem(item(f, QStringLiteral("Header: Call")));
    font->click();
    EXPECT_EQ(f.state().design.fntHeader.lColor, 0x0000FF);
    f.findChild<QPushButton *>(QStringLiteral("Command1"))->click(); // Refresh
    const QString pdf = dir.file(QStringLiteral("design.pdf"));
    ASSERT_TRUE(f.designerPreview()->SavePdf(pdf));
    const QList<QImage> pages = velorin::testing::RasterisePdf(pdf, 72);
    ASSERT_FALSE(pages.isEmpty());
    const auto reds = [](const QImage &page, int fromY, int toY) {
        int n = 0;
        for (int y = fromY; y < toY; ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor p = page.pixelColor(x, y);
                n += p.red() > 160 && p.green() < 110 && p.blue() < 110;
            }
        return n;
    };
    const QImage &page = pages.first();
    EXPECT_GT(reds(page, 0, 72), 20);                 // the header line, half an inch down
    EXPECT_EQ(reds(page, 72, page.height() - 36), 0); // title, introduction and log stay black
    EXPECT_GT(reds(page, page.height() - 36, page.height()), 0); // the footer: the header's font
    // The next dialog starts from the colour the header prints in.
    font->click();
    ASSERT_EQ(primed.size(), 2);
    EXPECT_EQ(primed[0], 0);
    EXPECT_EQ(primed[1], 0x0000FF);
}

// The font dialog gives back what it was opened with unless changed, the
// colour included; its size is in whole points.
TEST(ElementFontDialogTest, ChosenFontAndColour)
{
    LogElementFont start;
    start.sName = QStringLiteral("DejaVu Sans");
    start.iSize = 14;
    start.bBold = true;
    start.lColor = 0x008000;
    ElementFontDialog dialog(start);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Font"));
    const LogElementFont same = dialog.chosen();
    EXPECT_EQ(same.iSize, 14);
    EXPECT_TRUE(same.bBold);
    EXPECT_FALSE(same.bItalic);
    EXPECT_EQ(same.lColor, 0x008000);
    EXPECT_NE(dialog.findChild<QPushButton *>(QStringLiteral("ElementColour")), nullptr);
    dialog.setColour(0xFF0000);
    EXPECT_EQ(dialog.chosen().lColor, 0xFF0000);
}

namespace {

// The font dialog opened on DejaVu Sans at `size` points, shown; none when
// it does not show.
std::unique_ptr<ElementFontDialog> ShownFontDialog(qint16 size)
{
    LogElementFont start;
    start.sName = QStringLiteral("DejaVu Sans");
    start.iSize = size;
    auto dialog = std::make_unique<ElementFontDialog>(start);
    dialog->open();
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        return nullptr;
    return dialog;
}

} // namespace

// A size typed between two whole points is stored at the even one.
TEST(ElementFontDialogTest, ATypedHalfPointSizeGoesToTheEvenSize)
{
    const std::pair<const char *, int> cases[] = {{"10.5", 10}, {"11.5", 12}, {"9", 9}};
    for (const auto &[typed, stored] : cases) {
        SCOPED_TRACE(typed);
        const std::unique_ptr<ElementFontDialog> dialog = ShownFontDialog(13);
        ASSERT_NE(dialog, nullptr);
        QLineEdit *size = nullptr;
        for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
            if (edit->text() == QLatin1String("13"))
                size = edit;
        ASSERT_NE(size, nullptr);
        size->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return size->hasFocus(); }));
        size->selectAll();
        QTest::keyClicks(size, QLatin1String(typed));
        QTest::keyClick(size, Qt::Key_Return);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->chosen().iSize, stored);
        EXPECT_EQ(dialog->chosen().sName, QStringLiteral("DejaVu Sans"));
    }
}

// Enter and Escape typed in the font boxes answer the whole dialog, as the
// keys of any dialog do: the font choice inside it never closes by itself.
TEST(ElementFontDialogTest, EnterAndEscapeInTheFontBoxesAnswerTheDialog)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(int(key));
        const std::unique_ptr<ElementFontDialog> dialog = ShownFontDialog(12);
        ASSERT_NE(dialog, nullptr);
        const QList<QLineEdit *> edits = dialog->findChildren<QLineEdit *>();
        ASSERT_FALSE(edits.isEmpty());
        QLineEdit *edit = edits.last();
        edit->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
        QTest::keyClick(edit, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), key == Qt::Key_Escape ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_TRUE(dialog->findChild<QFontDialog *>()->isVisibleTo(dialog.get()))
            << "the font choice is still part of the dialog";
    }
}

// Without a print queue the designer opens, designs and prints the log
// into a PDF file.
TEST_F(LogDesignerTest, WithoutAPrinterTheLogGoesToAPdfFile)
{
    auto l = std::make_unique<TestLogDesignerLinks>();
    l->on.printerInstalled = [] { return false; };
    l->on.notice = [this](const QString &text, int) { notices << text; };
    const QString pdf = dir.file(QStringLiteral("log.pdf"));
    l->on.printDialog = [&pdf](printing::PrintSurface &prt, int *, int *) {
        prt.printer().setOutputFormat(QPrinter::PdfFormat);
        prt.printer().setOutputFileName(pdf);
        return true;
    };
    QWidget host;
    auto *f = new Form30(g, state, std::move(l), &host);
    host.show();
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_TRUE(host.isVisible());
    EXPECT_TRUE(notices.isEmpty()) << notices.join('|').toStdString();
    f->PrintPreview();
    waitForBuild(*f);
    f->DoPrint();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    EXPECT_TRUE(notices.isEmpty()) << notices.join('|').toStdString();
}

// Each print job's printer dialog opens on all pages and one copy, whatever
// the dialog of the job before chose (the printer keeps its choice).
TEST_F(LogDesignerTest, EachPrintDialogOpensOnAllPagesAndOneCopy)
{
    auto l = links();
    const QString pdf = dir.file(QStringLiteral("log.pdf"));
    QList<std::pair<QPrinter::PrintRange, int>> offered;
    l->on.printDialog = [&](printing::PrintSurface &prt, int *from, int *to) {
        QPrinter &printer = prt.printer();
        offered << std::pair{printer.printRange(), printer.copyCount()};
        // As the dialog leaves the printer: page 1 only, twice.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setCopyCount(2);
        *from = *to = 1;
        return true;
    };
    auto f = std::make_unique<Form30>(g, state, std::move(l));
    f->resize(900, 600);
    f->show();
    QTest::mouseClick(button(*f, QStringLiteral("Preview"), QStringLiteral("printpreview")),
                      Qt::LeftButton);
    waitForBuild(*f);
    for (int job = 0; job < 2; ++job)
        QTest::mouseClick(button(*f, QStringLiteral("Print"), QStringLiteral("print")),
                          Qt::LeftButton);
    ASSERT_EQ(offered.size(), 2) << notices.join('|').toStdString();
    for (const auto &[range, copies] : offered) {
        EXPECT_EQ(range, QPrinter::AllPages);
        EXPECT_EQ(copies, 1);
    }
    EXPECT_TRUE(QFile::exists(pdf));
}

// Back to Designer returns the window from the print preview, maximised or
// resized there, to the normal size and place it had when the preview was
// built; a close from the preview keeps that place too. On its own and
// inside the main window's area.
TEST_F(LogDesignerTest, BackToDesignerReturnsToTheDesignersSizeAndPlace)
{
    g.Settings = std::make_shared<SettingsStore>(dir.file(QStringLiteral("Velorin.ini")));
    for (const bool inside : {false, true}) {
        for (const bool maximise : {true, false}) {
            SCOPED_TRACE(std::string(inside ? "inside, " : "outside, ") +
                         (maximise ? "maximised" : "resized"));
            QMdiArea area;
            area.resize(1300, 1000);
            auto *f = new Form30(g, state, links());
            QWidget *host = f;
            if (inside) {
                host = area.addSubWindow(f);
                area.show();
            }
            host->show();
            const QRect design(40, 50, 820, 560);
            host->setGeometry(design);
            ASSERT_TRUE(designers::testing::ClickTool(*f, *f->findChild<designers::DesignerBar *>(),
                                                      QStringLiteral("printpreview")));
            waitForBuild(*f);
            ASSERT_TRUE(f->windowTitle().contains(QLatin1String("Preview")));
            if (maximise)
                host->showMaximized();
            else
                host->setGeometry(10, 20, 1000, 700);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return host->isMaximized() == maximise && host->geometry() != design; },
                10000));
            ASSERT_TRUE(designers::testing::ClickTool(*f, *f->findChild<designers::DesignerBar *>(),
                                                      QStringLiteral("miClose")));
            EXPECT_TRUE(f->windowTitle().startsWith(QLatin1String("Log Designer")));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !host->isMaximized() && host->geometry() == design; }, 10000))
                << host->isMaximized() << " " << host->geometry().x() << "," << host->geometry().y()
                << " " << host->width() << "x" << host->height();

            // Closed from the preview, resized there: the design's place is kept.
            ASSERT_TRUE(designers::testing::ClickTool(*f, *f->findChild<designers::DesignerBar *>(),
                                                      QStringLiteral("printpreview")));
            waitForBuild(*f);
            host->setGeometry(15, 25, 990, 690);
            EXPECT_TRUE(f->close());
            const auto stored = [this](const char *key) {
                return g.Settings->get(QStringLiteral("Settings"), QLatin1String(key)).toInt();
            };
            EXPECT_EQ(QRect(stored("LogDesignerLeft") / 15, stored("LogDesignerTop") / 15,
                            stored("LogDesignerWidth") / 15, stored("LogDesignerHeight") / 15),
                      design);
            if (!inside)
                delete f;
        }
    }
}

TEST_F(LogDesignerTest, PlaceKeptFromANormalWindowOnly)
{
    g.Settings = std::make_shared<SettingsStore>(dir.file(QStringLiteral("Velorin.ini")));
    g.MainWindowHeight = 15000;
    TestLogDesignerLinks l;
    l.on.printerInstalled = [] { return true; };
    l.on.notice = [](const QString &, int) {};
    {
        QWidget host;
        auto *f = new Form30(g, state, std::make_unique<TestLogDesignerLinks>(l), &host);
        host.show();
        // First opening: 10500 x 6800 twips, 500 from the left, a tenth down.
        EXPECT_EQ(host.geometry(), QRect(33, 100, 700, 453));
        host.setGeometry(60, 90, 800, 500);
        EXPECT_TRUE(f->close()); // as the opener asks the window first
    }
    const auto stored = [this](const char *key) {
        return g.Settings->get(QStringLiteral("Settings"), QLatin1String(key)).toInt();
    };
    EXPECT_EQ(stored("LogDesignerLeft"), 900);
    EXPECT_EQ(stored("LogDesignerWidth"), 12000);
    {
        QWidget host;
        auto *f = new Form30(g, state, std::make_unique<TestLogDesignerLinks>(l), &host);
        host.show();
        EXPECT_EQ(host.geometry(), QRect(60, 90, 800, 500));
        host.showMaximized();
        EXPECT_TRUE(f->close());
    }
    EXPECT_EQ(stored("LogDesignerWidth"), 12000);
}

// A stored place is read as every stored number: written with a fraction or
// blanks it still places the window.
TEST_F(LogDesignerTest, AStoredPlaceWithAFractionStillPlacesTheWindow)
{
    g.Settings = std::make_shared<SettingsStore>(dir.file(QStringLiteral("Velorin.ini")));
    g.MainWindowHeight = 15000;
    for (const auto &[key, text] : {std::pair{"LogDesignerLeft", "900.0"},
                                    {"LogDesignerTop", " 1350 "},
                                    {"LogDesignerWidth", "12000.0"},
                                    {"LogDesignerHeight", "7500"}})
        g.Settings->save(QStringLiteral("Settings"), QLatin1String(key), QLatin1String(text));
    TestLogDesignerLinks l;
    l.on.printerInstalled = [] { return true; };
    l.on.notice = [](const QString &, int) {};
    QWidget host;
    new Form30(g, state, std::make_unique<TestLogDesignerLinks>(l), &host);
    host.show();
    EXPECT_EQ(host.geometry(), QRect(60, 90, 800, 500));
}

// The File menu's commands reach the designer's own procedures by name, in
// the design view and in the print preview.
TEST_F(LogDesignerTest, FileMenuCommandsReachTheDesigner)
{
    auto f = open();
    Form30 *w = f.get();
    const velorin::testing::TestFileEditPorts p =
        velorin::testing::OneFormPorts(w, QStringLiteral("Form30"));
    ASSERT_TRUE(w->windowTitle().contains(QLatin1String("Designer")));
    EXPECT_TRUE(RunFileEditCommand(57601, p));
    EXPECT_TRUE(RunFileEditCommand(57604, p));
    RunPrintSetup(p);
    EXPECT_EQ(asked, (QStringList{"open", "Save Log Design As", "page setup prt1"}));
    asked.clear();
    f->PrintPreview();
    waitForBuild(*f);
    ASSERT_EQ(w->windowTitle(), QStringLiteral("Log Print Preview"));
    RunPrintSetup(p);
    EXPECT_TRUE(RunFileEditCommand(57607, p));
    EXPECT_EQ(asked, (QStringList{"page setup prt", "print"}));
}

// The design's name is in the caption; a name that reads like the preview's
// caption still leaves the window in its design view.
TEST_F(LogDesignerTest, ADesignNamedLikeThePreviewStillSavesAsADesign)
{
    for (const char *name : {"Print Preview", "Previews", "Log Print Preview"}) {
        SCOPED_TRACE(name);
        auto f = open();
        savePath = dir.file(QLatin1String(name));
        f->SaveAsLog();
        ASSERT_EQ(f->windowTitle(), QStringLiteral("Log Designer (%1)").arg(QLatin1String(name)));
        asked.clear();
        QTest::mouseClick(button(*f, QStringLiteral("Preview"), QStringLiteral("save")),
                          Qt::LeftButton);
        const velorin::testing::TestFileEditPorts p =
            velorin::testing::OneFormPorts(f.get(), QStringLiteral("Form30"));
        EXPECT_TRUE(RunFileEditCommand(57604, p));
        RunPrintSetup(p);
        EXPECT_EQ(asked,
                  (QStringList{"Save Log Design As", "Save Log Design As", "page setup prt1"}));
        EXPECT_FALSE(f->inPreview());
        EXPECT_TRUE(close(*f));
    }
}

// A contact picked in the list while the print document is laid out anew
// is told to wait, not that it is missing; once laid out it shows its page.
TEST_F(LogDesignerTest, ContactPickedWhileTheDocumentIsLaidOutWaits)
{
    addContacts(180);
    auto f = open();
    item(*f, QStringLiteral("DATA: Name"))->setCheckState(Qt::Unchecked);
    answers = {QMessageBox::No};
    f->PrintPreview();
    waitForBuild(*f);
    auto *list = f->findChild<QListWidget *>(QStringLiteral("DBList1"));
    ASSERT_GE(list->count(), 200);
    ASSERT_GT(f->printDocument()->PageCount(), 2);
    // The same document again (a page set-up change): the last row is not
    // laid out yet.
    notices.clear();
    f->ResizePage();
    ASSERT_TRUE(f->building());
    list->setCurrentRow(list->count() - 1);
    EXPECT_EQ(notices, QStringList{"Please wait, still processing Print Preview."});
    waitForBuild(*f);
    notices.clear();
    list->setCurrentRow(0);
    list->setCurrentRow(list->count() - 1);
    EXPECT_TRUE(notices.isEmpty()) << notices.join('|').toStdString();
    EXPECT_EQ(f->printDocument()->PreviewPage(), f->printDocument()->PageCount());
}

namespace {

void ClickRow(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    ASSERT_NE(item, nullptr);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

} // namespace

// A click on a contact finds it in the document whether or not it is the
// list's current entry: the first one, and one clicked again after the
// pages were turned.
TEST_F(LogDesignerTest, AClickOnAContactFindsItEvenWhenItIsTheCurrentOne)
{
    addContacts(380);
    auto f = open();
    answers = {QMessageBox::No};
    f->PrintPreview();
    waitForBuild(*f);
    printing::PrintSurface *prt = f->printDocument();
    ASSERT_GE(prt->PageCount(), 2);
    auto *list = f->findChild<QListWidget *>(QStringLiteral("DBList1"));
    auto *panel2 = f->findChild<QLabel *>(QStringLiteral("Panel2"));
    ClickRow(list, 0);
    EXPECT_EQ(panel2->text(), QStringLiteral("QSO Number 1 in order as entered"));
    EXPECT_EQ(g.Report.SelectedQSONumber(), 1);
    const int last = list->count() - 1;
    ClickRow(list, last);
    EXPECT_EQ(prt->PreviewPage(), prt->PageCount());
    f->toolClick(QStringLiteral("miFirst"));
    ASSERT_EQ(prt->PreviewPage(), 1);
    ClickRow(list, last);
    EXPECT_EQ(prt->PreviewPage(), prt->PageCount());
    EXPECT_EQ(g.Report.SelectedQSONumber(), last + 1);
    EXPECT_TRUE(notices.isEmpty()) << notices.join('|').toStdString();
}

// The contact shown picked in the preview's list is the one found in the
// document: a press of the middle or right button leaves it.
TEST_F(LogDesignerTest, OnlyTheLeftButtonMovesThePreviewListsPick)
{
    addContacts(10);
    auto f = open();
    answers = {QMessageBox::No};
    f->PrintPreview();
    waitForBuild(*f);
    auto *list = f->findChild<QListWidget *>(QStringLiteral("DBList1"));
    ASSERT_GE(list->count(), 4);
    ClickRow(list, 0);
    ASSERT_EQ(g.Report.SelectedQSONumber(), 1);
    QListWidgetItem *other = list->item(3);
    const QPoint at = list->visualItemRect(other).center();
    for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton}) {
        QTest::mouseClick(list->viewport(), b, {}, at);
        EXPECT_EQ(list->currentRow(), 0) << int(b);
        EXPECT_FALSE(other->isSelected()) << int(b);
        EXPECT_EQ(g.Report.SelectedQSONumber(), 1) << int(b);
    }
    ClickRow(list, 3);
    EXPECT_EQ(g.Report.SelectedQSONumber(), 4);
}

// A contact low on its page is scrolled into view with its page, whichever
// page was shown before.
TEST_F(LogDesignerTest, AContactLowOnItsPageIsScrolledIntoView)
{
    addContacts(380);
    auto f = open();
    answers = {QMessageBox::No};
    f->PrintPreview();
    waitForBuild(*f);
    f->toolClick(QStringLiteral("puPageWidth"));
    printing::PrintSurface *prt = f->printDocument();
    ASSERT_GE(prt->PageCount(), 2);
    auto *list = f->findChild<QListWidget *>(QStringLiteral("DBList1"));
    auto *view = prt->previewWidget()->findChild<QGraphicsView *>();
    ASSERT_TRUE(view);
    ClickRow(list, 0);
    ASSERT_EQ(prt->PreviewPage(), 1);
    const int pageTop = view->verticalScrollBar()->value();
    // The first page's last contact, then the second page's first.
    int low = 0;
    while (low + 1 < list->count()) {
        ClickRow(list, low + 1);
        if (prt->PreviewPage() != 1)
            break;
        ++low;
    }
    ASSERT_GT(low, 10);
    ASSERT_EQ(prt->PreviewPage(), 2);
    ClickRow(list, low);
    EXPECT_EQ(prt->PreviewPage(), 1);
    EXPECT_GT(view->verticalScrollBar()->value(), pageTop + view->viewport()->height() / 2);
    EXPECT_TRUE(notices.isEmpty()) << notices.join('|').toStdString();
}

// No to the save question at closing leaves the design unmarked: the next
// opening starts from the saved design and its closing asks nothing.
TEST_F(LogDesignerTest, NoToTheSaveQuestionAtClosingLeavesNothingToAskLater)
{
    savePath = dir.file(QStringLiteral("contest"));
    {
        auto f = open();
        f->SaveAsLog();
        EXPECT_TRUE(f->close());
    }
    {
        auto f = open();
        item(*f, QStringLiteral("Log: Grid Lines"))->setCheckState(Qt::Checked);
        answers = {QMessageBox::No};
        EXPECT_TRUE(f->close());
        EXPECT_EQ(questions, QStringList{QStringLiteral("Save changes to Log Design?")});
    }
    auto f = open();
    EXPECT_FALSE(checked(*f).contains(QStringLiteral("Log: Grid Lines")));
    EXPECT_TRUE(f->close());
    EXPECT_EQ(questions.size(), 1);
}

// Without a design file every opening starts from the default design; the
// checks of the last opening that were not saved are gone.
TEST_F(LogDesignerTest, EveryOpeningWithoutADesignFileStartsFromTheDefaultDesign)
{
    QStringList first;
    {
        auto f = open();
        first = checked(*f);
        item(*f, QStringLiteral("Title"))->setCheckState(Qt::Unchecked);
        item(*f, QStringLiteral("Log: Grid Lines"))->setCheckState(Qt::Checked);
        f->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("Field day"));
        auto *pageBox = f->findChild<QLineEdit *>(QStringLiteral("Text2"));
        pageBox->selectAll();
        QTest::keyClicks(pageBox, QStringLiteral("7"));
        EXPECT_EQ(f->designerPreview()->FindText(QStringLiteral("Page 7")), 1);
        answers = {QMessageBox::No};
        EXPECT_TRUE(f->close());
    }
    auto f = open();
    EXPECT_EQ(checked(*f), first);
    EXPECT_TRUE(f->state().design.bTitle);
    EXPECT_TRUE(f->findChild<QLineEdit *>(QStringLiteral("Text1"))->text().isEmpty());
    // The starting page number is the window's own, not kept between openings.
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("Text2"))->text(), QStringLiteral("1"));
    EXPECT_EQ(f->designerPreview()->FindText(QStringLiteral("Page 1")), 1);
    EXPECT_EQ(f->designerPreview()->FindText(QStringLiteral("Page 7")), 0);
    EXPECT_FALSE(f->state().bDesignChanged);
}

// A starting page beyond 16 bits cannot be taken: the pages keep the number
// typed before it.
TEST_F(LogDesignerTest, AStartingPageBeyondSixteenBitsKeepsTheNumberBefore)
{
    auto f = open();
    auto *pageBox = f->findChild<QLineEdit *>(QStringLiteral("Text2"));
    // Pasted whole, so that no shorter number is taken on the way.
    const auto type = [&](const QString &text) {
        QApplication::clipboard()->setText(text);
        pageBox->selectAll();
        QTest::keySequence(pageBox, QKeySequence::Paste);
    };
    type(QStringLiteral("7"));
    EXPECT_EQ(f->designerPreview()->FindText(QStringLiteral("Page 7")), 1);
    type(QStringLiteral("99999"));
    EXPECT_EQ(f->designerPreview()->FindText(QStringLiteral("Page 7")), 1);
    EXPECT_EQ(f->designerPreview()->FindText(QStringLiteral("Page 1")), 0);
    type(QStringLiteral("0"));
    EXPECT_EQ(f->designerPreview()->FindText(QStringLiteral("Page 1")), 1);
}

// Open ends on the list's first entry, whether the dialog read a design or
// was cancelled; a cancel also forgets the stored design.
TEST_F(LogDesignerTest, OpenEndsOnTheFirstEntryOfTheList)
{
    auto f = open();
    const QString saved = dir.file(QStringLiteral("contest.ldf"));
    savePath = saved;
    f->SaveAsLog();
    ASSERT_EQ(g.Reports.LogDefaultScript(), saved);
    auto *list = f->findChild<QListWidget *>(QStringLiteral("List3"));
    auto *button = f->findChild<QPushButton *>(QStringLiteral("Command2"));
    for (const QString &chosen : {saved, QString()}) {
        list->setCurrentItem(item(*f, QStringLiteral("Title")));
        ASSERT_EQ(button->text(), QStringLiteral("Title Font...")) << chosen.toStdString();
        item(*f, QStringLiteral("Log: Grid Lines"))->setCheckState(Qt::Checked);
        answers = {QMessageBox::No};
        openPath = chosen;
        f->toolClick(QStringLiteral("open"));
        EXPECT_EQ(list->currentRow(), 0) << chosen.toStdString();
        EXPECT_EQ(button->text(), QStringLiteral("Header Font...")) << chosen.toStdString();
        EXPECT_EQ(g.Reports.LogDefaultScript(), chosen);
        // The design follows the list as it stands after the opening.
        EXPECT_EQ(f->state().bGridLines, chosen.isEmpty()) << chosen.toStdString();
    }
}

// Values of a design file that name no number leave the design's own:
// the font sizes, colours and switches and the designer's paper.
TEST_F(LogDesignerTest, OpeningADesignWithValuesThatAreNoNumbersKeepsTheDesign)
{
    auto f = open();
    ASSERT_TRUE(f->setProperty("prt1PaperSize", 9));
    const LogElementFont before = f->state().design.fntTitle;
    const char *lines[] = {"FontSizeTitle nan", "FontSizeTitle inf",    "FontColorTitle nan",
                           "FontBoldTitle nan", "FontItalicTitle -inf", "FontStrikeTitle NaN",
                           "Paper 99999"};
    for (const char *line : lines) {
        const QString path = dir.file(QStringLiteral("odd.ldf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("List Title\r\n") + line + "\r\n");
        file.close();
        openPath = path;
        f->toolClick(QStringLiteral("open"));
        ASSERT_EQ(g.Reports.LogDefaultScript(), path) << line;
        const LogElementFont &after = f->state().design.fntTitle;
        EXPECT_EQ(after.iSize, before.iSize) << line;
        EXPECT_EQ(after.lColor, before.lColor) << line;
        EXPECT_EQ(after.bBold, before.bBold) << line;
        EXPECT_EQ(after.bItalic, before.bItalic) << line;
        EXPECT_EQ(after.bStrike, before.bStrike) << line;
        EXPECT_EQ(f->property("prt1PaperSize").toInt(), 9) << line;
        EXPECT_EQ(checked(*f), QStringList{QStringLiteral("Title")}) << line;
    }
}

// Escape stops the build wherever the focus is in the print preview, as
// the window system delivers the key.
TEST_F(LogDesignerTest, EscapeFromTheFocusedControlStopsTheBuild)
{
    addContacts(4000);
    auto f = open();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    answers = {QMessageBox::No};
    f->PrintPreview();
    ASSERT_TRUE(f->building());
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Escape);
    waitForBuild(*f);
    EXPECT_LT(f->printDocument()->PageCount(), 30) << focus->objectName().toStdString();
}

// The designer preview's status panel ends a build with a table on
// "Done" and one without a table empty.
TEST_F(LogDesignerTest, ADesignerPreviewWithoutATableLeavesTheStatusPanelEmpty)
{
    auto f = open();
    auto *panel1 = f->findChild<QLabel *>(QStringLiteral("Panel1"));
    EXPECT_EQ(panel1->text(), QStringLiteral("Done"));
    item(*f, QStringLiteral("Log"))->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(f->state().design.bLog);
    EXPECT_TRUE(panel1->text().isEmpty()) << panel1->text().toStdString();
    f->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    EXPECT_TRUE(panel1->text().isEmpty()) << panel1->text().toStdString();
}

// Print Setup in the design view presses Refresh whether the page set-up
// was left by OK or by Cancel, and the printed log takes the design's paper.
TEST_F(LogDesignerTest, PrintSetupInTheDesignViewRefreshesEvenWhenCancelled)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        auto f = open();
        const velorin::testing::TestFileEditPorts p =
            velorin::testing::OneFormPorts(f.get(), QStringLiteral("Form30"));
        ASSERT_TRUE(f->windowTitle().contains(QLatin1String("Designer")));
        f->printDocument()->setPaperSize(9); // A4, unlike the design's
        const int design = f->designerPreview()->PaperSize();
        ASSERT_NE(design, 9);
        onPageSetup = [ok](printing::PrintSurface &surface) {
            if (ok)
                surface.setPaperSize(5);
            return ok;
        };
        int refreshes = 0;
        QObject::connect(f->findChild<QPushButton *>(QStringLiteral("Command1")),
                         &QPushButton::clicked, [&refreshes] { ++refreshes; });
        RunPrintSetup(p);
        EXPECT_EQ(refreshes, 1);
        EXPECT_EQ(f->printDocument()->PaperSize(), f->designerPreview()->PaperSize());
        EXPECT_EQ(f->designerPreview()->PaperSize(), ok ? 5 : design);
        asked.clear();
    }
}

// The page turned to landscape by the main window's page set-up in the
// designer reaches the print preview built after it.
TEST_F(LogDesignerTest, TheDesignersPageOrientationReachesThePrintPreview)
{
    auto f = open();
    const velorin::testing::TestFileEditPorts p =
        velorin::testing::OneFormPorts(f.get(), QStringLiteral("Form30"));
    onPageSetup = [](printing::PrintSurface &surface) {
        surface.setPageOrientation(1);
        return true;
    };
    RunPrintSetup(p);
    ASSERT_EQ(asked, QStringList{QStringLiteral("page setup prt1")});
    EXPECT_EQ(f->designerPreview()->PageOrientation(), 1);
    f->toolClick(QStringLiteral("printpreview"));
    waitForBuild(*f);
    ASSERT_EQ(f->windowTitle(), QStringLiteral("Log Print Preview"));
    EXPECT_EQ(f->printDocument()->PageOrientation(), 1);
    // Back in the designer and turned upright again: so is the next preview.
    f->toolClick(QStringLiteral("miClose"));
    onPageSetup = [](printing::PrintSurface &surface) {
        surface.setPageOrientation(0);
        return true;
    };
    RunPrintSetup(p);
    f->toolClick(QStringLiteral("printpreview"));
    waitForBuild(*f);
    EXPECT_EQ(f->printDocument()->PageOrientation(), 0);
}

// A page set-up in the print preview that changes the paper lays the
// document out again on that paper, and the designer takes it over.
TEST_F(LogDesignerTest, APageSetUpInThePrintPreviewLaysTheDocumentOutOnTheNewPaper)
{
    addContacts(280);
    auto f = open();
    const velorin::testing::TestFileEditPorts p =
        velorin::testing::OneFormPorts(f.get(), QStringLiteral("Form30"));
    f->toolClick(QStringLiteral("printpreview"));
    waitForBuild(*f);
    ASSERT_EQ(f->windowTitle(), QStringLiteral("Log Print Preview"));
    ASSERT_EQ(f->printDocument()->PaperSize(), 1);
    const int letterPages = f->printDocument()->PageCount();
    ASSERT_GT(letterPages, 2);
    onPageSetup = [](printing::PrintSurface &surface) {
        surface.setPaperSize(5); // Legal: the same width, three inches taller
        return true;
    };
    RunPrintSetup(p);
    ASSERT_EQ(asked, QStringList{QStringLiteral("page setup prt")});
    waitForBuild(*f);
    EXPECT_EQ(f->printDocument()->PaperSize(), 5);
    EXPECT_LT(f->printDocument()->PageCount(), letterPages);
    EXPECT_EQ(f->designerPreview()->PaperSize(), 5);
}

// The print preview of the log window's selection: the selected contacts
// are copied and printed; a page set-up lays the same copy out again, even
// when the log window's selection moved on since; an empty selection falls
// back to the whole log without it.
TEST_F(LogDesignerTest, ThePreviewOfTheLogWindowsSelectionKeepsItsCopyOnAPageSetUp)
{
    auto f = open();
    const velorin::testing::TestFileEditPorts p =
        velorin::testing::OneFormPorts(f.get(), QStringLiteral("Form30"));
    QList<qint64> selected{1, 2, 3};
    selection = [&selected] { return std::optional<QList<qint64>>(selected); };
    g.Report.setUseSelection(true);
    f->toolClick(QStringLiteral("printpreview"));
    waitForBuild(*f);
    EXPECT_TRUE(notices.isEmpty()) << notices.join('|').toStdString();
    EXPECT_EQ(f->contactCalls(), (QStringList{"K0AB", "K1AB", "K2AB"}));
    selected = {4, 5};
    onPageSetup = [](printing::PrintSurface &surface) {
        surface.setPageOrientation(1);
        return true;
    };
    RunPrintSetup(p);
    waitForBuild(*f);
    EXPECT_EQ(f->printDocument()->PageOrientation(), 1);
    EXPECT_EQ(f->contactCalls(), (QStringList{"K0AB", "K1AB", "K2AB"}));
    EXPECT_TRUE(g.Report.useSelection());

    // Nothing selected: told, and the whole log without the selection.
    selected.clear();
    f->toolClick(QStringLiteral("miAllLogs"));
    waitForBuild(*f);
    EXPECT_EQ(notices, QStringList{QStringLiteral("No records found, filter has been removed.")});
    EXPECT_FALSE(g.Report.useSelection());
    EXPECT_EQ(f->contactCalls().size(), 20);
}

// The view tools of the print preview's bar show the view, as those of the
// designer's bar do, and a view chosen there is the designer's on Close.
TEST_F(LogDesignerTest, TheViewToolsOfEitherBarShowTheViewChosen)
{
    auto f = open();
    QToolButton *preview = button(*f, QStringLiteral("Preview"), QStringLiteral("printpreview"));
    ASSERT_TRUE(preview);
    QTest::mouseClick(preview, Qt::LeftButton);
    waitForBuild(*f);
    ASSERT_EQ(f->windowTitle(), QStringLiteral("Log Print Preview"));
    QToolButton *normal = button(*f, QStringLiteral("Print"), QStringLiteral("miNormal"));
    QToolButton *layout = button(*f, QStringLiteral("Print"), QStringLiteral("miPageLayout"));
    ASSERT_TRUE(normal && layout);
    ASSERT_TRUE(normal->isVisible());
    EXPECT_TRUE(layout->isChecked()); // the view the window opened with
    QTest::mouseClick(normal, Qt::LeftButton);
    EXPECT_EQ(f->printDocument()->ZoomMode(), 4);
    EXPECT_TRUE(normal->isChecked());
    EXPECT_FALSE(layout->isChecked());
    QTest::mouseClick(button(*f, QStringLiteral("Print"), QStringLiteral("thumbnail")),
                      Qt::LeftButton);
    EXPECT_EQ(f->printDocument()->ZoomMode(), 1);
    EXPECT_FALSE(normal->isChecked());
    QTest::mouseClick(layout, Qt::LeftButton);
    EXPECT_TRUE(layout->isChecked());
    f->designerPreview()->setZoomMode(4);
    QTest::mouseClick(button(*f, QStringLiteral("Print"), QStringLiteral("miClose")),
                      Qt::LeftButton);
    ASSERT_TRUE(f->windowTitle().startsWith(QLatin1String("Log Designer")));
    EXPECT_EQ(f->designerPreview()->ZoomMode(), 3);
    EXPECT_TRUE(button(*f, QStringLiteral("Preview"), QStringLiteral("miPageLayout"))->isChecked());
    EXPECT_FALSE(button(*f, QStringLiteral("Preview"), QStringLiteral("miNormal"))->isChecked());
}

// The Zoom tool of either bar drops its menu down from its arrow: a zoom
// chosen there sets both controls; a click on the tool itself zooms in.
TEST_F(LogDesignerTest, TheZoomToolsArrowDropsItsMenuOnEitherBar)
{
    auto f = open();
    auto *bar = f->findChild<velorin::designers::DesignerBar *>(QStringLiteral("ActiveBar1"));
    ASSERT_TRUE(bar);
    using velorin::designers::testing::ChooseFromToolMenu;
    ASSERT_TRUE(ChooseFromToolMenu(*f, *bar, QStringLiteral("miZoom"), QStringLiteral("pu200")));
    EXPECT_EQ(f->designerPreview()->ZoomMode(), 0);
    EXPECT_EQ(f->designerPreview()->ZoomPercent(), 200);
    EXPECT_EQ(f->printDocument()->ZoomPercent(), 200);
    QToolButton *zoom = button(*f, QStringLiteral("Preview"), QStringLiteral("miZoom"));
    ASSERT_TRUE(zoom);
    QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(4, zoom->height() / 2));
    EXPECT_EQ(f->designerPreview()->ZoomPercent(), 220);
    EXPECT_EQ(f->printDocument()->ZoomPercent(), 200);

    QTest::mouseClick(button(*f, QStringLiteral("Preview"), QStringLiteral("printpreview")),
                      Qt::LeftButton);
    waitForBuild(*f);
    ASSERT_EQ(f->windowTitle(), QStringLiteral("Log Print Preview"));
    ASSERT_TRUE(ChooseFromToolMenu(*f, *bar, QStringLiteral("miZoom"), QStringLiteral("pu50")));
    EXPECT_EQ(f->printDocument()->ZoomPercent(), 50);
    EXPECT_EQ(f->designerPreview()->ZoomPercent(), 50);
}

// The Filter tool of a new window is off, though the filter of the last
// opening is kept: the tool asks for a filter, and the designer's Print
// Preview prints without one.
TEST_F(LogDesignerTest, TheFilterToolOfANewWindowStartsOff)
{
    {
        auto f = open();
        QTest::mouseClick(button(*f, QStringLiteral("Preview"), QStringLiteral("printpreview")),
                          Qt::LeftButton);
        waitForBuild(*f);
        ASSERT_EQ(f->windowTitle(), QStringLiteral("Log Print Preview"));
        QTest::mouseClick(button(*f, QStringLiteral("Print"), QStringLiteral("miFilter")),
                          Qt::LeftButton);
        waitForBuild(*f);
        ASSERT_EQ(settingsOpened, 1);
        ASSERT_TRUE(button(*f, QStringLiteral("Print"), QStringLiteral("miFilter"))->isChecked());
        ASSERT_TRUE(close(*f));
    }
    auto f = open();
    QTest::mouseClick(button(*f, QStringLiteral("Preview"), QStringLiteral("printpreview")),
                      Qt::LeftButton);
    waitForBuild(*f);
    ASSERT_EQ(f->windowTitle(), QStringLiteral("Log Print Preview"));
    QToolButton *filter = button(*f, QStringLiteral("Print"), QStringLiteral("miFilter"));
    EXPECT_FALSE(filter->isChecked());
    EXPECT_FALSE(f->state().filterOn);
    QTest::mouseClick(filter, Qt::LeftButton);
    waitForBuild(*f);
    EXPECT_EQ(settingsOpened, 2); // the tool asked for the filter again
    EXPECT_TRUE(filter->isChecked());
    EXPECT_TRUE(f->state().filterOn);
}

// The main window's Print Preview of a new window prints without the filter
// of the last opening, as the designer's own tool does.
TEST_F(LogDesignerTest, TheMainWindowsPreviewOfANewWindowPrintsWithoutTheLastFilter)
{
    onSettings = [this] {
        g.Report.setFilter({}, QStringLiteral("call = ?"), {QStringLiteral("K5AB")});
    };
    {
        auto f = open();
        item(*f, QStringLiteral("DATA: Call"))->setCheckState(Qt::Checked);
        QTest::mouseClick(button(*f, QStringLiteral("Preview"), QStringLiteral("printpreview")),
                          Qt::LeftButton);
        waitForBuild(*f);
        QTest::mouseClick(button(*f, QStringLiteral("Print"), QStringLiteral("miFilter")),
                          Qt::LeftButton);
        waitForBuild(*f);
        const QStringList filtered = f->contactCalls();
        ASSERT_FALSE(filtered.isEmpty());
        ASSERT_EQ(filtered.count(QStringLiteral("K5AB")), filtered.size());
        ASSERT_TRUE(close(*f));
    }
    auto f = open();
    item(*f, QStringLiteral("DATA: Call"))->setCheckState(Qt::Checked);
    // The main window's Print Preview calls the window's Printme method by name.
    ASSERT_TRUE(QMetaObject::invokeMethod(f.get(), "PrintmeLog"));
    waitForBuild(*f);
    ASSERT_EQ(f->windowTitle(), QStringLiteral("Log Print Preview"));
    EXPECT_FALSE(button(*f, QStringLiteral("Print"), QStringLiteral("miFilter"))->isChecked());
    EXPECT_FALSE(f->state().filterOn);
    EXPECT_EQ(f->contactCalls().size(), 20);
}

namespace {

// No log window: nothing selected, no grid to take the columns from.
struct NoLogWindow final : LogReportServices
{
    int logSelectionCount() override { return 0; }
    QList<qint64> selectedIds() override { return {}; }
    std::optional<QJsonObject> logGridLayout() override { return std::nullopt; }
    void askDymo(QObject *, std::function<void(bool)> answer) override { answer(false); }
};

} // namespace

// Save As with a design name typed without its extension: the design it
// would replace is named in the question before it is overwritten, and No
// keeps it.
TEST(LogDesignerSaveAs, AsksBeforeReplacingTheDesignOfTheNameTyped)
{
    velorin::testing::MainWindowFixture f;
    velorin::testing::UseScratchHome(f.tmp);
    f.g.Log.setPath(f.tmp.file(QStringLiteral("Logbook.db")));
    ASSERT_TRUE(CreateEmptyLogbook(f.g.Log.path()));
    f.g.Log.setLogName(QStringLiteral("Main"));
    auto w = f.makeWindow();
    f.start(*w, 1);
    w->messageBox = [](const QString &, int, int) { return int(QMessageBox::Ok); };
    RegisterLogReports(*w, f.g, std::make_shared<NoLogWindow>());
    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenLogDesigner")));
    QWidget *loaded = w->opener().loadedForm(QStringLiteral("Form30"));
    ASSERT_TRUE(loaded);
    auto *designer = qobject_cast<Form30 *>(loaded);
    if (!designer)
        designer = loaded->findChild<Form30 *>();
    ASSERT_TRUE(designer);
    f.tmp.makeFolder(QStringLiteral("logs"));
    f.tmp.writeFile(QStringLiteral("logs/club.ldf"), "kept");
    const velorin::testing::SaveDialogTyping typing(QStringLiteral("club"), QMessageBox::No);
    designer->SaveAsLog();
    const QStringList &questions = typing.questions();
    ASSERT_EQ(questions.size(), 1) << questions.join('|').toStdString();
    EXPECT_TRUE(questions.first().contains(QLatin1String("club.ldf")))
        << questions.first().toStdString();
    EXPECT_EQ(f.tmp.readFile(QStringLiteral("logs/club.ldf")), "kept");
}
