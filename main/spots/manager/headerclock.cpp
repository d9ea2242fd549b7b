#include "main/spots/manager/headerclock.h"

#include "main/core/globals.h"
#include "main/core/timezones.h"

#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QTime>
#include <QTimer>

namespace velorin::spots::manager {

namespace {

constexpr int kBorder = 1;
constexpr int kPadding = 4;
const QColor kBorderColour(0x76, 0x76, 0x76);

} // namespace

namespace {

// Two digits of a clock, as "ss" and "HH" write them.
void AppendTwoDigits(QString &to, int value)
{
    to += QChar(u'0' + value / 10 % 10);
    to += QChar(u'0' + value % 10);
}

} // namespace

// Built by hand: the face is read on every beat, and the locale's
// formatting costs more than the rest of the beat.
ClockLines ClockLinesAt(const QString &utcTimeText, const QTime &local)
{
    const QString utc = (QStringLiteral("00") + utcTimeText).right(4);
    QString top;
    top.reserve(8);
    top += QStringView(utc).left(2);
    top += QLatin1Char(':');
    top += QStringView(utc).right(2);
    top += QLatin1Char(':');
    AppendTwoDigits(top, local.second());
    QString bottom;
    bottom.reserve(8);
    AppendTwoDigits(bottom, local.hour());
    bottom += QLatin1Char(':');
    AppendTwoDigits(bottom, local.minute());
    bottom += QLatin1Char(':');
    AppendTwoDigits(bottom, local.second());
    return {top, bottom};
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
    height = metrics.height();
}

namespace {

int GlyphIndex(QChar c)
{
    return c == u':' ? 10 : c.unicode() - u'0';
}

} // namespace

void HeaderClock::Glyphs::draw(QPainter &p, QPoint at, const QString &line, const QRect &clip) const
{
    for (const QChar c : line) {
        const int i = GlyphIndex(c);
        if (i < 0 || i > 10)
            continue;
        if (clip.intersects(QRect(at, QSize(advance[i], height))))
            p.drawStaticText(at, text[i]);
        at.rx() += advance[i];
    }
}

int HeaderClock::Glyphs::xFrom(const QString &line, const QString &other) const
{
    int x = 0;
    for (qsizetype n = 0; n < line.size() && n < other.size() && line[n] == other[n]; ++n)
        if (const int i = GlyphIndex(line[n]); i >= 0 && i <= 10)
            x += advance[i];
    return x;
}

void HeaderClock::takeFont()
{
    m_utcFont = font();
    m_utcFont.setBold(true);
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

QRect HeaderClock::inner() const
{
    return rect().adjusted(kBorder + kPadding, kBorder + kPadding, -(kBorder + kPadding),
                           -(kBorder + kPadding));
}

QRect HeaderClock::changedPart(const ClockLines &now) const
{
    const QRect face = inner();
    QRect part;
    if (now.utc != m_shown.utc) {
        const int x = face.left() + m_utcGlyphs.xFrom(now.utc, m_shown.utc);
        part |= QRect(x, face.top(), face.right() - x + 1, m_utcGlyphs.height);
    }
    if (now.local != m_shown.local) {
        const int x = face.left() + m_localGlyphs.xFrom(now.local, m_shown.local);
        part |=
            QRect(x, face.top() + m_utcGlyphs.height, face.right() - x + 1, m_localGlyphs.height);
    }
    return part;
}

bool HeaderClock::showing() const
{
    return isVisible() && !window()->isMinimized() && !visibleRegion().isEmpty();
}

void HeaderClock::beat()
{
    if (!m_running || m_outOfSight)
        return;
    // Most beats fall within the shown second: the clock's count of seconds
    // says so without the local time being worked out.
    if (QDateTime::currentSecsSinceEpoch() != m_shownSecond || m_g.UtcTimeText != m_shownUtcText) {
        // A face that painted what the last beat asked for still shows; one
        // that did not is looked at (its visible region costs more than the
        // beat).
        if (!isVisible() || window()->isMinimized() || (m_paintAsked && !showing())) {
            m_outOfSight = true;
            return;
        }
        m_paintAsked = true;
        update(changedPart(ClockLinesAt(m_g.UtcTimeText, CurrentLocalDateTime().time())));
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
    if (!m_ownBeat || !m_running || !isVisible() || window()->isMinimized())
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

void HeaderClock::paintEvent(QPaintEvent *event)
{
    m_outOfSight = false;
    m_paintAsked = false;
    const QDateTime localNow = CurrentLocalDateTime();
    const QTime local = localNow.time();
    m_shownSecond = localNow.toSecsSinceEpoch();
    m_shownUtcText = m_g.UtcTimeText;
    const ClockLines now = ClockLinesAt(m_shownUtcText, local);
    // The time moved on since the beat asked for this paint, beyond what it
    // covers: the rest follows in a paint of its own.
    const QRect clip = event->rect();
    if (const QRect changed = changedPart(now); !changed.isEmpty() && !clip.contains(changed))
        update(changed);
    m_shown = now;
    const QColor back = palette().color(QPalette::Window);
    QPainter p(this);
    p.fillRect(clip, back);
    p.setPen(kBorderColour);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(back == Qt::black ? QColor(Qt::yellow) : m_text);
    const QRect face = inner();
    p.setFont(m_utcFont);
    m_utcGlyphs.draw(p, face.topLeft(), m_shown.utc, clip);
    p.setFont(font());
    m_localGlyphs.draw(p, {face.left(), face.top() + m_utcGlyphs.height}, m_shown.local, clip);
    // A face uncovered by this paint beats again on its own.
    if (m_ownBeat && !m_ownBeat->isActive())
        armOwnBeat();
}

void HeaderClock::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_outOfSight = false;
    m_paintAsked = false;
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
