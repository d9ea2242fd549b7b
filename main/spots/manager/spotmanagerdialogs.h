#pragma once

#include "main/spots/manager/spotmanagerservices.h"

#include <QObject>
#include <QString>

class QWidget;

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
    SpotManagerDialogs(Globals &g, QuickFilterState &filter, SpotManagerServices &services,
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
    SpotManagerServices &m_s;
    SidePanelHost &m_host;
    QWidget &m_window;
};

} // namespace velorin::spots::manager
