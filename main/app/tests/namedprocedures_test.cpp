// The commands of the main window call some of their windows' procedures by
// name through the meta-object; a name the window does not export is a
// command that silently does nothing. Every window of the wired program is
// opened, inside the main window and outside it, and looked at.
#include "wiredstart.h"

#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/commands/formnames.h"
#include "main/mainwindow/windowhelpers.h"
#include "main/mainwindow/windowopener.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPrintPreviewDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace velorin;

// Each form and the procedures the file, edit, print and select commands
// ask it for by name, as their signatures.
struct NamedCalls
{
    const char *form;
    std::initializer_list<const char *> signatures;
};

const NamedCalls kNamedCalls[] = {
    {FormName::QslDesigner,
     {"SaveQslScript()", "NewQSLDesign()", "OpenQslScript(bool)", "SaveAsQslScript()", "DoPrint()",
      "ShowPrinterDialog(QString)", "PrintPreview()"}},
    {FormName::LabelDesigner,
     {"SaveQslScript()", "NewQSLDesign()", "RemoteOpenQslScript()", "SaveAsQslScript()",
      "DoPrint()"}},
    {FormName::LogDesigner,
     {"OpenLogDesignFile()", "OpenAskingToSave()", "SaveAsLog()", "DoPrint()",
      "ShowPrinterDialog(QString)", "ResizePage()"}},
    {FormName::DXTracker, {"SaveMe()", "ResetMe()", "LoadMe(bool)", "SaveMeAs()"}},
    {FormName::DXTrackerOutside, {"SaveMe()", "ResetMe()", "LoadMe(bool)", "SaveMeAs()"}},
    {FormName::LogWindow,
     {"LogFindQSO()", "UndoText()", "DoCopy()", "DoPaste()", "DoCut()", "DoTBDSelectAll()"}},
    {FormName::LogWindowOutside,
     {"LogFindQSO()", "UndoText()", "DoCopy()", "DoPaste()", "DoCut()", "DoTBDSelectAll()"}},
    {FormName::InstantWebPage, {"CopySelection()", "SelectAllPage()"}},
    {FormName::Notepad, {"pasteText(QString)"}},
    {FormName::EntityStatusGrid, {"Printsetup()"}},
};

// The windows Print (1063) is enabled for: each prints itself.
const char *const kPrintingForms[] = {FormName::QslDesigner,       FormName::LogDesigner,
                                      FormName::LabelDesigner,     FormName::EntityStatusGrid,
                                      FormName::EntityGrid,        FormName::SpotManager,
                                      FormName::SpotManagerOutside};

void OpenEveryWindow(MDIForm1 &w)
{
    for (const QString &opener : w.opener().registeredOpeners())
        w.opener().open(opener);
    QTest::qWait(0);
}

QWidget *Content(MDIForm1 &w, const char *form)
{
    return ContentOf(w.opener().loadedForm(QLatin1String(form)));
}

} // namespace

TEST(NamedProcedures, EveryWindowHasTheProceduresTheCommandsCallByName)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart s;
    ASSERT_TRUE(s.loadsReadyWithNoWindows());
    velorin::testing::ModalDialogCloser closer;
    // Opening one build of a window closes the other: each is looked at
    // while it is open.
    QStringList seen;
    const auto lookAtOpenWindows = [&] {
        for (const NamedCalls &row : kNamedCalls) {
            QWidget *form = Content(*s.window, row.form);
            if (!form)
                continue;
            seen << QLatin1String(row.form);
            for (const char *signature : row.signatures)
                EXPECT_GE(form->metaObject()->indexOfMethod(
                              QMetaObject::normalizedSignature(signature).constData()),
                          0)
                    << row.form << " " << signature;
        }
        for (const char *name : kPrintingForms)
            if (QWidget *form = Content(*s.window, name)) {
                seen << QLatin1String(name);
                EXPECT_TRUE(PrintMethodOf(*form).isValid()) << name << " cannot be printed";
            }
    };
    OpenEveryWindow(*s.window);
    lookAtOpenWindows();
    s.g.outside().setText(QLatin1String(kEveryOutsideToken));
    OpenEveryWindow(*s.window);
    lookAtOpenWindows();
    closer.stop();
    for (const NamedCalls &row : kNamedCalls)
        EXPECT_TRUE(seen.contains(QLatin1String(row.form))) << row.form << " did not open";
    for (const char *name : kPrintingForms)
        EXPECT_TRUE(seen.contains(QLatin1String(name))) << name << " did not open";
    velorin::testing::CloseFrameWindows(s.window.get());
    s.window->close();
}

// Print with the spot manager active, in the main window and outside it:
// the spot list's preview comes up.
TEST(NamedProcedures, PrintPreviewsTheSpotListInEitherBuild)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart s;
    ASSERT_TRUE(s.loadsReadyWithNoWindows());
    QStringList previews;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&previews] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            if (qobject_cast<QPrintPreviewDialog *>(m))
                previews << m->windowTitle();
            m->close();
        }
    });
    closer.start(20);
    QAction *print = s.window->commandBars().action(CommandId::Print);
    ASSERT_TRUE(print);
    for (const bool outside : {false, true}) {
        SCOPED_TRACE(outside ? "outside" : "inside");
        previews.clear();
        s.g.outside().setText(outside ? QStringLiteral("|6|") : QString());
        ASSERT_TRUE(s.window->opener().open(QStringLiteral("OpenSpotManager")));
        QWidget *host = s.window->opener().loadedForm(
            QLatin1String(outside ? FormName::SpotManagerOutside : FormName::SpotManager));
        ASSERT_TRUE(host);
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return s.window->activeFormName() == host->objectName(); }, kWaitMs))
            << s.window->activeFormName().toStdString();
        print->trigger();
        EXPECT_EQ(previews, QStringList{QStringLiteral("Spot List Print Preview")});
    }
    closer.stop();
    velorin::testing::CloseFrameWindows(s.window.get());
    s.window->close();
}
