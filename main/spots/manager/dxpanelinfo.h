#pragma once

#include "main/spots/manager/sidepanel.h"
#include "main/spots/manager/spotinfo.h"

class QCalendarWidget;
class QLineEdit;
class QProgressBar;
class QTabWidget;
class QTextBrowser;

namespace velorin::spots::manager {

// The Spot Info panel: what is known of one spotted station (card, biography,
// spot comments, band activity, the days it was spotted, DX news). The host's
// GetInfo fills it; the panel draws the graph and colours the calendar.
class dxPanelInfo : public SidePanel
{
    Q_OBJECT

public:
    dxPanelInfo(Globals &g, PanelHostFinder &finder, QWidget *parent = nullptr);

    // The host's GetInfo writes these.
    void showStation(const QString &call, const QString &card, const QString &bio,
                     const QString &comments, const std::optional<QString> &news,
                     const ActivityRecords &activity, const QString &countLine, int tab);
    // A look-up begins: what the operator types in the call box from now on
    // is theirs, and its answer leaves it be.
    void lookupStarted();
    void SetBandBars();
    void resizeme();
    int barValue(int index) const;
    QTabWidget *tabs() const { return m_tabs; }
    QCalendarWidget *calendar() const { return m_calendar; }
    QTextBrowser *card() const { return m_card; }
    const ActivityRecords &activity() const { return m_activity; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void colourDays();

    ActivityRecords m_activity;
    QTabWidget *m_tabs = nullptr;
    QTextBrowser *m_card = nullptr;
    QTextBrowser *m_wb1 = nullptr, *m_wb2 = nullptr, *m_wb3 = nullptr;
    QList<QProgressBar *> m_bars;
    QCalendarWidget *m_calendar = nullptr;
    QLineEdit *m_e1 = nullptr;
    QWidget *m_news = nullptr;
    QList<QDate> m_coloured;
    // The panel itself moves between tabs: no choice of the operator's.
    bool m_showing = false;
};

} // namespace velorin::spots::manager
