#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QTimer;

namespace velorin::modes {

// Characters whose arrival ends a received word (no full stop), and those
// that part words when a word is picked out of the text (full stop too).
bool EndsReceivedWord(QChar c);
bool PartsWords(QChar c);

// Whether a received word has a call sign's shape: 1 to 3 digits, a
// letter, at most one "/", at most 2 letters before the first digit and
// `longestSuffix` after the last one, a letter after the last digit; small
// letters count as letters only when `smallLetters`.
bool HasCallSignShape(QString word, int longestSuffix, bool smallLetters);
// The received windows' test: 3 letters after the last digit, capitals only.
bool IsCallSignShape(QString word);

// The calls found in received text, newest first, at most 12.
class GrabList
{
public:
    static constexpr int Size = 12;
    void add(const QString &call);
    void clear() { m_calls.clear(); }
    const QStringList &calls() const { return m_calls; }

private:
    QStringList m_calls;
};

// The worked-before option bits: 1 enables the options, 2 not confirmed,
// 4 in the current log, 8 on this band.
struct WorkedBeforeFilter
{
    bool notConfirmed = false;
    bool currentLog = false;
    bool thisBand = false;
    static WorkedBeforeFilter FromMode(qint32 mode);
};

// The SQL of the worked-before test: the call, then the log name and the
// band as the filter asks for them, always as bound values.
QString WorkedBeforeSql(const WorkedBeforeFilter &filter);

// Whether the logbook holds a contact with a call, filtered by the
// worked-before mode. The connection stays open while calls come in and
// is let go after a short pause, so a replaced logbook is opened afresh.
class WorkedBeforeTest : public QObject
{
    Q_OBJECT
public:
    explicit WorkedBeforeTest(QObject *parent = nullptr);
    ~WorkedBeforeTest() override;

    // False also when the logbook cannot be read.
    bool isWorkedBefore(const QString &logbookPath, const QString &call, qint32 mode,
                        const QString &logName, const QString &band);

private:
    struct Connection;
    void close();
    std::unique_ptr<Connection> m_connection;
    QTimer *m_idle;
};

} // namespace velorin::modes
