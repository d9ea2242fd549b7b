#pragma once

namespace velorin {

// Whether an outside program can be reached through the program's External
// objects: the host follows its objects, and the notify rules hand a spot on
// only while one lives.
class ExternalPresence
{
public:
    bool present() const { return m_present; }
    void follow(bool objectsAlive) { m_present = objectsAlive; }

private:
    bool m_present = false;
};

} // namespace velorin
