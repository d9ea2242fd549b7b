/*
 * Replaces the first two fields: moving "10|20|A|" to 5,7 gives "5|7|A|". With fewer than two bars
 * the whole text becomes the new position.
 */
#include "main/core/popuplook.h"

namespace velorin {

void PopupLook::moveTo(const QPoint &position)
{
    const QString head = QString::number(position.x()) + QLatin1Char('|') +
                         QString::number(position.y()) + QLatin1Char('|');
    const qsizetype first = m_info.indexOf(QLatin1Char('|'));
    const qsizetype second = first < 0 ? -1 : m_info.indexOf(QLatin1Char('|'), first + 1);
    m_info = second < 0 ? head : head + m_info.mid(second + 1);
}

} // namespace velorin
