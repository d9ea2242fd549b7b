#pragma once

#include "main/spots/manager/spotmanager.h"

#include <QObject>
#include <QString>

namespace velorin {
struct Globals;
class QuickFilterState;
} // namespace velorin

namespace velorin::spots::manager {

class dxPanelSpots;

// The dialogs the spot manager's commands and keys open over its folders,
// filters, dupe rule and cluster links; each runs modal through the
// window's services, parented to the window.
class SpotManagerDialogs : public QObject
{
    Q_OBJECT

public:
    // `host` is the side panels' host the folder choice reaches.
    SpotManagerDialogs(Globals &g, QuickFilterState &filter, Form6::Services &services,
                       SidePanelHost &host, QWidget &window);

    void OpenBandFilter();
    void OpenSpotterDistance();
    void openGoToFolder(dxPanelSpots &folders);
    void openFolderPreferences(const dxPanelSpots &folders);
    // The dupe rule dialog over the rule in use ("SpotDupeRule").
    void openDupeRules(const QString &current);
    void openClusterCommand();

signals:
    // A folder was gone to: the caption follows.
    void folderGone();
    // The rule holds from now on and is to be kept at once.
    void dupeRuleApplied(const QString &rule);
    // The stored spots are to be dropped and fetched again.
    void spotsReloadAsked();

private:
    Globals &m_g;
    QuickFilterState &m_filter;
    Form6::Services &m_s;
    SidePanelHost &m_host;
    QWidget &m_window;
};

} // namespace velorin::spots::manager
