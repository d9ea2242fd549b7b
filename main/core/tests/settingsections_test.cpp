// A stored setting is read and written under the section the key table gives
// it (SettingSection and the helpers beside it): a reader that names a
// section of its own can look where no writer writes, and its test, writing
// where the reader looks, passes all the same. So no source of the program
// or of the utilities that share its settings file outside the table names a
// section of the store as a literal.
#include "main/core/tests/blankedsource.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Lines that hold the text for another purpose: file and a piece of the line.
struct NotASection
{
    const char *file;
    const char *line;
};
constexpr NotASection kNotASection[] = {
    // The caption of a page in the radio dialog's tree.
    {"main/radio/config/radiosettings.cpp", "\"WinKeyer Settings\""},
};

// "file:line: text" of each literal section name in `source`, outside comments.
QStringList SectionLiteralsIn(const QString &file, const QString &source)
{
    static const QRegularExpression comment(QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression section(QStringLiteral(R"x("(Settings|Rig[A-D])")x"));
    QStringList found;
    const QStringList lines =
        velorin::testing::BlankedSource(source, comment).split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (!section.match(lines[n]).hasMatch())
            continue;
        bool excused = false;
        for (const NotASection &e : kNotASection)
            excused |= file == QLatin1String(e.file) && lines[n].contains(QLatin1String(e.line));
        if (!excused)
            found << file + QLatin1Char(':') + QString::number(n + 1) + QStringLiteral(": ") +
                         lines[n].trimmed();
    }
    return found;
}

QStringList SectionLiteralsUnder(const QString &root, const QStringList &folders)
{
    QStringList found;
    const QDir base(root);
    for (const QString &folder : folders) {
        QDirIterator it(root + QLatin1Char('/') + folder,
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString file = base.relativeFilePath(path);
            if (file.contains(QLatin1String("/tests/")) ||
                file.startsWith(QLatin1String("main/core/settingkeys.")))
                continue;
            QFile f(path);
            if (f.open(QIODevice::ReadOnly | QIODevice::Text))
                found << SectionLiteralsIn(file, QString::fromUtf8(f.readAll()));
        }
    }
    return found;
}

} // namespace

TEST(SettingSections, TheScanFindsASectionNamedInCodeButNotInAComment)
{
    const QString source =
        QStringLiteral("// reads \"Settings\"\n"
                       "x = s.get(QStringLiteral(\"RigB\"), key); /* \"RigA\" */\n"
                       "add(wk, QStringLiteral(\"WinKeyer Settings\"), "
                       "QStringLiteral(\"Settings\"));\n");
    const QStringList anywhere = SectionLiteralsIn(QStringLiteral("main/a.cpp"), source);
    ASSERT_EQ(anywhere.size(), 2);
    EXPECT_EQ(anywhere[0],
              QStringLiteral("main/a.cpp:2: x = s.get(QStringLiteral(\"RigB\"), key);"));
    EXPECT_TRUE(anywhere[1].startsWith(QLatin1String("main/a.cpp:3: ")));
    // The radio dialog's page caption is no section.
    EXPECT_EQ(
        SectionLiteralsIn(QStringLiteral("main/radio/config/radiosettings.cpp"), source).size(), 1);
}

TEST(SettingSections, OnlyTheKeyTableNamesASectionOfTheStore)
{
    const QString root = QStringLiteral(VELORIN_SOURCE_ROOT);
    ASSERT_TRUE(QFile::exists(root + QStringLiteral("/main/core/settingkeys.cpp")));
    const QStringList found =
        SectionLiteralsUnder(root, {QStringLiteral("main"), QStringLiteral("utilities")});
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}
