#include "main/core/keyingspeed.h"

#include "main/core/assignchanged.h"

namespace velorin {

KeyingSpeed::KeyingSpeed(QObject *parent) : QObject(parent) {}

KeyingSpeed::KeyingSpeed(const KeyingSpeed &other)
    : QObject(), m_codeSpeed(other.m_codeSpeed), m_cwElementMs(other.m_cwElementMs),
      m_slowInterval(other.m_slowInterval), m_fastInterval(other.m_fastInterval),
      m_setUpInterval(other.m_setUpInterval)
{}

KeyingSpeed &KeyingSpeed::operator=(const KeyingSpeed &other)
{
    m_codeSpeed = other.m_codeSpeed;
    m_cwElementMs = other.m_cwElementMs;
    m_slowInterval = other.m_slowInterval;
    m_fastInterval = other.m_fastInterval;
    m_setUpInterval = other.m_setUpInterval;
    return *this;
}

KeyingSpeed::~KeyingSpeed() = default;

void KeyingSpeed::setCodeSpeed(qint16 wpm)
{
    if (AssignChanged(m_codeSpeed, wpm))
        emit codeSpeedChanged(m_codeSpeed);
}

void KeyingSpeed::setMessageIntervals(qint16 fast, qint16 slow)
{
    m_fastInterval = fast;
    m_slowInterval = slow;
}

qint16 KeyingSpeed::fixSetUpCWInterval()
{
    if (m_setUpInterval == 0)
        m_setUpInterval = m_slowInterval;
    return m_setUpInterval;
}

} // namespace velorin
