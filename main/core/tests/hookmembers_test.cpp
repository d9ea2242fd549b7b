/*
 * Uses small structs to check what a MemberList makes possible: a compile-time test that no member
 * is missing from it, a run-time search for unset hooks, and a visit of the members in list order.
 * Links joins the harder cases, with a base's list, a nested struct with a list of its own, plain
 * values and optional hooks at both levels.
 */
#include "main/core/hookmembers.h"

#include <QObject>
#include <QString>
#include <gtest/gtest.h>

namespace velorin {
namespace {

struct Inner
{
    std::function<int(int)> twice;
    // A plain value is listed but is no hook: at 0 it is not reported as unset.
    int calls = 0;
    using Members = MemberList<&Inner::twice, &Inner::calls>;
};

struct Base
{
    std::function<void()> refresh;
    std::function<void()> tick;
    using Members = MemberList<&Base::refresh, &Base::tick>;
    // A base's optional members stay optional in the derived struct.
    using Optional = MemberList<&Base::tick>;
};

struct Links : Base
{
    std::function<void(const QString &)> show;
    QObject *owner = nullptr;
    // Stays empty throughout, and UnsetHooks still does not name it.
    QString folder;
    Inner inner;
    std::function<void()> onIdle;
    using Members = MemberList<BaseMembers<Base>{}, &Links::show, &Links::owner, &Links::folder,
                               &Links::inner, &Links::onIdle>;
    // Idle work is extra.
    using Optional = MemberList<&Links::onIdle>;
};

struct Short
{
    std::function<void()> a;
    // Missing from Members on purpose, so that ListsEveryMember has something to find.
    std::function<void()> b;
    using Members = MemberList<&Short::a>;
};

static_assert(ListsEveryMember<Links>());
static_assert(ListsEveryMember<Inner>());
static_assert(!ListsEveryMember<Short>(), "a member left out of the list is found");

TEST(HookMembers, NamesEveryUnsetHookAndPointerAndLeavesOutTheOptionalOnes)
{
    Links l;
    // The base's hooks come first, and a nested hook carries its member's name as a prefix. Of the
    // unset hooks, tick and onIdle are absent because Base and Links list them as optional.
    EXPECT_EQ(UnsetHooks(l), (QStringList{QStringLiteral("refresh"), QStringLiteral("show"),
                                          QStringLiteral("owner"), QStringLiteral("inner.twice")}));
    QObject owner;
    l.refresh = [] {};
    l.show = [](const QString &) {};
    l.owner = &owner;
    l.inner.twice = [](int v) { return 2 * v; };
    EXPECT_TRUE(UnsetHooks(l).isEmpty());
}

TEST(HookMembers, VisitsTheMembersByTheirNamesInOrder)
{
    Links l;
    QStringList names;
    // Unlike UnsetHooks, the visit includes optional members and hands over inner as one member
    // without going into it.
    ForEachMember(l, [&](std::string_view name, const auto &) {
        names << QString::fromLatin1(name.data(), qsizetype(name.size()));
    });
    EXPECT_EQ(names, (QStringList{QStringLiteral("refresh"), QStringLiteral("tick"),
                                  QStringLiteral("show"), QStringLiteral("owner"),
                                  QStringLiteral("folder"), QStringLiteral("inner"),
                                  QStringLiteral("onIdle")}));
    EXPECT_EQ(HooksName<Links>(), QStringLiteral("{anonymous}::Links"));
}

TEST(HookMembers, AStructFilledWithAHoleIsReportedByName)
{
    Inner i;
    CheckHooksSet(i);
    // Looks for one name only, so names reported by other checks in the same process do no harm.
    EXPECT_TRUE(UnsetHooksSeen().contains(QStringLiteral("{anonymous}::Inner.twice")));
}

} // namespace
} // namespace velorin
