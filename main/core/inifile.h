#pragma once

#include <QString>

namespace velorin {

// Profile files of outside programs (section, key=value). Section and key
// names are compared without regard to case; values are trimmed, and a
// value in double quotes loses them. Missing file, section or key: "".
QString ReadIniString(const QString &section, const QString &key, const QString &path);

// Sets the value, adding section and key when missing; the file is
// replaced only once fully written. False when that failed.
bool WriteIniString(const QString &section, const QString &key, const QString &value,
                    const QString &path);

} // namespace velorin
