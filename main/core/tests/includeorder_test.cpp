// The house rule the README's layout states: within main/ a folder's files
// include headers of their own folder and of folders listed before it, never
// of one listed after it; the servers never include main/. The order is read
// from the README itself, so the layout written there is the one checked.
#include "testsupport/tempfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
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
