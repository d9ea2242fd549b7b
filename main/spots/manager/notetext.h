#pragma once

#include <QString>

namespace velorin::spots::manager {

// What a Ctrl-click on a note line asks for: the focus call, a frequency in
// 10 Hz units (0: none) and a mode (empty: the band plan's).
struct NoteTune
{
    QString call;
    qint32 frequency = 0;
    QString mode;
};
// "DX: JA1ABC 14.025.00 CW": only a frequency written with two points
// (megahertz, kilohertz and hundredths) is read.
NoteTune TuneFromNoteLine(const QString &line);

} // namespace velorin::spots::manager
