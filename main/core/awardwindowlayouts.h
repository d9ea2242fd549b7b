#pragma once

#include <QString>
#include <QVariant>

namespace velorin {

// What the award windows keep of their look between runs: each window reads
// its part when it loads and keeps it again when it closes. The settings
// table fills the stored values at the start and writes them at the exit.
class AwardWindowLayouts
{
public:
    // The DXCC award window: "left|top|height|width|awards|view flags|".
    QString form70Settings() const { return m_form70Settings.toString(); }
    void keepForm70Settings(const QString &text) { m_form70Settings = text; }

    // The entity status summary lists every entity, not only those worked.
    bool entityStatusAll() const { return m_entityStatusAll; }
    void keepEntityStatusAll(bool all) { m_entityStatusAll = all; }

    // The entity status window: 1 in the compact view, 0 in the full view;
    // the compact view's width in twips; whether it follows the focus call.
    qint16 entityStatusSize() const { return m_entityStatusSize; }
    qint16 entityStatusWidth() const { return m_entityStatusWidth; }
    bool entityStatusAuto() const { return m_entityStatusAuto; }
    // The full view leaves the compact width as it was.
    void keepEntityStatusView(bool compact, qint16 widthTwips)
    {
        m_entityStatusSize = compact ? 1 : 0;
        if (compact)
            m_entityStatusWidth = widthTwips;
    }
    void keepEntityStatusAuto(bool follow) { m_entityStatusAuto = follow; }

    // The WAS status window: place, awards, endorsements and switches.
    const QString &wasStatusParms() const { return m_wasStatusParms; }
    void keepWasStatusParms(const QString &text) { m_wasStatusParms = text; }

private:
    // The settings table fills the stored values without telling anyone.
    friend struct AwardLayoutSettingFields;

    QVariant m_form70Settings;
    bool m_entityStatusAll = false;
    bool m_entityStatusAuto = false;
    qint16 m_entityStatusSize = 0;
    qint16 m_entityStatusWidth = 0;
    QString m_wasStatusParms;
};

} // namespace velorin
