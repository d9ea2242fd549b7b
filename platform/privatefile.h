#pragma once

#include <QIODevice>
#include <QSaveFile>
#include <QString>

class QFile;

namespace velorin::platform {

// Files of the data and settings folders are opened without following a
// symbolic link at their place: a link planted there would have the program
// write, truncate or chmod whatever it points at. What is created is the
// user's alone (0600), and an older file opened for writing becomes so.

// The reason given when a link stands where a file is to be written.
QString LinkRefusedText(const QString &path);

// A descriptor for `flags` (O_WRONLY, O_RDWR, O_APPEND, O_TRUNC, ...) with
// O_CREAT, O_NOFOLLOW and O_CLOEXEC added; -1 with `error` set otherwise.
int OpenPrivateDescriptor(const QString &path, int flags, QString *error = nullptr);

// Opens `file` (its fileName()) for writing in `mode` the same way; false
// with the reason in `error`. The file is open on the descriptor: to open it
// again after close(), give it its name again (setFileName) or use another
// QFile.
bool OpenPrivateFile(QFile &file, QIODevice::OpenMode mode, QString *error = nullptr);

// A QSaveFile that refuses a link at its target (QSaveFile itself would
// write through it to the link's target) and writes the user's alone.
class PrivateSaveFile : public QSaveFile
{
public:
    explicit PrivateSaveFile(const QString &name) : QSaveFile(name) {}
    PrivateSaveFile(const QString &name, QObject *parent) : QSaveFile(name, parent) {}

    bool open(OpenMode mode) override;
};

// Writes `bytes` as the whole file through a PrivateSaveFile.
bool WritePrivateFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Makes a file or folder the user's alone: 0600 for a file, 0700 for a
// folder; false when the mode could not be set.
bool MakePrivate(const QString &path);

// Readies a settings file for QSettings to write: QSettings writes through a
// link at its place and keeps the mode of the file it replaces. False, with
// the reason in `error` and nothing touched, when a link stands there;
// otherwise the file is the user's alone (created empty when missing).
bool PrepareSettingsFile(const QString &path, QString *error = nullptr);

} // namespace velorin::platform
