#pragma once

#include <QByteArray>
#include <QString>

#include "rigserver/cat/rigcaps.h"

namespace tavrix::cat {

class CatProtocol;

// The protocol of a rig family; a protocol without commands for a family
// that has none. Defined with the protocols (protocols/familyprotocols.cpp).
const CatProtocol &protocolOfFamily(int family);

// What the command builders and reply parsers need to know of the current
// rig: its protocol family, its model's entry and its CI-V address.
struct RigContext
{
    RigContext() = default;
    RigContext(int family, const RigCaps &caps, quint8 civAddress)
        : family(family), civAddress(civAddress), m_caps(&caps)
    {}
    // The entry of a catalogue model text; any other text has no particulars.
    RigContext(int family, const QString &model, quint8 civAddress)
        : RigContext(family, rigCapsOfModel(model), civAddress)
    {}

    int family = 0;
    quint8 civAddress = 0;

    const RigCaps &caps() const { return *m_caps; }
    QString model() const { return QString::fromLatin1(m_caps->model); }

    // Looked up once per context: replies of a poll all read through it.
    const CatProtocol &protocol() const
    {
        if (!m_protocol)
            m_protocol = &protocolOfFamily(family);
        return *m_protocol;
    }

    QByteArray civHeader() const
    {
        return QByteArray("\xFE\xFE", 2) + char(civAddress) + char(0xE0);
    }
    QByteArray civOk() const
    {
        return QByteArray("\xFE\xFE\xE0", 3) + char(civAddress) + QByteArray("\xFB\xFD", 2);
    }
    QByteArray civNg() const
    {
        return QByteArray("\xFE\xFE\xE0", 3) + char(civAddress) + QByteArray("\xFA\xFD", 2);
    }

private:
    const RigCaps *m_caps = &noRigCaps();
    // Set by protocol(); a context's family does not change once made.
    mutable const CatProtocol *m_protocol = nullptr;
};

} // namespace tavrix::cat
