#pragma once

#include <QString>
#include <QTemporaryDir>

namespace velorin::testing {

// A scratch folder removed with the test; paths are built inside it only.
class TempFolder
{
public:
    TempFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const;
    QString makeFolder(const QString &relative) const;
    void writeFile(const QString &relative, const QByteArray &content) const;
    QByteArray readFile(const QString &relative) const;

private:
    QTemporaryDir m_dir;
};

// Points HOME at `home`, with the data folder's Logs and Databases made, so
// servers started by a test keep their logs and settings there.
void UseScratchHome(const TempFolder &home);

} // namespace velorin::testing
