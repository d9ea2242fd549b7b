#pragma once

#include <QString>

namespace velorin {

// Counts one stored contact towards the periodic backup and tells whether
// the offer is due now: "BackupAutoType" 2 after every contact, 3 at the
// tenth and 4 at the hundredth since the last offer.
bool CountContactForBackup(qint16 &counter, qint32 backupAutoType);

// The logbook and spot backups: the folders the operator last chose for a
// manual backup of each (settings; the settings table fills them at the
// start), the contacts stored since the last periodic backup offer, and
// whether a backup is being written now.
class BackupState
{
public:
    const QString &logManualPath() const { return m_logManualPath; }
    void chooseLogManualFolder(const QString &folder) { m_logManualPath = folder; }

    const QString &spotsManualPath() const { return m_spotsManualPath; }
    void chooseSpotsManualFolder(const QString &folder) { m_spotsManualPath = folder; }

    // Contacts stored since the last offer; counts one more and says whether
    // the backup type (BackupAutoType) makes it time to offer one.
    qint16 counter() const { return m_counter; }
    bool countContact(qint32 backupAutoType);
    // False once the count is at its largest (32767) and cannot go up.
    bool canCount() const { return m_counter < 32767; }
    // An offer was made: counting starts again.
    void restartCount() { m_counter = 0; }

    // One backup at a time: begin() is false while one is being written.
    bool inProgress() const { return m_inProgress; }
    bool begin();
    void end() { m_inProgress = false; }

private:
    // The settings table fills the stored folders without telling anyone.
    friend struct BackupSettingFields;

    QString m_logManualPath;
    QString m_spotsManualPath;
    qint16 m_counter = 0;
    bool m_inProgress = false;
};

} // namespace velorin
