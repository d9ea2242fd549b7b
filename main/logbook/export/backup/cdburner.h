#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace velorin {

// A failure of the burner: its number, source and description.
struct BurnerError
{
    qint32 number = 0;
    QString source;
    QString description;
};

// Whether a backup folder names a disc writer ("/dev/sr0") or an xorriso
// pseudo-drive ("stdio:/path/disc.iso") rather than a folder.
bool IsDiscWriter(const QString &folder);

// Writes a staging folder to a disc as an ISO 9660 session through Debian's
// xorriso (kept sessions are read and the folder's files replace theirs).
class cSimpleCDBurner : public QObject
{
    Q_OBJECT

public:
    explicit cSimpleCDBurner(QObject *parent = nullptr);
    ~cSimpleCDBurner() override;

    // Finds xorriso (the given program, else on the PATH) and keeps the
    // staging folder; error 47601 when there is none.
    bool Initialise(const QString &stagingFolder, const QString &program = QString(),
                    BurnerError *error = nullptr);
    QString BurnStagingAreaFolder() const { return m_staging; }
    bool HasRecordableDrive() const { return true; }
    // The writer a burn goes to.
    QString RecorderDriveLetter() const { return m_device; }
    void setRecorder(const QString &device) { m_device = device; }

    // Starts the burn; `finished` tells how it ended (empty: written).
    void Burn(std::function<void(const QString &failure)> finished);

private:
    QString m_program;
    QString m_staging;
    QString m_device;
    std::unique_ptr<QProcess> m_process;
    QString m_output;
};

} // namespace velorin
