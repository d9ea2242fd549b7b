#pragma once

// A struct of hooks names its members once, beside their declarations:
//
//     struct Links {
//         std::function<void()> refresh;
//         QString folder;
//         using Members = MemberList<&Links::refresh, &Links::folder>;
//         // Empty by design, each with its reason.
//         using Optional = MemberList<>;
//     };
//
// The list holds every member (a base struct as BaseMembers<Base>{}); that it
// leaves none out is checked at compile time where the struct is checked.
// UnsetHooks names the hooks nothing set: empty functions and null pointers,
// and those of a member struct that has a list of its own ("radio.tune").

#include "main/core/memberlist.h"

#include <QPointer>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

namespace velorin {

namespace hookmembers {

// A member's name as written, from the compiler's own name of the function
// that the member pointer instantiates ("... [with auto M = &velorin::Links::refresh; ...]").
template <auto M> constexpr std::string_view MemberName()
{
    std::string_view s = __PRETTY_FUNCTION__;
    s = s.substr(s.find("M = ") + 4);
    s = s.substr(0, s.find_first_of(";]"));
    return s.substr(s.rfind("::") + 2);
}

template <class T> constexpr std::string_view TypeName()
{
    std::string_view s = __PRETTY_FUNCTION__;
    s = s.substr(s.find("T = ") + 4);
    s = s.substr(0, s.find_first_of(";]"));
    const std::size_t space = s.find("velorin::");
    return space == std::string_view::npos ? s : s.substr(space + 9);
}

// Stands for any member in an aggregate initialisation (never evaluated); a
// member that cannot be copied (a unique_ptr) is moved into.
struct AnyMember
{
    template <class T>
    requires std::is_copy_constructible_v<std::remove_cv_t<T>>
    operator T &() const;
    template <class T>
    requires(!std::is_copy_constructible_v<std::remove_cv_t<T>>) operator T &&() const;
};

// The number of members (and bases) of an aggregate.
template <class S, class... Given> constexpr std::size_t FieldCount()
{
    if constexpr (requires { S{Given{}..., AnyMember{}}; })
        return FieldCount<S, Given..., AnyMember>();
    else
        return sizeof...(Given);
}

template <class T> struct IsFunction : std::false_type
{};
template <class R, class... A> struct IsFunction<std::function<R(A...)>> : std::true_type
{};
template <class T> struct IsPointerLike : std::is_pointer<T>
{};
template <class T> struct IsPointerLike<QPointer<T>> : std::true_type
{};
template <class T> struct IsPointerLike<std::shared_ptr<T>> : std::true_type
{};
template <class T> struct IsPointerLike<std::unique_ptr<T>> : std::true_type
{};

template <class S>
concept HasMembers = requires
{
    typename S::Members;
};

template <class S> struct OptionalOf
{
    using Type = MemberList<>;
};
template <class S>
requires requires
{
    typename S::Optional;
}
struct OptionalOf<S>
{
    using Type = typename S::Optional;
};

template <auto... Ms> constexpr std::size_t Count(MemberList<Ms...>)
{
    return sizeof...(Ms);
}

} // namespace hookmembers

// The list names every member of S. A class (not an aggregate) lists its
// hook members; the compiler cannot count a class's members.
template <class S> constexpr bool ListsEveryMember()
{
    if constexpr (!std::is_aggregate_v<S>)
        return true;
    else
        return hookmembers::Count(typename S::Members{}) == hookmembers::FieldCount<S>();
}

// Calls visit(name, member) for each member of s in its list; a base's
// members come under their own names.
template <class S, class Visit> void ForEachMember(S &s, Visit &&visit);

namespace hookmembers {

template <class S, class Visit, auto M> void VisitOne(S &s, Visit &visit)
{
    if constexpr (std::is_member_object_pointer_v<decltype(M)>) {
        visit(MemberName<M>(), s.*M);
    } else {
        using Base = typename std::remove_cvref_t<decltype(M)>::Type;
        ForEachMember(static_cast<std::conditional_t<std::is_const_v<S>, const Base, Base> &>(s),
                      visit);
    }
}

template <class S, class Visit, auto... Ms> void VisitAll(S &s, Visit &visit, MemberList<Ms...>)
{
    (VisitOne<S, Visit, Ms>(s, visit), ...);
}

template <auto... Ms>
constexpr bool IsOptional([[maybe_unused]] std::string_view name, MemberList<Ms...>)
{
    return ((MemberName<Ms>() == name) || ...);
}

template <class S> void CollectUnset(const S &s, const QString &prefix, QStringList &unset);

template <class S, auto M, class Optional>
void CollectOne(const S &s, const QString &prefix, QStringList &unset, Optional optional)
{
    if constexpr (!std::is_member_object_pointer_v<decltype(M)>) {
        using Base = typename std::remove_cvref_t<decltype(M)>::Type;
        CollectUnset(static_cast<const Base &>(s), prefix, unset);
    } else {
        constexpr std::string_view name = MemberName<M>();
        if (IsOptional(name, optional))
            return;
        const auto &member = s.*M;
        using Member = std::remove_cvref_t<decltype(member)>;
        const QString full = prefix + QString::fromLatin1(name.data(), qsizetype(name.size()));
        if constexpr (IsFunction<Member>::value || IsPointerLike<Member>::value) {
            if (!member)
                unset << full;
        } else if constexpr (HasMembers<Member>) {
            CollectUnset(member, full + QLatin1Char('.'), unset);
        }
    }
}

template <class S, auto... Ms>
void CollectAll(const S &s, const QString &prefix, QStringList &unset, MemberList<Ms...>)
{
    using Optional = typename OptionalOf<S>::Type;
    (CollectOne<S, Ms>(s, prefix, unset, Optional{}), ...);
}

template <class S> void CollectUnset(const S &s, const QString &prefix, QStringList &unset)
{
    static_assert(ListsEveryMember<S>(), "the Members list leaves out a member");
    CollectAll(s, prefix, unset, typename S::Members{});
}

} // namespace hookmembers

template <class S, class Visit> void ForEachMember(S &s, Visit &&visit)
{
    using Plain = std::remove_const_t<S>;
    static_assert(ListsEveryMember<Plain>(), "the Members list leaves out a member");
    hookmembers::VisitAll(s, visit, typename Plain::Members{});
}

// The hooks of s that nothing set, by name; those its Optional list names
// are left out.
template <class S> QStringList UnsetHooks(const S &s)
{
    QStringList unset;
    hookmembers::CollectUnset(s, QString(), unset);
    return unset;
}

// The struct's name for a message ("spots::SpotIntake::Hooks").
template <class S> QString HooksName()
{
    const std::string_view name = hookmembers::TypeName<S>();
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Traces each unset hook of a struct as it is filled ("Unset hook:
// LogWindowServices.sendEmail") and keeps it for UnsetHooksSeen.
void ReportUnsetHooks(const QString &structName, const QStringList &unset);
template <class S> void CheckHooksSet(const S &s)
{
    const QStringList unset = UnsetHooks(s);
    if (!unset.isEmpty())
        ReportUnsetHooks(HooksName<S>(), unset);
}

// Every "Struct.member" that CheckHooksSet found unset in this run (since
// the last ForgetUnsetHooksSeen: a test that drives the program's own
// wiring starts from none).
QStringList UnsetHooksSeen();
void ForgetUnsetHooksSeen();

} // namespace velorin
