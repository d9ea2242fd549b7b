// The tests run under GoogleTest. A QtTest check (QVERIFY, QCOMPARE, the
// QTRY_ waits, ...) outside QTest::qExec records nothing and returns from the
// function: it passes whatever it checked and skips the rest of the test. So
// no test source of the tree may use one.
#include "main/core/tests/blankedsource.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The QtTest checks and flow macros a test source uses, as "line: name",
// outside comments and string and character literals.
QStringList QtTestChecksIn(const QString &source)
{
    static const QRegularExpression quiet(
        QStringLiteral(R"(//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression check(
        QStringLiteral(R"(\b(QVERIFY\w*|QCOMPARE\w*|QTRY_\w+|QFAIL|QSKIP|QEXPECT_FAIL|QFETCH\w*|)"
                       R"(QTEST|QWARN|QBENCHMARK\w*|QTEST_\w*MAIN)\s*\()"));
    const QString code = velorin::testing::BlankedSource(source, quiet);
    QStringList found;
    for (auto it = check.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype line = code.left(m.capturedStart()).count(QLatin1Char('\n')) + 1;
        found << QStringLiteral("%1: %2").arg(line).arg(m.captured(1));
    }
    return found;
}

bool IsTestSource(const QString &relativePath)
{
    if (!relativePath.endsWith(QLatin1String(".cpp")) &&
        !relativePath.endsWith(QLatin1String(".h")))
        return false;
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    return parts.contains(QLatin1String("tests")) ||
           parts.first() == QLatin1String("testsupport") ||
           relativePath.endsWith(QLatin1String("_test.cpp"));
}

// Every test source under root, build trees and hidden folders left out.
void CollectTestSources(const QDir &root, const QString &folder, QStringList &files)
{
    const QDir dir(root.filePath(folder));
    if (dir.exists(QStringLiteral("CMakeCache.txt")))
        return;
    for (const QString &name : dir.entryList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        const QString path = folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
        if (IsTestSource(path))
            files << path;
    }
    for (const QString &name :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        CollectTestSources(root, folder.isEmpty() ? name : folder + QLatin1Char('/') + name, files);
}

TEST(TestSources, TheScanFindsQtTestChecksOutsideCommentsAndStrings)
{
    struct Case
    {
        const char *source;
        QStringList found;
    } cases[] = {
        {"QVERIFY(ok);", {"1: QVERIFY"}},
        {"a;\n  QTRY_COMPARE_WITH_TIMEOUT(a, b, 10);", {"2: QTRY_COMPARE_WITH_TIMEOUT"}},
        {"QVERIFY2 (x, \"why\"); QCOMPARE(a, b);", {"1: QVERIFY2", "1: QCOMPARE"}},
        {"QSKIP(\"later\");\nQFETCH(int, n);\nQTEST_MAIN(Thing)",
         {"1: QSKIP", "2: QFETCH", "3: QTEST_MAIN"}},
        {"/* QVERIFY(x)\n */ QFAIL(\"no\");", {"2: QFAIL"}},
        {"ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));", {}},
        {"// QVERIFY(x) passes silently here", {}},
        {"const char *s = \"QCOMPARE(a, b) // \"; QCOMPARE_EQ(x, 1)", {"1: QCOMPARE_EQ"}},
        {"MYQVERIFY(x); QVERIFY_LIKE; QTRY_", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QtTestChecksIn(QString::fromUtf8(c.source)), c.found) << c.source;
}

TEST(TestSources, UseGoogleTestChecksOnly)
{
    const QDir root(QStringLiteral(VELORIN_SOURCE_ROOT));
    QStringList files;
    CollectTestSources(root, QString(), files);
    // The scan reaches the tree's tests, this file among them.
    ASSERT_TRUE(files.contains(QStringLiteral("main/core/tests/testsources_test.cpp")))
        << root.path().toStdString();
    ASSERT_TRUE(files.contains(QStringLiteral("testsupport/testmain.cpp")));
    QStringList uses;
    for (const QString &path : files) {
        QFile f(root.filePath(path));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        for (const QString &use : QtTestChecksIn(QString::fromUtf8(f.readAll())))
            uses << path + QLatin1Char(':') + use;
    }
    EXPECT_TRUE(uses.isEmpty())
        << "QtTest checks record nothing under GoogleTest; use ASSERT_/EXPECT_ and, for a wait, "
           "QTest::qWaitFor or testsupport/waitfor.h:\n"
        << uses.join(QLatin1Char('\n')).toStdString();
}

} // namespace
