/*
 * Shows the WAZ summary window: picking a category counts its zones in the chosen logs and draws
 * worked, pending, confirmed and needed figures. The base window supplies the controls, the sheets
 * and the log choice, while the services passed in show messages and handle keys. A refresh has to
 * settle the category name before it counts, as the name decides the number of columns.
 */
#include "main/awards/wazsummary.h"

#include "main/awards/awardcategories.h"
#include "main/awards/awardwindowframe.h"
#include "main/awards/summarysheets.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/windowhelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace velorin::awards {

Form90::Form90(Globals &g, std::unique_ptr<Form90Services> services, QWidget *parent)
    : SummaryWindow(g, QStringLiteral("Form90"), QStringLiteral("WAZ Summary"), parent),
      m_s(std::move(services))
{
    // The refresh and both key handlers use the services without a test, so a null pointer must
    // not be passed.
    Q_ASSERT(m_s);
    m_ownKeys = new OwnKeyPresses(this);
    MarkPassesItsOwnKeyReleases(*this);
    constexpr int Width = 6195, MapWidth = 6105;
    // The third number centres the map: half of what the window is wider, 6195 - 6105 = 90 twips.
    // Both widths are turned into pixels before the subtraction.
    buildControls(Width, 480, (TwipsToPixels(Width) - TwipsToPixels(MapWidth)) / 2,
                  WazCategories());
    addOk(5160);
    open();
}

Form90::~Form90() = default;

canvas::Pic *Form90::pic(int number) const
{
    return m_sheets->pic(number);
}

QString Form90::cellText(int row, int column) const
{
    return m_sheets->cellText(row, column);
}

void Form90::RefreshWazSummary()
{
    const QString category = m_combo1->currentText();
    // The heading takes the box's text as it stands, before the check, so it also changes for a
    // text that names no award.
    m_label7->setText(m_g.MyCall + QLatin1Char(' ') + category +
                      QStringLiteral(" CQ Zone Summary"));
    const BusyPointer busy;
    const auto inform = [this](const QString &text) { m_s->inform(text); };
    const QString named = chosenAward(inform);
    if (named.isEmpty()) {
        // No figures for a text that names no award: the sheet stays blank.
        m_sheets->drawFigures(false, {}, {}, {}, {}, false);
        showCount(m_label4, QStringLiteral("Zones: ") + QString::number(iActiveZones), 120);
        return;
    }
    const bool fiveBand = IsFiveBandView(named);
    const LogScope logs = scope(inform);
    QString error;
    std::optional<WazCounts> counts = CountWazZones(m_g.Log.path(), named, m_modes, logs, &error);
    if (!counts) {
        DebugTrace(QStringLiteral("WAZ Summary: ") + error);
        m_s->inform(QStringLiteral("The logbook cannot be read: ") + error);
        // After the message the window still draws, with zeros in the right number of columns, so
        // no figures of the previous category remain.
        counts = NoWazCounts(named);
    }
    QVector<int> needed;
    // Needed is measured against confirmed zones, not worked ones: with iActiveZones at 40 and 12
    // confirmed it is 28.
    for (int confirmed : counts->confirmed)
        needed << iActiveZones - confirmed;
    m_sheets->drawFigures(fiveBand, counts->worked, counts->pending, counts->confirmed, needed,
                          false);
    showCount(m_label4, QStringLiteral("Zones: ") + QString::number(iActiveZones), 120);
}

void Form90::keyPressEvent(QKeyEvent *event)
{
    // A function key the services handle ends here; other keys go straight to QWidget's handler.
    if (m_s->handleFunctionKey(*event))
        return;
    QWidget::keyPressEvent(event);
}

void Form90::keyReleaseEvent(QKeyEvent *event)
{
    // Only a release that m_ownKeys accepts reaches the global keys. Unlike a press, it goes on to
    // QWidget in either case.
    if (m_ownKeys->cameUpHere(*event))
        m_s->handleGlobalKey(*event);
    QWidget::keyReleaseEvent(event);
}

} // namespace velorin::awards
