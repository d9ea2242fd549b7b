#pragma once

namespace velorin {

// The members of a struct of hooks, named once beside their declarations
// (hookmembers.h checks and walks them). Apart, so a struct can name its
// members without the checks and what they trace with.
template <auto... Member> struct MemberList
{};

// The members of a base struct, in a derived struct's list.
template <class Base> struct BaseMembers
{
    using Type = Base;
};

} // namespace velorin
