#include "main/designers/common/ownertexts.h"

#include "main/core/globals.h"

namespace velorin::designers {

OwnerTexts OwnerTextsOf(const Globals &g)
{
    OwnerTexts t;
    t.myName = g.MyName;
    t.myAddress1 = g.MyAddress1;
    t.myAddress2 = g.MyAddress2;
    t.myCity = g.MyCity;
    t.myState = g.MyState;
    t.myZip = g.MyZip;
    t.myCounty = g.MyCounty;
    t.myCountry = g.MyCountry;
    t.myGridSquare = g.MyGridSquare;
    t.myUrl = g.MyURL;
    t.myMailAddress = g.MailMyAddress;
    return t;
}

} // namespace velorin::designers
