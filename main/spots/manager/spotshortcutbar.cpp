/*
 * Wraps a ShortcutBar as a pane of a splitter, and looks after its panels, its selection and its
 * width. Panels are known by id to the inner bar and by place, their order of adding, to the
 * outside; placeSelected reports the place. Widths come and go in twips at 15 to the pixel, and a
 * restored width waits in m_pendingWidth until the splitter is visible and wide enough. Panels
 * must be added before restore, which addresses them by place.
 */
#include "main/spots/manager/spotshortcutbar.h"

#include "main/core/widgets/shortcutbar.h"
#include "main/core/widgets/shortcutbarmenu.h"
#include "main/spots/manager/managerlogic.h"

#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace velorin::spots::manager {

// Looks the id up in a fixed table of the style's standard pictures; an id without an entry gets
// an empty icon.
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
            // A style may hand out a pixmap smaller than asked, so each is scaled to fit its size;
            // otherwise the large list could show a small picture.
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
    // The splitter's own show and resize events are the moments when a waiting width can be
    // applied.
    m_splitter.installEventFilter(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new ShortcutBar(this);
    m_bar->setObjectName(QStringLiteral("ShortcutBar1"));
    m_bar->setLargeButtons(1);
    // The operator drags the splitter to any width: buttons without room
    // move to the options pop-up rather than holding the bar wide.
    m_bar->setMinimumWidth(1);
    column->addWidget(m_bar, 1);
    // The options button: more or fewer buttons, panels shown or hidden,
    // and the shown panels the bottom row has no room for.
    connect(m_bar, &ShortcutBar::optionsPressed, this, [this] {
        QMenu *shortcuts = menu();
        QPointer<SpotShortcutBar> self(this);
        QToolButton *options = m_bar->optionsButton();
        QAction *chosen =
            shortcuts->exec(options->mapToGlobal(QPoint(0, -shortcuts->sizeHint().height())));
        const int command = chosen ? chosen->data().toInt() : 0;
        shortcuts->deleteLater();
        if (self && command > 0)
            runCommand(command);
    });
    connect(m_bar, &ShortcutBar::paneSelected, this, [this](int id) {
        // m_rebuilding is set while the bar picks a panel by itself, so that such a step is not
        // reported as the operator's choice.
        if (!m_rebuilding)
            emit placeSelected(placeOf(m_bar->content(id)));
    });
}

void SpotShortcutBar::addPlace(QWidget *panel, int id, const QString &caption)
{
    // The position in this list is the place that restore takes, so changing the order of the
    // addPlace calls changes which panel a saved place means.
    m_places.append({panel, id});
    m_bar->addPane(id, caption, SpotPanelIcon(*style(), id), panel);
    if (m_bar->selectedPane() < 0) {
        // The first panel added is selected quietly; the flag returns to its former value when the
        // scope ends.
        const QScopedValueRollback quiet(m_rebuilding, true);
        m_bar->selectPane(id);
    }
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

void SpotShortcutBar::selectShownPanel()
{
    const QScopedValueRollback quiet(m_rebuilding, true);
    // A panel switched off hands the bar to the first one still shown.
    const QList<int> shown = m_bar->shownPanes();
    // With no panel shown there is nothing to move to, and the selection is left alone.
    if (!shown.isEmpty() && !shown.contains(m_bar->selectedPane()))
        m_bar->selectPane(shown.first());
}

void SpotShortcutBar::setShown(bool shown)
{
    setVisible(shown);
    m_bar->setVisible(shown);
}

void SpotShortcutBar::restoreWidth(int twips)
{
    // 3000 twips are 200 pixels. Zero in m_pendingWidth means that no width is waiting.
    m_pendingWidth = twips / 15;
    applyWidth();
}

void SpotShortcutBar::toggle(int twips)
{
    // isHidden tells whether the bar itself was switched off; isVisible would also be false while
    // the window around it is not yet shown.
    const bool show = isHidden();
    if (show)
        m_pendingWidth = twips / 15;
    setShown(show);
    // When the bar has just been hidden this returns at once, without touching the splitter.
    applyWidth();
}

std::optional<int> SpotShortcutBar::widthToKeep() const
{
    const int width = m_splitter.sizes().value(0);
    // No answer while the bar is hidden or a restored width still waits: the splitter's size is
    // then not the width to store, and keeping it would overwrite the operator's.
    if (isHidden() || m_pendingWidth != 0 || width <= 0)
        return std::nullopt;
    // 200 pixels give 3000 twips; 5 pixels would give 75 and are raised to 101, and 2200 pixels
    // would give 33000 and are cut to 32000.
    return qBound(101, width * 15, 32000);
}

void SpotShortcutBar::applyWidth()
{
    const int total = m_splitter.width() - m_splitter.handleWidth();
    // A splitter that is too narrow or not visible leaves the width waiting, and the next resize
    // or show tries again.
    if (m_pendingWidth <= 0 || isHidden() || !m_splitter.isVisible() || total <= m_pendingWidth)
        return;
    // Two panes are assumed, the bar first. A splitter 1005 wide with a handle of 5 and a waiting
    // width of 200 is divided into 200 and 800.
    m_splitter.setSizes({m_pendingWidth, total - m_pendingWidth});
    m_pendingWidth = 0;
}

bool SpotShortcutBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_splitter &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        // The handles exist once the splitter holds its panes; installing
        // again replaces the earlier filter.
        for (int i = 0; i < m_splitter.count(); ++i)
            m_splitter.handle(i)->installEventFilter(this);
        applyWidth();
    }
    // The filter sits on the splitter too, so the watched object must be a handle. A release
    // without any movement also counts as a drag.
    if (event->type() == QEvent::MouseButtonRelease && watched->parent() == &m_splitter &&
        qobject_cast<QSplitterHandle *>(watched))
        emit widthDragged();
    return QWidget::eventFilter(watched, event);
}

QWidget *SpotShortcutBar::currentPanel() const
{
    return m_bar->content(m_bar->selectedPane());
}

QMenu *SpotShortcutBar::menu()
{
    // Made afresh for each opening; the caller disposes of it.
    return ShortcutBarMenu(this, largeButtons(), m_bar->menuItems());
}

void SpotShortcutBar::runCommand(int command)
{
    const int large = largeButtons();
    if (command == ShortcutMoreButtons && large < 6) {
        m_bar->setLargeButtons(large + 1);
    } else if (command == ShortcutFewerButtons && large > 1) {
        m_bar->setLargeButtons(large - 1);
    } else if (command >= 2 * ShortcutShowHideBase) {
        // Command 402 + ShortcutShowHideBase toggles panel 402.
        const int id = command - ShortcutShowHideBase;
        // selectShownPanel works quietly, so a move of the selection has to be found by comparing
        // and reported here.
        const int before = m_bar->selectedPane();
        m_bar->setPaneOn(id, !m_bar->paneOn(id));
        selectShownPanel();
        // The bar moved off the panel switched off: a selection like any other.
        if (m_bar->selectedPane() != before)
            emit placeSelected(placeOf(currentPanel()));
    } else if (shown(command)) {
        m_bar->selectPane(command);
    }
}

int SpotShortcutBar::largeButtons() const
{
    return m_bar->largeButtons();
}

bool SpotShortcutBar::shown(int id) const
{
    return m_bar->paneOn(id);
}

void SpotShortcutBar::restore(const QString &status, const QString &count, int selectedPlace)
{
    // An empty status leaves the panels on or off as they are.
    if (!status.isEmpty())
        for (const Place &p : std::as_const(m_places))
            m_bar->setPaneOn(p.id, ShortcutListed(status, p.id));
    bool ok = false;
    const int large = count.toInt(&ok);
    m_bar->setLargeButtons(ok ? std::clamp(large, 1, 6) : 1);
    selectShownPanel();
    // Comes after the fallback above, which stands if the saved place is out of range or its panel
    // is off. This selection is not quiet, so paneSelected passes it on as placeSelected.
    if (selectedPlace >= 0 && selectedPlace < m_places.size() && shown(m_places[selectedPlace].id))
        m_bar->selectPane(m_places[selectedPlace].id);
}

QString SpotShortcutBar::statusText() const
{
    // The counterpart of restore, which reads the shown ids back out of this text.
    return ShortcutStatusText(m_bar->shownPanes());
}

} // namespace velorin::spots::manager
