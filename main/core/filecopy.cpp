/*
 * Replaces a file's content as a whole; a copy reads its source into memory first and then takes
 * the same path as a direct write.
 */
#include "main/core/filecopy.h"

#include "platform/privatefile.h"

#include <QFile>
#include <QSaveFile>

namespace velorin {

bool WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    velorin::platform::PrivateSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(bytes);
    return f.commit();
}

bool CopyFileOver(const QString &from, const QString &to)
{
    QFile source(from);
    // A source that cannot be opened ends the copy before the target is touched.
    return source.open(QIODevice::ReadOnly) && WriteWholeFile(to, source.readAll());
}

} // namespace velorin
