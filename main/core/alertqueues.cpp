#include "main/core/alertqueues.h"

#include <QMetaObject>

namespace velorin {

AlertQueues::AlertQueues(QObject *parent) : QObject(parent) {}

AlertQueues::~AlertQueues() = default;

void AlertQueues::announce(const QString &markup)
{
    if (markup.isEmpty())
        return;
    m_announce += markup;
    tell(Announcements);
}

void AlertQueues::announce(const QString &markup, AnnounceDestination destination)
{
    m_destination = destination;
    announce(markup);
}

void AlertQueues::announceTone()
{
    m_announce = QStringLiteral("|");
    tell(Announcements);
}

void AlertQueues::queuePopups(const QString &fields)
{
    if (fields.isEmpty())
        return;
    // The pop-up reads one list of call and frequency pairs behind a single
    // leading "|": a writer's own leading "|" after pairs already waiting
    // would read as an empty pair and shift each later call into the
    // frequency column.
    const bool joins = m_popups.endsWith(QLatin1Char('|')) && fields.startsWith(QLatin1Char('|'));
    m_popups += joins ? fields.mid(1) : fields;
    tell(Popups);
}

void AlertQueues::queueMailFirst(const QString &line)
{
    m_mail.prepend(line);
    if (m_mailTaken)
        m_mailAhead += line.size();
}

QString AlertQueues::mailForSending()
{
    m_mailTaken = true;
    m_mailAhead = 0;
    return m_mail;
}

void AlertQueues::mailSent(qsizetype length)
{
    m_mail.remove(m_mailAhead, length);
    m_mailTaken = false;
    m_mailAhead = 0;
}

void AlertQueues::sendMailNow()
{
    if (!m_mail.isEmpty())
        tell(MailDue);
}

void AlertQueues::sendMailAfterTest()
{
    if (!m_mail.isEmpty())
        tell(MailWaiting);
}

void AlertQueues::tell(Tell what)
{
    // Writers queue inside rule passes and list builds: the listeners act
    // after them, once for the whole burst.
    if (m_told == 0)
        QMetaObject::invokeMethod(this, &AlertQueues::flush, Qt::QueuedConnection);
    m_told |= what;
}

void AlertQueues::flush()
{
    const int told = std::exchange(m_told, 0);
    if (told & Announcements)
        emit announcementsQueued();
    if (told & Popups)
        emit popupsQueued();
    if (told & MailDue)
        emit mailDue();
    if (told & MailWaiting)
        emit mailWaiting();
}

} // namespace velorin
