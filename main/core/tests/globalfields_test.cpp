// The house rule on program-wide state: no field of the globals is read that
// nothing writes. Every plain field (a number, a flag, a text) that the
// program's sources read outside the globals' own files must have a writer
// somewhere in them: an assignment, a step, a change of its text, its address
// handed on, or the settings loader's row. Tests do not count as writers.
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString kRoot = QStringLiteral(VELORIN_SOURCE_ROOT);

QString ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(f.readAll())
                                                         : QString();
}

// The plain fields declared in struct Globals, each declarator of a line.
QStringList PlainGlobalFields()
{
    const QString header = ReadAll(kRoot + QStringLiteral("/main/core/globals.h"));
    const qsizetype start = header.indexOf(QLatin1String("struct Globals"));
    if (start < 0)
        return {};
    static const QRegularExpression line(
        QStringLiteral("^    (bool|int|long|qint8|qint16|qint32|qint64|quint8|quint16|quint32|"
                       "double|float|QString|QStringList|QDate|QTime|QDateTime) ([^;(]+);"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression name(QStringLiteral("^\\s*([A-Za-z_]\\w*)"));
    QStringList fields;
    for (auto it = line.globalMatch(header.mid(start)); it.hasNext();) {
        // "qint32 A = 0, B = 0" declares A and B; initialisers hold no comma.
        for (const QString &declarator : it.next().captured(2).split(QLatin1Char(',')))
            if (const auto m = name.match(declarator); m.hasMatch())
                fields << m.captured(1);
    }
    return fields;
}

// The program's own sources: every C++ file outside the test folders.
QHash<QString, QString> ProgramSources()
{
    QHash<QString, QString> sources;
    for (const char *top : {"main", "bench", "utilities", "netservers", "platform"}) {
        QDirIterator it(kRoot + QLatin1Char('/') + QLatin1String(top),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.contains(QLatin1String("/tests/")))
                sources.insert(path.mid(kRoot.size() + 1), ReadAll(path));
        }
    }
    return sources;
}

// Fields written another way than the patterns see, with the way.
const QHash<QString, const char *> &WrittenOtherwise()
{
    static const QHash<QString, const char *> ways = [] {
        QHash<QString, const char *> w;
        for (const char *place :
             {"OpenLogLeft", "OpenLogTop", "LogDialogWidth", "LogDialogHeight", "NewLogLeft",
              "NewLogTop", "NewLogDialogWidth", "NewLogDialogHeight"})
            w.insert(QLatin1String(place), "bound by reference into the log dialogs' "
                                           "RememberedPlace, which keeps the place at close");
        w.insert(QStringLiteral("RulesSuspended"),
                 "the rule list's reload it guards runs in one turn of the window thread, so no "
                 "pass can fall inside it; only the rule engine's tests set it");
        return w;
    }();
    return ways;
}

TEST(GlobalFields, EveryPlainFieldReadOutsideTheGlobalsHasAWriter)
{
    const QStringList fields = PlainGlobalFields();
    ASSERT_GT(fields.size(), 300) << "the declarations of struct Globals were not found";
    const QHash<QString, QString> sources = ProgramSources();
    ASSERT_FALSE(sources.isEmpty());
    QStringList unwritten;
    for (const QString &field : fields) {
        const QString f = QRegularExpression::escape(field);
        const QRegularExpression read(QStringLiteral("(?:\\.|->)%1\\b(?!\\s*\\()").arg(f));
        const QRegularExpression write(
            QStringLiteral("(?:\\.|->)%1\\b\\s*(?:\\[[^\\]]*\\]\\s*)?(?:=(?!=)|\\+=|-=|\\|=|&=|"
                           "\\+\\+|--|\\.(?:append|insert|clear|replace|remove|push_back|"
                           "prepend|chop|truncate|resize|fill|swap|removeAll|removeAt|removeOne|"
                           "takeFirst|takeAt)\\b)|(?:\\+\\+|--)\\s*\\w+(?:\\.|->)%1\\b|&\\s*"
                           "\\w+(?:\\.|->)%1\\b|\\bF\\([^,()]+,\\s*%1\\s*\\)|std::swap\\([^)]*"
                           "\\b%1\\b")
                .arg(f));
        bool readOutside = false, written = false;
        for (auto it = sources.cbegin(); it != sources.cend() && !written; ++it) {
            if (!it.value().contains(field))
                continue;
            const bool own = it.key().startsWith(QLatin1String("main/core/globals."));
            readOutside = readOutside || (!own && it.value().contains(read));
            written = it.value().contains(write);
        }
        if (readOutside && !written && !WrittenOtherwise().contains(field))
            unwritten << field;
    }
    EXPECT_TRUE(unwritten.isEmpty())
        << "read but never written: " << unwritten.join(QStringLiteral(", ")).toStdString();
    for (auto it = WrittenOtherwise().cbegin(); it != WrittenOtherwise().cend(); ++it)
        EXPECT_TRUE(fields.contains(it.key())) << it.key().toStdString() << ": no such field";
}

} // namespace
