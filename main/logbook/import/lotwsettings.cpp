/*
 * Reads and writes LoTW.ini, which holds the download account and the upload settings in separate
 * sections. LotwIniPath decides where the file lies, and the other functions take that path from
 * their caller. General values pass through one reader that cuts them to a fixed length, while the
 * password takes a path of its own through the platform's data protection.
 */
#include "main/logbook/import/lotwsettings.h"

#include "main/core/fieldtext.h"
#include "main/core/inifile.h"
#include "platform/dataprotection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velorin {

namespace {

const QString AccountSection = QStringLiteral("LoTW");
constexpr int MaxValueLength = 511;

// Reading and saving both build the protection here, so they use the same key path, LoTW.key in
// the folder of the ini file.
platform::DataProtection Protection(const QString &iniPath)
{
    const QFileInfo info(iniPath);
    return platform::DataProtection(info.absolutePath() + QStringLiteral("/LoTW.key"),
                                    QStringLiteral("LoTW"));
}

} // namespace

QString LotwIniPath(const QString &dataPath, const QString &programFolder)
{
    // Both separators: a data folder may be written either way.
    if (QString(dataPath)
            .replace(QLatin1Char('\\'), QLatin1Char('/'))
            .contains(QLatin1String("/Program Files/"))) {
        const QString folder =
            programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
        return folder + QStringLiteral("/LoTW.ini");
    }
    // A data folder of "D:/Log" gives "D:/Log/Settings/LoTW.ini".
    return dataPath + QStringLiteral("/Settings/LoTW.ini");
}

QString ReadLotwIni(const QString &iniPath, const QString &section, const QString &key)
{
    return CutToLength(ReadIniString(section, key, iniPath), MaxValueLength);
}

bool WriteLotwIni(const QString &iniPath, const QString &section, const QString &key,
                  const QString &value)
{
    // The result is not checked: if the folder cannot be made, the write below fails and reports
    // it.
    QDir().mkpath(QFileInfo(iniPath).absolutePath());
    return WriteIniString(section, key, value, iniPath);
}

LotwAccount ReadLotwAccount(const QString &iniPath)
{
    LotwAccount a;
    a.user = ReadLotwIni(iniPath, AccountSection, QStringLiteral("user"));
    // The protected form is read whole; a plain value written by an older
    // version is read unchanged.
    const QString stored = ReadIniString(AccountSection, QStringLiteral("password"), iniPath);
    // The stored text itself tells which form it has. A protected password that cannot be opened
    // reads as empty, and the operator has to type it again.
    a.password =
        platform::DataProtection::isProtectedForm(stored)
            ? Protection(iniPath).unprotect(QStringLiteral("password"), stored).value_or(QString())
            : CutToLength(stored, MaxValueLength);
    a.startDate = ReadLotwIni(iniPath, AccountSection, QStringLiteral("startdate"));
    a.option = ReadLotwIni(iniPath, AccountSection, QStringLiteral("option"));
    a.call = ReadLotwIni(iniPath, AccountSection, QStringLiteral("mycall"));
    return a;
}

bool SaveLotwAccount(const QString &iniPath, const LotwAccount &a)
{
    // The folder comes first because the key path lies in it too.
    QDir().mkpath(QFileInfo(iniPath).absolutePath());
    const std::optional<QString> password =
        Protection(iniPath).protect(QStringLiteral("password"), a.password);
    // Leaving before the first write keeps the stored account whole; a password is not written in
    // plain form instead.
    if (!password)
        return false;
    bool ok = WriteIniString(AccountSection, QStringLiteral("user"), a.user, iniPath);
    // The call stands before "&& ok" so that each value is still written after an earlier one
    // failed. The other way round, the first failure would skip the rest.
    ok = WriteIniString(AccountSection, QStringLiteral("password"), *password, iniPath) && ok;
    ok = WriteIniString(AccountSection, QStringLiteral("startdate"), a.startDate, iniPath) && ok;
    ok = WriteIniString(AccountSection, QStringLiteral("mycall"), a.call, iniPath) && ok;
    // The option is written as 1 whatever the account passed in holds.
    ok = WriteIniString(AccountSection, QStringLiteral("option"), QStringLiteral("1"), iniPath) &&
         ok;
    return ok;
}

QString LotwUploadValue(const QString &iniPath, const QString &key)
{
    // The upload's own section keeps its keys apart from the account's, and the value is cut like
    // the others.
    return ReadLotwIni(iniPath, LotwUploadSection(), key);
}

bool SetLotwUploadValue(const QString &iniPath, const QString &key, const QString &value)
{
    return WriteLotwIni(iniPath, LotwUploadSection(), key, value);
}

} // namespace velorin
