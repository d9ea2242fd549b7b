#pragma once

#include "main/core/tunehistory.h"

#include <QString>

namespace velorin {

// What the operator chose in the DX Spot Manager's bars, menus and side
// panels: tuning to each selected spot, the grid's tooltips, the header's
// style, the side panel shown and the side bar's width, and the web page
// the spots come from, and the spots it tuned to. All are settings the table
// fills at the start, except the watch responses and the tune history, which
// last this run only. Only the spot manager
// changes them; the rules and the intake read them when they build a list
// or fetch web spots.
class SpotManagerChoices
{
public:
    // The radio follows each spot the operator selects.
    bool AutoTune() const { return m_autoTune; }
    void setAutoTune(bool on) { m_autoTune = on; }
    bool toggleAutoTune() { return m_autoTune = !m_autoTune; }

    // The grid's tooltips while Ctrl+Shift has toggled the grid's shift to 1;
    // at 0 the spot's own tip shows.
    int AltTooltips() const { return m_altTooltips; }
    void chooseAltTooltips(int kind) { m_altTooltips = qint16(kind); }
    int TDBGridShift() const { return m_gridShift; }
    void toggleGridShift() { m_gridShift = m_gridShift == 0 ? 1 : 0; }

    int DXSMStatusStyle() const { return m_statusStyle; }
    void setStatusStyle(int style) { m_statusStyle = qint16(style); }

    // The side panel last selected, its place in the shortcut bar.
    int DXShortcut() const { return m_shortcut; }
    void selectShortcut(int place) { m_shortcut = qint16(place); }

    // The side bar's width; 100 or less is no width kept yet.
    int SplitPosition() const { return m_splitPosition; }
    void keepSplitPosition(int width) { m_splitPosition = qint16(width); }

    // The web cluster page the web spots are read from.
    const QString &WebClusterURL() const { return m_webClusterUrl; }
    void chooseWebCluster(const QString &address) { m_webClusterUrl = address; }

    // The watch list's responses: bits of watch::Popup, Mail and Audio.
    int WatchResponse() const { return m_watchResponse; }
    void setWatchResponse(int bit, bool on)
    {
        m_watchResponse = on ? (m_watchResponse | bit) : (m_watchResponse & ~bit);
    }
    void clearWatchResponse() { m_watchResponse = 0; }

    // The spots the radio was tuned to, oldest first: they stay for the
    // run, however often the spot manager is closed, opened or moved out.
    const QList<TuneHistoryEntry> &tuneHistory() const { return m_tuneHistory; }
    void addToTuneHistory(const QString &call, RadioFrequency frequency, RadioFrequency split)
    {
        AddToTuneHistory(m_tuneHistory, call, frequency, split);
    }

private:
    // The settings table fills the stored values without telling anyone.
    friend struct SpotManagerSettingFields;

    bool m_autoTune = false;
    qint16 m_altTooltips = 0;
    qint16 m_gridShift = 0;
    qint16 m_statusStyle = 0;
    qint32 m_shortcut = 0;
    qint16 m_splitPosition = 0;
    QString m_webClusterUrl;
    qint32 m_watchResponse = 0;
    QList<TuneHistoryEntry> m_tuneHistory;
};

} // namespace velorin
