#pragma once

#include <QString>

namespace velorin {

// LoTW.ini: the settings of the LoTW download (section "LoTW") and of the
// signed LoTW upload (section "LoTWUpload").

// Where the file lies: beside the program when the data folder is inside
// "Program Files" (letter case as written), else Settings/LoTW.ini of the data
// folder. An empty `programFolder` means the running program's folder.
QString LotwIniPath(const QString &dataPath, const QString &programFolder = {});

// One value, cut to 511 characters like every reader of the file expects;
// empty when the file, section or key is missing.
QString ReadLotwIni(const QString &iniPath, const QString &section, const QString &key);
// False when the file could not be written.
bool WriteLotwIni(const QString &iniPath, const QString &section, const QString &key,
                  const QString &value);

// Section "LoTW": the account of the confirmation download.
struct LotwAccount
{
    QString user, password, startDate, call, option;
};
LotwAccount ReadLotwAccount(const QString &iniPath);
// False when the password could not be protected (nothing is then stored).
bool SaveLotwAccount(const QString &iniPath, const LotwAccount &account);

// Section "LoTWUpload": the export's keys ("location", "qsostartdate",
// "enddate", "filteroption", "format").
inline QString LotwUploadSection()
{
    return QStringLiteral("LoTWUpload");
}
QString LotwUploadValue(const QString &iniPath, const QString &key);
bool SetLotwUploadValue(const QString &iniPath, const QString &key, const QString &value);

} // namespace velorin
