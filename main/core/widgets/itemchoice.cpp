#include "main/core/widgets/itemchoice.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>

namespace velorin {

ItemChoice::ItemChoice(QAbstractItemView *view) : QObject(view), m_view(view)
{
    view->viewport()->installEventFilter(this);
    // A press whose release went elsewhere (a menu the press opened, a
    // drag) must not keep the keys from choosing.
    view->installEventFilter(this);
    connect(view, &QAbstractItemView::clicked, this, &ItemChoice::chosen);
    // The selection model is the view's for its life: these views never
    // swap models. The view makes an entry current before it selects it, so an entry
    // newly selected while current is one moved to (or selected by Space).
    // A mouse press selects too; its click follows.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected) {
                const QModelIndex current = m_view->currentIndex();
                if (!m_pressed && current.isValid() && selected.contains(current))
                    emit chosen(current);
            });
}

MouseReleaseWatch::MouseReleaseWatch(QAbstractItemView *view) : QObject(view)
{
    view->viewport()->installEventFilter(this);
}

bool MouseReleaseWatch::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        emit released();
    return false;
}

bool ItemChoice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view) {
        if (event->type() == QEvent::KeyPress)
            m_pressed = false;
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_pressed = true;
        break;
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        break;
    default:
        break;
    }
    return false;
}

namespace {

class OtherButtonsFilter : public QObject
{
public:
    OtherButtonsFilter(Qt::MouseButtons buttons, QObject *parent)
        : QObject(parent), m_buttons(buttons)
    {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            if (!(m_buttons & static_cast<QMouseEvent *>(event)->button())) {
                event->accept();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    const Qt::MouseButtons m_buttons;
};

bool IsOtherButton(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return static_cast<const QMouseEvent *>(event)->button() != Qt::LeftButton;
    default:
        return false;
    }
}

// The list of an open combo box: the view, or its viewport, in the popup
// window whose parent is the box.
bool InComboList(QObject *watched)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    auto *view = qobject_cast<QAbstractItemView *>(widget);
    if (!view) {
        view = qobject_cast<QAbstractItemView *>(widget->parentWidget());
        if (!view || view->viewport() != widget)
            return false;
    }
    const QWidget *popup = view->window();
    if (!(popup->windowFlags() & Qt::Popup))
        return false;
    auto *box = qobject_cast<QComboBox *>(popup->parentWidget());
    return box && box->view() == view;
}

// A scroll bar that sets a value of its own, not one scrolling an area.
QScrollBar *StandaloneScrollBar(QObject *watched)
{
    auto *bar = qobject_cast<QScrollBar *>(watched);
    if (!bar || !bar->parentWidget())
        return nullptr;
    const auto *area = qobject_cast<QAbstractScrollArea *>(bar->parentWidget()->parentWidget());
    if (area && (area->horizontalScrollBar() == bar || area->verticalScrollBar() == bar))
        return nullptr;
    return bar;
}

class ComboBoxPicks : public QObject
{
public:
    explicit ComboBoxPicks(QObject *parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("ComboBoxPicks"));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The view too: its frame and scroll bars pass a click on to it.
        if (IsOtherButton(event) && InComboList(watched)) {
            event->accept();
            return true;
        }
        // Every event of the program passes here: the type first.
        if (event->type() != QEvent::Polish && event->type() != QEvent::Wheel)
            return false;
        QWidget *box = qobject_cast<QComboBox *>(watched);
        if (!box)
            box = qobject_cast<QAbstractSpinBox *>(watched);
        // A tab strip or slider the wheel passes over would change too.
        if (!box)
            box = qobject_cast<QTabBar *>(watched);
        if (!box)
            box = qobject_cast<QSlider *>(watched);
        if (!box)
            box = StandaloneScrollBar(watched);
        if (!box)
            return false;
        // A wheel turned over a box the operator is not in scrolls what
        // holds it (the log window's entry area) instead of changing the
        // box's entry: ignored here, the event goes on to the box's parents.
        // Qt's boxes take the focus from the wheel itself, before any filter
        // sees it, unless their policy leaves the wheel out.
        if (event->type() == QEvent::Polish && box->focusPolicy() == Qt::WheelFocus)
            box->setFocusPolicy(Qt::StrongFocus);
        // Qt's scroll bars never take the focus; one of its own takes it
        // from a click, as a value control does, and so the wheel after it.
        if (event->type() == QEvent::Polish && box->focusPolicy() == Qt::NoFocus &&
            qobject_cast<QScrollBar *>(box))
            box->setFocusPolicy(Qt::ClickFocus);
        if (event->type() == QEvent::Wheel && !box->hasFocus()) {
            event->ignore();
            return true;
        }
        return false;
    }
};

class MenuMiddleButton : public QObject
{
public:
    explicit MenuMiddleButton(QObject *parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("MenuMiddleButton"));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every event of the program passes here: the type first.
        if (!IsOtherButton(event))
            return false;
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        const auto *menu = qobject_cast<QMenu *>(watched);
        if (mouse->button() != Qt::MiddleButton || !menu ||
            !menu->rect().contains(mouse->position().toPoint()))
            return false;
        event->accept();
        return true;
    }
};

} // namespace

void ComboBoxesPickOnlyOnPurpose(QCoreApplication *app)
{
    if (app->findChild<QObject *>(QStringLiteral("ComboBoxPicks"), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new ComboBoxPicks(app));
}

void MenusTakeNoMiddleButton(QCoreApplication *app)
{
    if (app->findChild<QObject *>(QStringLiteral("MenuMiddleButton"), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new MenuMiddleButton(app));
}

void OnlyButtonsSelect(QAbstractItemView *view, Qt::MouseButtons buttons)
{
    view->viewport()->installEventFilter(new OtherButtonsFilter(buttons, view));
}

void LeftButtonSelectsOnly(QAbstractItemView *view)
{
    OnlyButtonsSelect(view, Qt::LeftButton);
}

void ClearCurrentEntry(QAbstractItemView *view)
{
    // The view's own setter marks the current entry as set: only then does
    // the focus arriving leave it unset.
    view->setCurrentIndex(QModelIndex());
}

QTreeWidgetItem *NodeUnderPointer(const QTreeWidget *tree, const QPoint &viewportPos)
{
    QTreeWidgetItem *item = tree->itemAt(viewportPos);
    if (!item)
        return nullptr;
    // The node's own rectangle leaves out the indentation and the arrow.
    const QRect own = tree->visualItemRect(item);
    const bool onBranch =
        tree->isRightToLeft() ? viewportPos.x() > own.right() : viewportPos.x() < own.left();
    return onBranch ? nullptr : item;
}

} // namespace velorin
