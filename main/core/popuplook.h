#pragma once

#include <QPoint>
#include <QString>

namespace velorin {

// The alert pop-ups' "PopupInfo" setting: fields each followed by "|": left,
// top, style token, transparency 0..255, fade "Y"/"N", display seconds. The
// settings table fills it; the spot settings change the look and a moved
// pop-up its place. The pop-ups read it each time one shows.
class PopupLook
{
public:
    const QString &info() const { return m_info; }
    // The whole setting as the spot settings compose it.
    void restyle(const QString &info) { m_info = info; }
    // The pop-up was left at `position`: the first two fields, the rest kept.
    void moveTo(const QPoint &position);

private:
    // The settings table fills the stored text without telling anyone.
    friend struct PopupSettingField;

    QString m_info;
};

} // namespace velorin
