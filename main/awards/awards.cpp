/*
 * Holds the one list of awards and finds an award in it by name.
 */
#include "main/awards/awards.h"

#include "main/awards/awarddxcc.h"
#include "main/awards/awardwac.h"
#include "main/awards/awardwas.h"
#include "main/awards/awardwaz.h"

namespace velorin::awards {

const QList<const Award *> &Awards()
{
    // The awards are built at the first call and last until the program ends, so callers may keep
    // the pointers but must not delete them.
    static const DxccAward dxcc;
    static const WasAward was;
    static const WacAward wac;
    static const WazAward waz;
    static const QList<const Award *> all = {&dxcc, &was, &wac, &waz};
    return all;
}

const Award *AwardNamed(const QString &name)
{
    for (const Award *a : Awards())
        if (a->name() == name)
            return a;
    return nullptr;
}

} // namespace velorin::awards
