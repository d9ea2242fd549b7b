#pragma once

#include <QString>
#include <optional>

namespace velorin {

struct Globals;
class LogWindowServices;

// The social post of a stored contact of `call`; nullopt when the contact
// cannot be read.
std::optional<QString> SavedContactSocialPost(const Globals &g, qint64 id, const QString &call);

// What a stored contact is posted to after its save: the social post and the
// station-site web log.
class SavedContactPosts
{
public:
    SavedContactPosts(const Globals &g, LogWindowServices &services) : m_g(g), m_s(services) {}

    void postSocial(qint64 id, const QString &call);
    void postNetLog(qint64 id);

private:
    const Globals &m_g;
    LogWindowServices &m_s;
};

} // namespace velorin
