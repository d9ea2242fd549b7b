#include "main/core/widgets/heldkeys.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace velorin {

namespace {

// Watches the whole program while the dialog lives: a key goes to the
// control that has the focus, whichever of the dialog's controls that is.
class HeldKeyFilter : public QObject
{
public:
    explicit HeldKeyFilter(QWidget &dialog) : QObject(&dialog), m_dialog(dialog)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat())
            return false;
        const int k = key->key();
        if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Escape)
            return false;
        return static_cast<QWidget *>(watched)->window() == &m_dialog;
    }

private:
    QWidget &m_dialog;
};

} // namespace

void IgnoreHeldKeys(QWidget &dialog)
{
    new HeldKeyFilter(dialog);
}

} // namespace velorin
