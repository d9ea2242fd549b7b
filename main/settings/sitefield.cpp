/*
 * Checks what a user types for outside programs and ports, builds the requests to the station site
 * and words its answer for display. Both address builders take one path: each value is
 * percent-encoded, put into a query and joined to the site base. The functions keep no state;
 * apart from their arguments, they consult the file system in the program check.
 */
#include "main/settings/sitefield.h"

#include <QFileInfo>
#include <QStringList>
#include <QUrlQuery>

namespace velorin::settings {

bool CheckProgramFile(const QString &commandLine)
{
    const qsizetype exe = commandLine.indexOf(QLatin1String(".exe "));
    // exe + 4 keeps ".exe" and drops the blank, so "C:\my apps\x.exe -q" tests "C:\my apps\x.exe".
    // The search is case-sensitive.
    if (exe >= 0)
        return QFileInfo(commandLine.left(exe + 4)).isFile();
    if (commandLine.isEmpty())
        return false;
    if (QFileInfo(commandLine).isFile())
        return true;
    const QString first = commandLine.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    return !first.isEmpty() && QFileInfo(first).isFile();
}

namespace {
QUrl SiteUrl(const QString &siteBase, const QString &path, const QUrlQuery &query)
{
    QUrl url(siteBase + path);
    url.setQuery(query);
    return url;
}

QString Encoded(const QString &value)
{
    // Encoded beforehand because QUrlQuery leaves a plus sign as it is: "a+b" has to go out as
    // "a%2Bb".
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
} // namespace

QUrl PortForwardingTestUrl(const QString &siteBase, const QString &internetIp, const QString &port)
{
    QUrlQuery q;
    q.setQueryItems(
        {{QStringLiteral("ip"), Encoded(internetIp)}, {QStringLiteral("po"), Encoded(port)}});
    return SiteUrl(siteBase, QStringLiteral("/programs/rig_test.php"), q);
}

QUrl SiteFieldUrl(const QString &siteBase, const QString &call, const QString &field,
                  const QString &data)
{
    QUrlQuery q;
    q.setQueryItems({{QStringLiteral("Call"), Encoded(call)},
                     {QStringLiteral("Field"), Encoded(field)},
                     {QStringLiteral("Data"), Encoded(data)}});
    return SiteUrl(siteBase, QStringLiteral("/programs/orlimbupdate.php"), q);
}

QString PortForwardingReport(const QString &answer)
{
    if (answer.isEmpty())
        return QStringLiteral("Error: confirm that your router's port forwarding is set up "
                              "properly.  The LAN IP and Port must agree with the numbers above.");
    QStringList fields = answer.split(QLatin1Char('|'));
    // The size test comes first, since an answer without "|" has no second field to read.
    if (fields.size() > 1 && fields[1].contains(QLatin1String("(60)")))
        fields[1] = QStringLiteral("Timed out. Check your Router's Port Forwarding settings.");
    QString out;
    for (const QString &f : fields)
        out += f.trimmed() + QStringLiteral("\r\n\r\n");
    return out;
}

int PortNumber(const QString &text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? port : 0;
}

} // namespace velorin::settings
