#include "main/spots/manager/panelhost.h"

#include "main/core/widgets/busypointer.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace velorin::spots::manager {

PanelButton::PanelButton(const QString &caption, QWidget *parent, Clicks clicks)
    : QPushButton(caption, parent), m_clicks(clicks)
{
    setObjectName(caption);
    setCheckable(true);
    // A right click is a click here, not the parent's menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void PanelButton::setBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

bool PanelButton::takes(Qt::MouseButton button) const
{
    return button == Qt::LeftButton ||
           (button == Qt::RightButton && m_clicks == Clicks::LeftOrRight);
}

void PanelButton::mousePressEvent(QMouseEvent *event)
{
    if (takes(event->button())) {
        // A second button pressed meanwhile does not start a click of its
        // own; a press whose release never came (a grab taken) is over.
        if (!(event->buttons() & m_pressedBy))
            m_pressedBy = event->button();
        setDown(true);
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}

void PanelButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!takes(event->button())) {
        QPushButton::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // Only the release of the button that pressed ends the click.
    if (event->button() != m_pressedBy)
        return;
    m_pressedBy = Qt::NoButton;
    setDown(false);
    setChecked(isChecked()); // the press does not toggle by itself
    if (isEnabled() && rect().contains(event->position().toPoint()))
        emit activated(event->modifiers());
}

void PanelButton::keyPressEvent(QKeyEvent *event)
{
    // The keypad's Enter is Enter too; it says nothing of Shift, Ctrl or Alt.
    // A held key presses once: its repeats flip nothing.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        if (!event->isAutoRepeat())
            emit activated(event->modifiers() & ~Qt::KeypadModifier);
        return;
    }
    QPushButton::keyPressEvent(event);
}

SequencePanel::SequencePanel(Globals &g, PanelHost &host, const QString &name, QWidget *parent)
    : QWidget(parent), m_g(g), m_host(host)
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    layout->addWidget(m_tabs);
}

void SequencePanel::startSequenceTimer()
{
    m_timer = new QTimer(this);
    m_timer->setInterval(5000);
    connect(m_timer, &QTimer::timeout, this, &SequencePanel::sequenceTick);
    followSequence();
}

void SequencePanel::followSequence()
{
    if (!m_timer || m_sequence == m_timer->isActive())
        return;
    if (m_sequence)
        m_timer->start();
    else
        m_timer->stop();
}

QMenu *AddPanelMenu(QWidget *area, PanelHost &host, const QString &resetThisCaption,
                    std::function<void()> clearThis, std::function<void()> markChanged)
{
    auto *menu = new QMenu(QStringLiteral("TreeContext"), area);
    menu->setObjectName(QStringLiteral("TreeContext"));
    QAction *all = menu->addAction(QStringLiteral("&Reset &all filters"));
    all->setObjectName(QStringLiteral("puResetAllFilters"));
    // The tools run under the normal pointer, whatever was busy.
    QObject::connect(all, &QAction::triggered, area, [&host] {
        const NormalPointer normal;
        host.ResetAllFilters();
    });
    if (clearThis) {
        QAction *mine = menu->addAction(resetThisCaption);
        mine->setObjectName(QStringLiteral("puResetThisFilter"));
        QObject::connect(mine, &QAction::triggered, area, [clearThis, markChanged] {
            const NormalPointer normal;
            clearThis();
            if (markChanged)
                markChanged();
        });
    }
    area->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(area, &QWidget::customContextMenuRequested, menu,
                     [area, menu](const QPoint &at) {
                         // The menu is the background's: a right click on a
                         // button or box of the panel, which it passes on
                         // unused, opens nothing.
                         if (qobject_cast<QAbstractButton *>(area->childAt(at)))
                             return;
                         menu->popup(area->mapToGlobal(at));
                     });
    return menu;
}

} // namespace velorin::spots::manager
