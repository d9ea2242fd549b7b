#pragma once

#include <QtGlobal>

namespace velorin {

// The switches the log's companion windows keep between runs: whether Find
// QSO opens with its advanced search, whether QSO Edit deletes without
// asking, and the quick log's layout. The settings table fills them at the
// start and writes them at the exit; the windows change them.
class CompanionSwitches
{
public:
    bool searchAdvanced() const { return m_searchAdvanced; }
    void keepSearchAdvanced(bool open) { m_searchAdvanced = open; }

    bool deleteWarningSuppressed() const { return m_supressDeleteWarning; }
    void suppressDeleteWarning(bool suppress) { m_supressDeleteWarning = suppress; }

    qint16 miniLogStyle() const { return m_miniLogStyle; }
    void keepMiniLogStyle(qint16 style) { m_miniLogStyle = style; }

private:
    // The settings table fills the stored values without telling anyone.
    friend struct CompanionSettingFields;

    bool m_searchAdvanced = false;
    bool m_supressDeleteWarning = false;
    qint16 m_miniLogStyle = 0;
};

} // namespace velorin
