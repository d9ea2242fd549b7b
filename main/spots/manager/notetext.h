#pragma once

#include <QString>

namespace velorin::spots::manager {

// The note of the Notes panel is kept as rich text (RTF) in LogList.DXSMNote.
// Only its text and line breaks matter: the writer makes a plain Arial
// document, the reader takes the text of any RTF (groups of fonts, colours
// and pictures left out).
QString NoteToRtf(const QString &plain);
QString RtfToNote(const QString &rtf);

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
