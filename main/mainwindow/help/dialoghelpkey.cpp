#include "main/mainwindow/help/dialoghelpkey.h"

#include "main/core/globals.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace velorin {

DialogHelpKey::DialogHelpKey(const Globals &g, QObject *parent) : QObject(parent), m_g(g) {}

bool DialogHelpKey::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
        key->isAutoRepeat())
        return false;
    QWidget *modal = QApplication::activeModalWidget();
    auto *widget = qobject_cast<QWidget *>(watched);
    // The press reaches the filter again for each parent it passes up to:
    // only the widget it was sent to answers.
    if (!modal || !widget || (widget != QApplication::focusWidget() && widget != modal))
        return false;
    if (widget->window() != modal || !m_g.HelpIsF1)
        return false;
    emit showHelp();
    return true;
}

} // namespace velorin
