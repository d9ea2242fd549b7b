/*
 * Reads the commit string of an input method event and can blank it in place.
 */
#include "main/core/widgets/committedtext.h"

#include <QInputMethodEvent>

namespace velorin {

QString CommittedText(const QEvent &event)
{
    if (event.type() != QEvent::InputMethod)
        return {};
    return static_cast<const QInputMethodEvent &>(event).commitString();
}

QString TakeCommittedText(QEvent &event)
{
    const QString text = CommittedText(event);
    // Text that is not empty proves the event's type, which the cast below relies on.
    if (!text.isEmpty())
        static_cast<QInputMethodEvent &>(event).setCommitString(QString());
    return text;
}

} // namespace velorin
