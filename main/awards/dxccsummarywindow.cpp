/*
 * Shows the DXCC summary: it reads the chosen award and options, has them counted, writes the
 * marks to the band plan and draws the figures. ShowDXCCSummary does this whole pass and is what
 * refresh() runs. It relies on m_totals, which readTotals loads in the constructor and again
 * whenever the entity table is saved, so a pass does not query the totals itself. Failed counts
 * reach the user through the services object, while failures of totals and marks go to the trace.
 */
#include "main/awards/dxccsummarywindow.h"

#include "main/awards/summarysheets.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/storedtables.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/busypointer.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace velorin::awards {

Form27::Form27(Globals &g, std::unique_ptr<Form27Services> services, QWidget *parent)
    : SummaryWindow(g, QStringLiteral("Form27"), QStringLiteral("DXCC Summary"), parent),
      m_s(std::move(services))
{
    Q_ASSERT(m_s);
    buildControls(6345, 600, TwipsToPixels(120), DxccSummaryAwards());
    m_label5 = mapLabel("Label5");
    m_check2 = rowButton("Check2", "Deleted", 4200, 855);
    // Checkable, so the button holds the Deleted choice that ShowDXCCSummary reads with isChecked.
    m_check2->setCheckable(true);
    connect(m_check2, &QPushButton::clicked, this, &Form27::Check2_Click);
    addOk(5280);
    readTotals();
    // Reloads the totals but does not redraw; the labels and needed figures follow at the next
    // ShowDXCCSummary.
    connect(m_g.Tables.get(), &StoredTables::saved, this, [this](StoredTable table) {
        if (table == StoredTable::Entities)
            readTotals();
    });
    open();
}

// On failure the previous totals stay, or zeros if none were ever read.
void Form27::readTotals()
{
    QString error;
    if (const std::optional<EntityCounts> t = CountEntityTotals(m_g.BandPlanDb, &error))
        m_totals = *t;
    else
        DebugTrace(QStringLiteral("DXCC Summary: ") + error);
}

Form27::~Form27() = default;

void Form27::ShowDXCCSummary()
{
    const QString award = m_combo1->currentText();
    m_label7->setText(m_g.MyCall + QLatin1Char(' ') + award + QStringLiteral(" DXCC Summary"));
    const BusyPointer busy;
    const auto inform = [this](const QString &text) { m_s->inform(text); };
    const QString named = chosenAward(inform);
    // Shared by both ways out, so the two totals appear even when the text names no award.
    const auto showTotals = [this] {
        showCount(m_label4, QStringLiteral("Active entities: ") + QString::number(m_totals.active),
                  120);
        showCount(m_label5,
                  QStringLiteral("Deleted entities: ") + QString::number(m_totals.deleted), 360);
    };
    QString error;
    if (named.isEmpty()) {
        // No figures for a text that names no award: the sheet stays blank.
        if (!WriteSummaryMarks(m_g.BandPlanDb, nullptr, &error))
            DebugTrace(QStringLiteral("DXCC Summary marks: ") + error);
        m_sheets->drawFigures(false, {}, {}, {}, {}, true);
        showTotals();
        return;
    }
    DxccSummaryInput in;
    in.logbookPath = m_g.Log.path();
    in.bandPlanPath = m_g.BandPlanDb;
    in.award = named;
    in.deleted = m_check2->isChecked();
    in.modes = m_modes;
    // Must follow the same choice as in.deleted, because needed is this total less the confirmed
    // entities counted under it.
    in.total = in.deleted ? m_totals.deleted : m_totals.active;
    in.scope = scope(inform);
    std::optional<DxccSummaryCounts> counts = CountDxccSummary(in, &error);
    if (!counts) {
        DebugTrace(QStringLiteral("DXCC Summary: ") + error);
        m_s->inform(QStringLiteral("The DXCC summary cannot be counted: ") + error);
        // Carries on with empty figures, so the sheet shows nothing worked and the whole total
        // needed. The entity lists are empty too, so the marks get cleared below and no old ones
        // remain.
        counts = NoDxccSummary(named, in.total);
    }
    const bool fiveBand = IsFiveBandDxcc(named);
    // With Test Mode on, each confirmed entity of the whole-log count.
    if (!fiveBand)
        for (const int dxcc : std::as_const(counts->confirmedEntities))
            DebugTrace(QString::number(dxcc));
    // The five-band count fills no entity lists, so null is passed and the marks are just cleared.
    if (!WriteSummaryMarks(m_g.BandPlanDb, fiveBand ? nullptr : &*counts, &error))
        DebugTrace(QStringLiteral("DXCC Summary marks: ") + error);
    m_sheets->drawFigures(fiveBand, counts->worked, counts->pending, counts->confirmed,
                          counts->needed, true);
    showTotals();
}

// The button has already changed its checked state when clicked arrives, so the new choice is the
// one counted.
void Form27::Check2_Click()
{
    Command2_Click();
}

} // namespace velorin::awards
