#pragma once

#include "main/core/alertqueues.h"

#include <QString>

namespace velorin::testing {

// Puts exactly `text` in one queue, as a test's starting point.
inline void SetAnnouncements(AlertQueues &queues, const QString &text)
{
    queues.clearAnnouncements();
    queues.announce(text);
}

inline void SetPopups(AlertQueues &queues, const QString &text)
{
    queues.takePopups();
    queues.queuePopups(text);
}

inline void SetMail(AlertQueues &queues, const QString &text)
{
    queues.mailSent(queues.mail().size());
    queues.queueMail(text);
}

} // namespace velorin::testing
