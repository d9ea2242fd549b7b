/*
 * Drives the File and Edit commands by their numeric ids against fake windows and checks which
 * window each one reaches. A helper struct builds a real Qt form with one line edit and wires the
 * ports, so that the commands see that form as the active window and find it by object name. A
 * command then either calls a procedure of the form by name, which the form writes to its list, or
 * works on the text of the line edit. The clipboard is shared by the whole process, so tests fill
 * it themselves before they read it.
 */
#include "main/canvas/objectnames.h"
#include "main/mainwindow/commands/fileedit.h"
#include "main/mainwindow/commands/tests/oneformports.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace velorin;

namespace {

// A window with the public procedures the commands call by name.
class FakeForm : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    // Grows in call order and is not emptied by a command, so a test reads both the order and the
    // number of calls from it.
    QStringList calls;
    Q_INVOKABLE void LogFindQSO() { calls << QStringLiteral("LogFindQSO"); }
    Q_INVOKABLE void NewQSLDesign() { calls << QStringLiteral("NewQSLDesign"); }
    Q_INVOKABLE void SaveQslScript() { calls << QStringLiteral("SaveQslScript"); }
    Q_INVOKABLE void DoCopy() { calls << QStringLiteral("DoCopy"); }
    Q_INVOKABLE void OpenQslScript(bool force) { calls << QStringLiteral("Open %1").arg(force); }
    Q_INVOKABLE void LoadMe(bool here) { calls << QStringLiteral("LoadMe %1").arg(here); }
    // Qt finds an invokable by name and parameter types together, so the two overloads leave
    // different marks: "setup prt" for text, "setup #1" for a number.
    Q_INVOKABLE void ShowPrinterDialog(const QString &c) { calls << QStringLiteral("setup ") + c; }
    // Same name, another parameter type: never taken for the one above.
    Q_INVOKABLE void ShowPrinterDialog(int c) { calls << QStringLiteral("setup #%1").arg(c); }
};

// The Notepad's own paste onto its shown page.
class FakeNotepad : public FakeForm
{
    Q_OBJECT

public:
    using FakeForm::FakeForm;
    Q_INVOKABLE void pasteText(const QString &text) { calls << QStringLiteral("paste ") + text; }
};

// The form type is a parameter because a form with pasteText takes a paste itself, while a plain
// FakeForm leaves it to the line edit. The port callbacks capture this, so an object has to stay
// where it was built; the test that keeps several holds them by pointer.
template <class Form> struct WindowsOf
{
    Form form;
    QLineEdit *edit;
    ActiveWindow active;
    velorin::testing::TestFileEditPorts p;

    WindowsOf(const char *name, const char *caption)
    {
        form.setObjectName(QLatin1String(name));
        form.setWindowTitle(QLatin1String(caption));
        auto *layout = new QVBoxLayout(&form);
        edit = new QLineEdit(&form);
        layout->addWidget(edit);
        form.show();
        edit->setFocus();
        active = {form.objectName(), form.windowTitle(), &form};
        // active is read at each call, so a test can change its caption after construction and the
        // next command sees the new one.
        p.on.active = [this] { return active; };
        p.on.form = [this](const QString &n) -> QWidget * {
            return n == form.objectName() ? &form : nullptr;
        };
        p.on.moveOutside = [] { return QStringLiteral("||"); };
    }
};

using Windows = WindowsOf<FakeForm>;

} // namespace

TEST(FileEdit, PastedPictureIsNamedBySecondsSinceMidnight)
{
    // 12 * 3600 + 34 * 60 + 56 = 43200 + 2040 + 56 = 45296.
    EXPECT_EQ(canvas::TimedName(QStringLiteral("bmp"), QTime(12, 34, 56)),
              QStringLiteral("bmp45296"));
    EXPECT_EQ(canvas::TimedName(QStringLiteral("bmp"), QTime(0, 0, 7)), QStringLiteral("bmp7"));
}

TEST(FileEdit, CommandsGoToTheWindowTheOperatorWorksIn)
{
    Windows log("Form23", "Log: Main");
    EXPECT_TRUE(RunFileEditCommand(57636, log.p));
    EXPECT_TRUE(RunFileEditCommand(57634, log.p));
    EXPECT_EQ(log.form.calls, (QStringList{"LogFindQSO", "DoCopy"}));

    Windows designer("Form28", "QSL Card Designer");
    RunFileEditCommand(57600, designer.p);
    RunFileEditCommand(57603, designer.p);
    EXPECT_EQ(designer.form.calls, (QStringList{"NewQSLDesign", "SaveQslScript"}));
    // Its print preview is left alone by New and Save.
    designer.active.caption = QStringLiteral("QSL Card Print Preview");
    designer.form.setProperty("inPreview", true);
    RunFileEditCommand(57600, designer.p);
    // Still the two calls from before the preview; a third would mean that New had reached the
    // designer.
    EXPECT_EQ(designer.form.calls.size(), 2);

    // The main window itself: every name test fails.
    Windows main("MDIForm1", "Velorin (LOGBOOK: Main) K1ABC US");
    for (int id : {57601, 57604, 57607, 57636, 57643})
        RunFileEditCommand(id, main.p);
    EXPECT_TRUE(main.form.calls.isEmpty());
    EXPECT_FALSE(RunFileEditCommand(1050, main.p));
}

// The main window's and the log window's captions carry the log's name: a
// name holding another window's caption reaches none of those windows.
TEST(FileEdit, ALogsNameInTheCaptionReachesNoOtherWindow)
{
    // The log names hold words that also occur in other windows' captions, such as Notepad in
    // Internet Morse Notepad; matching on a part of the caption would pick the wrong window.
    const struct
    {
        const char *name, *caption;
    } cases[] = {
        {"MDIForm1", "Velorin (LOGBOOK: Main) (LOG: Packet contest) K1ABC US"},
        {"Form23", "Log: Packet contest"},
        {"Form23", "Log: Internet Morse Notepad"},
        {"MDIForm1", "Velorin (LOG: QSL Card Design Label Design DX Tracker) K1ABC US"},
        {"Form23", "Log: Great Circle Map Instant"},
    };
    QClipboard *clip = QGuiApplication::clipboard();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        Windows active(c.name, c.caption);
        // Every window the commands reach, open, its box holding its text.
        std::vector<std::unique_ptr<Windows>> others;
        for (const char *name : {"Form3", "Form5", "Form2", "Form74", "Form28", "Form32", "Form57",
                                 "Form78", "Form7", "Form8"}) {
            others.push_back(std::make_unique<Windows>(name, "other"));
            others.back()->edit->setText(QStringLiteral("ABCD"));
            others.back()->edit->selectAll();
        }
        // Replaces the lookup that knows just the active form: a wrong choice now gets a real
        // window and leaves a trace, where a null would hide it. others is held by reference, so
        // the callback is good for this pass of the loop.
        active.p.on.form = [&others](const QString &n) -> QWidget * {
            for (const auto &o : others)
                if (o->form.objectName() == n)
                    return &o->form;
            return nullptr;
        };
        for (int id : {57600, 57603, 57643}) {
            clip->setText(QStringLiteral("XY"));
            RunFileEditCommand(id, active.p);
        }
        clip->setText(QStringLiteral("XY"));
        RunFileEditCommand(57637, active.p);
        RunFileEditCommand(57634, active.p);
        // A copy from a wrong window would have put its selected ABCD here in place of XY.
        EXPECT_EQ(clip->text(), QStringLiteral("XY"));
        for (const auto &o : others) {
            EXPECT_EQ(o->edit->text(), QStringLiteral("ABCD"))
                << o->form.objectName().toStdString();
            EXPECT_TRUE(o->form.calls.isEmpty()) << o->form.objectName().toStdString();
        }
    }
}

// The log window outside, under its own token or the Quick Log's old one
// (which Station Settings writes while the Quick Log is preferred).
TEST(FileEdit, CopyReachesTheLogWindowOutsideUnderEitherToken)
{
    for (const char *list : {"|||23|", "|||65|"}) {
        SCOPED_TRACE(list);
        Windows log("Form85", "Log: Main");
        // The window is Form85 in both passes; only the number in the list, 23 or 65, differs.
        log.p.on.moveOutside = [list] { return QLatin1String(list); };
        EXPECT_TRUE(RunFileEditCommand(57634, log.p));
        EXPECT_EQ(log.form.calls, (QStringList{"DoCopy"}));
    }
}

// Procedures with one parameter are found by their name and its type.
TEST(FileEdit, CommandsWithAnArgumentReachTheirProcedure)
{
    Windows qsl("Form28", "QSL Card Designer (Template a.qtt)");
    RunFileEditCommand(57601, qsl.p);
    RunPrintSetup(qsl.p);
    // The bool arrives as true and prints as 1; "setup prt" without a # shows that the text
    // overload ran.
    EXPECT_EQ(qsl.form.calls, (QStringList{"Open 1", "setup prt"}));

    Windows tracker("Form57", "DX Tracker");
    RunFileEditCommand(57601, tracker.p);
    EXPECT_EQ(tracker.form.calls, QStringList{"LoadMe 0"});

    QGuiApplication::clipboard()->setText(QStringLiteral("73"));
    // FakeNotepad has pasteText, so the paste goes there and the focused box stays empty.
    WindowsOf<FakeNotepad> notes("Form74", "Notepad");
    RunFileEditCommand(57637, notes.p);
    EXPECT_EQ(notes.form.calls, QStringList{"paste 73"});
    EXPECT_TRUE(notes.edit->text().isEmpty()) << "pasted twice";
}

TEST(FileEdit, CutAndCopyOfText)
{
    QClipboard *clip = QGuiApplication::clipboard();
    Windows notes("Form74", "Notepad");
    notes.edit->setText(QStringLiteral("CQ DX de K1ABC"));
    // Two characters from index 3 of "CQ DX de K1ABC" are "DX"; cutting them leaves the spaces on
    // both sides of the gap.
    notes.edit->setSelection(3, 2);
    RunFileEditCommand(57634, notes.p);
    EXPECT_EQ(clip->text(), QStringLiteral("DX"));
    RunFileEditCommand(57635, notes.p);
    EXPECT_EQ(notes.edit->text(), QStringLiteral("CQ  de K1ABC"));
    EXPECT_EQ(clip->text(), QStringLiteral("DX"));

    // Cut with an empty control does nothing.
    clip->setText(QStringLiteral("kept"));
    notes.edit->clear();
    RunFileEditCommand(57635, notes.p);
    EXPECT_EQ(clip->text(), QStringLiteral("kept"));

    // Paste into the Notepad.
    notes.edit->setText(QStringLiteral("73 "));
    notes.edit->end(false);
    RunFileEditCommand(57637, notes.p);
    EXPECT_EQ(notes.edit->text(), QStringLiteral("73 kept"));
}

// The Internet Cluster window: Copy takes the selection of its active box
// (the clipboard cleared first), Paste puts the clipboard's text there.
TEST(FileEdit, CopyAndPasteInTheInternetCluster)
{
    QClipboard *clip = QGuiApplication::clipboard();
    Windows web("Form5", "Internet Cluster");
    web.edit->setText(QStringLiteral("DX de W3LPL: 14025.0 JA1ABC"));
    // Index 21 is the J after "14025.0 ", and six characters from there make JA1ABC.
    web.edit->setSelection(21, 6);
    RunFileEditCommand(57634, web.p);
    EXPECT_EQ(clip->text(), QStringLiteral("JA1ABC"));
    clip->setText(QStringLiteral("K1ABC"));
    // Drops the selection left from the copy; otherwise the paste would replace JA1ABC instead of
    // following it.
    web.edit->end(false);
    RunFileEditCommand(57637, web.p);
    EXPECT_EQ(web.edit->text(), QStringLiteral("DX de W3LPL: 14025.0 JA1ABCK1ABC"));
}

#include "fileedit_test.moc"
