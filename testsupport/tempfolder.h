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

} // namespace velorin::testing
