// The log window's keys: it sees every key before the control in focus.
#include "calldata/lookup/pellumcontrol.h"
#include "main/core/focuscall.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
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

// The key preview: one filter on every control of the window.
class KeyPreview : public QObject
{
public:
    explicit KeyPreview(Form23 &w) : QObject(&w), m_w(w) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool down = event->type() == QEvent::KeyPress;
        if (!down && event->type() != QEvent::KeyRelease)
            return QObject::eventFilter(watched, event);
        // A list box hands its keys to its editor directly, past this filter.
        auto *k = static_cast<QKeyEvent *>(event);
        const int code = VirtualKey(*k);
        if (code == 0)
            return false;
        // Return on a button of the command bar (or its overflow) presses it.
        if (code == 13 && OnCommandBar(watched))
            return false;
        // Esc that closed a dialog over the window comes up here: it is no
        // Next Station (the window never saw it go down).
        if (code == 27 && !k->isAutoRepeat()) {
            if (down)
                m_escapeDown = true;
            else if (!std::exchange(m_escapeDown, false))
                return false;
        }
        return down ? m_w.Form_KeyDown(code, ShiftState(*k)) : m_w.Form_KeyUp(code, ShiftState(*k));
    }

private:
    Form23 &m_w;
    bool m_escapeDown = false;
};

} // namespace

void Form23::installKeyPreview()
{
    if (!m_keyPreview)
        m_keyPreview = new KeyPreview(*this);
    // Installed last, it looks first.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(m_keyPreview);
    installEventFilter(m_keyPreview);
}

bool Form23::Form_KeyDown(int keyCode, int shift)
{
    const QString call = m_call->text();
    const auto queryCallInGrid = [this](const QString &c) {
        QString text = c;
        sCall = c;
        MakeQuery(m_g.CurrentLogName, true, text);
    };
    const auto entityOf = [this](const QString &c) {
        // A call with "*" keeps the entity of the previous request.
        std::optional<qint32> dxcc;
        if (!c.contains(QLatin1Char('*')) && m_s->pellum())
            dxcc = qint16(m_s->pellum()->GetQuickPrefixDXCCNumber(c).toInt());
        m_grid->setAwardQuery(dxcc, 1);
    };
    if (keyCode == 32) {
        if (QApplication::focusWidget() != m_call)
            return false;
        if (call.isEmpty())
            return true;
        const QString trimmed = call.trimmed();
        if (trimmed != call)
            m_call->setText(trimmed);
        m_grid->endNarrowing();
        if (m_g.WorkedBeforeIsOpen)
            return false;
        m_g.LogAllContacts = false;
        const QString upper = trimmed.toUpper();
        switch (shift) {
        case 0:
            if (m_g.LogLookupType == 1) {
                tcall = tDXCall = upper;
                if (!upper.contains(QLatin1Char('*')))
                    SetFocusCallSign(m_g, upper);
                LookupCall();
            }
            break;
        case 1:
            entityOf(trimmed);
            m_grid->setModeBandOnly(false);
            tcall = trimmed;
            tDXCall = m_g.FocusCall;
            queryCallInGrid(trimmed);
            break;
        case 2:
            tcall = trimmed;
            m_grid->setModeBandOnly(true);
            tDXCall = m_g.FocusCall;
            queryCallInGrid(trimmed);
            break;
        case 4:
            tDXCall = m_g.FocusCall;
            tcall = trimmed;
            m_grid->setModeBandOnly(true);
            entityOf(trimmed);
            queryCallInGrid(trimmed);
            break;
        default:
            break;
        }
        return true;
    }
    if (keyCode == 13) {
        if (call.trimmed().isEmpty()) {
            // Enter in an entry box with no call: said, not silently nothing.
            QWidget *active = QApplication::focusWidget();
            if (shift == 0 && active && (m_area->isAncestorOf(active) || active == m_text1)) {
                message(QStringLiteral("Please enter valid call."), QMessageBox::Warning);
                focusCallBox();
            }
            return true;
        }
        if (m_g.LogLookupType == 3) {
            m_grid->endNarrowing();
            tcall = tDXCall = call.toUpper();
            if (!call.contains(QLatin1Char('*')))
                SetFocusCallSign(m_g, call.toUpper());
            LookupCall();
            return true;
        }
        if (shift == 1) {
            if (m_grid->model().rowCount() > 0)
                m_grid->EndTimeStamp();
            return true;
        }
        if (shift == 2) {
            StartContactTiming();
            return true;
        }
        if (shift != 0)
            return true;
        QWidget *active = QApplication::focusWidget();
        if (active && qobject_cast<QComboBox *>(active->parentWidget()))
            active = active->parentWidget();
        const QString name = active ? active->objectName().toLower() : QString();
        if (!name.contains(QLatin1String("text")) && !name.contains(QLatin1String("check")))
            return true;
        // A wildcard call is no call to work: it becomes nobody's focus.
        if (call.contains(QLatin1Char('*'))) {
            message(QStringLiteral("Please enter valid call."), QMessageBox::Warning);
            focusCallBox();
            return true;
        }
        if (!ValidateCall())
            return true;
        // A call too short to log is taken as the focus, and said.
        if (m_call->text().trimmed().size() < 3) {
            message(QStringLiteral("Please enter valid call."), QMessageBox::Warning);
            focusCallBox();
            return true;
        }
        m_g.FocusCall = m_call->text();
        LogContact();
        return true;
    }
    // Ctrl+F acts when the key comes up.
    if (shift == 2 && keyCode == 70)
        return true;
    if (qint16 key = qint16(keyCode); m_s->handleFunctionKey(key, qint16(shift)) == 0)
        return true;
    // The window's Alt keys act when the key comes up; going down they type
    // nothing into the box in focus.
    return shift == 4 && keyCode < 128 && QByteArrayView("NUQDGOSIBCM").contains(char(keyCode));
}

bool Form23::Form_KeyUp(int keyCode, int shift)
{
    // The grid deletes its selected contacts on its own key down.
    if (keyCode == 46)
        return true;
    if (keyCode == 27 && !m_g.SpotHold) {
        LogNextStation();
        ResetContactTiming();
        return true;
    }
    if (qint16 key = qint16(keyCode); m_s->handleGlobalKey(key, qint16(shift)) == 0)
        return true;
    const bool rows = m_grid->model().rowCount() > 0;
    const auto focus = [this](const char *box) {
        if (QWidget *w = m_boxes.value(QLatin1String(box)))
            w->setFocus(Qt::ShortcutFocusReason);
    };
    if (shift == 4) {
        switch (keyCode) {
        case 'N':
            LogNextStation();
            ResetContactTiming();
            return true;
        case 'U':
            setBoxText(QStringLiteral("Calltext"), m_call->text().toUpper());
            LogLookup();
            focus("Calltext");
            return true;
        case 'Q':
            if (rows)
                m_grid->PrintOrSubmitCurrent();
            return true;
        case 'D':
            if (rows)
                m_grid->EditCurrentContact();
            return true;
        case 'S':
            m_grid->OpenLogStyleEditor();
            return true;
        case 'I':
            LogFindQSO();
            return true;
        case 'B':
            focus("Bandtext");
            return true;
        case 'C':
            focus("Calltext");
            return true;
        case 'M':
            focus("His_Nametext");
            return true;
        default:
            // G and O are the grid's own.
            return false;
        }
    }
    if (shift == 2 && keyCode == 70) {
        LogFindQSO();
        return true;
    }
    return false;
}

bool Form23::commentClipboardKey(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::ControlModifier)
        return false;
    // The box's own editing gives way: the window's command does it once.
    // It acts as the key goes down: a Ctrl let go before the letter must not
    // lose the copy.
    switch (key->key()) {
    case Qt::Key_C:
        DoCopy();
        return true;
    case Qt::Key_V:
        DoPaste();
        return true;
    case Qt::Key_X:
        DoCut();
        return true;
    default:
        return false;
    }
}

} // namespace velorin
