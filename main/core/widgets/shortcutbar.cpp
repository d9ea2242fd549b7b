#include "main/core/widgets/shortcutbar.h"

#include "main/core/widgets/namedchild.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace velorin {

QIcon SidePanelIcon(const QStyle *style, int paneId)
{
    switch (paneId) {
    case 400:
        return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case 414:
        return style->standardIcon(QStyle::SP_FileDialogContentsView);
    case 415:
        return style->standardIcon(QStyle::SP_DesktopIcon);
    case 416:
        return style->standardIcon(QStyle::SP_DriveNetIcon);
    case 411:
        return style->standardIcon(QStyle::SP_BrowserReload);
    case 401:
        return style->standardIcon(QStyle::SP_FileIcon);
    default:
        return style->standardIcon(QStyle::SP_ComputerIcon);
    }
}

ShortcutBar::ShortcutBar(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(1);
    // The content scrolls rather than holding the window to the size of the
    // largest panel.
    auto *area = NamedChild<QScrollArea>("ShortcutClientArea", this);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_client = new QStackedWidget;
    m_client->setObjectName(QStringLiteral("ShortcutClient"));
    area->setWidget(m_client);
    outer->addWidget(area, 1);
    m_largeRow = new QVBoxLayout;
    m_largeRow->setSpacing(1);
    outer->addLayout(m_largeRow);
    // The small buttons stand left of the stretch, the options button right.
    m_smallRow = new QHBoxLayout;
    m_smallRow->setSpacing(1);
    m_smallRow->addStretch(1);
    m_options = NamedChild<QToolButton>("ShortcutExpand", this);
    m_options->setAutoRaise(true);
    m_options->setArrowType(Qt::DownArrow);
    m_options->setToolTip(QStringLiteral("Configure buttons"));
    connect(m_options, &QToolButton::clicked, this, &ShortcutBar::optionsPressed);
    m_smallRow->addWidget(m_options);
    outer->addLayout(m_smallRow);
}

ShortcutBar::Pane *ShortcutBar::pane(int id)
{
    for (Pane &p : m_panes)
        if (p.id == id)
            return &p;
    return nullptr;
}

const ShortcutBar::Pane *ShortcutBar::pane(int id) const
{
    for (const Pane &p : m_panes)
        if (p.id == id)
            return &p;
    return nullptr;
}

void ShortcutBar::addPane(int id, const QString &caption, const QIcon &icon, QWidget *content)
{
    if (pane(id))
        return;
    Pane p;
    p.id = id;
    p.caption = caption;
    p.icon = icon;
    p.content = content;
    if (content)
        m_client->addWidget(content);
    p.button = new QToolButton(this);
    p.button->setObjectName(QStringLiteral("ShortcutItem%1").arg(id));
    p.button->setText(caption);
    p.button->setToolTip(caption);
    p.button->setIcon(icon);
    p.button->setCheckable(true);
    p.button->setAutoRaise(true);
    connect(p.button, &QToolButton::clicked, this, [this, id] { selectPane(id); });
    m_panes.append(p);
    relayout();
}

QList<int> ShortcutBar::paneIds() const
{
    QList<int> ids;
    for (const Pane &p : m_panes)
        ids << p.id;
    return ids;
}

QString ShortcutBar::caption(int id) const
{
    const Pane *p = pane(id);
    return p ? p->caption : QString();
}

QWidget *ShortcutBar::content(int id) const
{
    const Pane *p = pane(id);
    return p ? p->content.data() : nullptr;
}

void ShortcutBar::setContent(int id, QWidget *content)
{
    Pane *p = pane(id);
    if (!p || p->content == content)
        return;
    if (p->content)
        m_client->removeWidget(p->content);
    p->content = content;
    if (content)
        m_client->addWidget(content);
    showSelected();
}

bool ShortcutBar::paneOn(int id) const
{
    const Pane *p = pane(id);
    return p && p->on;
}

void ShortcutBar::setPaneOn(int id, bool on)
{
    Pane *p = pane(id);
    if (!p || p->on == on)
        return;
    p->on = on;
    relayout();
}

QList<int> ShortcutBar::shownPanes() const
{
    QList<int> ids;
    for (const Pane &p : m_panes)
        if (p.on)
            ids << p.id;
    return ids;
}

bool ShortcutBar::hasRoom(int id) const
{
    const Pane *p = pane(id);
    return p && p->on && !p->button->isHidden();
}

void ShortcutBar::setLargeButtons(int count)
{
    m_large = std::max(0, count);
    relayout();
}

void ShortcutBar::selectPane(int id)
{
    if (!pane(id))
        return;
    m_selected = id;
    showSelected();
    emit paneSelected(id);
}

QToolButton *ShortcutBar::paneButton(int id) const
{
    const Pane *p = pane(id);
    return p ? p->button : nullptr;
}

QList<ShortcutMenuItem> ShortcutBar::menuItems() const
{
    QList<ShortcutMenuItem> items;
    for (const Pane &p : m_panes)
        items.append({p.id, p.caption, p.on, p.on && p.button->isHidden(), p.icon});
    return items;
}

void ShortcutBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ShortcutBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
}

void ShortcutBar::showSelected()
{
    const Pane *p = pane(m_selected);
    for (const Pane &other : m_panes)
        other.button->setChecked(p && other.id == p->id);
    if (p && p->content)
        m_client->setCurrentWidget(p->content);
    // Only the content that shows counts for the bar's size.
    for (int i = 0; i < m_client->count(); ++i) {
        const QSizePolicy::Policy policy = m_client->widget(i) == m_client->currentWidget()
                                               ? QSizePolicy::Preferred
                                               : QSizePolicy::Ignored;
        m_client->widget(i)->setSizePolicy(policy, policy);
    }
    m_client->updateGeometry();
}

void ShortcutBar::relayout()
{
    // The small buttons take the bottom row's room left of the options
    // button, in bar order; those that do not fit wait in the options pop-up.
    const int spacing = m_smallRow->spacing();
    int room = contentsRect().width() - m_options->sizeHint().width() - spacing;
    int shownIndex = 0;
    int smallIndex = 0;
    for (Pane &p : m_panes) {
        m_largeRow->removeWidget(p.button);
        m_smallRow->removeWidget(p.button);
        if (!p.on) {
            p.button->hide();
            continue;
        }
        const bool large = shownIndex++ < m_large;
        p.button->setToolButtonStyle(large ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        p.button->setSizePolicy(large ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                                QSizePolicy::Fixed);
        if (large) {
            m_largeRow->addWidget(p.button);
            p.button->show();
            continue;
        }
        const int width = p.button->sizeHint().width() + spacing;
        if (width > room) {
            room = 0;
            p.button->hide();
            continue;
        }
        room -= width;
        m_smallRow->insertWidget(smallIndex++, p.button);
        p.button->show();
    }
    showSelected();
}

} // namespace velorin
