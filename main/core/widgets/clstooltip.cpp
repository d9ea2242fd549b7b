#include "main/core/widgets/clstooltip.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace velorin {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// The tip window: plain text within its margins and a thin border in the
// text's colour.
class TipLabel : public QLabel
{
public:
    explicit TipLabel(QWidget *form) : QLabel(form, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)
    {
        setObjectName(QStringLiteral("TipWindow"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setAutoFillBackground(true);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

clsTooltip::clsTooltip(QWidget *form) : QObject(form), m_tip(new TipLabel(form))
{
    m_hide = new QTimer(this);
    m_hide->setSingleShot(true);
    connect(m_hide, &QTimer::timeout, this, &clsTooltip::hideTip);
}

void clsTooltip::setMargin(int side, int pixels)
{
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

void clsTooltip::setForeColor(const QColor &color)
{
    QPalette p = m_tip->palette();
    p.setColor(QPalette::WindowText, color);
    m_tip->setPalette(p);
}

void clsTooltip::setBackColor(const QColor &color)
{
    QPalette p = m_tip->palette();
    p.setColor(QPalette::Window, color);
    m_tip->setPalette(p);
}

bool clsTooltip::AddTool(QWidget *control, const QString &text)
{
    if (!control || m_tools.contains(control))
        return false;
    m_tools.append(control);
    // The control keeps its text and show time, as Qt's own tips do.
    control->setToolTip(text.isEmpty() || m_header.isEmpty() ? text : m_header + kLineBreak + text);
    control->setToolTipDuration(m_showTime);
    control->installEventFilter(this);
    return true;
}

bool clsTooltip::eventFilter(QObject *watched, QEvent *event)
{
    auto *control = qobject_cast<QWidget *>(watched);
    if (!control || !m_tools.contains(control))
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ToolTip:
        if (control->toolTip().isEmpty())
            return false;
        showTip(control, static_cast<QHelpEvent *>(event)->globalPos());
        return true;
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        if (m_shownFor == control)
            hideTip();
        return false;
    default:
        return false;
    }
}

void clsTooltip::showTip(QWidget *control, const QPoint &globalPos)
{
    const QString text = control->toolTip();
    m_tip->setText(text);
    // As wide as the longest line, but wrapped at the maximum width.
    const QRect natural = m_tip->fontMetrics().boundingRect(
        QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), Qt::AlignLeft | Qt::AlignTop, text);
    int textWidth = natural.width() + 1;
    if (m_maxTipWidth > 0)
        textWidth = qMin(textWidth, m_maxTipWidth);
    const QMargins m = m_tip->contentsMargins();
    const int width = textWidth + m.left() + m.right();
    m_tip->resize(width, m_tip->heightForWidth(width));
    // Below and right of the pointer, kept on its screen.
    QPoint at = globalPos + QPoint(2, 16);
    if (const QScreen *screen = control->screen()) {
        const QRect area = screen->availableGeometry();
        if (at.x() + m_tip->width() > area.right())
            at.setX(qMax(area.left(), area.right() - m_tip->width()));
        if (at.y() + m_tip->height() > area.bottom())
            at.setY(qMax(area.top(), globalPos.y() - m_tip->height() - 4));
    }
    m_tip->move(at);
    m_shownFor = control;
    m_tip->show();
    m_tip->raise();
    const int stay = control->toolTipDuration();
    m_hide->start(stay > 0 ? stay : m_showTime);
}

void clsTooltip::hideTip()
{
    m_hide->stop();
    m_tip->hide();
    m_shownFor = nullptr;
}

} // namespace velorin
