#pragma once

#include <QString>
#include <functional>

namespace velorin {

// One step of a spot announcement spelled from recorded clips: a clip of
// the first (letters) or second table (digits, marks, bands), a sound
// file, or nothing.
struct AnnouncementClip
{
    enum class Kind { None, Clip, File } kind = Kind::None;
    int table = 0;
    int clip = 0;
    QString file;
};

// Takes the next character (or file marker) off the announcement queue.
AnnouncementClip TakeAnnouncementClip(QString &queue, bool &stopAfterFile);

// Takes the whole queue and spells it as one phrase with pauses; a sound
// file marker is handed to `playFile` when nothing says to stop.
QString TakeAnnouncementMarkup(QString &queue, bool &stopAfterFile,
                               const std::function<void(const QString &file)> &playFile);

} // namespace velorin
