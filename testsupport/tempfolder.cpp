/*
 * Builds scratch files and folders under one temporary directory and can make that directory the
 * process's home. Writing creates missing parent folders and throws on failure to open, while
 * reading gives back empty bytes, so a missing file and an empty one look alike.
 */
#include "testsupport/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace velorin::testing {

TempFolder::TempFolder()
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

QString TempFolder::file(const QString &relative) const
{
    return m_dir.filePath(relative);
}

QString TempFolder::makeFolder(const QString &relative) const
{
    const QString full = file(relative);
    QDir().mkpath(full);
    return full;
}

void TempFolder::writeFile(const QString &relative, const QByteArray &content) const
{
    const QString full = file(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write test file");
    f.write(content);
}

QByteArray TempFolder::readFile(const QString &relative) const
{
    QFile f(file(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void UseScratchHome(const TempFolder &home)
{
    home.makeFolder(QStringLiteral("Documents/Quorvane/Velorin/Logs"));
    home.makeFolder(QStringLiteral("Documents/Quorvane/Velorin/Databases"));
    // Child processes started after this inherit it. It isn't put back here, so `home` must
    // outlive whatever still uses HOME.
    qputenv("HOME", home.path().toUtf8());
    // An inherited XDG_CONFIG_HOME would take precedence over HOME/.config.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
}

} // namespace velorin::testing
