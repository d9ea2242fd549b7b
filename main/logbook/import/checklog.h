#pragma once

#include <QString>
#include <QStringList>

namespace velorin {

// The check log's one spelling, in the Logs folder of the data folder.
QString CheckLogPath(const QString &dataPath);

// The text file of numbered check lines an import writes for the Import
// Editor and the Log Update window: plain lines as given, numbered lines as
// "N " + count + " " + text. Lines end with CR LF.
class CheckLog
{
public:
    // Creates the file anew (and its folder); false, with the reason, when it
    // cannot be created: an import must not start without its check log.
    bool open(const QString &path, QString *error = nullptr);
    void plain(const QString &text);
    void numbered(const QString &text);
    // Writes the lines out; false when the file could not be written.
    bool close();

    qint32 count() const { return m_count; }
    const QStringList &lines() const { return m_lines; }
    QString path() const { return m_path; }

private:
    QString m_path;
    QStringList m_lines;
    qint32 m_count = 0;
    bool m_open = false;
};

// Reads a check log as lines (CR LF, LF or CR), UTF-8 or Latin-1.
QStringList ReadCheckLogLines(const QString &path, bool *found = nullptr);

} // namespace velorin
