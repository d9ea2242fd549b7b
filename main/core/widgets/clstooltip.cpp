/*
 * Shows the tips of registered controls in one label window, driven by two single-shot timers. A
 * filter on each control starts the initial timer when the pointer enters; a second filter, on the
 * QWindow below it, restarts that timer with every move until the pointer rests. The timeout
 * sizes, places and shows the tip, then starts the auto-pop timer that hides it. Tip texts are
 * stored in the controls' own toolTip property, and m_over, m_overDone and m_shownFor track the
 * current visit. Create has to come before AddTool.
 */
#include "main/core/widgets/clstooltip.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <climits>

namespace velorin {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// The delays that follow from an initial delay: reshow a fifth of it,
// auto-pop ten times it; by kind, as clsTooltip keeps them.
std::array<int, 4> automaticDelays(int initial)
{
    // An initial delay of 500 gives 500, 100, 5000 and 500. The product is taken in 64 bits and
    // capped, since initial delays above 214748364 would overflow an int.
    return {initial, initial / 5, int(qMin<qint64>(qint64(initial) * 10, INT_MAX)), initial};
}

// The starting value for all delays, and the one setDelayTime goes back to for a negative time.
int standardInitialDelay()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

// The tip window: plain text within its margins and a thin border in the
// text's colour, in the desktop's tip colours until told otherwise.
class TipLabel : public QLabel
{
public:
    // Qt::ToolTip makes the label a window of its own, although the form remains its parent and
    // deletes it.
    explicit TipLabel(QWidget *form) : QLabel(form, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)
    {
        setObjectName(QStringLiteral("TipWindow"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Without this, QLabel would guess the format and could render a text with tags as rich
        // text.
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setAutoFillBackground(true);
        setFocusPolicy(Qt::NoFocus);
        QPalette p = QToolTip::palette();
        p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
        p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        // A one-pixel pen draws the right and bottom edges just outside the given rectangle, so it
        // is made one pixel smaller to keep them inside the label.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

clsTooltip::clsTooltip(QObject *parent)
    : QObject(parent), m_delays(automaticDelays(standardInitialDelay()))
{
    m_initial = new QTimer(this);
    m_initial->setObjectName(QStringLiteral("InitialDelay"));
    m_initial->setSingleShot(true);
    connect(m_initial, &QTimer::timeout, this, &clsTooltip::showTip);
    m_autoPop = new QTimer(this);
    m_autoPop->setObjectName(QStringLiteral("AutoPop"));
    m_autoPop->setSingleShot(true);
    connect(m_autoPop, &QTimer::timeout, this, &clsTooltip::hideTip);
}

clsTooltip::~clsTooltip()
{
    // Left on the controls, the texts would come back as Qt's own tips.
    for (const QPointer<QWidget> &control : std::as_const(m_tools))
        if (control) {
            control->setToolTip(QString());
            control->setToolTipDuration(-1);
        }
    // If the form went first it took the label along; the QPointer is then null and the delete
    // does nothing.
    delete m_tip;
}

bool clsTooltip::AddTool(QWidget *control, const QString &text)
{
    if (!fIsWindow(control) || !m_tip || HasToolTip(control))
        return false;
    // Entries of deleted controls turn null by themselves and are dropped here, so the list does
    // not keep growing.
    m_tools.removeIf([](const QPointer<QWidget> &gone) { return gone.isNull(); });
    m_tools.append(control);
    // The control keeps its text and show time, as Qt's own tips do.
    control->setToolTip(withHeader(text));
    control->setToolTipDuration(m_delays[2]);
    control->installEventFilter(this);
    return true;
}

QColor clsTooltip::BackColor() const
{
    return tipColor(QPalette::Window);
}

void clsTooltip::setBackColor(const QColor &color)
{
    setTipColor(QPalette::Window, color);
}

// False only when there is no tip window and no form to make one for. When the form is deleted
// m_tip turns null, and a later call can make a new window.
bool clsTooltip::Create(QWidget *form)
{
    if (!m_tip && form)
        m_tip = new TipLabel(form);
    return !m_tip.isNull();
}

int clsTooltip::DelayTime(int kind) const
{
    const int k = kind % 4;
    if (!m_tip || k < 0)
        return 0;
    // Kind 0 reads the initial delay in slot 3, and kind 6 reads slot 2. The remainder keeps the
    // sign, so kind -1 was already answered with 0 above.
    return m_delays[size_t(k == 0 ? 3 : k)];
}

void clsTooltip::setDelayTime(int kind, int ms)
{
    const int k = kind % 4;
    if (!m_tip || k < 0)
        return;
    // Kind 0 with 400 sets reshow 80, auto-pop 4000 and initial 400; kind 3 with 400 changes the
    // initial delay alone. With a negative time the table comes from the standard delay, and a
    // single kind takes just its own slot from it.
    const std::array<int, 4> usual = automaticDelays(ms < 0 ? standardInitialDelay() : ms);
    if (k == 0)
        m_delays = usual;
    else
        m_delays[size_t(k)] = ms < 0 ? usual[size_t(k)] : ms;
    // Each control got a copy of the auto-pop time in AddTool, so the copies must follow a change.
    for (const QPointer<QWidget> &control : std::as_const(m_tools))
        if (control)
            control->setToolTipDuration(m_delays[2]);
}

QColor clsTooltip::ForeColor() const
{
    return tipColor(QPalette::WindowText);
}

void clsTooltip::setForeColor(const QColor &color)
{
    setTipColor(QPalette::WindowText, color);
}

bool clsTooltip::HasToolTip(const QWidget *control) const
{
    return toolIndex(control) >= 0;
}

QWidget *clsTooltip::hWnd() const
{
    return m_tip;
}

int clsTooltip::Margin(int side) const
{
    if (!m_tip)
        return 0;
    const QMargins m = m_tip->contentsMargins();
    switch (side) {
    case 0:
        return m.left();
    case 1:
        return m.top();
    case 2:
        return m.right();
    case 3:
        return m.bottom();
    default:
        return 0;
    }
}

void clsTooltip::setMargin(int side, int pixels)
{
    if (!m_tip)
        return;
    QMargins m = m_tip->contentsMargins();
    switch (side) {
    case 0:
        m.setLeft(pixels);
        break;
    case 1:
        m.setTop(pixels);
        break;
    case 2:
        m.setRight(pixels);
        break;
    case 3:
        m.setBottom(pixels);
        break;
    default:
        return;
    }
    m_tip->setContentsMargins(m);
}

int clsTooltip::MaxTipWidth() const
{
    // Only the low 16 bits count, so no limit (-1) reads 65535.
    return m_tip ? int(quint16(m_maxTipWidth)) : 0;
}

void clsTooltip::setMaxTipWidth(int pixels)
{
    if (m_tip)
        m_maxTipWidth = pixels > 0 ? pixels : -1;
}

bool clsTooltip::RemoveTool(QWidget *control)
{
    const qsizetype i = toolIndex(control);
    if (i < 0)
        return false;
    m_tools.removeAt(i);
    control->removeEventFilter(this);
    control->setToolTip(QString());
    control->setToolTipDuration(-1);
    // For the control under the pointer, pointerLeft also hides its tip and clears m_shownFor, so
    // the check after it then finds nothing to do.
    if (m_over == control)
        pointerLeft();
    if (m_shownFor == control)
        hideTip();
    return true;
}

int clsTooltip::ToolCount() const
{
    if (!m_tip)
        return 0;
    // Controls deleted since the last AddTool are still listed as null entries and must not count.
    return int(std::count_if(m_tools.cbegin(), m_tools.cend(),
                             [](const QPointer<QWidget> &control) { return !control.isNull(); }));
}

QString clsTooltip::ToolText(const QWidget *control) const
{
    return HasToolTip(control) ? control->toolTip() : QString();
}

void clsTooltip::setToolText(QWidget *control, const QString &text)
{
    if (text.isEmpty()) {
        RemoveTool(control);
        return;
    }
    if (!HasToolTip(control))
        return;
    control->setToolTip(withHeader(text));
    // A tip already on screen is refitted where it stands; its auto-pop time runs on.
    if (m_shownFor == control && m_tip->isVisible())
        fitTip(control->toolTip());
}

void clsTooltip::setToolTipHeader(const QString &header)
{
    m_header = header;
    m_showHeader = true;
}

QColor clsTooltip::tipColor(QPalette::ColorRole role) const
{
    return m_tip ? m_tip->palette().color(role) : QColor();
}

void clsTooltip::setTipColor(QPalette::ColorRole role, const QColor &color)
{
    if (!m_tip)
        return;
    QPalette p = m_tip->palette();
    p.setColor(role, color);
    m_tip->setPalette(p);
}

qsizetype clsTooltip::toolIndex(const QWidget *control) const
{
    // Null has to be turned away before the search, because the entries of deleted controls would
    // compare equal to it. The -1 before Create is what makes the tool operations fail then.
    if (!m_tip || !control)
        return -1;
    return m_tools.indexOf(control);
}

// Header "Band" and text "20 m" give "Band", a line break and "20 m". An empty text stays empty
// even with a header, so showTip shows nothing for it. Without a NUL, indexOf gives -1 and
// left(-1) returns the whole text.
QString clsTooltip::withHeader(const QString &text) const
{
    // The tip keeps its text as a C string does: up to the first NUL.
    const auto upToNul = [](const QString &t) { return t.left(t.indexOf(QChar(0))); };
    if (text.isEmpty() || !m_showHeader || m_header.isEmpty())
        return upToNul(text);
    return upToNul(m_header + kLineBreak + text);
}

// Serves two kinds of object: the watched QWindow, for pointer moves, and the registered controls.
// Apart from the swallowed ToolTip event, their events go on to their targets.
bool clsTooltip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched) {
        // While the pointer moves over the control its tip waits for it to
        // rest.
        if (event->type() == QEvent::MouseMove && m_over && !m_overDone) {
            m_at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            // Starting a running timer begins its delay anew, so the tip comes only after a full
            // delay without movement. Once m_overDone is set, moves no longer start it.
            m_initial->start(m_delays[3]);
        }
        return false;
    }
    auto *control = qobject_cast<QWidget *>(watched);
    if (!control || !HasToolTip(control))
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        pointerEntered(control, static_cast<QEnterEvent *>(event)->globalPosition().toPoint());
        return false;
    case QEvent::ToolTip:
        // The tip window shows it, not Qt's own tip.
        return true;
    // A control can be hidden while the pointer is over it, so Hide ends the visit just as Leave
    // does.
    case QEvent::Leave:
    case QEvent::Hide:
        if (m_over == control)
            pointerLeft();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        // Done with until the pointer comes again.
        if (m_over == control) {
            m_overDone = true;
            m_initial->stop();
        }
        if (m_shownFor == control)
            hideTip();
        return false;
    default:
        return false;
    }
}

void clsTooltip::pointerEntered(QWidget *control, const QPoint &globalPos)
{
    // A tip can still be up for another control, and the one label cannot serve both.
    if (m_shownFor && m_shownFor != control)
        hideTip();
    m_over = control;
    m_overDone = false;
    m_at = globalPos;
    watchWindow(control->window()->windowHandle());
    m_initial->start(m_delays[3]);
}

void clsTooltip::pointerLeft()
{
    m_initial->stop();
    watchWindow(nullptr);
    // m_over is cleared last because this comparison needs it. If both are null, hideTip merely
    // hides what is already hidden.
    if (m_shownFor == m_over)
        hideTip();
    m_over = nullptr;
}

// At most one window carries the filter at a time; passing null only takes it off.
void clsTooltip::watchWindow(QWindow *window)
{
    if (m_watched == window)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = window;
    if (window)
        window->installEventFilter(this);
}

void clsTooltip::showTip()
{
    QWidget *control = m_over;
    if (!control || m_overDone || !m_tip)
        return;
    // Set before the text is looked at, so an empty text also uses up the visit and further moves
    // do not restart the timer.
    m_overDone = true;
    const QString text = control->toolTip();
    if (text.isEmpty())
        return;
    // The size must be settled first, as the placing below relies on the tip's width and height.
    fitTip(text);
    // Below and right of the pointer, kept on its screen.
    QPoint at = m_at + QPoint(2, 16);
    // On an area of 1920 by 1080 from 0,0, a 120 by 40 tip for a pointer at 1900,1060 would start
    // at 1902,1076. It crosses both edges, so x becomes 1919 - 120 = 1799 and y goes above the
    // pointer, to 1060 - 40 - 4 = 1016. A tip larger than the area starts at its left or top edge.
    if (const QScreen *screen = control->screen()) {
        const QRect area = screen->availableGeometry();
        if (at.x() + m_tip->width() > area.right())
            at.setX(qMax(area.left(), area.right() - m_tip->width()));
        if (at.y() + m_tip->height() > area.bottom())
            at.setY(qMax(area.top(), m_at.y() - m_tip->height() - 4));
    }
    m_tip->move(at);
    m_shownFor = control;
    m_tip->show();
    m_tip->raise();
    m_autoPop->start(m_delays[2]);
}

void clsTooltip::fitTip(const QString &text)
{
    m_tip->setText(text);
    // As wide as the longest line, but wrapped at the maximum width.
    const QRect natural = m_tip->fontMetrics().boundingRect(
        QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), Qt::AlignLeft | Qt::AlignTop, text);
    int textWidth = natural.width() + 1;
    if (m_maxTipWidth > 0)
        textWidth = qMin(textWidth, m_maxTipWidth);
    // The maximum applies to the text alone and the margins come on top: a text 350 wide with a
    // maximum of 200 and side margins of 3 gives a tip 206 wide, with the height of the wrapped
    // lines.
    const QMargins m = m_tip->contentsMargins();
    const int width = textWidth + m.left() + m.right();
    m_tip->resize(width, m_tip->heightForWidth(width));
}

// Leaves m_overDone alone, so a tip that timed out stays away until the pointer enters the control
// again.
void clsTooltip::hideTip()
{
    m_autoPop->stop();
    if (m_tip)
        m_tip->hide();
    m_shownFor = nullptr;
}

} // namespace velorin
