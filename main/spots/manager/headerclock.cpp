#include "main/spots/manager/headerclock.h"

#include "main/core/globals.h"
#include "main/core/timezones.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTime>
#include <QTimer>

namespace velorin::spots::manager {

namespace {

constexpr int kBorder = 1;
constexpr int kPadding = 4;
const QColor kBorderColour(0x76, 0x76, 0x76);

} // namespace

ClockLines ClockLinesAt(const QString &utcTimeText, const QTime &local)
{
    const QString utc = (QStringLiteral("00") + utcTimeText).right(4);
    return {utc.left(2) + QLatin1Char(':') + utc.right(2) + QLatin1Char(':') +
                local.toString(QStringLiteral("ss")),
            local.toString(QStringLiteral("HH:mm:ss"))};
}

HeaderClock::HeaderClock(const Globals &g, QWidget *parent) : QWidget(parent), m_g(g)
{
    setObjectName(QStringLiteral("Label6"));
    // Its paint covers all of it: the header behind is not drawn again.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont f = font();
    f.setFamily(QStringLiteral("Arial"));
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_text = palette().color(QPalette::WindowText);
    takeFont();
}

void HeaderClock::Glyphs::prepare(const QFont &font)
{
    const QFontMetrics metrics(font);
    for (int i = 0; i < 11; ++i) {
        const QString c = i < 10 ? QString(QChar(u'0' + i)) : QStringLiteral(":");
        text[i].setText(c);
        text[i].setTextFormat(Qt::PlainText);
        text[i].prepare(QTransform(), font);
        advance[i] = metrics.horizontalAdvance(c);
    }
}

void HeaderClock::Glyphs::draw(QPainter &p, QPoint at, const QString &line) const
{
    for (const QChar c : line) {
        const int i = c == u':' ? 10 : c.unicode() - u'0';
        if (i < 0 || i > 10)
            continue;
        p.drawStaticText(at, text[i]);
        at.rx() += advance[i];
    }
}

void HeaderClock::takeFont()
{
    m_utcFont = font();
    m_utcFont.setBold(true);
    m_utcHeight = QFontMetrics(m_utcFont).height();
    m_utcGlyphs.prepare(m_utcFont);
    m_localGlyphs.prepare(font());
}

QSize HeaderClock::sizeHint() const
{
    // Room for the widest digits, so the face never changes size.
    const QString widest = QStringLiteral("88:88:88");
    const QFontMetrics top(m_utcFont), bottom(font());
    const int w = std::max(top.horizontalAdvance(widest), bottom.horizontalAdvance(widest));
    return {w + 2 * (kBorder + kPadding) + 2,
            top.height() + bottom.height() + 2 * (kBorder + kPadding)};
}

bool HeaderClock::showing() const
{
    return isVisible() && !window()->isMinimized() && !visibleRegion().isEmpty();
}

void HeaderClock::beat()
{
    if (!m_running)
        return;
    // Most beats fall within the shown second.
    if (CurrentLocalDateTime().time().second() != m_shownSecond ||
        m_g.UtcTimeText != m_shownUtcText) {
        if (!showing())
            return;
        update();
    }
    armOwnBeat();
}

void HeaderClock::runOwnBeat()
{
    m_ownBeat = new QTimer(this);
    m_ownBeat->setSingleShot(true);
    connect(m_ownBeat, &QTimer::timeout, this, &HeaderClock::beat);
    m_ownBeat->start();
}

void HeaderClock::armOwnBeat()
{
    // The next beat just after the next whole second; none while the face
    // is out of sight (its next paint or show starts it again).
    if (!m_ownBeat || !m_running || !showing())
        return;
    m_ownBeat->start(1000 - CurrentLocalDateTime().time().msec() + 5);
}

void HeaderClock::setRunning(bool running)
{
    m_running = running;
    if (!running && m_ownBeat)
        m_ownBeat->stop();
    if (running)
        beat();
}

void HeaderClock::setTextColour(const QColor &colour)
{
    if (colour == m_text)
        return;
    m_text = colour;
    update();
}

void HeaderClock::paintEvent(QPaintEvent *)
{
    const QTime local = CurrentLocalDateTime().time();
    m_shownSecond = local.second();
    m_shownUtcText = m_g.UtcTimeText;
    m_shown = ClockLinesAt(m_shownUtcText, local);
    const QColor back = palette().color(QPalette::Window);
    QPainter p(this);
    p.fillRect(rect(), back);
    p.setPen(kBorderColour);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(back == Qt::black ? QColor(Qt::yellow) : m_text);
    const QRect inner = rect().adjusted(kBorder + kPadding, kBorder + kPadding,
                                        -(kBorder + kPadding), -(kBorder + kPadding));
    p.setFont(m_utcFont);
    m_utcGlyphs.draw(p, inner.topLeft(), m_shown.utc);
    p.setFont(font());
    m_localGlyphs.draw(p, {inner.left(), inner.top() + m_utcHeight}, m_shown.local);
    // A face uncovered by this paint beats again on its own.
    if (m_ownBeat && !m_ownBeat->isActive())
        armOwnBeat();
}

void HeaderClock::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    beat();
}

void HeaderClock::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_ownBeat)
        m_ownBeat->stop();
}

void HeaderClock::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        takeFont();
        updateGeometry();
    }
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        update();
}

} // namespace velorin::spots::manager
