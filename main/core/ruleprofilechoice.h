#pragma once

#include <QString>

namespace velorin {

// The notification rules in force: the profile chosen in the notification
// rules window (a setting; empty before any was), whether spots are tested
// against it at all (a setting), and the name the next new rule gets.
class RuleProfileChoice
{
public:
    const QString &currentRuleProfile() const { return m_profile; }
    void chooseProfile(const QString &profile) { m_profile = profile; }
    void forgetProfile() { m_profile.clear(); }

    bool spotNotify() const { return m_spotNotify; }
    void setSpotNotify(bool on) { m_spotNotify = on; }

    const QString &newRuleName() const { return m_newRuleName; }
    void nameNewRule(const QString &name) { m_newRuleName = name; }
    void restartRuleNames() { m_newRuleName = QStringLiteral("New Rule #1"); }

private:
    friend struct RuleProfileFields;

    QString m_profile;
    bool m_spotNotify = false;
    QString m_newRuleName = QStringLiteral("New Rule #1");
};

} // namespace velorin
