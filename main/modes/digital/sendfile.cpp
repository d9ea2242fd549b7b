/*
 * Turns a chosen file into text for the modem, or into words for the status bar and no value.
 * ReadSendFile reads and refuses; ChooseSendFile asks for the path, then passes the text on only
 * when the read set no problem.
 */
#include "main/modes/digital/sendfile.h"

#include "main/core/textencoders.h"
#include "main/core/tracelog.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace velorin::modes {

SendFileText ReadSendFile(const QString &path)
{
    SendFileText out;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        out.problem = QStringLiteral("Cannot read ") + QFileInfo(path).fileName();
        return out;
    }
    // Asks for one byte more than the limit: a file of exactly 262,144 bytes still passes, while a
    // larger one shows itself by the extra byte without being read whole.
    const QByteArray bytes = file.read(LargestSendFile + 1);
    if (bytes.size() > LargestSendFile || bytes.contains('\0')) {
        out.problem = QStringLiteral("Not a text file: ") + QFileInfo(path).fileName();
        out.binary = true;
        return out;
    }
    out.text = DecodeWindows1252(bytes);
    return out;
}

std::optional<QString>
ChooseSendFile(const std::function<QString(QWidget *parent, const QString &folder)> &choose,
               QWidget *window, const QString &folder, QLabel &status)
{
    if (!choose)
        return std::nullopt;
    const QString path = choose(window, folder);
    if (path.isEmpty())
        return std::nullopt;
    SendFileText file = ReadSendFile(path);
    if (!file.problem.isEmpty()) {
        status.setText(file.problem);
        // A binary file is no text to send: nothing goes out.
        if (file.binary)
            DebugTrace(QStringLiteral("Send File refused ") + path);
        return std::nullopt;
    }
    return std::move(file.text);
}

} // namespace velorin::modes
