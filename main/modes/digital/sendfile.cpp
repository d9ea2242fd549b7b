#include "main/modes/digital/sendfile.h"

#include "main/core/textencoders.h"

#include <QFile>
#include <QFileInfo>

namespace velorin::modes {

SendFileText ReadSendFile(const QString &path)
{
    SendFileText out;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        out.problem = QStringLiteral("Cannot read ") + QFileInfo(path).fileName();
        return out;
    }
    const QByteArray bytes = file.read(LargestSendFile + 1);
    if (bytes.size() > LargestSendFile || bytes.contains('\0')) {
        out.problem = QStringLiteral("Not a text file: ") + QFileInfo(path).fileName();
        out.binary = true;
        return out;
    }
    out.text = DecodeWindows1252(bytes);
    return out;
}

} // namespace velorin::modes
