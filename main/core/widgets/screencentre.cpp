#include "main/core/widgets/screencentre.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace velorin {

namespace {

// The show event comes after Qt placed a dialog over its parent and before
// the window is on screen: the move there is the place it opens at. A
// window restored from the task bar stays where the operator left it.
class ScreenCentre : public QObject
{
public:
    explicit ScreenCentre(QWidget &window) : QObject(&window), m_window(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show && !event->spontaneous() &&
            !m_window.isMinimized() && !m_window.isMaximized())
            centre();
        return false;
    }

private:
    void centre()
    {
        const QWidget *parent = m_window.parentWidget();
        const QScreen *screen = parent ? parent->screen() : m_window.screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        QRect frame = m_window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        m_window.move(frame.topLeft());
    }

    QWidget &m_window;
};

} // namespace

void OpenInTheScreenCentre(QWidget &window)
{
    new ScreenCentre(window);
}

} // namespace velorin
