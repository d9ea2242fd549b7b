/*
 * Shows alerts as frameless top-level windows and turns clicks on their columns into tune or
 * watch-list signals. A new alert closes the showing window, composes a layout from the text and
 * the stored settings, fills what those leave unset from the last pop-up and opens a fresh window.
 * That window runs its own fade, hide timer and drag, and reports drags and hiding through
 * stateChanged, which stores its position for the next pop-up.
 */
#include "main/mainwindow/popups/alertpopups.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <algorithm>

namespace velorin {

namespace {

// Measuring and painting both take their font here; different fonts would make the measured
// heights wrong for the drawn text.
QFont popupFont(bool bold)
{
    QFont f(QStringLiteral("Arial"), 10);
    f.setBold(bold);
    return f;
}

int textFlags(int alignment)
{
    switch (alignment) {
    case 1:
        return Qt::AlignHCenter | Qt::AlignTop;
    case 2:
        return Qt::AlignRight | Qt::AlignTop;
    case 16:
        return Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

int wrappedHeight(const QString &text, int width)
{
    // Measured in bold because the composed texts are bold, in a rectangle tall enough not to
    // limit the result. Carriage returns are dropped as in painting, and a width below 1 counts as
    // 1.
    const QFontMetrics m(popupFont(true));
    QString t = text;
    t.remove(QLatin1Char('\r'));
    return m.boundingRect(QRect(0, 0, std::max(width, 1), 100000), Qt::TextWordWrap, t).height();
}

} // namespace

PopupWindow::PopupWindow(const PopupLayout &layout)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      m_layout(layout), m_hide(new QTimer(this))
{
    setObjectName(QStringLiteral("PopupControl1"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The window is deleted after it closes, which is why AlertPopups holds it in a QPointer that
    // turns null by itself.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(m_layout.size.value_or(QSize(175, 130)));
    if (m_layout.position)
        move(*m_layout.position);
    m_hide->setSingleShot(true);
    connect(m_hide, &QTimer::timeout, this, &QWidget::close);
}

void PopupWindow::present()
{
    const double opacity = m_layout.opacity.value_or(255) / 255.0;
    if (m_layout.animated.value_or(true)) {
        // Transparent before show(), so the window does not flash at full opacity ahead of the
        // fade. A stored opacity of 128 ends the fade at 128 / 255, about 0.5.
        setWindowOpacity(0);
        auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
        fade->setDuration(300);
        fade->setStartValue(0.0);
        fade->setEndValue(opacity);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        setWindowOpacity(opacity);
    }
    show();
    m_hide->start(m_layout.displayMs.value_or(5000));
}

int PopupWindow::itemAt(const QPoint &point) const
{
    // Searched from the last item back, since later items are painted over earlier ones: a click
    // on a column finds the column and not the panel or background beneath it.
    for (int i = int(m_layout.items.size()) - 1; i >= 0; --i)
        if (m_layout.items.at(i).rect.contains(point))
            return i;
    return -1;
}

void PopupWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Theme 5 layouts bring their own background as their first item; the others are drawn on this
    // gradient.
    if (m_layout.theme != 5) {
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(227, 239, 255));
        g.setColorAt(1, QColor(173, 209, 255));
        p.fillRect(rect(), g);
        p.setPen(QColor(101, 147, 207));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    for (const PopupItem &i : m_layout.items) {
        if (i.fill)
            p.fillRect(i.rect, *i.fill);
        if (i.border) {
            p.setPen(*i.border);
            p.drawRect(i.rect.adjusted(0, 0, -1, -1));
        }
        if (i.text.isEmpty())
            continue;
        QFont f = popupFont(i.bold);
        f.setUnderline(i.link && i.role != PopupItem::Role::Other);
        p.setFont(f);
        p.setPen(i.textColour);
        QString t = i.text;
        t.remove(QLatin1Char('\r'));
        p.drawText(i.rect, textFlags(i.alignment), t);
    }
}

void PopupWindow::mousePressEvent(QMouseEvent *event)
{
    // Only the left button moves or clicks; another pressed meanwhile leaves
    // its drag alone.
    if (event->button() != Qt::LeftButton)
        return;
    // Kept in screen coordinates, because the window moves under the pointer during a drag and
    // local ones would shift with it.
    m_pressAt = event->globalPosition().toPoint();
    m_pressWindow = pos();
    m_dragging = false;
}

void PopupWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint delta = event->globalPosition().toPoint() - m_pressAt;
    // Small movements still count as a click: an offset of (2, 1) adds up to 3 and is ignored, (2,
    // 2) makes 4 and starts the drag. Once started, the drag follows the pointer even back near
    // its origin.
    if (!m_dragging && delta.manhattanLength() < 4)
        return;
    m_dragging = true;
    m_hide->stop(); // a pop-up being moved stays until let go
    move(m_pressWindow + delta);
}

void PopupWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_dragging) {
        m_dragging = false;
        // The full display time starts again after a drag, and the release is not passed on as a
        // click.
        m_hide->start(m_layout.displayMs.value_or(5000));
        emit stateChanged();
        return;
    }
    if (const int i = itemAt(event->position().toPoint()); i >= 0)
        emit itemClicked(i);
}

void PopupWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Covers both the timer's close and a replacement by a new alert, so a position is recorded
    // either way.
    emit stateChanged();
}

AlertPopups::AlertPopups(Globals &g, QObject *parent) : QObject(parent), m_g(g) {}

AlertPopups::~AlertPopups()
{
    // The window has no parent to delete it. If it has already gone, the pointer is null and this
    // does nothing.
    delete m_popup;
}

void AlertPopups::PopMessage(const QString &what)
{
    // Must come before the settings are read: closing hides the window, which writes its position
    // into m_g.Popup, and info() then hands that position to the new layout.
    closeShowing();
    showTraced(ComposeSpotAlert(what, m_g.Popup.info(), wrappedHeight),
               QStringLiteral("Popup show"));
}

void AlertPopups::PopStateMessage(const QString &what)
{
    closeShowing();
    showTraced(ComposeStateNotice(what, m_g.Popup.info(), wrappedHeight),
               QStringLiteral("Popup show: ") + what);
}

void AlertPopups::closeShowing()
{
    DebugTrace(QStringLiteral("Popup close"));
    if (m_popup)
        m_popup->close();
    DebugTrace(QStringLiteral("Popup close done"));
}

void AlertPopups::showTraced(const PopupLayout &composed, const QString &showLine)
{
    // Each pop-up is a new window: the last one's items go with it. What the
    // settings text leaves unsaid stays as the last pop-up had it.
    PopupLayout layout = composed;
    const auto keep = [](auto &value, const auto &last) {
        if (!value)
            value = last;
    };
    keep(layout.opacity, m_lastLook.opacity);
    keep(layout.animated, m_lastLook.animated);
    keep(layout.displayMs, m_lastLook.displayMs);
    keep(layout.size, m_lastLook.size);
    // The merged values are stored, not just those the settings named, so a value lasts over
    // several pop-ups. A notice's 5000 ms is thus also used by a following spot alert whose
    // settings give no time.
    m_lastLook.opacity = layout.opacity;
    m_lastLook.animated = layout.animated;
    m_lastLook.displayMs = layout.displayMs;
    m_lastLook.size = layout.size;
    DebugTrace(QStringLiteral("Popup removeall"));
    DebugTrace(QStringLiteral("Popup animation done"));
    DebugTrace(QStringLiteral("Popup delay: ") + QString::number(layout.displayMs.value_or(5000)));
    DebugTrace(showLine);
    show(layout);
    DebugTrace(QStringLiteral("Popup end show"));
}

void AlertPopups::show(const PopupLayout &layout)
{
    PopupLayout l = layout;
    // A pop-up without a stored position shows where the last one was.
    if (!l.position && m_popup)
        l.position = m_popup->pos();
    auto *w = new PopupWindow(l);
    m_popup = w;
    connect(w, &PopupWindow::itemClicked, this, &AlertPopups::clicked);
    connect(w, &PopupWindow::stateChanged, this, [this, w] {
        // A replaced window can still report a change before it is deleted; its position must not
        // overwrite that of the current one.
        if (m_popup == w)
            recordPosition();
    });
    w->present();
}

void AlertPopups::recordPosition()
{
    if (m_popup)
        m_g.Popup.moveTo(m_popup->pos());
}

void AlertPopups::clicked(int index)
{
    if (!m_popup || index < 0 || index >= m_popup->layout().items.size())
        return;
    const PopupItem item = m_popup->layout().items.at(index);
    if (item.role == PopupItem::Role::Other)
        return;
    if (const std::optional<qint32> f = PopupClickFrequency(item.text, m_g.FrequencyFormat)) {
        emit tune(*f);
        return;
    }
    // A frequencies column without a readable number, such as one holding just "more", ends here
    // with no signal.
    if (item.role != PopupItem::Role::Calls)
        return;
    emit callsClicked(PopupClickCalls(item.text));
}

} // namespace velorin
