#pragma once

#include <QMediaPlayer>
#include <QUrl>

namespace velorin::platform {

// Gives the player `source` to be opened anew even when it is its source
// already: a file saved again under the same name is read afresh, not the
// old one the player still holds open.
inline void SetSourceAfresh(QMediaPlayer &player, const QUrl &source)
{
    player.setSource(QUrl());
    player.setSource(source);
}

} // namespace velorin::platform
