/*
 * Holds the fixed table of side panes and converts between a pane's id, its place in the table and
 * the stored status text. The place is what callers keep as the selected panel, so reordering the
 * table changes what a kept number means: 5 is Notes (401) now.
 */
#include "main/mainwindow/sidebar/sidebarpanes.h"

namespace velorin {

const QList<SidebarPane> &SidebarPanes()
{
    static const QList<SidebarPane> panes{
        {400, "QSO History", "alPanelHistory"}, {414, "Filter", "alPanelFilter"},
        {415, "Image", "alPanelPicture"},       {416, "Flag", "alPanelFlag"},
        {411, "ID Timer", "alPanelTimer"},      {401, "Notes", "alPanelNotes"},
        {410, "Convert", "alPanelConvert"}};
    return panes;
}

int SidebarPaneIndex(int paneId)
{
    const QList<SidebarPane> &panes = SidebarPanes();
    for (int i = 0; i < panes.size(); ++i)
        if (panes.at(i).id == paneId)
            return i;
    return -1;
}

bool SidebarPaneOn(const QString &status, int paneId)
{
    // Only a truly empty text means all on; a lone "|" has no ids and switches every pane off.
    if (status.isEmpty())
        return true;
    // Whole ids between bars, so 41 never matches 414.
    return status.split(QLatin1Char('|'), Qt::SkipEmptyParts).contains(QString::number(paneId));
}

QString SidebarStatusText(const QList<int> &paneIdsOn)
{
    // This extra bar gives "||400|414" for 400 and 414, and keeps the text non-empty when no pane
    // is on.
    QString text = QStringLiteral("|");
    for (const int id : paneIdsOn)
        text += QLatin1Char('|') + QString::number(id);
    return text;
}

} // namespace velorin
