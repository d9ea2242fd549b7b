#pragma once

#include <QString>
#include <optional>

namespace velorin {

// Shell folder numbers the program asks for.
enum SpecialFolder : qint32 {
    SpecialFolderDesktop = 0,
    SpecialFolderPersonal = 5,
    SpecialFolderAppData = 26,
    SpecialFolderLocalAppData = 28,
};

struct SpecialFolderError
{
    static constexpr qint32 Number = 513;
    static QString source() { return QStringLiteral("SpecialFolder"); }
    static QString text() { return QStringLiteral("The folder path could not be detected"); }
};

// The path of a shell special folder; nullopt (error 513) for a number the
// desktop does not know or a folder with no path.
std::optional<QString> GetSpecialFolderPath(qint32 folder);

} // namespace velorin
