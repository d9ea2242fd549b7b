/*
 * Lays out a strip of labels, a busy bar and a clock, and changes their texts, visibility, order
 * and colours on request. The widgets are built once in the constructor and then only updated, so
 * the texts last shown are the strip's only record of the spot. A spot's texts arrive through
 * showSpot(), while its age comes separately through setAge(). The busy bar and the entity line
 * share a place in the grid, and setBusy() swaps them. Clock calls are passed straight on to the
 * HeaderClock.
 */
#include "main/spots/manager/spotheader.h"

#include "main/core/widgets/separatorline.h"
#include "main/spots/manager/headerclock.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <algorithm>

namespace velorin::spots::manager {

SpotHeader::SpotHeader(const Globals &g, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    // The strip has to fill its own background, or the Window colour set by setStyle() need not be
    // painted.
    setAutoFillBackground(true);
    auto *head = new QGridLayout(this);
    m_announce = label("Announce");
    QFont big = m_announce->font();
    big.setPointSize(big.pointSize() + 4);
    m_announce->setFont(big);
    m_announce1 = label("Announce1");
    m_label1 = label("Label1");
    m_label5 = label("Label5");
    m_country = label("CountryLabel", QStringLiteral("No spots"));
    m_elapsed = label("elapsed");
    m_clock = new HeaderClock(g, this);
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("Button1"));
    // An empty range makes the bar run without showing a percentage.
    m_busy->setRange(0, 0);
    m_busy->hide();
    // The spot's age stands beside the bearings: the entity line below takes
    // the whole width left of the clock, sunrise and sunset included.
    m_bearings = new QHBoxLayout;
    // The reciprocal bearing touches the bearing; only the age keeps the
    // strip's usual gap.
    m_bearings->setSpacing(0);
    // A grid spacing below 0 means the style decides between each pair of controls. The style is
    // then asked for its gap between two labels, and a negative answer becomes 0.
    m_ageGap = head->horizontalSpacing() >= 0
                   ? head->horizontalSpacing()
                   : std::max(0, style()->layoutSpacing(QSizePolicy::Label, QSizePolicy::Label,
                                                        Qt::Horizontal));
    // Fills the bearings row, so the labels, m_bearings and m_ageGap must all be set by now.
    setReversed(false);
    head->addWidget(m_announce, 0, 0);
    head->addLayout(m_bearings, 0, 1);
    head->addWidget(m_clock, 0, 2, 3, 1);
    head->addWidget(m_announce1, 1, 0, 1, 2);
    head->addWidget(m_country, 2, 0, 1, 2);
    // Lies in the same row as the entity line; setBusy() normally shows one of the two.
    head->addWidget(m_busy, 2, 0);
    head->addWidget(SeparatorLine("Line4", this), 3, 0, 1, 3);
}

QLabel *SpotHeader::label(const char *name, const QString &text)
{
    auto *l = new QLabel(text, this);
    l->setObjectName(QLatin1String(name));
    // Notes and calls come from outside, so tags in them are shown as characters and not taken as
    // markup.
    l->setTextFormat(Qt::PlainText);
    // The strip's words are in Arial, whatever the window's font.
    QFont f = l->font();
    f.setFamily(QStringLiteral("Arial"));
    l->setFont(f);
    return l;
}

void SpotHeader::showSpot(const SpotHeaderText &text)
{
    m_announce->setText(text.announce);
    m_label1->setText(text.bearing);
    m_label5->setText(text.reciprocal);
    // An empty entity line leaves the former one standing; clearCountry() is the call that blanks
    // it.
    if (!text.country.isEmpty())
        m_country->setText(text.country);
    m_announce1->setText(text.note);
}

void SpotHeader::showCountryLine(const QString &line)
{
    m_country->setText(line);
}

void SpotHeader::showNoSpot()
{
    m_announce->setText(QStringLiteral("waiting for spots..."));
    for (QLabel *l : {m_announce1, m_label1, m_label5, m_elapsed})
        l->setText(QString());
}

void SpotHeader::clearCountry()
{
    m_country->setText(QString());
}

void SpotHeader::setAge(const QString &age)
{
    if (m_elapsed->text() != age)
        m_elapsed->setText(age);
}

QString SpotHeader::age() const
{
    return m_elapsed->text();
}

void SpotHeader::setBusy(bool busy)
{
    m_busy->setVisible(busy);
    // isVisible() is true only when the parents are on screen as well. While the header itself is
    // not shown, the entity line is therefore not hidden here, even for a busy bar that is
    // switched on.
    m_country->setVisible(!m_busy->isVisible());
}

bool SpotHeader::showsBusy(bool busy) const
{
    // isHidden() looks at each widget's own flag, so the answer does not depend on the window
    // being on screen. Both must fit: busy means the bar is on and the entity line is off.
    return m_busy->isHidden() == !busy && m_country->isHidden() == busy;
}

void SpotHeader::showCountry()
{
    m_country->show();
}

// Rebuilds the row from nothing. Deleting a layout item leaves its label alive as a child of the
// header, so the same labels can be added again, while the old gap and stretch go away.
void SpotHeader::setReversed(bool reversed)
{
    // The age leads and the bearings follow it, or the other way round; the
    // reciprocal bearing stays right behind the bearing.
    while (QLayoutItem *item = m_bearings->takeAt(0))
        delete item;
    if (!reversed) {
        m_bearings->addWidget(m_elapsed);
        m_bearings->addSpacing(m_ageGap);
    }
    m_bearings->addWidget(m_label1);
    m_bearings->addWidget(m_label5);
    if (reversed) {
        m_bearings->addSpacing(m_ageGap);
        m_bearings->addWidget(m_elapsed);
    }
    m_bearings->addStretch();
}

void SpotHeader::runOwnClock()
{
    m_clock->runOwnBeat();
}

void SpotHeader::updateClock()
{
    m_clock->beat();
}

void SpotHeader::setClockRunning(bool running)
{
    m_clock->setRunning(running);
}

void SpotHeader::setStyle(int style)
{
    // `background` stands for the strip's picture; `behind` is the colour the
    // strip holds behind it, which the clock takes.
    QColor announce, others, label1, background, behind;
    bool bold = true;
    // Taken from the parent, which must exist, so that the strip's own palette has no part in it.
    const QColor windowText = parentWidget()->palette().color(QPalette::WindowText);
    switch (style) {
    case 1:
        announce = others = label1 = Qt::yellow;
        bold = false;
        background = behind = Qt::black;
        break;
    case 2:
        announce = others = label1 = windowText;
        background = QColor(0xC0, 0xC0, 0xC0);
        behind = Qt::black;
        break;
    case 3:
        announce = others = label1 = windowText;
        background = behind = Qt::white;
        break;
    case 4:
        announce = label1 = QColor(0, 102, 153);
        others = windowText;
        background = QColor(0xF4, 0xF8, 0xFC);
        behind = Qt::white;
        break;
    default:
        // Leaves before anything is touched, so an unknown style keeps colours and boldness.
        return;
    }
    auto colour = [](QLabel *l, const QColor &c) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, c);
        l->setPalette(pal);
    };
    colour(m_announce, announce);
    QFont f = m_announce->font();
    f.setBold(bold);
    m_announce->setFont(f);
    for (QLabel *l : {m_announce1, m_country, m_elapsed})
        colour(l, others);
    colour(m_label1, label1);
    colour(m_label5, label1);
    m_clock->setTextColour(announce);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    setPalette(pal);
    QPalette clock = m_clock->palette();
    // The clock gets its own backdrop: in style 2 the strip is grey but the clock's Window colour
    // is black.
    clock.setColor(QPalette::Window, behind);
    m_clock->setPalette(clock);
}

} // namespace velorin::spots::manager
