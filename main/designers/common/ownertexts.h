#pragma once

#include <QString>

namespace velorin {
struct Globals;
}

namespace velorin::designers {

// The station's own texts the design's fields show, as the settings have them.
struct OwnerTexts
{
    QString myName, myAddress1, myAddress2, myCity, myState, myZip, myCounty, myCountry,
        myGridSquare, myUrl, myMailAddress;
};
OwnerTexts OwnerTextsOf(const Globals &g);

} // namespace velorin::designers
