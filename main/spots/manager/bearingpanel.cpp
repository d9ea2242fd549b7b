/*
 * Lets the operator pick bearing sectors for the quick filter and turn the rotor to one of them.
 * The eight sector buttons sit on a circle whose size follows from the size of the buttons. A
 * click updates the buttons and the filter's bearings together and then the text of the rotate
 * button. Rotating takes the first pressed sector, applies the antenna offset, and passes the
 * heading to the antenna settings and then to the turnRotorAsked signal.
 */
#include "main/spots/manager/bearingpanel.h"

#include "main/core/globals.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/radio/radiorules.h"
#include "main/spots/rules/quickfilterstate.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace velorin::spots::manager {

qint16 RotateHeading(int bearing, int antennaOffset)
{
    return qint16(radio::RotorHeading(bearing, antennaOffset));
}

namespace {

// The circle `Shape1` with the eight sector buttons on it like a compass
// rose: 0 on top, the bearings growing clockwise.
class CompassRose : public QWidget
{
public:
    explicit CompassRose(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Shape1"));
        // The circle's size depends on the buttons alone, so the layout must not stretch or
        // squeeze it.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // The order of the calls sets the place: button i is put at 45 * i degrees. The cell only
    // grows, and all buttons get its size, so earlier ones are widened with it.
    void addButton(QPushButton *b)
    {
        b->setParent(this);
        m_buttons.append(b);
        // Room for the widest caption in bold.
        QFont bold = b->font();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        m_cell = m_cell.expandedTo(
            QSize(fm.horizontalAdvance(QStringLiteral("315")) + 16, b->sizeHint().height()));
        for (QPushButton *each : std::as_const(m_buttons))
            each->setFixedSize(m_cell);
        updateGeometry();
    }

    QSize sizeHint() const override
    {
        const int r = radius();
        // The buttons are centred on the circle and stick out by half a cell on each side, hence
        // one whole cell on top of the diameter.
        return {2 * r + m_cell.width(), 2 * r + m_cell.height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const QPointF c = QRectF(rect()).center();
        const int r = radius();
        for (int i = 0; i < m_buttons.size(); ++i) {
            const double a = qDegreesToRadians(45.0 * i);
            // Screen y grows downwards, so the cosine is negated: button 0 is at the top, and
            // button 2, at 90 degrees, is r to the right of the centre.
            const QPointF at = c + QPointF(r * std::sin(a), -r * std::cos(a));
            m_buttons[i]->move((at - QPointF(m_cell.width(), m_cell.height()) / 2).toPoint());
        }
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().color(QPalette::Dark), 3));
        p.setBrush(Qt::NoBrush);
        const int r = radius();
        p.drawEllipse(QRectF(rect()).center(), r, r);
    }

private:
    // Neighbouring buttons clear of each other: apart across or apart up
    // and down, for the pair on top and the pair at the side.
    int radius() const
    {
        const double w = m_cell.width() + 4;
        const double h = m_cell.height() + 4;
        const double s = std::sin(qDegreesToRadians(45.0));
        // Neighbours are r * s apart one way and r * (1 - s) the other, and being clear in one
        // direction is enough, hence min; both pairs must be clear, hence max. With w = 50 and h =
        // 30, top is 70.7 and side 42.4, so the radius becomes 71.
        const double top = std::min(w / s, h / (1 - s));
        const double side = std::min(w / (1 - s), h / s);
        return int(std::ceil(std::max(top, side)));
    }

    QList<QPushButton *> m_buttons;
    QSize m_cell;
};

} // namespace

BearingPanel::BearingPanel(Globals &g, PanelHost &host, QWidget *parent)
    : QWidget(parent), m_g(g), m_host(host)
{
    setObjectName(QStringLiteral("dxPanelDir"));
    auto *layout = new QVBoxLayout(this);
    auto *rose = new CompassRose(this);
    for (int i = 0; i < 8; ++i) {
        auto *b = new PanelButton(QString::number(45 * i), this);
        b->setObjectName(QStringLiteral("PushButton1_%1").arg(i));
        m_sectors[size_t(i)] = b;
        rose->addButton(b);
        connect(b, &PanelButton::activated, this,
                [this, i](Qt::KeyboardModifiers m) { sectorClicked(i, m); });
    }
    layout->addWidget(rose, 0, Qt::AlignHCenter);
    m_rotate = new QPushButton(QStringLiteral("Rotate Here"), this);
    m_rotate->setObjectName(QStringLiteral("PushButton2"));
    layout->addWidget(m_rotate);
    layout->addStretch();
    connect(m_rotate, &QPushButton::clicked, this, &BearingPanel::rotateClicked);
    // Rotate Here reached by Tab takes Enter as it takes Space.
    LetReturnPressButtons(this);
    AddPanelMenu(this, m_host, QStringLiteral("&Reset Bearing filters"),
                 [this] { ClearDirButtons(); }, {});
    // Also clears the bearings in the quick filter, so the new panel and the filter start out in
    // agreement.
    ClearDirButtons();
}

void BearingPanel::ClearDirButtons()
{
    for (PanelButton *b : m_sectors)
        b->setOn(false);
    m_host.quickFilter().update([](SpotQuickFilter &f) { f.bearings.fill(false); });
    m_rotate->setEnabled(false);
    m_rotate->setText(QStringLiteral("Click Bearing"));
}

void BearingPanel::sectorClicked(int index, Qt::KeyboardModifiers modifiers)
{
    modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Read before the loop below switches the buttons off; after it the answer would always be
    // true.
    const bool on = !m_sectors[size_t(index)]->isPressedOn();
    const QuickFilterState::Edit f(m_host.quickFilter());
    // Without Ctrl alone the click replaces the selection. A plain click on 90 while 45 and 90 are
    // on leaves none.
    if (modifiers != Qt::ControlModifier) {
        f->bearings.fill(false);
        for (PanelButton *b : m_sectors)
            b->setOn(false);
    }
    m_sectors[size_t(index)]->setOn(on);
    f->bearings[size_t(index)] = on;
    updateRotateButton();
}

// The lowest pressed bearing wins: with 90 and 270 on, the text is Rotate 90. rotateClicked
// searches in the same order, and the two must stay alike for the text to be true. The text shows
// the bearing without the antenna offset.
void BearingPanel::updateRotateButton()
{
    for (int i = 0; i < 8; ++i)
        if (m_sectors[size_t(i)]->isPressedOn()) {
            m_rotate->setEnabled(true);
            m_rotate->setText(QStringLiteral("Rotate ") + QString::number(45 * i));
            return;
        }
    m_rotate->setEnabled(false);
    m_rotate->setText(QStringLiteral("Click Bearing"));
}

void BearingPanel::rotateClicked()
{
    for (int i = 0; i < 8; ++i)
        if (m_sectors[size_t(i)]->isPressedOn()) {
            const qint16 h = RotateHeading(45 * i, m_g.Antennas.antennaOffset());
            // The heading is handed over before the signal goes out, so slots run after aimRotor
            // has been called.
            m_g.Antennas.aimRotor(h);
            emit turnRotorAsked(m_g.Antennas.currentRotorCode(), h);
            return;
        }
}

} // namespace velorin::spots::manager
