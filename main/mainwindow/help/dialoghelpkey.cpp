#include "main/mainwindow/help/dialoghelpkey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace velorin {

DialogHelpKey::DialogHelpKey(std::function<bool()> helpIsF1, std::function<void()> showHelp,
                             QObject *parent)
    : QObject(parent), m_helpIsF1(std::move(helpIsF1)), m_showHelp(std::move(showHelp))
{}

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
    if (widget->window() != modal || !m_helpIsF1 || !m_helpIsF1())
        return false;
    if (m_showHelp)
        m_showHelp();
    return true;
}

} // namespace velorin
