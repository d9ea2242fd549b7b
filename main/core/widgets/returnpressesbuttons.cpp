#include "main/core/widgets/returnpressesbuttons.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QObject>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace velorin {

namespace {

// Sees the keys a focused button of the bar did not take.
class ReturnPressesButtons : public QObject
{
public:
    explicit ReturnPressesButtons(QWidget *bar) : QObject(bar), m_bar(bar) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_bar || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // An option or a check box is no command: Return leaves it as it is.
        QAbstractButton *button = qobject_cast<QPushButton *>(m_bar->focusWidget());
        if (!button)
            button = qobject_cast<QToolButton *>(m_bar->focusWidget());
        if (!button || !m_bar->isAncestorOf(button) || !button->isEnabled())
            return false;
        // A held key's repeats press nothing more.
        if (static_cast<QKeyEvent *>(event)->isAutoRepeat())
            return true;
        if (QMenu *menu = menuOf(qobject_cast<QToolButton *>(button)))
            menu->popup(button->mapToGlobal(QPoint(0, button->height())));
        else
            button->click();
        return true;
    }

private:
    // A bar's menu item is a button whose action holds the menu.
    static QMenu *menuOf(QToolButton *tool)
    {
        if (!tool)
            return nullptr;
        if (tool->menu())
            return tool->menu();
        return tool->defaultAction() ? tool->defaultAction()->menu<QMenu *>() : nullptr;
    }

    QWidget *m_bar;
};

} // namespace

void LetReturnPressButtons(QWidget *bar)
{
    if (bar)
        bar->installEventFilter(new ReturnPressesButtons(bar));
}

} // namespace velorin
