/*
 * Copies and assignments carry the values alone: a copy starts as a fresh QObject without parent
 * or connections, and assigning emits no signal.
 */
#include "main/core/openlogbook.h"

namespace velorin {

OpenLogbook::OpenLogbook() = default;

OpenLogbook::OpenLogbook(const OpenLogbook &other) : QObject(), m_v(other.m_v) {}

OpenLogbook &OpenLogbook::operator=(const OpenLogbook &other)
{
    m_v = other.m_v;
    return *this;
}

OpenLogbook::~OpenLogbook() = default;

void OpenLogbook::setQslDefaults(const QString &sent, const QString &received)
{
    m_v.qslSent = sent;
    m_v.qslReceived = received;
}

} // namespace velorin
