/*
 * Carries out the File and Edit commands on the window the operator works in, and answers whether
 * they apply there. RunFileEditCommand picks a run function by id; that function asks the ports
 * for the active window, matches its form name and then calls the window's own procedure by name,
 * or works on its Pic canvas or focused text box. FileCommandApplies and CanvasEditApplies serve
 * the greying in UpdateCommandState and see only name and caption, so support for a further window
 * has to be added on both sides. RunPrintSetup is a separate entry with its own branch per form.
 */
#include "main/mainwindow/commands/fileedit.h"

#include "main/canvas/canvascontrol.h"
#include "main/canvas/objectnames.h"
#include "main/canvas/pastepicture.h"
#include "main/core/outsidewindowset.h"
#include "main/core/widgets/focusedtext.h"
#include "main/mainwindow/commands/formnames.h"
#include "main/mainwindow/windowopener.h"
#include "platform/datafolder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QMetaObject>
#include <QWidget>

#include <algorithm>

namespace velorin {

namespace {

using canvas::Pic;

// The windows' own procedures are called by name; a window that has not
// got the procedure is left alone.
bool call(QWidget *form, const char *method)
{
    // A null form or an unknown procedure gives false, which most callers ignore. The direct
    // connection means the procedure has finished on return; RunPrintSetup depends on that when it
    // reads properties straight afterwards.
    return form && QMetaObject::invokeMethod(form, method, Qt::DirectConnection);
}

// The procedure is looked up by its name and its one parameter's type: a
// Q_ARG inside a template would name the type "T" and match nothing.
template <typename T> bool call(QWidget *form, const char *method, const T &arg)
{
    if (!form)
        return false;
    const QMetaType type = QMetaType::fromType<T>();
    const QMetaObject *meta = form->metaObject();
    // A class's own methods come after those it inherits, so counting down finds a window's own
    // version before a base class's of the same name.
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = meta->method(i);
        // The parameter type must match exactly, with no conversion: passing true finds a
        // procedure taking a bool, not one taking an int.
        if (m.name() == method && m.parameterCount() == 1 && m.parameterMetaType(0) == type)
            return m.invoke(form, Qt::DirectConnection, QArgument<T>(type.name(), arg));
    }
    return false;
}

ActiveWindow activeNow(const FileEditPorts &p)
{
    // Asked afresh on each call, so a run function that tests several windows in turn sees a
    // change of active window made by an earlier step.
    return p.active();
}

// The commands tell the window by its name, never by its caption: that
// carries the operator's names (a log's, a design's).
bool activeIs(const FileEditPorts &p, std::initializer_list<const char *> names)
{
    return FormIs(activeNow(p).name, names);
}

// A designer showing its design; its print preview is left alone.
bool designing(const ActiveWindow &a, const char *name)
{
    // A window that lacks the property reads as false and so counts as designing; a missing form
    // does not.
    return a.name == QLatin1String(name) && a.form && !a.form->property("inPreview").toBool();
}

bool activeDesigning(const FileEditPorts &p, const char *name)
{
    return designing(activeNow(p), name);
}

QWidget *form(const FileEditPorts &p, const char *name)
{
    // The result is handed on untested in many places, because call, canvasOf and focusOf all
    // accept null.
    return p.form(QLatin1String(name));
}

// The inside or the outside build, as the outside-window set chooses.
QWidget *formInUse(const FileEditPorts &p, int token, const char *inside, const char *outside)
{
    // The token is the window's number in the outside-window set and must belong to the pair of
    // names passed with it: 8 goes with the map, 2 with the Morse window.
    const bool out = IsOutside(p.moveOutside(), token);
    return form(p, out ? outside : inside);
}

QWidget *logWindowInUse(const FileEditPorts &p)
{
    // The log window has its own question to the set instead of a token.
    return form(p, HoldsLogWindows(p.moveOutside()) ? FormName::LogWindowOutside
                                                    : FormName::LogWindow);
}

bool activeIsLogWindow(const FileEditPorts &p)
{
    // The name is read once, so both comparisons concern the same window.
    const QString n = activeNow(p).name;
    return n == QLatin1String(FormName::LogWindow) ||
           n == QLatin1String(FormName::LogWindowOutside);
}

// The window's drawing canvas; a designer's hidden print canvas (Pic2) is
// nearer the top of its children and must not take the commands.
Pic *canvasOf(QWidget *w)
{
    return w ? w->findChild<Pic *>(QStringLiteral("Pic1")) : nullptr;
}

void canvasCopy(QWidget *w)
{
    if (Pic *pic = canvasOf(w))
        pic->CopyToClipboard(QString());
}

QWidget *trackerInUse(const FileEditPorts &p)
{
    // Callers first make sure that a tracker is active; for another window this would simply pick
    // the outside one.
    return activeNow(p).name == QLatin1String(FormName::DXTracker)
               ? form(p, FormName::DXTracker)
               : form(p, FormName::DXTrackerOutside);
}

QWidget *focusOf(QWidget *w)
{
    // A window remembers its focus child even while a menu or another window has the keyboard, so
    // the command still finds the box the operator was in.
    return w ? w->focusWidget() : nullptr;
}

QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

// Copies the selection of a window's active text control; the clipboard is
// emptied first when `emptyFirst`.
void copySelection(QWidget *w, bool emptyFirst)
{
    const FocusedText control(focusOf(w));
    if (!control.isText())
        return;
    control.copy(emptyFirst);
    // Gives the keyboard back to the box after the command, so typing can go on there.
    control.control()->setFocus();
}

void pasteText(QWidget *w)
{
    const FocusedText control(focusOf(w));
    if (!control.isText())
        return;
    control.paste();
    control.control()->setFocus();
}

// The designers' own paste: one procedure for Ctrl+V and Edit Paste.
void pastePicture(const FileEditPorts &p, QWidget *designer, const QString &folder)
{
    // There are three outcomes: an error is shown to the operator, a named object marks the design
    // as changed, and a result with neither leaves the design unmarked without a message.
    Pic *pic = canvasOf(designer);
    if (!pic)
        return;
    const canvas::PastedPicture pasted = canvas::PastePictureObject(*pic, folder, p.now());
    if (!pasted.error.isEmpty())
        p.message(pasted.error);
    else if (!pasted.name.isEmpty())
        designer->setProperty("bDesignChanged", true);
}

void runNewOrSave(const FileEditPorts &p, bool save)
{
    // These are separate tests, not a chain, and a designer in print preview passes none of them.
    // The two designers share the procedure names, so one choice of name serves both.
    if (activeDesigning(p, FormName::QslDesigner))
        call(form(p, FormName::QslDesigner), save ? "SaveQslScript" : "NewQSLDesign");
    if (activeDesigning(p, FormName::LabelDesigner))
        call(form(p, FormName::LabelDesigner), save ? "SaveQslScript" : "NewQSLDesign");
    if (activeIs(p, {FormName::DXTracker, FormName::DXTrackerOutside}))
        call(trackerInUse(p), save ? "SaveMe" : "ResetMe");
}

void runByName(const FileEditPorts &p, int id)
{
    // Unlike runNewOrSave, this takes the active window once and works on that very form, so the
    // name tested and the form called belong together.
    const ActiveWindow a = activeNow(p);
    const QString n = a.name;
    const auto is = [&n](const char *name) { return n == QLatin1String(name); };
    if (is(FormName::LabelDesigner)) {
        // Only opening needs the designer to be showing its design; Save As and Print also run
        // from its print preview.
        if (id == 57601 && designing(a, FormName::LabelDesigner))
            call(a.form, "RemoteOpenQslScript");
        else if (id == 57604)
            call(a.form, "SaveAsQslScript");
        else if (id == 57607)
            call(a.form, "DoPrint");
    } else if (is(FormName::QslDesigner)) {
        // The argument selects the lookup by parameter type, as this designer's procedure takes
        // one bool where the label designer's takes nothing.
        if (id == 57601 && designing(a, FormName::QslDesigner))
            call(a.form, "OpenQslScript", true);
        else if (id == 57604)
            call(a.form, "SaveAsQslScript");
        else if (id == 57607)
            call(a.form, "DoPrint");
    } else if (is(FormName::LogDesigner)) {
        if (id == 57601 && designing(a, FormName::LogDesigner))
            call(a.form, "OpenAskingToSave");
        else if (id == 57604)
            call(a.form, "SaveAsLog");
        else if (id == 57607)
            call(a.form, "DoPrint");
    } else if (is(FormName::DXTracker) || is(FormName::DXTrackerOutside)) {
        // The false is needed to find LoadMe by its bool parameter. Print has no branch for the
        // trackers and does nothing there.
        if (id == 57601)
            call(a.form, "LoadMe", false);
        else if (id == 57604)
            call(a.form, "SaveMeAs");
    } else if (id == 57636 && (is(FormName::LogWindow) || is(FormName::LogWindowOutside))) {
        call(a.form, "LogFindQSO");
    }
}

void runUndo(const FileEditPorts &p)
{
    for (const char *name : {FormName::QslDesigner, FormName::LabelDesigner}) {
        if (!activeDesigning(p, name))
            continue;
        QWidget *designer = form(p, name);
        // Dropped even when there turns out to be nothing to undo.
        if (designer)
            designer->setProperty("bJustCut", false);
        // The object comes back; a box the designer draws needs a repaint.
        if (Pic *pic = canvasOf(designer); pic && pic->Undo()) {
            // Redraw and the changed mark follow only a successful Undo, so an idle command does
            // not make the design look edited.
            pic->Redraw();
            designer->setProperty("bDesignChanged", true);
        }
        if (designer)
            designer->setFocus();
    }
    if (activeIsLogWindow(p))
        call(activeNow(p).form, "UndoText");
}

void runCopy(const FileEditPorts &p)
{
    if (activeIs(p, {FormName::InstantWebPage, FormName::InstantWebPageOutside}))
        call(form(p, FormName::InstantWebPage), "CopySelection");
    // The Notepad copies without emptying the clipboard first; the Morse window and the two
    // cluster windows empty it.
    if (activeIs(p, {FormName::Notepad}))
        copySelection(activeNow(p).form, false);
    if (activeIs(p, {FormName::DXTracker, FormName::DXTrackerOutside}))
        canvasCopy(trackerInUse(p));
    if (activeDesigning(p, FormName::QslDesigner))
        canvasCopy(form(p, FormName::QslDesigner));
    if (activeDesigning(p, FormName::LabelDesigner))
        canvasCopy(form(p, FormName::LabelDesigner));
    // Matched on the whole caption, so a longer title copies nothing. CanvasEditApplies makes the
    // same comparison and also requires the form name, here Form50.
    if (activeNow(p).caption == QLatin1String("WAS"))
        canvasCopy(form(p, "Form50"));
    if (activeNow(p).caption == QLatin1String("WAC"))
        canvasCopy(form(p, "Form51"));
    if (activeIs(p, {FormName::Map, FormName::MapOutside}))
        canvasCopy(formInUse(p, 8, FormName::Map, FormName::MapOutside));
    if (activeIs(p, {FormName::MorseCode, FormName::MorseCodeOutside}))
        copySelection(formInUse(p, 2, FormName::MorseCode, FormName::MorseCodeOutside), true);
    if (activeIs(p, {FormName::InternetCluster}))
        copySelection(form(p, FormName::InternetCluster), true);
    if (activeIs(p, {FormName::PacketCluster}))
        copySelection(form(p, FormName::PacketCluster), true);
    // The log window does its own copying, whichever of its controls has the focus.
    if (activeIsLogWindow(p))
        call(logWindowInUse(p), "DoCopy");
}

// Text windows get the text in the focused box, designers a picture on the canvas. The Notepad is
// first offered the text through its own procedure; the focused box is used only when that call
// fails, so the text does not go in twice.
void runPaste(const FileEditPorts &p)
{
    // Each designer passes its own picture folder: the suite's QSL folder here, "bmps" under the
    // data folder for labels.
    if (activeDesigning(p, FormName::QslDesigner))
        pastePicture(p, form(p, FormName::QslDesigner), platform::SuiteQslFolder(p.dataFolder()));
    if (activeDesigning(p, FormName::LabelDesigner))
        pastePicture(p, form(p, FormName::LabelDesigner), p.dataFolder() + QStringLiteral("/bmps"));
    if (activeIs(p, {FormName::PacketCluster}))
        pasteText(form(p, FormName::PacketCluster));
    if (activeIs(p, {FormName::InternetCluster}))
        pasteText(form(p, FormName::InternetCluster));
    if (activeIs(p, {FormName::MorseCode, FormName::MorseCodeOutside}))
        pasteText(formInUse(p, 2, FormName::MorseCode, FormName::MorseCodeOutside));
    // The Notepad takes it on its shown page, wherever its focus is.
    if (activeIs(p, {FormName::Notepad}) && clipboard() &&
        !call(form(p, FormName::Notepad), "pasteText", clipboard()->text()))
        pasteText(form(p, FormName::Notepad));
    if (activeIsLogWindow(p))
        call(logWindowInUse(p), "DoPaste");
}

void runCut(const FileEditPorts &p)
{
    const ActiveWindow a = activeNow(p);
    QWidget *focus = focusOf(a.form);
    // The log grid, on a cell with a value, cuts its contacts.
    if (focus && focus->objectName() == QLatin1String("TDBGrid1")) {
        // A focus widget that has the grid's name but is no item view gives null and cuts nothing.
        auto *grid = qobject_cast<QAbstractItemView *>(focus);
        if (grid && !grid->currentIndex().data().toString().isEmpty() && activeIsLogWindow(p))
            call(logWindowInUse(p), "DoCut");
        // Leaves in either case, so a grid on an empty cell never reaches the text cut below,
        // which would clear the clipboard.
        return;
    }
    // A box that cannot be changed keeps the clipboard as it is too.
    const FocusedText control(focus);
    // All the refusals come before the clipboard is cleared; an empty box therefore costs the
    // operator nothing already copied.
    if (!control.isText() || control.readOnly() || control.text().isEmpty() || !clipboard())
        return;
    clipboard()->clear();
    control.cut();
    control.control()->setFocus();
}

} // namespace

bool FileCommandApplies(int id, const QString &n, const QString &caption)
{
    const auto is = [&n](std::initializer_list<const char *> names) {
        return std::any_of(names.begin(), names.end(),
                           [&n](const char *name) { return n == QLatin1String(name); });
    };
    const auto says = [&caption](const char *text) {
        return caption.contains(QLatin1String(text));
    };
    // The trackers qualify by name alone, whatever their caption says.
    const bool tracker = is({FormName::DXTracker, FormName::DXTrackerOutside});
    switch (id) {
    case 57600:
    case 57603:
        // By caption: a designer's print preview has nothing to make anew.
        return tracker || (is({FormName::QslDesigner}) && says("QSL Card Design")) ||
               (is({FormName::LabelDesigner}) && says("Label Design"));
    case 57601:
        // The caption only has to contain the words, so a title that adds the design's name still
        // matches. The log designer needs just "Design".
        return tracker || (is({FormName::QslDesigner}) && says("QSL Card Design")) ||
               (is({FormName::LabelDesigner}) && says("Label Design")) ||
               (is({FormName::LogDesigner}) && says("Design"));
    case 57604:
        // By name only, print preview included, in line with runByName, which saves from there
        // too.
        return tracker ||
               is({FormName::QslDesigner, FormName::LabelDesigner, FormName::LogDesigner});
    case 1062:
        // These are the four forms RunPrintSetup has a branch for.
        return is({FormName::EntityStatusGrid, FormName::QslDesigner, FormName::LogDesigner,
                   FormName::LabelDesigner});
    default:
        return false;
    }
}

bool CanvasEditApplies(int id, const QString &n, const QString &caption)
{
    const auto says = [&caption](const char *text) {
        return caption.contains(QLatin1String(text));
    };
    // By caption, as the commands find their canvas: a designer's print
    // preview has none.
    const bool designer = (n == QLatin1String(FormName::QslDesigner) && says("QSL Card Design")) ||
                          (n == QLatin1String(FormName::LabelDesigner) && says("Label Design"));
    switch (id) {
    case 57634:
        // These windows mirror the canvas branches of runCopy. A window listed here but not there
        // would offer a Copy that does nothing.
        return designer ||
               (FormIs(n, {FormName::DXTracker, FormName::DXTrackerOutside}) &&
                says("DX Tracker")) ||
               (FormIs(n, {FormName::Map, FormName::MapOutside}) && says("Great Circle Map")) ||
               (n == QLatin1String("Form50") && caption == QLatin1String("WAS")) ||
               (n == QLatin1String("Form51") && caption == QLatin1String("WAC"));
    case 57637:
    case 57643:
        // Paste and Undo alter the drawing, so the map, the tracker and the award canvases are
        // left out.
        return designer;
    default:
        return false;
    }
}

QTime FileEditPorts::now() const
{
    // The local time of day, without a date; pastePicture passes it on with the picture.
    return QTime::currentTime();
}

bool RunFileEditCommand(int id, const FileEditPorts &p)
{
    // True means the id belongs to this group, not that a window acted on it: Cut with no text box
    // in focus still returns true. False leaves the id to the caller.
    switch (id) {
    case 57600:
        runNewOrSave(p, false);
        return true;
    case 57603:
        runNewOrSave(p, true);
        return true;
    case 57601:
    case 57604:
    case 57607:
    case 57636:
        // These four share one function because the procedure depends on both the form and the id.
        runByName(p, id);
        return true;
    case 57643:
        runUndo(p);
        return true;
    case 57634:
        runCopy(p);
        return true;
    case 57637:
        runPaste(p);
        return true;
    case 57635:
        runCut(p);
        return true;
    default:
        return false;
    }
}

void RunPrintSetup(const FileEditPorts &p)
{
    const ActiveWindow a = activeNow(p);
    const QString n = a.name;
    QWidget *w = a.form;
    // The designers keep each print control's paper size and orientation as
    // properties ("prtPaperSize", "prt1PaperSize", "prtOrientation") and open
    // its printer dialog with ShowPrinterDialog(control).
    const auto value = [w](const char *property) { return w->property(property); };
    if (n == QLatin1String(FormName::EntityStatusGrid)) {
        call(w, "Printsetup");
    } else if (n == QLatin1String(FormName::QslDesigner)) {
        // Remembered before the dialog opens, because the preview is made again only if the paper
        // size really changed.
        const QVariant paper = value("prtPaperSize");
        call(w, "ShowPrinterDialog", QStringLiteral("prt"));
        if (value("prtPaperSize") != paper) {
            // Set before the call, so PrintPreview already finds it when it runs.
            w->setProperty("bShowPreviewWindow", true);
            call(w, "PrintPreview");
        }
    } else if (designing(a, FormName::LogDesigner)) {
        // While designing, the dialog works on prt1 and its paper size is copied to prt; the click
        // then runs whatever the form's Command1 button does, as if pressed by hand.
        call(w, "ShowPrinterDialog", QStringLiteral("prt1"));
        w->setProperty("prtPaperSize", value("prt1PaperSize"));
        if (auto *refresh = w->findChild<QAbstractButton *>(QStringLiteral("Command1")))
            refresh->click();
    } else if (n == QLatin1String(FormName::LogDesigner)) {
        // Reached when the designing test above refused the window, as in print preview. The
        // copying goes the other way here: the dialog works on prt and prt1 takes over its paper
        // size, so the two agree again.
        const QVariant paper = value("prtPaperSize");
        const QVariant orientation = value("prtOrientation");
        call(w, "ShowPrinterDialog", QStringLiteral("prt"));
        // Either change is enough: turning the page with the same paper leaves the size equal but
        // the orientation different, and ResizePage runs.
        if (value("prtPaperSize") != paper || value("prtOrientation") != orientation)
            call(w, "ResizePage");
        w->setProperty("prt1PaperSize", value("prtPaperSize"));
    } else if (n == QLatin1String(FormName::LabelDesigner)) {
        // The label designer gets a settings window instead of the printer dialog.
        p.openWindow(QStringLiteral("OpenReportSettings"));
    }
}

} // namespace velorin
