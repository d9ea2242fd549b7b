#pragma once

#include <QString>

namespace velorin {

// The spot folders the operator chose in the spot manager's Folders panel:
// the folder selected last (its node, counted from 1 in the panel's order;
// 0 before any was) and the folders Next and Previous Folder visit, kept as
// "|node|node|". Both are settings; the settings table fills them at the
// start, the Folders panel and its dialogs change them.
class SpotFolderChoice
{
public:
    int selected() const { return m_selected; }
    void select(int node) { m_selected = qint16(node); }

    const QString &cycle() const { return m_cycle; }
    void setCycle(const QString &folders) { m_cycle = folders; }

private:
    // The settings table fills the stored values without telling anyone.
    friend struct SpotFolderSettingFields;

    qint16 m_selected = 0;
    QString m_cycle;
};

} // namespace velorin
