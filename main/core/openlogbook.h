#pragma once

#include <QObject>
#include <QString>

namespace velorin {

// The logbook the program works in: its file, the current log with its style
// and default QSL flags, and the All Logs choice. Everyone reads it here;
// writers go through the setters, and what other windows follow is told by
// a signal.
//
// It sits in the program's Globals, which some code copies: a copy holds
// the same values and tells no one (its connections stay with the
// original), so the copy constructor and assignment copy the values only.
class OpenLogbook : public QObject
{
    Q_OBJECT

public:
    OpenLogbook();
    OpenLogbook(const OpenLogbook &other);
    OpenLogbook &operator=(const OpenLogbook &other);
    ~OpenLogbook() override;

    // The logbook file in use, as the start-up or a switch settled it.
    const QString &path() const { return m_v.path; }
    void setPath(const QString &path) { m_v.path = path; }
    // The setting "Logbook": the file the operator chose.
    const QString &chosenPath() const { return m_v.chosenPath; }
    void setChosenPath(const QString &path) { m_v.chosenPath = path; }

    const QString &logName() const { return m_v.logName; }
    void setLogName(const QString &name) { m_v.logName = name; }
    const QString &style() const { return m_v.style; }
    void setStyle(const QString &style) { m_v.style = style; }
    const QString &qslSent() const { return m_v.qslSent; }
    const QString &qslReceived() const { return m_v.qslReceived; }
    void setQslDefaults(const QString &sent, const QString &received);

    // The log grid lists every selected log instead of the current one.
    bool allLogsView() const { return m_v.allLogsView; }
    void setAllLogsView(bool on) { m_v.allLogsView = on; }
    // The logs "All Logs" takes in, each between vertical bars (setting
    // "AllLogSelected").
    const QString &allLogSelected() const { return m_v.allLogSelected; }
    void setAllLogSelected(const QString &logs) { m_v.allLogSelected = logs; }

    // Contacts or logs changed since the last backup offer: the backups
    // that run only after changes ask it.
    bool changedSinceBackup() const { return m_v.changedSinceBackup; }
    void markChanged() { m_v.changedSinceBackup = true; }
    void backupOffered() { m_v.changedSinceBackup = false; }

    // The notices below, for the writers.
    void tellLogSwitched() { emit logSwitched(); }
    void tellContactsChanged() { emit contactsChanged(); }
    void tellLogbookChanged() { emit logbookChanged(); }

signals:
    // Another log or logbook became current: an open log grid shows it
    // alone, as its window would open on it.
    void logSwitched();
    // Contacts were stored, imported, edited or deleted by another window:
    // an open log grid lists them again.
    void contactsChanged();
    // Something was written to the logbook or imported into it, also by a
    // run that stored nothing.
    void logbookChanged();

private:
    // The settings table fills the stored values at the start without
    // telling anyone.
    friend struct OpenLogbookSettingFields;

    struct Values
    {
        QString path;
        QString chosenPath;
        QString logName;
        QString style = QStringLiteral("All Fields");
        QString qslSent;
        QString qslReceived;
        bool allLogsView = false;
        QString allLogSelected;
        bool changedSinceBackup = false;
    };
    Values m_v;
};

} // namespace velorin
