#pragma once

#include <QString>

namespace velorin {

// How the bytes of a profile file are read: the local 8-bit encoding, or
// Windows-1252 for files Windows programs share with us.
enum class IniEncoding { Local8Bit, Windows1252 };

// Profile files of outside programs (section, key=value). Section and key
// names are compared without regard to case; values are trimmed, and a
// value in double quotes loses them; a value comes back whole, however
// long. Missing file, section or key: "".
QString ReadIniString(const QString &section, const QString &key, const QString &path,
                      IniEncoding encoding = IniEncoding::Local8Bit);

// Sets the value, adding section and key when missing; every other line
// stays as it was. The file is replaced only once fully written. False
// when that failed, or when the value cannot be carried by the encoding.
bool WriteIniString(const QString &section, const QString &key, const QString &value,
                    const QString &path, IniEncoding encoding = IniEncoding::Local8Bit);

} // namespace velorin
