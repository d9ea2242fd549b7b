#pragma once

#include <QByteArray>
#include <QString>

namespace tavrix {

// Every character as two upper-case hex digits and "|" (for traces).
QString formatHexBytes(const QString &text);

} // namespace tavrix

// How the CAT engine writes bytes and flags into the rig log.
namespace tavrix::cat {

inline QString latin(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

inline QString hex(const QByteArray &bytes)
{
    return formatHexBytes(latin(bytes));
}

inline QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace tavrix::cat
