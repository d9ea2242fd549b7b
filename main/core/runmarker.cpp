#include "main/core/runmarker.h"

#include "platform/privatefile.h"
#include <QFile>

namespace velorin {

RunMarker::RunMarker(const QString &path) : m_path(path)
{
    m_lastRunEndedCleanly = !QFile::exists(path);
    QFile f(path);
    m_made = platform::OpenPrivateFile(f, QIODevice::WriteOnly);
    // A marker that cannot be made says nothing at the next start: that
    // start then checks everything.
    if (!m_made)
        m_lastRunEndedCleanly = false;
}

RunMarker::~RunMarker()
{
    if (m_made)
        QFile::remove(m_path);
}

} // namespace velorin
