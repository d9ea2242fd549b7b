#pragma once

#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace velorin::modes {

// A text file larger than this is no text to send by a modem.
inline constexpr qint64 LargestSendFile = 256 * 1024;

// What Send File reads: the file's text (Windows-1252), or the status
// bar's words for why nothing goes out.
struct SendFileText
{
    QString text;
    QString problem;     // empty when read
    bool binary = false; // too large, or holds a zero byte
};
SendFileText ReadSendFile(const QString &path);

// Send File: the operator's choice of a file in `folder`, read. Nothing
// when the choice is cancelled (or none can be made) or the file is no
// text; `status` then says why.
std::optional<QString>
ChooseSendFile(const std::function<QString(QWidget *parent, const QString &folder)> &choose,
               QWidget *window, const QString &folder, QLabel &status);

} // namespace velorin::modes
