#pragma once

#include <QString>
#include <QUrl>

namespace velorin::settings {

// Whether the program file of an outside program's command line exists:
// the text up to ".exe " when it holds one, else the first word (a path
// with blanks is tried whole first).
bool CheckProgramFile(const QString &commandLine);

// The station site's port-forwarding test and field update, values encoded.
QUrl PortForwardingTestUrl(const QString &siteBase, const QString &internetIp, const QString &port);
QUrl SiteFieldUrl(const QString &siteBase, const QString &call, const QString &field,
                  const QString &data);

// What the result box shows for the test's answer.
QString PortForwardingReport(const QString &answer);

// A port typed as text: 1 to 65535, else 0.
int PortNumber(const QString &text);

} // namespace velorin::settings
