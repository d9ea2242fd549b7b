#include "main/awards/awardwindowframe.h"

#include "main/core/globalsettings.h"
#include "main/core/widgets/activationwatch.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

namespace velorin::awards {

AwardWindowFrame::AwardWindowFrame(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

QWidget *AwardWindowFrame::host() const
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(m_window->parentWidget()))
        return sub;
    return m_window;
}

QRect AwardWindowFrame::twipsGeometry() const
{
    const QRect g = host()->geometry();
    return {g.x() * TwipsPerPixel, g.y() * TwipsPerPixel, g.width() * TwipsPerPixel,
            g.height() * TwipsPerPixel};
}

void AwardWindowFrame::setTwipsGeometry(const QRect &t)
{
    host()->setGeometry(t.x() / TwipsPerPixel, t.y() / TwipsPerPixel,
                        std::max(1, t.width() / TwipsPerPixel),
                        std::max(1, t.height() / TwipsPerPixel));
}

bool AwardWindowFrame::minimised() const
{
    return host()->windowState() & Qt::WindowMinimized;
}

bool AwardWindowFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::Show && !m_shown) {
        m_shown = true;
        emit firstShown();
        auto *watch = new ActivationWatch(m_window);
        connect(watch, &ActivationWatch::activated, this, [this] { becameActive(); });
        connect(watch, &ActivationWatch::deactivated, this, [this] { m_active = false; });
        // The first activation comes once the window is on screen, whether
        // or not the window system activates it too.
        QTimer::singleShot(0, this, [this] { becameActive(); });
    }
    return false;
}

void AwardWindowFrame::becameActive()
{
    if (m_active)
        return;
    m_active = true;
    emit activated();
}

AltMenuKeys::AltMenuKeys(QWidget *window, QMenuBar *bar, QList<Key> keys, QWidget *focusAfter,
                         bool takeEveryAltKey)
    : QObject(window), m_window(window), m_bar(bar), m_keys(std::move(keys)),
      m_focusAfter(focusAfter), m_takeEveryAltKey(takeEveryAltKey)
{
    watchControls();
}

void AltMenuKeys::watchControls()
{
    m_window->installEventFilter(this);
    for (QWidget *w : m_window->findChildren<QWidget *>())
        w->installEventFilter(this);
}

bool AltMenuKeys::take(const QKeyEvent &key, bool run)
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return false;
    const int k = key.key();
    if (k == Qt::Key_Alt || k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Meta ||
        k == Qt::Key_AltGr)
        return false;
    for (const Key &each : m_keys) {
        if (each.key != k)
            continue;
        // A disabled menu of the window opens nothing, and its letter does
        // not reach the main window's menu of that letter either; a button
        // of the window with that access key (the sheet preview's Print)
        // has it.
        if (!each.tool || !each.tool->isEnabled()) {
            if (run)
                if (QAbstractButton *button = AccessKeyButton(*m_window, k))
                    button->click();
            return true;
        }
        if (run && each.band) {
            each.band->popup(
                m_window->mapToGlobal(QPoint(each.offset, m_bar->geometry().bottom() + 1)));
            if (m_focusAfter)
                m_focusAfter->setFocus();
        } else if (run) {
            each.tool->trigger();
        }
        return true;
    }
    return m_takeEveryAltKey;
}

bool AltMenuKeys::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    // Every key once: at the control that has the focus, or at the window
    // when a control made later passes the key up.
    QWidget *focus = QApplication::focusWidget();
    if (watched != focus &&
        !(watched == m_window && (focus == nullptr || m_window->isAncestorOf(focus))))
        return false;
    if (!take(*static_cast<QKeyEvent *>(event), type == QEvent::KeyPress))
        return false;
    // Taken here, so no control can give it back to the shortcuts.
    event->accept();
    return true;
}

QAbstractButton *AccessKeyButton(const QWidget &window, int key)
{
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>())
        if (button->isVisible() && button->isEnabled() &&
            QKeySequence::mnemonic(button->text()) == wanted)
            return button;
    return nullptr;
}

void NameAwardWindow(QWidget *window, const QString &name, const QString &caption)
{
    window->setObjectName(name);
    window->setWindowTitle(caption);
    window->setAttribute(Qt::WA_DeleteOnClose);
}

QAction *AddBandTool(QMenu *band, const char *name, const char *caption, bool check,
                     QHash<QString, QAction *> &tools,
                     const std::function<void(const QString &tool)> &click)
{
    QAction *a = band->addAction(QLatin1String(caption));
    a->setObjectName(QLatin1String(name));
    a->setCheckable(check);
    const QString tool = QLatin1String(name);
    QObject::connect(a, &QAction::triggered, band, [click, tool] { click(tool); });
    tools.insert(tool, a);
    return a;
}

} // namespace velorin::awards
