/*
 * Turns the table of Telnet nodes into one delimited string and finds the values and rows that do
 * not fit it. One table of groups drives both the writer and the value check, so the two agree on
 * markers and terminators. The writer runs neither check itself, so a caller has to run them
 * beforehand.
 */
#include "main/settings/telnetnodelist.h"

#include <algorithm>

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

// The order here is the order of the groups in the stored string. The value check picks these rows
// by index, so a new group needs a row there too.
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
    // What would shift the stored form's values, which have no escape: in a
    // node's own entry "^", "|" and "@"; in a group's value its closing
    // character; anywhere a group's opening pair. Other signs are kept (a
    // password may well hold "!" or "#").
    const struct
    {
        Field field;
        const char *caption;
        QString closing;
    } fields[] = {{&cluster::TelnetNodeEntry::name, "Name", QStringLiteral("^|@")},
                  {&cluster::TelnetNodeEntry::host, "URL", QStringLiteral("^|@")},
                  {&cluster::TelnetNodeEntry::port, "Port", QStringLiteral("^|@")},
                  {Groups[0].field, Groups[0].caption, QString(QLatin1Char(Groups[0].terminator))},
                  {Groups[1].field, Groups[1].caption, QString(QLatin1Char(Groups[1].terminator))},
                  {Groups[2].field, Groups[2].caption, QString(QLatin1Char(Groups[2].terminator))},
                  {Groups[3].field, Groups[3].caption, QString(QLatin1Char(Groups[3].terminator))}};
    for (size_t k = 0; k < nodes.size(); ++k)
        for (const auto &f : fields) {
            // Trimmed as the writer does, so the check sees the text that would be stored.
            const QString value = (nodes[k].*f.field).trimmed();
            bool clash = std::any_of(value.cbegin(), value.cend(),
                                     [&f](QChar c) { return f.closing.contains(c); });
            for (const Group &group : Groups)
                clash = clash || value.contains(QLatin1String(group.marker));
            if (clash)
                return QString::number(k + 1) + QLatin1Char(' ') + QLatin1String(f.caption);
        }
    return QString();
}

QString TelnetNodeRowProblem(const cluster::TelnetNodeTable &nodes, int *row)
{
    for (size_t k = 0; k < nodes.size(); ++k) {
        // A box of blanks counts as filled.
        const QString &name = nodes[k].name;
        const QString &host = nodes[k].host;
        // Set before the tests, so after an empty result it holds the last index; the returned
        // text tells whether a row failed.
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
