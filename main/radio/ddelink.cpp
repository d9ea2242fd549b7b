#include "main/radio/ddelink.h"

#include "main/core/tracelog.h"

#include <QDBusConnection>
#include <QDBusError>

namespace velorin::radio {

namespace {
const QString Path = QStringLiteral("/DDELink");
} // namespace

DdeLink::DdeLink(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("txtVL_CAT"));
}

DdeLink::~DdeLink()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (m_published)
        bus.unregisterObject(Path);
}

bool DdeLink::publish()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    m_published = bus.registerObject(Path, this, QDBusConnection::ExportScriptableSlots);
    if (!m_published)
        DebugTrace(QStringLiteral("DDE link not available: ") + bus.lastError().message());
    return m_published;
}

void DdeLink::SetLinkText(const QString &text)
{
    // Only a changed text is news: a program that pokes the frequency it
    // poked before does not take the radio's later tuning back.
    if (text == m_text)
        return;
    m_text = text;
    emit linkTextSet(text);
}

QString DdeLink::LinkText() const
{
    return m_text;
}

} // namespace velorin::radio
