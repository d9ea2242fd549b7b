#include "main/spots/manager/spotshortcutbar.h"

#include "main/core/widgets/shortcutbarmenu.h"
#include "main/spots/manager/managerlogic.h"

#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QStyle>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace velorin::spots::manager {

QIcon SpotPanelIcon(const QStyle &style, int id)
{
    static const std::pair<int, QStyle::StandardPixmap> pictures[] = {
        {406, QStyle::SP_MessageBoxInformation},
        {400, QStyle::SP_DirIcon},
        {402, QStyle::SP_FileDialogListView},
        {403, QStyle::SP_DriveNetIcon},
        {405, QStyle::SP_ArrowUp},
        {409, QStyle::SP_DirHomeIcon},
        {408, QStyle::SP_FileDialogContentsView},
        {410, QStyle::SP_BrowserReload},
        {411, QStyle::SP_MediaPlay},
        {401, QStyle::SP_FileIcon}};
    for (const auto &[item, picture] : pictures)
        if (item == id) {
            QIcon standard = style.standardIcon(picture);
            if (standard.pixmap(16, 16).isNull()) // a style without that picture
                standard = style.standardIcon(QStyle::SP_ComputerIcon);
            QIcon icon;
            for (const int size : {16, 32}) // the small and the large list
                icon.addPixmap(
                    standard.pixmap(size, size)
                        .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            return icon;
        }
    return {};
}

SpotShortcutBar::SpotShortcutBar(QSplitter &splitter) : QWidget(&splitter), m_splitter(splitter)
{
    m_splitter.installEventFilter(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new QToolBox(this);
    m_bar->setObjectName(QStringLiteral("ShortcutBar1"));
    column->addWidget(m_bar, 1);
    // The bar's expand button: more or fewer buttons, panels shown or hidden.
    m_expand = new QToolButton(this);
    m_expand->setObjectName(QStringLiteral("ShortcutBarExpand"));
    m_expand->setText(QStringLiteral("Options"));
    m_expand->setAccessibleName(QStringLiteral("Shortcut bar options"));
    m_expand->setAutoRaise(true);
    column->addWidget(m_expand, 0, Qt::AlignRight);
    connect(m_expand, &QToolButton::clicked, this, [this] {
        QMenu *shortcuts = menu();
        QPointer<SpotShortcutBar> self(this);
        QAction *chosen =
            shortcuts->exec(m_expand->mapToGlobal(QPoint(0, -shortcuts->sizeHint().height())));
        const int command = chosen ? chosen->data().toInt() : 0;
        shortcuts->deleteLater();
        if (self && command > 0)
            runCommand(command);
    });
    connect(m_bar, &QToolBox::currentChanged, this, [this](int index) {
        if (!m_rebuilding && index >= 0)
            emit placeSelected(placeOf(m_bar->widget(index)));
    });
}

void SpotShortcutBar::addPlace(QWidget *panel, int id, const QString &caption)
{
    m_places.append({panel, id, caption, SpotPanelIcon(*style(), id)});
}

QWidget *SpotShortcutBar::panelAt(int place) const
{
    return place >= 0 && place < m_places.size() ? m_places[place].panel : nullptr;
}

int SpotShortcutBar::placeOf(const QWidget *panel) const
{
    for (qsizetype i = 0; i < m_places.size(); ++i)
        if (m_places[i].panel == panel)
            return int(i);
    return -1;
}

void SpotShortcutBar::rebuild()
{
    m_rebuilding = true;
    QWidget *selected = m_bar->currentWidget();
    TakeShortcutBarItems(*m_bar);
    for (const Place &p : std::as_const(m_places)) {
        p.panel->setVisible(p.shown);
        if (p.shown)
            m_bar->addItem(p.panel, p.icon, p.caption);
    }
    if (selected && m_bar->indexOf(selected) >= 0)
        m_bar->setCurrentWidget(selected);
    m_rebuilding = false;
}

void SpotShortcutBar::setShown(bool shown)
{
    setVisible(shown);
    m_bar->setVisible(shown);
}

void SpotShortcutBar::restoreWidth(int twips)
{
    m_pendingWidth = twips / 15;
    applyWidth();
}

void SpotShortcutBar::toggle(int twips)
{
    const bool show = isHidden();
    if (show)
        m_pendingWidth = twips / 15;
    setShown(show);
    applyWidth();
}

std::optional<int> SpotShortcutBar::widthToKeep() const
{
    const int width = m_splitter.sizes().value(0);
    if (isHidden() || m_pendingWidth != 0 || width <= 0)
        return std::nullopt;
    return qBound(101, width * 15, 32000);
}

void SpotShortcutBar::applyWidth()
{
    const int total = m_splitter.width() - m_splitter.handleWidth();
    if (m_pendingWidth <= 0 || isHidden() || !m_splitter.isVisible() || total <= m_pendingWidth)
        return;
    m_splitter.setSizes({m_pendingWidth, total - m_pendingWidth});
    m_pendingWidth = 0;
}

bool SpotShortcutBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_splitter &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        applyWidth();
    return QWidget::eventFilter(watched, event);
}

QWidget *SpotShortcutBar::currentPanel() const
{
    return m_bar->currentWidget();
}

QMenu *SpotShortcutBar::menu()
{
    QList<ShortcutMenuItem> items;
    for (const Place &p : std::as_const(m_places))
        items.append({p.id, p.caption, p.shown, false, p.icon});
    return ShortcutBarMenu(this, m_largeButtons, items);
}

void SpotShortcutBar::runCommand(int command)
{
    if (command == ShortcutMoreButtons && m_largeButtons < 6) {
        ++m_largeButtons;
    } else if (command == ShortcutFewerButtons && m_largeButtons > 1) {
        --m_largeButtons;
    } else if (command >= 2 * ShortcutShowHideBase) {
        for (Place &p : m_places)
            if (p.id == command - ShortcutShowHideBase)
                p.shown = !p.shown;
        rebuild();
    } else {
        for (const Place &p : std::as_const(m_places))
            if (p.id == command && p.shown)
                m_bar->setCurrentWidget(p.panel);
    }
}

bool SpotShortcutBar::shown(int id) const
{
    return std::any_of(m_places.cbegin(), m_places.cend(),
                       [id](const Place &p) { return p.id == id && p.shown; });
}

void SpotShortcutBar::restore(const QString &status, const QString &count, int selectedPlace)
{
    if (!status.isEmpty())
        for (Place &p : m_places)
            p.shown = ShortcutListed(status, p.id);
    bool ok = false;
    const int large = count.toInt(&ok);
    m_largeButtons = ok ? std::clamp(large, 1, 6) : 1;
    rebuild();
    if (selectedPlace >= 0 && selectedPlace < m_places.size() && m_places[selectedPlace].shown)
        m_bar->setCurrentWidget(m_places[selectedPlace].panel);
}

QString SpotShortcutBar::statusText() const
{
    QList<int> shownIds;
    for (const Place &p : m_places)
        if (p.shown)
            shownIds << p.id;
    return ShortcutStatusText(shownIds);
}

} // namespace velorin::spots::manager
