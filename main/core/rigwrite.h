#pragma once

// The write road to the current radio. Only the radio's own libraries
// (main/radio/) and the tests are built with VELORIN_RIG_WRITER; every other
// window asks through RigRequests and reads Globals::Rig().
#if !defined(VELORIN_RIG_WRITER)
#error "The current radio is written by the radio's own code: ask through RigRequests"
#endif

#include "main/core/globals.h"

namespace velorin {

struct RigWriteAccess
{
    static CurrentRadio &of(Globals &g) { return g.m_rig; }
};

inline CurrentRadio &WritableRig(Globals &g)
{
    return RigWriteAccess::of(g);
}

} // namespace velorin
