#pragma once

#include <QByteArray>
#include <QString>

namespace tavrix::cat {

class CatProtocol;

// The protocol of a rig family; a protocol without commands for a family
// that has none. Defined where the rig catalogue maps models to protocols.
const CatProtocol &protocolOfFamily(int family);

// What the command builders and reply parsers need to know of the current
// rig: its protocol family, its model text and its CI-V address.
struct RigContext
{
    int family = 0;
    QString model;
    quint8 civAddress = 0;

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
    bool modelHas(const char *text) const { return model.contains(QLatin1String(text)); }
    bool isElecraftK3() const
    {
        return modelHas("K3") || modelHas("KX3") || model == QLatin1String("Velorin VP");
    }

    // Set by protocol(); a context's family does not change once made.
    mutable const CatProtocol *m_protocol = nullptr;
};

} // namespace tavrix::cat
