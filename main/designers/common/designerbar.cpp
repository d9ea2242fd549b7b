/*
 * Builds a designer's tools from ToolSpec lists and turns their Qt signals into three signals that
 * carry only an id or a band name. Docked bands, pop-up bands and loose tools all go through
 * makeTool, which files the action in m_tools, where the checked and enabled calls find it by id.
 * The event filter, installed on the bands, their buttons and the combo boxes, watches for Return
 * so that one entry in a box is told once, and holds tool tips back. Band visibility is only noted
 * by setBandVisible and takes effect at the next RecalcLayout.
 */
#include "main/designers/common/designerbar.h"

#include "main/designers/common/toolicons.h"

#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <utility>

namespace velorin::designers {

QList<ToolSpec> PreviewZoomTools()
{
    return {{"puFullPage", "Full Page", "", ""},
            {"puPageWidth", "Page Width", "", ""},
            {"pu400", "400%", "", ""},
            {"pu200", "200%", "", ""},
            {"pu100", "100%", "", ""},
            {"pu50", "50%", "", ""},
            {"pu25", "25%", "", ""}};
}

std::optional<int> ZoomPercentOfTool(const QString &id)
{
    // "pu200" leaves "200" after the prefix and gives 200; "puFullPage" leaves "FullPage", which
    // is no number, so the two fitting tools give none.
    if (!id.startsWith(QLatin1String("pu")))
        return std::nullopt;
    bool ok = false;
    const int percent = QStringView(id).mid(2).toInt(&ok);
    if (!ok || percent <= 0)
        return std::nullopt;
    return percent;
}

DesignerBar::DesignerBar(QWidget *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("ActiveBar1"));
}

QAction *DesignerBar::makeTool(const ToolSpec &spec, QWidget *parent)
{
    QAction *a = nullptr;
    if (spec.id == QLatin1String("miFont") || spec.id == QLatin1String("miFontSize")) {
        auto *box = new QComboBox(parent);
        box->setObjectName(spec.id + QStringLiteral("Box"));
        box->setEditable(true);
        // Without this a Return would add the typed text to the list.
        box->setInsertPolicy(QComboBox::NoInsert);
        // A face is taken as typed: "times new roman" is no listed face.
        if (box->completer())
            box->completer()->setCaseSensitivity(Qt::CaseSensitive);
        box->setMinimumContentsLength(spec.id == QLatin1String("miFont") ? 14 : 4);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        const QString id = spec.id;
        // A Return in the box says returnPressed twice (the box hands the key
        // its line edit left to it back to the line edit) and, for a listed
        // text, activated as well: one change of the box all the same.
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
        const auto changed = [this, id, box] {
            // With a Return pending in this box, the first signal finds m_returnTold false, sets
            // it and is told; the ones after it find it true and stop here. A choice made by mouse
            // has no Return pending, so the exchange is not reached and the change is told.
            if (m_returnAt == box->lineEdit() && std::exchange(m_returnTold, true))
                return;
            emit ComboChange(id);
        };
        connect(box, &QComboBox::activated, this, changed);
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, changed);
        auto *wa = new QWidgetAction(parent);
        wa->setDefaultWidget(box);
        m_combos.insert(spec.id, box);
        a = wa;
    } else {
        a = new QAction(parent);
        a->setCheckable(true);
        a->setIcon(ToolIcon(spec.id));
    }
    a->setObjectName(spec.id);
    a->setText(spec.caption);
    // Without a tip of its own a tool shows its caption less the mnemonic mark: "C&ut" becomes
    // "Cut".
    a->setToolTip(spec.tip.isEmpty() ? QString(spec.caption).remove(QLatin1Char('&')) : spec.tip);
    a->setStatusTip(spec.description);
    const QString id = spec.id;
    connect(a, &QAction::triggered, this, [this, a, id] {
        // The bar's own toggle is undone: the command decides the mark.
        if (a->isCheckable())
            a->setChecked(!a->isChecked());
        emit ToolClick(id);
    });
    // An id made more than once, say for a band and a pop-up, is found here as the action made
    // last; m_bandTools keeps the band's own.
    m_tools.insert(spec.id, a);
    return a;
}

QToolBar *DesignerBar::addBand(const QString &name, const QString &caption,
                               const QList<ToolSpec> &tools, QWidget *parent)
{
    auto *bar = new QToolBar(caption, parent);
    bar->setObjectName(name);
    bar->setIconSize(QSize(16, 16));
    bar->setMovable(false);
    bar->installEventFilter(this);
    for (const ToolSpec &t : tools) {
        if (t.newGroup)
            bar->addSeparator();
        // A tool standing on two bands is one action: its check mark and
        // state show on both.
        QAction *a = m_bandTools.value(t.id);
        // A combo tool is made anew for each band, because the box of a QWidgetAction can stand in
        // only one place at a time.
        if (!a || qobject_cast<QWidgetAction *>(a)) {
            a = makeTool(t, bar);
            m_bandTools.insert(t.id, a);
        }
        bar->addAction(a);
        if (QWidget *button = bar->widgetForAction(a)) {
            button->setObjectName(t.id + QStringLiteral("Button"));
            button->installEventFilter(this);
        }
    }
    m_bands.insert(name, bar);
    m_visible.insert(name, true);
    return bar;
}

QMenu *DesignerBar::addPopupBand(const QString &name, const QString &caption,
                                 const QList<ToolSpec> &tools)
{
    auto *menu = new QMenu(caption, m_window);
    menu->setObjectName(name);
    // However it opens, at a point or dropped from a tool, the band is told.
    connect(menu, &QMenu::aboutToShow, this, [this, name] { emit BandOpen(name); });
    for (const ToolSpec &t : tools) {
        if (t.newGroup)
            menu->addSeparator();
        QAction *a = makeTool(t, menu);
        // makeTool gives plain tools a check box and an icon; a pop-up entry shows neither.
        a->setCheckable(false);
        a->setIcon(QIcon());
        menu->addAction(a);
    }
    m_popups.insert(name, menu);
    return menu;
}

void DesignerBar::addTools(const QList<ToolSpec> &tools)
{
    for (const ToolSpec &t : tools)
        makeTool(t, m_window);
}

void DesignerBar::setChecked(const QString &id, bool on)
{
    if (QAction *a = tool(id))
        a->setChecked(on);
}

bool DesignerBar::isChecked(const QString &id) const
{
    const QAction *a = tool(id);
    return a && a->isChecked();
}

void DesignerBar::setEnabled(const QString &id, bool on)
{
    if (QAction *a = tool(id))
        a->setEnabled(on);
}

bool DesignerBar::isEnabled(const QString &id) const
{
    const QAction *a = tool(id);
    return a && a->isEnabled();
}

void DesignerBar::setBandVisible(const QString &name, bool visible)
{
    if (!m_bands.contains(name))
        return;
    // Only noted here, so several bands can be switched before one RecalcLayout shows the result.
    m_visible.insert(name, visible);
}

bool DesignerBar::isBandVisible(const QString &name) const
{
    return m_visible.value(name, false);
}

void DesignerBar::RecalcLayout()
{
    for (auto it = m_bands.cbegin(); it != m_bands.cend(); ++it) {
        const bool visible = m_visible.value(it.key());
        // isVisibleTo asks whether the band itself is hidden, even while its parent is not on
        // screen; a plain isVisible would be false for every band of a window not yet shown.
        if (it.value()->isVisibleTo(it.value()->parentWidget()) != visible)
            it.value()->setVisible(visible);
        if (visible)
            it.value()->raise();
    }
}

void DesignerBar::setToolTipsShown(bool shown)
{
    m_tips = shown;
}

void DesignerBar::popupAt(const QString &name, const QPoint &globalPosition)
{
    if (QMenu *menu = popup(name))
        menu->popup(globalPosition);
}

void DesignerBar::dropDown(const QString &id, const QString &popupName)
{
    QAction *a = tool(id);
    QMenu *menu = popup(popupName);
    if (!a || !menu)
        return;
    // The menu belongs to the action, so a tool standing on two bands drops it from both; the
    // popup mode is a button's own and is set on each band's button.
    a->setMenu(menu);
    for (QToolBar *band : std::as_const(m_bands))
        if (auto *button = qobject_cast<QToolButton *>(band->widgetForAction(a)))
            button->setPopupMode(QToolButton::MenuButtonPopup);
}

bool DesignerBar::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows the event, so the widget never gets to show its tip.
    if (event->type() == QEvent::ToolTip && !m_tips)
        return true;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) {
            // Typing another key ends the last Return, so a later signal from the box counts as a
            // new change.
            m_returnAt = nullptr;
        } else if (qobject_cast<QLineEdit *>(watched)) {
            // A new Return; the box it is handed on to sees the same one.
            m_returnAt = watched;
            m_returnTold = false;
        }
        break;
    }
    // The operator turns to the box again: what comes now is a new change.
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        m_returnAt = nullptr;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

int TurnedPage(const QString &tool, int page, int count)
{
    if (tool == QLatin1String("miFirst"))
        page = 1;
    else if (tool == QLatin1String("miPrevious"))
        page -= 1;
    else if (tool == QLatin1String("miNext"))
        page += 1;
    else
        page = count;
    // miNext on page 3 of 3 asks for 4 and stays on 3. A count of 0 is taken as 1, which keeps the
    // bounds in order and gives page 1.
    return qBound(1, page, qMax(1, count));
}

} // namespace velorin::designers
