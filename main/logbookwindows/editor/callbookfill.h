#pragma once

#include "main/logbookwindows/editor/bulkmodification.h"
#include "main/logbookwindows/editor/fieldgrid.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace velorin {

namespace calldata {
class PellumControl;
}

// The callsign control's per-call answers the callbook fill reads.
enum class CallbookGetter {
    FullName,
    FirstName,
    Url,
    Email,
    City,
    State,
    QuickPrefixCountry,
    QslManager,
    Address,
    QuickCountry,
    GridSquare,
    County,
    PrefixCountry,
    BirthDate,
    PrefixContinent,
    CqZone,
    ItuZone,
    Iota,
    PrefixWpx
};

// Where the answers come from: the log window's callsign control, or a
// fixture in tests.
class CallbookGetters
{
public:
    virtual ~CallbookGetters() = default;
    // Forgets the call looked up last, so the next answer is looked up anew.
    virtual void clearCall() = 0;
    virtual QString answer(CallbookGetter getter, const QString &call) = 0;
    // Asks the callbook for a call without waiting; `ready` comes once it
    // has answered and the answers for that call are at hand (at once where
    // they always are).
    virtual void lookUp(const QString &call, std::function<void()> ready) { ready(); }
    // Where the last answer came from, or why none came ("FCC CD Not
    // Available", "ERROR: ..."); empty when the source says nothing.
    virtual QString source() { return {}; }
};

class PellumGetters : public CallbookGetters
{
public:
    explicit PellumGetters(calldata::PellumControl &pellum) : m_pellum(pellum) {}
    void clearCall() override;
    QString answer(CallbookGetter getter, const QString &call) override;
    void lookUp(const QString &call, std::function<void()> ready) override;
    QString source() override;

private:
    calldata::PellumControl &m_pellum;
};

// One column a contact's look-up fills.
struct FillWrite
{
    enum class Rule {
        IfEmpty,       // only into an empty field, cut to its size
        ZoneOverSlash, // as IfEmpty, but a stored zone holding "/" is replaced
        Replace        // whatever the field holds
    };
    QString column;
    QString value; // cut to the column's size (Replace: whole)
    QString whole; // the answer before cutting (ZoneOverSlash)
    Rule rule = Rule::IfEmpty;
};

// What the look-up of `call` fills, for the field rows that name callbook
// fields; "not found" answers fill nothing.
QList<FillWrite> CallbookFillWrites(const QList<FieldRow> &rows, CallbookGetters &getters,
                                    const QString &call, bool fullName,
                                    const QList<LogColumn> &columns);

// The callbook fill over many contacts, one contact a step. The looked-up
// values are kept and stored together in one transaction by `store`.
class CallbookFillRun
{
public:
    CallbookFillRun(const QString &logbookPath, QList<FieldRow> rows, QList<qint64> ids,
                    CallbookGetters &getters, bool fullName);

    bool atEnd() const { return m_next >= m_ids.size() && !m_waiting; }
    // Looks up the next contact; the callbook answers without the window
    // waiting, and no step starts while one waits for its answer.
    void step();
    ~CallbookFillRun() { *m_alive = false; }
    bool waiting() const { return m_waiting; }
    // Stores what the steps looked up; false (nothing stored) on a failure,
    // with the failing contact in `failedId` and `failedCall`.
    bool store();

    int done() const { return int(m_next); }
    int total() const { return int(m_ids.size()); }
    qint64 lastId() const { return m_lastId; }
    // The contacts looked up, and those the callbook gave the station's own
    // data for (what the prefix tables give comes whatever the callbook does).
    int lookedUp() const { return m_lookedUp; }
    int answered() const { return m_answered; }
    // The callbook's word on its last look-up without an answer.
    QString lastSilence() const { return m_lastSilence; }
    const QList<qint64> &vanished() const { return m_vanished; }
    qint64 failedId() const { return m_failedId; }
    QString failedCall() const { return m_failedCall; }
    QString error() const { return m_error; }

private:
    struct Contact
    {
        qint64 id = 0;
        QString call;
        QList<FillWrite> writes;
    };
    void finishStep(CallbookGetters &getters, qint64 id, const QString &call);

    QString m_path;
    QList<FieldRow> m_rows;
    QList<qint64> m_ids;
    CallbookGetters &m_getters;
    bool m_fullName = false;
    QList<LogColumn> m_columns;
    QList<Contact> m_found;
    qsizetype m_next = 0;
    qint64 m_lastId = -1;
    QList<qint64> m_vanished;
    qint64 m_failedId = -1;
    QString m_failedCall;
    QString m_error;
    int m_lookedUp = 0;
    int m_answered = 0;
    QString m_lastSilence;
    bool m_waiting = false;
    // Gone with the run: an answer that comes later finds nothing to fill.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// What the end of a callbook fill tells the operator: the plain "updated"
// only when every contact looked up got an answer; otherwise how many did
// not, with the callbook's own word on it.
QString CallbookFillReport(int lookedUp, int answered, const QString &callbookSays);

} // namespace velorin
