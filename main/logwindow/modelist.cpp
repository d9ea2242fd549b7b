// The mode box's list and the mode table's groups the reports follow: a mode
// of the "CW" group takes three-character reports (599), one of the "PHONE"
// group two (59), whatever its name.
#include "main/logbook/modetable.h"
#include "main/logwindow/logwindow.h"

#include <QComboBox>

namespace velorin {

void Form23::FillModeList()
{
    const QString shown = m_mode->currentText();
    m_mode->clear();
    if (!m_g.BandPlanDb.isEmpty())
        m_mode->addItems(ModeShortNames(m_g.BandPlanDb));
    m_mode->addItem(QStringLiteral("UNK"));
    m_modeGroups =
        m_g.BandPlanDb.isEmpty() ? AwardModeGroups{} : ReadAwardModeGroups(m_g.BandPlanDb);
    // The mode in the box stays; a new list does not choose one.
    const int i = shown.isEmpty() ? -1 : m_mode->findText(shown, Qt::MatchFixedString);
    m_mode->setCurrentIndex(i);
    m_mode->setEditText(i >= 0 ? m_mode->itemText(i) : shown);
}

bool Form23::IsCwMode(const QString &mode) const
{
    return m_modeGroups.cw.shorts.contains(mode);
}

bool Form23::IsPhoneMode(const QString &mode) const
{
    return m_modeGroups.phone.shorts.contains(mode);
}

} // namespace velorin
