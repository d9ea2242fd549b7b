/*
 * Keeps the serial number and signals each new value; advance() goes through set(), so both tell
 * readers alike.
 */
#include "main/core/contestserial.h"

#include "main/core/assignchanged.h"

#include <limits>

namespace velorin {

ContestSerial::ContestSerial(QObject *parent) : QObject(parent) {}

// A QObject cannot be copied, so the base starts afresh, without parent or connections.
ContestSerial::ContestSerial(const ContestSerial &other) : QObject(), m_value(other.m_value) {}

ContestSerial &ContestSerial::operator=(const ContestSerial &other)
{
    m_value = other.m_value;
    return *this;
}

ContestSerial::~ContestSerial() = default;

void ContestSerial::set(qint32 value)
{
    if (AssignChanged(m_value, value))
        emit changed(m_value);
}

bool ContestSerial::advance()
{
    // Tested before adding, because signed overflow is undefined.
    if (m_value == std::numeric_limits<qint32>::max())
        return false;
    set(m_value + 1);
    return true;
}

} // namespace velorin
