#pragma once

#include <QObject>
#include <QString>
#include <utility>

namespace velorin {

// What the notify rules, the watch list and the own spots queue for the
// operator: the spot announcements (spoken or played, locally or into a
// phone call), the alert pop-ups and the alert mail. Each queue tells a
// new entry by its signal, once per turn of the event loop however many
// entries the turn brought.
class AlertQueues : public QObject
{
    Q_OBJECT

public:
    // Where the announcements go.
    enum class AnnounceDestination { Local = 0, Phone = 1 };

    explicit AlertQueues(QObject *parent = nullptr);
    ~AlertQueues() override;

    const QString &announcements() const { return m_announce; }
    AnnounceDestination announceDestination() const { return m_destination; }
    // Appends announcement markup; the destination, where given, holds for
    // everything waiting.
    void announce(const QString &markup);
    void announce(const QString &markup, AnnounceDestination destination);
    // The alert tone alone, in place of whatever waited.
    void announceTone();
    void clearAnnouncements() { m_announce.clear(); }
    // Runs `take` on the waiting markup, which it consumes from the front.
    template <typename Take> decltype(auto) takeAnnouncements(Take &&take)
    {
        return std::forward<Take>(take)(m_announce);
    }

    const QString &popups() const { return m_popups; }
    // Appends pop-up fields ("|" call "|" frequency "|" ...) to those waiting,
    // as one list of pairs.
    void queuePopups(const QString &fields);
    // The waiting pop-up fields, leaving none.
    QString takePopups() { return std::exchange(m_popups, QString()); }

    const QString &mail() const { return m_mail; }
    // Appends mail lines; they go with the next sending.
    void queueMail(const QString &lines) { m_mail += lines; }
    // Puts an own spot's mail line ahead of what waits.
    void queueMailFirst(const QString &line);
    // Asks for what waits to be sent now.
    void sendMailNow();
    // Asks for what waits to be sent once a connection test has answered.
    void sendMailAfterTest();
    // What waits, taken by a sending that ends with mailSent.
    QString mailForSending();
    // The first `length` characters that the last sending took went out;
    // lines put ahead of them meanwhile stay.
    void mailSent(qsizetype length);

signals:
    void announcementsQueued();
    void popupsQueued();
    void mailDue();     // send what waits now
    void mailWaiting(); // send what waits once the connection is known good

private:
    enum Tell { Announcements = 1, Popups = 2, MailDue = 4, MailWaiting = 8 };
    void tell(Tell what);
    void flush();

    QString m_announce;
    AnnounceDestination m_destination = AnnounceDestination::Local;
    QString m_popups;
    QString m_mail;
    bool m_mailTaken = false;  // a sending has taken what waited
    qsizetype m_mailAhead = 0; // put ahead of it since
    int m_told = 0;            // what this turn has still to tell
};

} // namespace velorin
