#include "main/core/widgets/escapeonrelease.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>

namespace velorin {

namespace {

bool IsPlainEscape(const QEvent *event)
{
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
}

class EscapeOnRelease final : public QObject
{
public:
    explicit EscapeOnRelease(QDialog &dialog) : QObject(&dialog), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The press reaches the dialog only when no control took it.
        if (watched == &m_dialog && event->type() == QEvent::KeyPress && IsPlainEscape(event)) {
            // The release goes to the control with the focus, and a text box
            // keeps every release it is sent: watched there until it comes.
            watchRelease(m_dialog.focusWidget());
            return true;
        }
        if ((watched == &m_dialog || watched == m_releaseAt) &&
            event->type() == QEvent::KeyRelease && IsPlainEscape(event)) {
            watchRelease(nullptr);
            if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
                m_dialog.reject();
            return true;
        }
        return false;
    }

private:
    void watchRelease(QWidget *control)
    {
        if (m_releaseAt)
            m_releaseAt->removeEventFilter(this);
        m_releaseAt = control == &m_dialog ? nullptr : control;
        if (m_releaseAt)
            m_releaseAt->installEventFilter(this);
    }

    QDialog &m_dialog;
    QPointer<QWidget> m_releaseAt;
};

} // namespace

void CloseOnEscapeRelease(QDialog &dialog)
{
    dialog.installEventFilter(new EscapeOnRelease(dialog));
}

} // namespace velorin
