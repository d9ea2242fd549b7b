#pragma once

#include <QString>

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

} // namespace velorin::modes
