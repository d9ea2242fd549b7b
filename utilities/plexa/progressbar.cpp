/*
 * Turns a 16-bit range and value into a fill width in twips and paints it as ten coloured bands.
 * The range setters and resizing run one recalculation, which stores the width, sets or clears the
 * label's error text and asks for a repaint; painting then only reads the stored width. Numbers
 * from outside are narrowed to 16 bits before they reach the setters.
 */
#include "utilities/plexa/progressbar.h"

#include <QLabel>
#include <QPainter>
#include <cmath>

namespace velorin::plexa {

namespace {

// The control works in twips like the window that holds it.
constexpr double kTwipsPerPixel = 15.0;
constexpr double kMargin = 30.0;

} // namespace

std::optional<double> IndicatorWidth(double scaleWidth, qint16 min, qint16 max, qint16 value)
{
    // The margin comes off both sides. A bar 100 pixels wide is 1500 twips, so 1440 are available;
    // with Min 0, Max 100 and Value 30 the width is 1440 / 100 * 30 = 432 twips.
    const double available = scaleWidth - 2 * kMargin;
    const int span = int(max) - int(min);
    // Max - Min and the size of Value are 16-bit numbers: one that does not
    // fit is no width either.
    const auto fits = [](int v) { return v >= -32768 && v <= 32767; };
    // The span test also keeps the division below from dividing by zero. Value -32768 fails here
    // because its size, 32768, is one above the largest 16-bit number.
    if (span == 0 || !fits(span) || !fits(std::abs(int(value))))
        return std::nullopt;
    const float width = float(available) / float(span) * float(std::abs(int(value)));
    if (!std::isfinite(width) || width > available || width < 0)
        return std::nullopt;
    return double(width);
}

std::optional<qint16> Int16Value(const QVariant &v)
{
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n < -32768 || n > 32767)
        return std::nullopt;
    return qint16(n);
}

ProgressBar::ProgressBar(QWidget *parent) : QWidget(parent), m_label(new QLabel(this))
{
    m_label->setObjectName(QStringLiteral("Label1"));
    // The label covers the whole bar, so without this it would take the mouse events meant for the
    // bar.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFillStyle(1);
    setMax(100);
    setMin(0);
    setValue(30);
}

bool ProgressBar::setFillStyle(qint32 style)
{
    if (style < 0 || style > 2)
        return false;
    m_fillStyle = style;
    update();
    return true;
}

void ProgressBar::setMax(qint16 v)
{
    m_max = v;
    recompute();
}

void ProgressBar::setMin(qint16 v)
{
    m_min = v;
    recompute();
}

void ProgressBar::setValue(qint16 v)
{
    m_value = v;
    recompute();
}

bool ProgressBar::writeChecked(qint64 v, void (ProgressBar::*set)(qint16))
{
    const std::optional<qint16> n = Int16Value(QVariant::fromValue(v));
    if (n)
        (this->*set)(*n);
    return n.has_value();
}

QString ProgressBar::labelText() const
{
    return m_label->text();
}

void ProgressBar::recompute()
{
    // Without a width the stored value is 0, so painting stops early and only the error text
    // shows.
    const auto w = IndicatorWidth(width() * kTwipsPerPixel, m_min, m_max, m_value);
    m_indicator = w.value_or(0);
    m_label->setText(w ? QString() : QStringLiteral(" Error"));
    update();
}

QVariantMap ProgressBar::saveProperties() const
{
    QVariantMap saved;
    // These defaults must match the ones in loadProperties, as a key left out here is read back as
    // its default there.
    if (m_fillStyle != 1)
        saved.insert(QStringLiteral("FillStyle"), m_fillStyle);
    if (m_max != 100)
        saved.insert(QStringLiteral("Max"), m_max);
    if (m_min != 0)
        saved.insert(QStringLiteral("Min"), m_min);
    if (m_value != 30)
        saved.insert(QStringLiteral("Value"), m_value);
    return saved;
}

void ProgressBar::loadProperties(const QVariantMap &saved)
{
    bool whole = false;
    const qint32 style = saved.value(QStringLiteral("FillStyle"), 1).toInt(&whole);
    // Text that is no number gives style 1, while a number outside 0..2 is refused by setFillStyle
    // and leaves the current style.
    setFillStyle(whole ? style : 1);
    // A stored number that is no 16-bit value gives the key's default.
    const auto stored = [&saved](const char *key, qint16 def) {
        return Int16Value(saved.value(QLatin1String(key), def)).value_or(def);
    };
    // Each setter recalculates, so a passing error text between these calls is replaced by the
    // result of the last one.
    setMax(stored("Max", 100));
    setMin(stored("Min", 0));
    setValue(stored("Value", 30));
}

QList<QRgb> ProgressBar::bandColours(int style)
{
    static const QList<QRgb> colours[3] = {{0xD20000, 0xE80000, 0xFF0000, 0xFF6262, 0xFF8888,
                                            0xFF6262, 0xFF0000, 0xE80000, 0xD20000, 0xA80000},
                                           {0x249A1C, 0x4CB234, 0x74CE4C, 0x9CE664, 0xC4FE84,
                                            0x9CE664, 0x74CE4C, 0x4CB234, 0x249A1C, 0x048204},
                                           {0x0082FF, 0x009AFF, 0x00B2FF, 0x0FCAFF, 0x37EAFF,
                                            0x0FCAFF, 0x00B2FF, 0x009AFF, 0x0082FF, 0x006AFF}};
    return colours[qBound(0, style, 2)];
}

void ProgressBar::resizeEvent(QResizeEvent *event)
{
    m_label->setGeometry(rect());
    // The width depends on the control's size, so the stored one is stale after a resize.
    recompute();
    QWidget::resizeEvent(event);
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const double margin = kMargin / kTwipsPerPixel;
    const QRectF fill(margin, margin, m_indicator / kTwipsPerPixel, height() - 2 * margin);
    if (fill.width() <= 0 || fill.height() <= 0)
        return;
    const QList<QRgb> bands = bandColours(m_fillStyle);
    const double band = fill.height() / bands.size();
    // Each band is half a pixel taller than its share, so rounding leaves no gap; the next band
    // paints over the excess.
    for (int i = 0; i < bands.size(); ++i)
        p.fillRect(QRectF(fill.left(), fill.top() + i * band, fill.width(), band + 0.5),
                   QColor::fromRgb(bands[i]));
}

} // namespace velorin::plexa
