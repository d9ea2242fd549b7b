#pragma once

#include <QVariantMap>
#include <QWidget>
#include <optional>

class QLabel;

namespace velorin::plexa {

// The indicator's width in the control's units, or nullopt (drawn as an
// empty indicator and " Error") when the numbers give no drawable width.
std::optional<double> IndicatorWidth(double scaleWidth, qint16 min, qint16 max, qint16 value);

// A container's or a saved number as a 16-bit value: nullopt when it is no
// whole number or lies outside -32768..32767 (an overflow, never wrapped).
std::optional<qint16> Int16Value(const QVariant &v);

// A banded progress bar in red, green or blue whose fill follows Value
// between Min and Max; Value is its default property.
class ProgressBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qint32 FillStyle READ FillStyle WRITE setFillStyle)
    // The container's numbers come in 64 bits, as Qt would wrap them into
    // 16; one that does not fit is refused and the property stays as it was.
    Q_PROPERTY(qint64 Max READ Max WRITE writeMax)
    Q_PROPERTY(qint64 Min READ Min WRITE writeMin)
    Q_PROPERTY(qint64 Value READ Value WRITE writeValue USER true)

public:
    explicit ProgressBar(QWidget *parent = nullptr);

    qint32 FillStyle() const { return m_fillStyle; }
    // False ("FillStyle out of range", error 380) for a style outside 0..2;
    // the style stays as it was.
    bool setFillStyle(qint32 style);
    qint16 Max() const { return m_max; }
    void setMax(qint16 v);
    qint16 Min() const { return m_min; }
    void setMin(qint16 v);
    qint16 Value() const { return m_value; }
    void setValue(qint16 v);
    bool writeMax(qint64 v) { return writeChecked(v, &ProgressBar::setMax); }
    bool writeMin(qint64 v) { return writeChecked(v, &ProgressBar::setMin); }
    bool writeValue(qint64 v) { return writeChecked(v, &ProgressBar::setValue); }

    // The saved form: only values that differ from their defaults.
    QVariantMap saveProperties() const;
    void loadProperties(const QVariantMap &saved);

    QString labelText() const;
    // The indicator's width in twips (0 when it cannot be drawn).
    double indicatorTwips() const { return m_indicator; }

    // The colours of the ten bands of a fill style, top down.
    static QList<QRgb> bandColours(int style);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void recompute();
    bool writeChecked(qint64 v, void (ProgressBar::*set)(qint16));

    QLabel *m_label = nullptr;
    qint32 m_fillStyle = 1;
    qint16 m_max = 100;
    qint16 m_min = 0;
    qint16 m_value = 30;
    double m_indicator = 0;
};

} // namespace velorin::plexa
