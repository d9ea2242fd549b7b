#pragma once

#include <QString>

namespace velorin {

// The operator's stored choices in the live site's windows: what the live
// window shows (the full site, or one panel in its dynamic or static form),
// whose page it watches, and how the list manager announces a new arrival
// (0 not at all, 1 by voice, 2 by a beep). The settings table fills them at
// the start; those windows change them.
class LiveSiteChoices
{
public:
    bool fullSite() const { return FullLiveSite; }
    void showFullSite(bool full) { FullLiveSite = full; }

    // The panel's number on the site's page; a panel shows instead of the
    // full site.
    qint32 panel() const { return LivePanel; }
    void showPanel(qint32 panel)
    {
        FullLiveSite = false;
        LivePanel = panel;
    }

    bool staticPages() const { return LiveStatic; }
    void showStatic(bool on) { LiveStatic = on; }

    const QString &watchedCall() const { return vlLiveFocus; }
    void watch(const QString &call) { vlLiveFocus = call; }

    qint32 listAnnounce() const { return ListAnnounce; }
    void announceListBy(qint32 mode) { ListAnnounce = mode; }

private:
    // The settings table fills the stored values without telling anyone.
    friend struct LiveSiteSettingFields;

    bool FullLiveSite = false;
    qint32 LivePanel = 0;
    bool LiveStatic = false;
    QString vlLiveFocus;
    qint32 ListAnnounce = 0;
};

} // namespace velorin
