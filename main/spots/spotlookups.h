#pragma once

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

namespace velorin::calldata {
class PellumControl;
}

namespace velorin::spots {

// What the spot writers ask of the callsign control.
class SpotLookups
{
public:
    struct Entity
    {
        QString country;
        int dxccNumber = 0;
        QString continent;
        double latitude = 0;
        double longitude = 0;
        QString cqZone;
    };
    // A callbook record; "not found" texts when there is none.
    struct Station
    {
        double latitude = 0;
        double longitude = 0;
        double distance = 0;
        double bearing = 0;
        QString state;
        QString county;
    };

    // Told of a callbook answer that came after the spots that asked for it
    // were stored, so that their rows can take it.
    class LateAnswers
    {
    public:
        virtual ~LateAnswers() = default;
        virtual void stationAnswered(const QString &call, const Station &station) = 0;
    };

    virtual ~SpotLookups() = default;
    void tellLateAnswersTo(LateAnswers *to) { m_late = to; }
    // Forget what was cached: a new batch sees fresh data.
    virtual void beginBatch() {}
    virtual Entity entity(const QString &call) = 0;
    virtual QString continent(const QString &call) = 0;
    virtual QString wpxPrefix(const QString &call) = 0;
    virtual bool isLotwUser(const QString &call) = 0;
    virtual int bearingFromHome(double latitude, double longitude) = 0;
    virtual Station callbook(const QString &call) = 0;
    // Miles from the station's location as it is now to a place.
    virtual double distanceFromHome(double latitude, double longitude) = 0;

protected:
    void answeredLate(const QString &call, const Station &station) const
    {
        if (m_late)
            m_late->stationAnswered(call, station);
    }

private:
    LateAnswers *m_late = nullptr;
};

// The look-ups through the callsign control, each call's answers cached for
// the length of a batch (a contest burst repeats the same calls). A callbook
// on the web is never waited for: a call's first spot asks it and goes on
// without its answer, which the call's later spots take and which is told
// on to the rows stored meanwhile (tellLateAnswersTo). LoTW users
// come from the LoTW user list database. The station's location is read
// at every batch, so a location set meanwhile counts at once.
class PellumSpotLookups : public SpotLookups
{
public:
    struct Location
    {
        double latitude = 0;
        double longitude = 0;
    };
    // `showBiography`: the operator's option, read at each look-up (the
    // callbook then brings the biography too).
    PellumSpotLookups(calldata::PellumControl &pellum, std::function<Location()> home,
                      const QString &lotwUsersPath, const bool &showBiography);
    ~PellumSpotLookups() override;
    PellumSpotLookups(const PellumSpotLookups &) = delete;
    PellumSpotLookups &operator=(const PellumSpotLookups &) = delete;

    void beginBatch() override;
    Entity entity(const QString &call) override;
    QString continent(const QString &call) override;
    QString wpxPrefix(const QString &call) override;
    bool isLotwUser(const QString &call) override;
    int bearingFromHome(double latitude, double longitude) override;
    Station callbook(const QString &call) override;
    double distanceFromHome(double latitude, double longitude) override;

private:
    // The getters' answers for a call the control answers at once.
    Station heldStation(const QString &key);

    calldata::PellumControl &m_pellum;
    std::function<Location()> m_homeNow;
    const bool &m_showBiography;
    Location m_home;
    QString m_lotwConnection;
    QHash<QString, Entity> m_entities;
    QHash<QString, QString> m_continents;
    QHash<QString, QString> m_prefixes;
    QHash<QString, bool> m_lotw;
    // Callbook answers that came from the web, kept for the calls' later
    // spots; the calls whose answer is still out.
    QHash<QString, Station> m_stations;
    QSet<QString> m_asked;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace velorin::spots
