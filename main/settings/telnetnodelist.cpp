#include "main/settings/telnetnodelist.h"

namespace velorin::settings {

namespace {

using Field = QString cluster::TelnetNodeEntry::*;

struct Group
{
    const char *marker;
    char terminator;
    Field field;
    const char *caption;
};

const Group Groups[] = {
    {"{{", '#', &cluster::TelnetNodeEntry::loginPrompt, "Call Prompt"},
    {"??", '!', &cluster::TelnetNodeEntry::login, "SSID"},
    {"++", '~', &cluster::TelnetNodeEntry::passwordPrompt, "PWD Prompt"},
    {"``", '%', &cluster::TelnetNodeEntry::password, "PWD"},
};

} // namespace

QString BuildTelnetNodeList(const cluster::TelnetNodeTable &nodes)
{
    QString out;
    for (const auto &n : nodes)
        out += n.host.trimmed() + QLatin1Char('|') + n.port.trimmed() + QLatin1Char('@') +
               n.name.trimmed() + QLatin1Char('^');
    for (const Group &group : Groups) {
        out += QLatin1String(group.marker);
        for (const auto &n : nodes)
            out += (n.*group.field).trimmed() + QLatin1Char(group.terminator);
    }
    return out;
}

QString TelnetNodeValueProblem(const cluster::TelnetNodeTable &nodes)
{
    // Every delimiter and group marker of the stored form: none has an escape.
    static const QString delimiters = QStringLiteral("^|@#!~%`{?+");
    const struct
    {
        Field field;
        const char *caption;
    } fields[] = {
        {&cluster::TelnetNodeEntry::name, "Name"}, {&cluster::TelnetNodeEntry::host, "URL"},
        {&cluster::TelnetNodeEntry::port, "Port"}, {Groups[0].field, Groups[0].caption},
        {Groups[1].field, Groups[1].caption},      {Groups[2].field, Groups[2].caption},
        {Groups[3].field, Groups[3].caption}};
    for (size_t k = 0; k < nodes.size(); ++k)
        for (const auto &f : fields)
            for (const QChar c : (nodes[k].*f.field).trimmed())
                if (delimiters.contains(c))
                    return QString::number(k + 1) + QLatin1Char(' ') + QLatin1String(f.caption);
    return QString();
}

QString TelnetNodeRowProblem(const cluster::TelnetNodeTable &nodes, int *row)
{
    for (size_t k = 0; k < nodes.size(); ++k) {
        // A box of blanks counts as filled.
        const QString &name = nodes[k].name;
        const QString &host = nodes[k].host;
        if (row)
            *row = int(k);
        if (name.isEmpty() && !host.isEmpty())
            return QStringLiteral("Name not found for Telnet URL ") + host + QLatin1Char('.');
        if (host.isEmpty() && !name.isEmpty())
            return QStringLiteral("URL not found for Telnet ") + name + QLatin1Char('.');
    }
    return QString();
}

} // namespace velorin::settings
