#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QProgressBar;

namespace velorin {
struct Globals;
} // namespace velorin

namespace velorin::spots::manager {

class HeaderClock;

// What the header says of the selected spot.
struct SpotHeaderText
{
    QString announce; // call on frequency
    QString bearing;
    QString reciprocal;
    QString note;    // the spotter's note, the spotter and the time
    QString country; // the entity line; empty when the spot has no entity
};

// The spot manager's header over the selected spot: the call, the bearings,
// the entity line, the spotter's note, the spot's age, the busy bar and the
// clock, in one of four colour styles.
class SpotHeader : public QWidget
{
    Q_OBJECT

public:
    SpotHeader(const Globals &g, QWidget *parent);

    void showSpot(const SpotHeaderText &text);
    void showNoSpot();
    void clearCountry();
    // The entity line again, with what came after the spot was shown.
    void showCountryLine(const QString &line);
    void setAge(const QString &age);
    QString age() const;
    // The busy bar over the entity line while spots are processed.
    void setBusy(bool busy);
    bool showsBusy(bool busy) const;
    void showCountry();
    // Styles 1..4; others keep the colours.
    void setStyle(int style);
    // Swapped: the bearings before the spot's age; else the age first.
    void setReversed(bool reversed);

    // The clock, at the main window's beat; without that beat the clock
    // keeps its own, once a second, until it is stopped.
    void updateClock();
    void runOwnClock();
    void setClockRunning(bool running);

private:
    QLabel *label(const char *name, const QString &text = {});

    QLabel *m_announce = nullptr;
    QLabel *m_announce1 = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label5 = nullptr;
    QLabel *m_country = nullptr;
    QLabel *m_elapsed = nullptr;
    QHBoxLayout *m_bearings = nullptr;
    int m_ageGap = 0; // between the age and the bearings
    HeaderClock *m_clock = nullptr;
    QProgressBar *m_busy = nullptr;
};

} // namespace velorin::spots::manager
