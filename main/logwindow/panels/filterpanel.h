#pragma once

#include "main/logwindow/panels/filterquery.h"
#include "main/logwindow/panels/sidepanel.h"

#include <QSet>

class QCalendarWidget;
class QPushButton;
class QTabWidget;

namespace velorin {

class LogWindowPort;
struct Globals;

// The Filter side panel (`alPanelFilter`): narrows the log grid to chosen
// bands, mode groups and days, and marks in its calendar the days on which
// the current log has contacts.
class FilterPanel : public SidePanel
{
    Q_OBJECT

public:
    FilterPanel(LogWindowPort &window, Globals &g, QWidget *parent = nullptr);

    // Band button press (mouse down) and mode button release (mouse up).
    void SelectBand(int index, Qt::KeyboardModifiers modifiers);
    void ModeButtonUp(int index, Qt::KeyboardModifiers modifiers);
    // The quick buttons.
    void SelectAll();
    void FollowRig();
    void ClearAll();
    void QuickBands(const QList<int> &indexes); // HF, WARC, VHF/UHF
    // The calendar: the chosen days, from the first to the last.
    void ChooseDays(const QDate &first, const QDate &last);
    void NoDays();

    void ClearButtons();
    const FilterSelection &selection() const { return m_sel; }
    QPushButton *bandButton(int index) const { return m_bands.value(index); }
    QPushButton *modeButton(int index) const { return m_modes.value(index); }
    QPushButton *quickButton(const QString &caption) const;
    QCalendarWidget *calendar() const { return m_calendar; }
    // The days marked in the month the calendar shows.
    QSet<QDate> markedDays() const { return m_marked; }
    void markMonth(int year, int month);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ReleaseQuickButtons();
    void ShowBandButtons();
    void ApplyFilter();
    void runQuery();
    void setPressed(QPushButton *b, bool pressed);

    LogWindowPort &m_w;
    Globals &m_g;
    FilterSelection m_sel;
    QTabWidget *m_tabs = nullptr;
    QList<QPushButton *> m_bands;
    QList<QPushButton *> m_modes;
    QList<QPushButton *> m_quick;
    QCalendarWidget *m_calendar = nullptr;
    QSet<QDate> m_marked;
    bool m_followRig = false;
    QDate m_anchor;                    // the day the block being chosen began at
    std::pair<QDate, QDate> m_earlier; // the span of the blocks chosen before it
};

} // namespace velorin
