#pragma once

#include "main/core/hookmembers.h"

#include <QString>
#include <functional>

namespace velorin::designers {

// Where the factbook pictures of a call sign's entity are found: the
// program folder's "CIA Factbook" and the Country rows of WorldFacts.db.
struct EntityPictureSource
{
    QString programFolder;
    QString worldFactsDb;
    // The entity abbreviation of a call (the callsign control's answer).
    std::function<QString(const QString &call)> abbreviation;
    using Members =
        MemberList<&EntityPictureSource::programFolder, &EntityPictureSource::worldFactsDb,
                   &EntityPictureSource::abbreviation>;
};

// The flag picture's path: "flags/<abbreviation>-flag.jpg" when it exists,
// else the same name under "jpg flags" (not tested). Empty for a call of
// two characters or fewer, an abbreviation without a Country row or whose
// row has no small flag.
QString EntityFlagPicture(const EntityPictureSource &source, const QString &call);
// The map picture's path, "maps/<abbreviation>-map.jpg" (not tested); empty
// as for the flag.
QString EntityMapPicture(const EntityPictureSource &source, const QString &call);

} // namespace velorin::designers
