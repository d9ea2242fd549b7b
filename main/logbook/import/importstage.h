#pragma once

#include "main/logbook/dbconnection.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace velorin {

// Where an import puts what it reads until it ends: new contacts and their
// ADIF fields in a stage database of its own (in a work folder beside the
// logbook), changes to contacts already in the log in memory, new logs and
// log comments in memory. Nothing reaches the logbook until `store` moves it all there in
// one transaction on a worker thread, so the logbook is never held while the
// file is read: a contact can be logged meanwhile, and a cancel, a failure or
// a crash leave the logbook as it was.
class ImportStage
{
public:
    explicit ImportStage(const QString &logbookPath);
    ~ImportStage(); // waits for a store that runs; drops the stage
    ImportStage(const ImportStage &) = delete;
    ImportStage &operator=(const ImportStage &) = delete;

    bool isOpen() const { return m_open; }
    QString errorText() const { return m_error; }

    // The logbook, for reading only.
    QSqlDatabase logbook() const { return m_logbook.db(); }
    // The stage: a table MainLog with the logbook's columns, whose ids count
    // the staged contacts from 1, and AdifFields (contact_id, name, value)
    // for the values that have no column.
    QSqlDatabase stage() const { return m_stage->db(); }

    // The LogList row of the log (names compared without letter case): one
    // that the logbook lacks is added by the store.
    bool ensureLog(const QString &logName);
    // Text appended to the log's comment by the store.
    void appendLogComment(const QString &logName, const QString &text);
    // A change to a contact already in the logbook, made by the store; the
    // staged value wins over the logbook's until then.
    void updateContact(qint64 id, const QString &column, const QVariant &value);
    std::optional<QVariant> stagedValue(qint64 id, const QString &column) const;

    // Starts moving everything into the logbook on a worker thread.
    void store();
    bool storing() const { return m_storing && !m_storeDone.load(); }
    // After the store: empty when everything reached the logbook.
    QString storeError() const;

private:
    QString m_logbookPath;
    DbConnection m_logbook;
    QTemporaryDir m_dir;
    std::unique_ptr<DbConnection> m_stage;
    QStringList m_columns; // MainLog's, without id
    bool m_open = false;
    QString m_error;
    QSet<QString> m_knownLogs; // lower case
    QStringList m_newLogs;
    QList<std::pair<QString, QString>> m_comments;
    QHash<qint64, QVariantMap> m_updates;
    bool m_storing = false;
    std::atomic<bool> m_storeDone{false};
    QString m_storeError; // written by the worker before m_storeDone
    std::thread m_worker;
};

// Moves a stage into the logbook in one transaction (the worker's part).
struct StagePlan
{
    QString logbookPath;
    QString stagePath;
    QStringList columns;
    QStringList newLogs;
    QList<std::pair<QString, QString>> comments;
    QHash<qint64, QVariantMap> updates;
};
QString StoreStagedImport(const StagePlan &plan);

} // namespace velorin
