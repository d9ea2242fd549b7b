#include "main/core/widgets/escapeonrelease.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>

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
        if (watched != &m_dialog)
            return false;
        // The press reaches the dialog only when no control took it.
        if (event->type() == QEvent::KeyPress && IsPlainEscape(event))
            return true;
        if (event->type() == QEvent::KeyRelease && IsPlainEscape(event)) {
            if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
                m_dialog.reject();
            return true;
        }
        return false;
    }

private:
    QDialog &m_dialog;
};

} // namespace

void CloseOnEscapeRelease(QDialog &dialog)
{
    dialog.installEventFilter(new EscapeOnRelease(dialog));
}

} // namespace velorin
