#include "main/logwindow/logwindowkeys.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/logwindow/grid/gridkeys.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindowservices.h"
#include "main/mainwindow/windowhelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <utility>

namespace velorin {

namespace {

// The key codes and shift state the window's commands are written in.
int VirtualKey(const QKeyEvent &k)
{
    const int key = k.key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return 13;
    if (key == Qt::Key_Escape)
        return 27;
    if (key == Qt::Key_Delete)
        return 46;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    if (key == Qt::Key_Space || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
        (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;
    return 0;
}

int ShiftState(const QKeyEvent &k)
{
    const Qt::KeyboardModifiers m = k.modifiers();
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

// A tool bar, or a button on one.
bool OnCommandBar(QObject *watched)
{
    if (qobject_cast<QToolBar *>(watched))
        return true;
    auto *button = qobject_cast<QAbstractButton *>(watched);
    for (QWidget *w = button ? button->parentWidget() : nullptr; w; w = w->parentWidget())
        if (qobject_cast<QToolBar *>(w))
            return true;
    return false;
}

} // namespace

LogWindowKeys::LogWindowKeys(Globals &g, LogViewState &view, LogWindowServices &services,
                             LogGrid &grid, QLineEdit &call, QWidget &entryArea,
                             QWidget &commentLine, const QHash<QString, QWidget *> &boxes,
                             QWidget &sidePane, QObject *parent)
    : QObject(parent), m_g(g), m_logView(view), m_s(services), m_grid(grid), m_call(call),
      m_area(entryArea), m_commentLine(commentLine), m_boxes(boxes), m_sidePane(sidePane)
{}

void LogWindowKeys::watch(QWidget &window)
{
    new WindowKeyPreview(&window, *this);
}

bool LogWindowKeys::windowKeyBeforeShortcuts(const QKeyEvent &k) const
{
    // In the grid its own Alt commands come before a label's access key:
    // Alt+O there is All Contacts, not the way to the comment box.
    return QApplication::focusWidget() == m_grid.view() &&
           GridKeyReleased(k.key(), k.modifiers()).command != GridKeyCommand::None;
}

bool LogWindowKeys::windowKey(const QKeyEvent &k, bool down)
{
    const int code = VirtualKey(k);
    // A key no command of the window takes still ends a stuck wait pointer.
    if (code == 0 || (code == 13 && OnCommandBar(QApplication::focusWidget()))) {
        if (down)
            RestoreDefaultPointer();
        // Return on a button of the command bar (or its overflow) presses it.
        return false;
    }
    // The side panels are windows of their own: Enter and Escape typed into
    // one are the panel's (a new line of the note, say), never the entry's
    // log or Next Station. Escape still stops the sending.
    if ((code == 13 || code == 27) && m_sidePane.isAncestorOf(QApplication::focusWidget())) {
        if (qint16 key = qint16(code); code == 27 && !down && !k.isAutoRepeat())
            m_s.handleGlobalKey(key, qint16(ShiftState(k)));
        return false;
    }
    // Esc that closed a dialog over the window comes up here: it is no
    // Next Station (the window never saw it go down).
    if (code == 27 && !k.isAutoRepeat()) {
        if (down)
            m_escapeDown = true;
        else if (!std::exchange(m_escapeDown, false))
            return false;
    }
    // Enter and Space held down act once: each repeat would log the contact
    // again (the entry kept for the next one) or ask for a call. The repeats
    // are discarded where the key is a command, and typed where it is not.
    if (down && k.isAutoRepeat() && (code == 13 || code == 32))
        return repeatDiscarded(code);
    if (down && code == 13)
        emit enterPressed(QApplication::focusWidget());
    if (down)
        return keyDown(code, ShiftState(k)) || IsAltCharacter(k);
    return keyUp(code, ShiftState(k));
}

bool LogWindowKeys::repeatDiscarded(int keyCode) const
{
    const QWidget *focus = QApplication::focusWidget();
    // A grid cell being typed takes its own Enter; a space outside the call
    // box is typed.
    if (keyCode == 13)
        return !(focus && m_grid.view()->viewport()->isAncestorOf(focus));
    return focus == &m_call;
}

bool LogWindowKeys::keyDown(int keyCode, int shift)
{
    const KeyDown end = keyCode == 32   ? spaceDown(shift)
                        : keyCode == 13 ? enterDown(shift)
                                        : KeyDown{otherKeyDown(keyCode, shift)};
    // A key the window went through to its end takes back a wait pointer
    // left behind; the refused and empty keys leave it.
    if (!end.early)
        RestoreDefaultPointer();
    return end.used;
}

bool LogWindowKeys::otherKeyDown(int keyCode, int shift)
{
    // Ctrl+F acts when the key comes up.
    if (shift == 2 && keyCode == 70)
        return true;
    if (qint16 key = qint16(keyCode); m_s.handleFunctionKey(key, qint16(shift)) == 0)
        return true;
    // The window's Alt keys act when the key comes up; going down they type
    // nothing into the box in focus.
    return shift == 4 && keyCode < 128 && QByteArrayView("NUQDGOSIBCM").contains(char(keyCode));
}

void LogWindowKeys::queryEntityOf(const QString &call)
{
    // A call with "*" keeps the entity of the previous request.
    std::optional<qint32> dxcc;
    if (!call.contains(QLatin1Char('*')) && m_s.pellum())
        dxcc = qint16(m_s.pellum()->GetQuickPrefixDXCCNumber(call).toInt());
    m_grid.setAwardQuery(dxcc, 1);
}

LogWindowKeys::KeyDown LogWindowKeys::spaceDown(int shift)
{
    if (QApplication::focusWidget() != &m_call)
        return {false};
    const QString call = m_call.text();
    if (call.isEmpty())
        return {true, true};
    const QString trimmed = call.trimmed();
    if (trimmed != call)
        m_call.setText(trimmed);
    m_grid.endNarrowing();
    if (m_g.focus().workedBeforeOpen())
        return {false, true};
    // The look-up itself leaves the all-contacts view, noting it so the log
    // command can bring it back; without one Space still leaves it.
    if (shift == 0) {
        if (m_g.LogLookupType == 1)
            emit lookupAsked(trimmed.toUpper());
        else
            m_logView.setAllContacts(false);
        return {true};
    }
    m_logView.setAllContacts(false);
    switch (shift) {
    case 1:
        queryEntityOf(trimmed);
        m_grid.setModeBandOnly(false);
        emit callQueryAsked(trimmed);
        break;
    case 2:
        m_grid.setModeBandOnly(true);
        emit callQueryAsked(trimmed);
        break;
    case 4:
        m_grid.setModeBandOnly(true);
        queryEntityOf(trimmed);
        emit callQueryAsked(trimmed);
        break;
    default:
        break;
    }
    return {true};
}

LogWindowKeys::KeyDown LogWindowKeys::enterDown(int shift)
{
    // Enter in a grid cell being typed hands the cell over; it is no
    // command of the entry's.
    if (const QWidget *active = QApplication::focusWidget();
        active && m_grid.view()->viewport()->isAncestorOf(active))
        return {false};
    const QString call = m_call.text();
    if (call.trimmed().isEmpty()) {
        // Enter in an entry box with no call: said, not silently nothing.
        QWidget *active = QApplication::focusWidget();
        if (shift == 0 && active && (m_area.isAncestorOf(active) || active == &m_commentLine))
            emit invalidCall();
        return {true, true};
    }
    if (m_g.LogLookupType == 3) {
        m_grid.endNarrowing();
        emit lookupAsked(call.toUpper());
        return {true};
    }
    if (shift == 1) {
        if (m_grid.model().rowCount() > 0)
            m_grid.EndTimeStamp();
        return {true};
    }
    if (shift == 2) {
        emit timingStartAsked();
        return {true};
    }
    if (shift != 0)
        return {true};
    QWidget *active = QApplication::focusWidget();
    if (active && qobject_cast<QComboBox *>(active->parentWidget()))
        active = active->parentWidget();
    const QString name = active ? active->objectName().toLower() : QString();
    if (!name.contains(QLatin1String("text")) && !name.contains(QLatin1String("check")))
        return {true};
    // A wildcard call is no call to work: it becomes nobody's focus.
    if (call.contains(QLatin1Char('*'))) {
        emit invalidCall();
        return {true, true};
    }
    emit logAsked();
    // A call too short to log is refused as early as a wildcard.
    return {true, call.trimmed().size() < 3};
}

bool LogWindowKeys::keyUp(int keyCode, int shift)
{
    // The grid deletes its selected contacts on its own key down.
    if (keyCode == 46)
        return true;
    if (keyCode == 27 && !m_g.SpotList->hold()) {
        emit nextStationAsked();
        return true;
    }
    if (qint16 key = qint16(keyCode); m_s.handleGlobalKey(key, qint16(shift)) == 0)
        return true;
    if (shift == 4)
        return altUp(keyCode);
    if (shift == 2 && keyCode == 70) {
        m_grid.DoFindQSO();
        return true;
    }
    return false;
}

void LogWindowKeys::focusBox(const char *box)
{
    if (QWidget *w = m_boxes.value(QLatin1String(box)))
        w->setFocus(Qt::ShortcutFocusReason);
}

bool LogWindowKeys::altUp(int keyCode)
{
    // G and O are the grid's own.
    if (keyCode >= 128 || !QByteArrayView("NUQDSIBCM").contains(char(keyCode)))
        return false;
    // A command may list the grid anew: a cell still being typed goes in
    // first, or the new listing drops it.
    m_grid.commitTypedCell();
    const bool rows = m_grid.model().rowCount() > 0;
    switch (keyCode) {
    case 'N':
        emit nextStationAsked();
        return true;
    case 'U':
        emit logLookupAsked();
        focusBox("Calltext");
        return true;
    case 'Q':
        if (rows)
            m_grid.PrintOrSubmitCurrent();
        return true;
    case 'D':
        if (rows)
            m_grid.EditCurrentContact();
        return true;
    case 'S':
        m_grid.OpenLogStyleEditor();
        return true;
    case 'I':
        m_grid.DoFindQSO();
        return true;
    case 'B':
        focusBox("Bandtext");
        return true;
    case 'C':
        focusBox("Calltext");
        return true;
    case 'M':
        focusBox("His_Nametext");
        return true;
    default:
        return false;
    }
}

bool LogWindowKeys::commentClipboardKey(const QKeyEvent &key)
{
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::ControlModifier)
        return false;
    // The box's own editing gives way: the window's command does it once.
    // It acts as the key goes down: a Ctrl let go before the letter must not
    // lose the copy.
    const bool clipboardKey =
        key.key() == Qt::Key_C || key.key() == Qt::Key_V || key.key() == Qt::Key_X;
    // Held down it acts once, as the key a command names does elsewhere;
    // the repeats are the window's, not the box's.
    if (clipboardKey && key.isAutoRepeat())
        return true;
    switch (key.key()) {
    case Qt::Key_C:
        m_grid.DoCopy();
        return true;
    case Qt::Key_V:
        m_grid.DoPaste();
        return true;
    case Qt::Key_X:
        m_grid.DoCut();
        return true;
    default:
        return false;
    }
}

} // namespace velorin
