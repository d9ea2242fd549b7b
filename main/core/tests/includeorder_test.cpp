// The house rule the README's layout states: within main/ a folder's files
// include headers of their own folder and of folders listed before it, never
// of one listed after it; the servers never include main/. The order is read
// from the README itself, so the layout written there is the one checked.
// Apart from the order, no more than two units may include each other round
// in a loop: a unit is a header with its .cpp, and an include from either
// file is an arrow to the unit of the header it names.
#include "testsupport/tempfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// The folders of main/ in the README's layout block, lowest first: the lines
// indented by two under "main/".
QStringList ReadmeMainOrder(const QString &root)
{
    QFile file(root + QStringLiteral("/README.md"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype layout = text.indexOf(QLatin1String("\n## Layout"));
    const qsizetype open = layout < 0 ? -1 : text.indexOf(QLatin1String("```"), layout);
    const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1String("```"), open + 3);
    if (close < 0)
        return {};
    static const QRegularExpression top(QStringLiteral("^(\\w+)/"));
    static const QRegularExpression inMain(QStringLiteral("^  (\\w+)/"));
    QStringList order;
    bool underMain = false;
    for (const QString &line : text.mid(open + 3, close - open - 3).split(QLatin1Char('\n'))) {
        if (const auto m = top.match(line); m.hasMatch())
            underMain = m.captured(1) == QLatin1String("main");
        else if (const auto m = inMain.match(line); m.hasMatch() && underMain)
            order << m.captured(1);
    }
    return order;
}

// Calls `each` with every quoted include of the C++ files under `folder`:
// the file (relative to `root`), its line number and the included path.
template <typename Each> void ForEachInclude(const QString &root, const QString &folder, Each each)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    QDirIterator it(root + QLatin1Char('/') + folder,
                    {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&file);
        int number = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++number;
            if (const auto m = include.match(line); m.hasMatch())
                each(base.relativeFilePath(path), number, m.captured(1));
        }
    }
}

// Every include under main/ that points at a folder of main/ listed after
// the including file's own folder, or at one the README does not list, as
// "file:line: include"; a file directly in main/ (the program's start) may
// include any folder.
QStringList IncludeOrderFaults(const QString &root)
{
    const QStringList order = ReadmeMainOrder(root);
    QStringList faults;
    ForEachInclude(
        root, QStringLiteral("main"), [&](const QString &file, int line, const QString &included) {
            const QStringList from = file.split(QLatin1Char('/'));
            const QStringList to = included.split(QLatin1Char('/'));
            if (to.size() < 3 || to.first() != QLatin1String("main"))
                return;
            const qsizetype own = from.size() > 2 ? order.indexOf(from.at(1)) : order.size();
            const qsizetype target = order.indexOf(to.at(1));
            if (own < 0 || target < 0 || target > own)
                faults << QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(included);
        });
    faults.sort();
    return faults;
}

// The README's table of what each top folder may include besides itself:
// folder -> the allowed prefixes ("platform/", "main/core/"); a cell reading
// "nothing" allows none; words in brackets are ignored.
QMap<QString, QStringList> ReadmeTopFolderUses(const QString &root)
{
    QFile file(root + QStringLiteral("/README.md"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QRegularExpression row(QStringLiteral("^\\|\\s*(\\w+/)\\s*\\|(.*)\\|\\s*$"));
    static const QRegularExpression path(QStringLiteral("\\b\\w+/(?:\\w+/)*"));
    QMap<QString, QStringList> uses;
    bool inTable = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("| folder | may include |"))) {
            inTable = true;
            continue;
        }
        if (!inTable)
            continue;
        if (!line.startsWith(QLatin1Char('|')))
            break;
        const auto m = row.match(line);
        if (!m.hasMatch())
            continue;
        static const QRegularExpression aside(QStringLiteral("\\([^)]*\\)"));
        const QString cell = m.captured(2).remove(aside);
        QStringList allowed;
        for (auto it = path.globalMatch(cell); it.hasNext();)
            allowed << it.next().captured(0);
        uses.insert(m.captured(1), allowed);
    }
    return uses;
}

// Every include outside the tests of a top folder the table lists that points
// at another top folder the table does not allow for it, as "file:line: include".
QStringList TopFolderFaults(const QString &root)
{
    const QMap<QString, QStringList> uses = ReadmeTopFolderUses(root);
    const QStringList tops = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList faults;
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        const QString own = it.key();
        const QStringList &allowed = it.value();
        ForEachInclude(
            root, own.chopped(1), [&](const QString &file, int line, const QString &included) {
                if (file.contains(QLatin1String("/tests/")))
                    return;
                const qsizetype slash = included.indexOf(QLatin1Char('/'));
                if (slash < 0 || !tops.contains(included.left(slash)) || included.startsWith(own))
                    return;
                for (const QString &prefix : allowed)
                    if (included.startsWith(prefix))
                        return;
                faults << QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(included);
            });
    }
    faults.sort();
    return faults;
}

// The unit a file belongs to: its path without the extension, so a header
// and the .cpp of the same name in the same folder are one.
QString UnitOf(const QString &file)
{
    return file.left(file.lastIndexOf(QLatin1Char('.')));
}

// The arrows between units of the C++ files under `folders`: a quoted
// include of a file on disk, read from the root or else from the including
// file's folder, points from the includer's unit to the header's. A file's
// include of its own unit's header is no arrow.
QMap<QString, QSet<QString>> UnitArrows(const QString &root, const QStringList &folders)
{
    const QDir base(root);
    QMap<QString, QSet<QString>> arrows;
    for (const QString &folder : folders)
        ForEachInclude(root, folder, [&](const QString &file, int, const QString &included) {
            QString target = QDir::cleanPath(included);
            if (!QFileInfo::exists(base.filePath(target)))
                target = QDir::cleanPath(QFileInfo(file).path() + QLatin1Char('/') + included);
            if (!QFileInfo::exists(base.filePath(target)))
                return;
            const QString from = UnitOf(file);
            const QString to = UnitOf(target);
            arrows[from];
            if (to != from)
                arrows[from].insert(to);
        });
    return arrows;
}

// The walk of Tarjan's strongly connected groups: each group is a set of
// units every one of which reaches every other.
struct GroupWalk
{
    const QMap<QString, QSet<QString>> &arrows;
    QHash<QString, int> index;
    QHash<QString, int> low;
    QStringList stack;
    QSet<QString> onStack;
    QList<QStringList> groups;
};

void VisitUnit(GroupWalk &walk, const QString &unit)
{
    const int index = int(walk.index.size());
    walk.index.insert(unit, index);
    walk.low.insert(unit, index);
    walk.stack << unit;
    walk.onStack.insert(unit);
    for (const QString &next : walk.arrows.value(unit)) {
        if (!walk.index.contains(next)) {
            VisitUnit(walk, next);
            walk.low[unit] = qMin(walk.low.value(unit), walk.low.value(next));
        } else if (walk.onStack.contains(next)) {
            walk.low[unit] = qMin(walk.low.value(unit), walk.index.value(next));
        }
    }
    if (walk.low.value(unit) != index)
        return;
    QStringList group;
    QString member;
    do {
        member = walk.stack.takeLast();
        walk.onStack.remove(member);
        group << member;
    } while (member != unit);
    group.sort();
    walk.groups << group;
}

QList<QStringList> UnitGroups(const QMap<QString, QSet<QString>> &arrows)
{
    GroupWalk walk{arrows, {}, {}, {}, {}, {}};
    for (auto it = arrows.cbegin(); it != arrows.cend(); ++it)
        if (!walk.index.contains(it.key()))
            VisitUnit(walk, it.key());
    return walk.groups;
}

// Every loop of more than two units under `folders`, as "N units: the
// members"; two units that include each other are let be.
QStringList IncludeLoopFaults(const QString &root, const QStringList &folders)
{
    QStringList faults;
    for (const QStringList &group : UnitGroups(UnitArrows(root, folders)))
        if (group.size() > 2)
            faults << QStringLiteral("%1 units: %2").arg(group.size()).arg(group.join(u' '));
    faults.sort();
    return faults;
}

// The folders whose units the loop check reads: the program, its companions,
// the servers and the lower layers, each with its tests (a loop among test
// helpers tangles as much as one in the code).
QStringList LoopCheckedFolders()
{
    return {QStringLiteral("main"),       QStringLiteral("utilities"), QStringLiteral("rigserver"),
            QStringLiteral("netservers"), QStringLiteral("calldata"),  QStringLiteral("audioctl"),
            QStringLiteral("data"),       QStringLiteral("platform")};
}

QString SourceRoot()
{
    return QStringLiteral(VELORIN_SOURCE_ROOT);
}

void Write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace

TEST(IncludeOrder, EveryIncludeUnderMainPointsAtItsOwnFolderOrOneBefore)
{
    const QStringList faults = IncludeOrderFaults(SourceRoot());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST(IncludeOrder, TheReadmeListsEveryFolderOfMainAndNoOther)
{
    QStringList order = ReadmeMainOrder(SourceRoot());
    ASSERT_FALSE(order.isEmpty()) << "no main/ folders found in the README's layout block";
    QStringList onDisk =
        QDir(SourceRoot() + QStringLiteral("/main")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    onDisk.removeAll(QStringLiteral("tests"));
    QStringList listed = order;
    onDisk.sort();
    listed.sort();
    EXPECT_EQ(listed, onDisk);
    EXPECT_EQ(order.removeDuplicates(), 0) << "a folder listed twice has two places";
}

TEST(IncludeOrder, TheServersAndLowerLayersNeverIncludeMain)
{
    QStringList faults;
    for (const char *folder :
         {"rigserver", "netservers", "calldata", "audioctl", "platform", "data"})
        ForEachInclude(SourceRoot(), QLatin1String(folder),
                       [&](const QString &file, int line, const QString &included) {
                           if (included.startsWith(QLatin1String("main/")))
                               faults
                                   << QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(included);
                       });
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST(IncludeOrder, EveryTopFolderIncludesOnlyWhatTheReadmeTableAllows)
{
    const QMap<QString, QStringList> uses = ReadmeTopFolderUses(SourceRoot());
    for (const char *folder : {"main/", "utilities/", "rigserver/", "netservers/", "calldata/",
                               "audioctl/", "data/", "platform/"})
        EXPECT_TRUE(uses.contains(QLatin1String(folder)))
            << folder << " has no row in the README's table of what a folder may include";
    const QStringList faults = TopFolderFaults(SourceRoot());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST(IncludeOrder, AnIncludeOfATopFolderTheTableDoesNotAllowIsNamed)
{
    velorin::testing::TempFolder tree;
    const QString root = tree.path();
    Write(root + QStringLiteral("/README.md"),
          "# X\n\n| folder | may include |\n| --- | --- |\n"
          "| app/ | lib/core/ (the core one), base/ (shared) |\n| base/ | nothing |\n\nAfter.\n");
    Write(root + QStringLiteral("/app/a.cpp"), "#include \"lib/core/x.h\"\n#include \"base/y.h\"\n"
                                               "#include \"lib/other/z.h\"\n#include \"app/b.h\"\n"
                                               "#include \"ui_a.h\"\n#include \"nodir/q.h\"\n");
    Write(root + QStringLiteral("/app/tests/t.cpp"), "#include \"lib/other/z.h\"\n");
    Write(root + QStringLiteral("/base/c.h"), "#include \"app/b.h\"\n");
    Write(root + QStringLiteral("/lib/other/z.h"), "#pragma once\n");
    const QMap<QString, QStringList> uses = ReadmeTopFolderUses(root);
    EXPECT_EQ(uses.value(QStringLiteral("app/")), QStringList({"lib/core/", "base/"}));
    EXPECT_EQ(uses.value(QStringLiteral("base/")), QStringList());
    EXPECT_EQ(TopFolderFaults(root),
              QStringList({"app/a.cpp:3: lib/other/z.h", "base/c.h:1: app/b.h"}));
}

// The check itself on a small tree: an include of a later folder is named,
// one of an earlier folder or the program's start file is not, and a folder
// the README leaves out cannot be placed.
TEST(IncludeOrder, AnIncludeOfALaterFolderIsNamedWithItsLine)
{
    velorin::testing::TempFolder tree;
    const QString root = tree.path();
    Write(root + QStringLiteral("/README.md"), "# X\n\n## Layout\n\n```\nmain/   the program:\n"
                                               "  low/     first\n  high/    second,\n"
                                               "           with more words\nother/  not main\n"
                                               "  odd/     under other\n```\n");
    Write(root + QStringLiteral("/main/low/a.h"), "#pragma once\n#include \"main/low/b.h\"\n");
    Write(root + QStringLiteral("/main/low/deep/c.cpp"),
          "#include <QString>\n\n#include \"main/high/d.h\"\n");
    Write(root + QStringLiteral("/main/high/d.h"),
          "#include \"main/low/a.h\"\n#include \"x/y.h\"\n");
    Write(root + QStringLiteral("/main/main.cpp"), "#include \"main/high/d.h\"\n");
    Write(root + QStringLiteral("/main/stray/e.cpp"), "#include \"main/low/a.h\"\n");
    EXPECT_EQ(ReadmeMainOrder(root), QStringList({"low", "high"}));
    EXPECT_EQ(IncludeOrderFaults(root), QStringList({"main/low/deep/c.cpp:3: main/high/d.h",
                                                     "main/stray/e.cpp:1: main/low/a.h"}));
}

TEST(IncludeOrder, NoMoreThanTwoUnitsIncludeEachOtherRound)
{
    const QStringList faults = IncludeLoopFaults(SourceRoot(), LoopCheckedFolders());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The loop check on a small tree: three units round a loop are named, two
// that include each other are not, nor a header only its own .cpp includes;
// a header of the same name in another folder is another unit.
TEST(IncludeOrder, ALoopOfThreeUnitsIsNamedWithItsMembers)
{
    velorin::testing::TempFolder tree;
    const QString root = tree.path();
    Write(root + QStringLiteral("/lib/loop/c.h"), "#pragma once\n#include \"lib/loop/d.h\"\n");
    Write(root + QStringLiteral("/lib/loop/d.h"), "#pragma once\n");
    Write(root + QStringLiteral("/lib/loop/d.cpp"),
          "#include \"lib/loop/d.h\"\n#include \"e.h\"\n");
    Write(root + QStringLiteral("/lib/loop/e.h"), "#pragma once\n#include <QString>\n");
    Write(root + QStringLiteral("/lib/loop/e.cpp"),
          "#include \"lib/loop/e.h\"\n#include \"lib/loop/c.h\"\n#include \"ui_e.h\"\n");
    Write(root + QStringLiteral("/lib/pair/a.h"), "#pragma once\n#include \"lib/pair/b.h\"\n");
    Write(root + QStringLiteral("/lib/pair/b.h"), "#pragma once\n");
    Write(root + QStringLiteral("/lib/pair/b.cpp"),
          "#include \"lib/pair/b.h\"\n#include \"lib/pair/a.h\"\n");
    Write(root + QStringLiteral("/lib/own/s.h"), "#pragma once\n#include \"lib/loop/c.h\"\n");
    Write(root + QStringLiteral("/lib/own/s.cpp"), "#include \"lib/own/s.h\"\n");
    Write(root + QStringLiteral("/app/d.cpp"), "#include \"lib/loop/c.h\"\n");
    Write(root + QStringLiteral("/app/d.h"), "#pragma once\n#include \"lib/own/s.h\"\n");
    Write(root + QStringLiteral("/app/e.cpp"), "#include \"lib/loop/e.h\"\n");
    const QStringList folders{QStringLiteral("lib"), QStringLiteral("app")};
    EXPECT_EQ(IncludeLoopFaults(root, folders),
              QStringList({"3 units: lib/loop/c lib/loop/d lib/loop/e"}));
    const QMap<QString, QSet<QString>> arrows = UnitArrows(root, folders);
    EXPECT_EQ(arrows.value(QStringLiteral("lib/own/s")), QSet<QString>({"lib/loop/c"}));
    EXPECT_EQ(arrows.value(QStringLiteral("lib/loop/d")), QSet<QString>({"lib/loop/e"}));
}
