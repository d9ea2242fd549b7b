/*
 * Lets other programs read and steer the main program over D-Bus and tells them of changes. Calls
 * check their arguments, then act through ExternalPorts, the shared Globals or the logbook
 * database. A refusal is either a returned code or, through fail, a D-Bus error. In the other
 * direction timers compare the radio and the focus call with the values last sent and emit a
 * signal on a difference. Contacts are addressed by log name and zero-based position, which each
 * logbook call resolves anew to a row id.
 */
#include "main/website/external/external.h"

#include "main/core/contactchanges.h"
#include "main/core/conversions.h"
#include "main/core/eventloopturn.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/timezones.h"
#include "main/core/tracelog.h"
#include "main/logbook/contactinsert.h"
#include "main/logbook/createlogrecord.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logoperations.h"
#include "main/logbook/mainlogdates.h"
#include "main/radio/rigdesk.h"
#include "main/website/external/externalcodes.h"
#include "main/website/external/externalhost.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QEvent>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <optional>

namespace velorin::external {

namespace {

// MainLog's call column when the logbook cannot say.
constexpr int DefaultCallSize = 20;

// The longest memo an outside program may store in one call.
constexpr qsizetype LongestMemo = 65535;

// Empty when the table is missing, which readableFields reports as a logbook that cannot be read.
QStringList MainLogFields(const QSqlDatabase &db)
{
    return FieldNames(db.record(QStringLiteral("MainLog")));
}

// The ids of a log's contacts in stored order.
QList<qint64> ContactIds(const QSqlDatabase &db, const QString &logname)
{
    // A contact's place in this list is the qsoindex outside programs use. Deleting one moves
    // those after it down by one. A failed query gives an empty list, just as a log without
    // contacts does, and NOCASE makes "Field" and "FIELD" the same log.
    QList<qint64> ids;
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("SELECT id FROM MainLog WHERE log_name = ? COLLATE NOCASE ORDER BY rowid"));
    q.addBindValue(logname);
    if (q.exec())
        while (q.next())
            ids << q.value(0).toLongLong();
    return ids;
}

// "14:05", "1405" or "14:05:33" as "HH:MM".
QString HhMm(const QString &time)
{
    // "1405" has four characters and no colon, so it becomes "14:05". "9:05" also has four but
    // keeps its form, and "14:05:33" loses its seconds.
    const QString t = time.trimmed();
    if (t.size() == 4 && !t.contains(QLatin1Char(':')))
        return t.left(2) + QLatin1Char(':') + t.mid(2);
    return t.left(5);
}

// A whole-number column's value from the leading number of `text`, rounded
// as the logbook rounds; none when the column cannot hold it.
std::optional<qlonglong> WholeColumnValue(const QString &text, DeclaredType::Kind kind)
{
    // Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives
    // 4. Text without a leading number counts as 0.
    const QString n = LeadingNumberText(text);
    const double whole = n.isEmpty() ? 0.0 : std::nearbyint(n.toDouble());
    const double limit = kind == DeclaredType::Kind::SmallInteger ? 32767.0 : 2147483647.0;
    // The range is tested while the value is still a double, because converting one that is too
    // large or infinite is undefined. The lower bound lies one further out: -32768 fits a small
    // integer, 32768 does not.
    if (!std::isfinite(whole) || whole > limit || whole < -limit - 1)
        return std::nullopt;
    return qlonglong(whole);
}

} // namespace

// The ports are shared and must not be null; the globals are only referred to and must outlive
// this object. Both timers belong to the caller and are not started here.
External::External(Globals &g, std::shared_ptr<ExternalPorts> ports, QTimer *timerForExt, bool held,
                   QObject *parent, QTimer *runTimer)
    : QObject(parent), m_g(g), m_p(std::move(ports)), m_held(held)
{
    Q_ASSERT(m_p);
    if (m_g.ShuttingDown)
        return; // answers, but raises no events
    m_live = true;
    m_changeTimer = timerForExt;
    if (timerForExt)
        connect(timerForExt, &QTimer::timeout, this, &External::changeTick);
    // With a timer from outside, the meter follows that timer and pending news goes out after each
    // turn of the event loop. Without one, this object's own timer does both in runTick twice a
    // second.
    if (runTimer) {
        connect(runTimer, &QTimer::timeout, this, &External::meterTick);
        AfterEachEventLoopTurn(this, [this] { deliver(); });
        return;
    }
    m_run = new QTimer(this);
    m_run->setInterval(500);
    connect(m_run, &QTimer::timeout, this, &External::runTick);
    m_run->start();
}

External::~External()
{
    close();
}

// May be called more than once: the destructor calls it again, and the flag keeps VelorinClosing
// to a single emission.
void External::close()
{
    if (m_closed)
        return;
    m_closed = true;
    emit VelorinClosing();
    // Cleared after the signal, so a readiness set while the signal is being handled does not
    // remain.
    m_closeOK = false;
}

bool External::callTooLong(const QString &call)
{
    // No contact could carry a call longer than the call column: such a
    // text is refused rather than cut, or handed whole to every object.
    const int size = columnSize(QStringLiteral("call"));
    // A size of 0 means the column's width is unknown, and 20 applies: a call of 20 characters
    // passes, one of 21 is refused.
    return call.size() > (size > 0 ? size : DefaultCallSize);
}

int External::columnSize(const QString &column)
{
    // The sizes belong to one logbook file. When the path changes they are dropped, or calls and
    // texts would be measured against the former file's columns.
    if (m_columnSizesOf != m_g.Log.path()) {
        m_columnSizes.clear();
        m_columnSizesOf = m_g.Log.path();
    }
    auto it = m_columnSizes.find(column);
    // Each column is looked up once per logbook. An answer below 0 is kept as 0, which callers
    // read as no known limit.
    if (it == m_columnSizes.end())
        it = m_columnSizes.insert(column, qMax(0, MainLogTextSize(m_g.Log.path(), column)));
    return *it;
}

// Once an error reply is sent, Qt ignores the method's return value, so the 0 or empty text
// returned after it matters only to callers inside the program. Those get no error reply, just the
// trace.
void External::fail(const QString &text, QDBusError::ErrorType type)
{
    DebugTrace(QStringLiteral("External: ") + text);
    if (calledFromDBus())
        sendErrorReply(type, text);
}

// changeTick and setVPFrequency share the remembered value, so a change is announced once,
// whichever comes first. True means a signal was sent.
bool External::reportFrequency()
{
    const qint32 f = m_g.Rig().lFrequency;
    if (f == m_lastFrequency)
        return false;
    DebugTrace(QStringLiteral("VP Frequency now: ") + QString::number(f) +
               QStringLiteral(" timer interval: ") +
               QString::number(m_changeTimer ? m_changeTimer->interval() : 0));
    // Stored before the signal, so a listener that leads back here finds nothing new to report.
    m_lastFrequency = f;
    emit NewFrequencyExt(UnitsToHzText(f));
    return true;
}

void External::changeTick()
{
    // One start of the timer gives one check. On a direct call there is no sender, and no timer is
    // stopped.
    if (auto *timer = qobject_cast<QTimer *>(sender()))
        timer->stop();
    if (m_g.ShuttingDown)
        return;
    if (reportFrequency())
        DebugTrace(QStringLiteral("newf ok: & & timer"));
    const CurrentRadio &r = m_g.Rig();
    // The value is remembered even with split off but announced only with split on. Switching
    // split on later at the same frequency therefore sends NewSplitState alone.
    if (r.lSplitFrequency != m_lastSplitFrequency) {
        m_lastSplitFrequency = r.lSplitFrequency;
        if (r.bSplitOn) {
            DebugTrace(QStringLiteral("VP Split Frequency now: ") +
                       QString::number(r.lSplitFrequency));
            emit NewSplitFrequencyExt(UnitsToHzText(r.lSplitFrequency));
        }
    }
    if (r.sMode != m_lastMode) {
        m_lastMode = r.sMode;
        DebugTrace(QStringLiteral("VP Mode now: ") + r.sMode);
        emit NewModeExt(r.sMode);
    }
    if (r.bSplitOn != m_lastSplitOn) {
        const QString state = r.bSplitOn ? QStringLiteral("ON") : QStringLiteral("OFF");
        DebugTrace(QStringLiteral("VP Split status now: ") + state);
        m_lastSplitOn = r.bSplitOn;
        emit NewSplitState(state);
    }
}

void External::runTick()
{
    deliver();
    meterTick();
}

void External::deliver()
{
    // Only the deletion notice waits while the host holds something back; a changed focus call
    // goes out regardless. Without a host nothing is held.
    const bool delivers = !m_host || m_host->heldCount() == 0;
    if (m_g.focus().call() != m_lastFocusCall) {
        m_lastFocusCall = m_g.focus().call();
        emit NewFocusCall(m_lastFocusCall);
    }
    auto &n = m_g.DeletedContactNotice;
    if (delivers && !n.call.isEmpty()) {
        // The notice is copied and cleared before the signal, so a listener that causes another
        // delivery does not get the same deletion twice.
        const Globals::DeletedContact d = n;
        n = {};
        emit LogRecordDeleted(d.logName, d.call, d.frequency, d.date, d.time);
    }
}

void External::sendSpotLines(const QString &lines)
{
    // An object built during shutdown is not live and sends no spots.
    if (m_live)
        emit NewSpotExt(lines);
}

void External::meterTick()
{
    // Unless it was marked as held from the start, the object sends no meter readings until a
    // first call has reached it.
    if (m_held || m_called)
        emit NewSMeter(m_g.RadioServer->externalMeter());
}

bool External::event(QEvent *e)
{
    // A call delivered through the event queue arrives as this event type. Nothing here clears the
    // flag again, so the meter signal then continues for good.
    if (e->type() == QEvent::MetaCall)
        m_called = true;
    return QObject::event(e);
}

void External::setVPFrequency()
{
    reportFrequency();
}

qint32 External::VelorinIsClosing()
{
    emit VelorinWantsToClose();
    return 0;
}

bool External::SetExternalReadyToClose(bool CloseOK)
{
    // The answer is kept for later. The returned false says nothing about it and is the same for
    // both values.
    m_closeOK = CloseOK;
    return false;
}

qint32 External::GetVelorinMainhWnd()
{
    QWidget *w = m_p->mainWindow();
    return w ? qint32(w->winId()) : 0;
}

QString External::GetVelorinVersion()
{
    return m_g.VersionText;
}

QString External::GetVelorinCaption()
{
    QWidget *w = m_p->mainWindow();
    return w ? w->windowTitle() : QString();
}

qint32 External::SetFocusCall(const QString &callsign)
{
    // The focus call reaches every window, the log entry and every other
    // program: it takes the check a contact's call takes.
    if (callsign.size() < 3 || callTooLong(callsign) || !IsFitFieldText(callsign))
        return InvalidCall;
    SetFocusCallSign(m_g, callsign);
    return NoError;
}

qint32 External::SetVoiceSpeak(const QString &Text)
{
    if (!m_p->speechAvailable())
        return SpeechNotSupported;
    m_p->speak(Text);
    return NoError;
}

qint32 External::SetVoicePurge()
{
    if (!m_p->speechAvailable())
        return SpeechNotSupported;
    m_p->purge();
    return NoError;
}

QString External::GetErrorDescription(qint32 errnum)
{
    return ExternalErrorDescription(errnum);
}

// Shared by both frequency setters, which differ only in the port member they pass. The checks run
// from the text to its range to the server, so the radio gets a value only when all three hold.
// Success answers 1 here, and 0 means refused or shutting down.
qint32 External::tune(const QString &freq_hz, void (ExternalPorts::*setter)(qint32))
{
    if (m_g.ShuttingDown)
        return 0;
    // A text that is no frequency would tune the radio to 0 or below.
    if (!IsFrequencyArgument(freq_hz)) {
        // The cut at 40 characters keeps a long argument from filling the trace and the reply.
        fail(QStringLiteral("Invalid frequency: ") + freq_hz.left(40), QDBusError::InvalidArgs);
        return 0;
    }
    const auto units = HzArgumentToUnits(freq_hz);
    if (!units) {
        fail(QStringLiteral("Overflow"));
        return 0;
    }
    if (!radioServerTakes())
        return 0;
    (m_p.get()->*setter)(*units);
    return 1;
}

qint32 External::SetFrequency(const QString &freq_hz)
{
    return tune(freq_hz, &ExternalPorts::setFrequencyOnly);
}

qint32 External::SetSplitFrequency(const QString &freq_hz)
{
    return tune(freq_hz, &ExternalPorts::setSplitFrequencyOnly);
}

QString External::GetFrequencyA()
{
    return FrequencyAnswer(m_g.Rig().lFrequency);
}

QString External::GetFrequencyB()
{
    return FrequencyAnswer(m_g.Rig().lSplitFrequency);
}

QString External::GetVelorinMode()
{
    return m_g.Rig().sMode;
}

QString External::GetVelorinSMeter()
{
    // The reading kept for the station web site, not the phone meter's.
    return QString::number(m_g.RadioServer->webMeter());
}

// When this is false the error has already been reported, so the caller simply returns.
bool External::radioServerTakes()
{
    if (m_p->radioServerRunning())
        return true;
    fail(QStringLiteral("The radio server is not running."));
    return false;
}

qint32 External::SetSplitStatus(const QString &On_Off)
{
    // Without the server split would read on while the radio knows nothing.
    if (!radioServerTakes())
        return 0;
    // Only the exact text "OFF" ends split; other texts start it. Ending it also switches dual
    // receive off.
    if (On_Off == QLatin1String("OFF")) {
        m_p->endSplit();
        m_p->setRxDual(QStringLiteral("Off"));
    } else {
        m_p->setSplitDirect(0);
    }
    return NoError;
}

qint32 External::SetMode(const QString &mode)
{
    radio::RigDesk desk(m_g);
    if (m_g.ShuttingDown)
        return 0;
    // A held mode is left alone, yet the caller gets the same 1 as for a change that was made.
    if (m_g.Rig().bModeHold)
        return 1;
    {
        // The inner block closes the band plan before the radio is addressed.
        DbConnection c(m_g.BandPlanDb);
        if (!c.isOpen()) {
            fail(QStringLiteral("The band plan cannot be opened: ") + c.errorText());
            return 0;
        }
        QSqlQuery q(c.db());
        // NOCASE lets "usb" match "USB". A mode the table lacks is an answer with its own code,
        // while a failed query is an error.
        q.prepare(QStringLiteral("SELECT 1 FROM modes WHERE short = ? COLLATE NOCASE LIMIT 1"));
        q.addBindValue(mode);
        if (!q.exec()) {
            fail(q.lastError().text());
            return 0;
        }
        if (!q.next())
            return ModeNotFound;
    }
    // Nothing is kept pending for a radio server that is not there.
    if (!radioServerTakes())
        return 0;
    // The order counts: the desk takes the current frequency, then the mode, and sendMode, which
    // carries no mode itself, follows last.
    desk.tune(m_g.Rig().lFrequency);
    desk.commandMode(mode.toLower());
    m_p->sendMode();
    return 1;
}

qint32 External::SetRadioState(const QString &radio_on)
{
    // Both an empty model and "none" in any case mean that no radio is on.
    const bool noRadio =
        m_g.Rig().sRigModel.toLower() == QLatin1String("none") || m_g.Rig().sRigModel.isEmpty();
    const auto make = [this](const QString &letter) { m_p->makeRadioCurrent(letter); };
    switch (ParseRadioState(radio_on)) {
    case RadioStateAction::SwitchOn:
        if (!noRadio)
            return RigAlreadyOn;
        // The letter is empty when no radio was switched off through this object, and "Z" is the
        // letter for off itself. In both cases radio "A" is taken, since there is nothing to go
        // back to.
        if (m_radioBeforeOff.isEmpty() || m_radioBeforeOff == QLatin1String("Z"))
            m_radioBeforeOff = QStringLiteral("A");
        make(m_radioBeforeOff);
        return NoError;
    case RadioStateAction::SwitchOff:
        if (noRadio)
            return RigAlreadyOff;
        // The letter must be read before "Z" becomes current. With radio "C" on, switching off
        // keeps "C", and the next switching on selects it again.
        m_radioBeforeOff = m_g.Rig().sRadioLetter;
        make(QStringLiteral("Z"));
        return NoError;
    case RadioStateAction::SelectRadio:
        make(radio_on.toUpper());
        return NoError;
    // A text that asks for nothing known changes nothing and still answers NoError.
    case RadioStateAction::Nothing:
        break;
    }
    return NoError;
}

qint32 External::SetCWSend(const QString &cw_characters)
{
    // Keying nothing is no success to tell the caller.
    if (!radioServerTakes())
        return 0;
    // The interval goes out before the characters, so they are keyed at the present speed.
    // SetCWSpeed only stores a speed, and this is where it reaches the port.
    m_p->setCWInterval(m_g.Keying.cwElementMs());
    m_p->sendCW(cw_characters);
    return NoError;
}

qint32 External::SetCWSpeed(qint32 WPM)
{
    // A speed for which no element time exists is refused, and the former speed stays.
    const auto ms = CwElementMsForWpm(WPM);
    if (!ms)
        return InvalidTimeDate;
    m_g.Keying.setCwElementMs(*ms);
    return NoError;
}

qint32 External::GetCWBuffer()
{
    return m_p->cwBuffer();
}

QDBusVariant External::SetPTT(bool On_Off)
{
    // Without the server nothing keys, and GetPtt must not say it does.
    if (radioServerTakes())
        m_p->setPTT(On_Off);
    // The answer is 0 in both cases; without the server the caller hears of it through the error
    // reply.
    return QDBusVariant(QVariant::fromValue(qint16(0)));
}

bool External::GetPtt()
{
    return m_p->ptt();
}

qint32 External::SetRotorDirection(qint16 Where)
{
    m_p->turnRotor(Where);
    DebugTrace(QStringLiteral("Rotor remote set to: ") + QString::number(Where));
    return NoError;
}

qint32 External::SetTelnetUnformattedSend(const QString &telnetdata)
{
    if (!m_g.Cluster->telnetConnected())
        return SpeechNotSupported;
    m_p->telnetSend(telnetdata);
    return NoError;
}

bool External::GetTelnetConnected()
{
    return m_g.Cluster->telnetConnected();
}

// The line ending is added here, so the caller passes the bare text. Telnet data, by contrast,
// goes out unchanged.
qint32 External::SetPacketUnformattedSend(const QString &packetdata)
{
    if (!m_p->packetConnected())
        return TncNotConnected;
    m_p->packetSend(packetdata + QStringLiteral("\n\r"));
    return NoError;
}

bool External::GetPacketConnected()
{
    return m_p->packetConnected();
}

void External::readClockOnce()
{
    // Before the main tick's first second the clock holds no time yet; the
    // answers still come from the one clock.
    if (m_g.UtcTimeText.isEmpty() || m_g.UtcDateText.isEmpty())
        UpdateUtcTime(m_g);
}

QString External::GetUTCTime()
{
    readClockOnce();
    return UtcTimeAnswer(m_g.UtcTimeText);
}

QString External::GetUTCDate()
{
    readClockOnce();
    return m_g.UtcDateText;
}

QString External::GetUTCOffset()
{
    // The zone's own bias: the standard part alone is 0 in nearly every zone.
    return QString::number(m_g.TimeZone.utcBiasMinutes() + m_g.TimeZone.standardBiasMinutes());
}

bool External::GetDaylightTimeNow()
{
    return m_g.TimeZone.daylightNow();
}

qint32 External::SetVelorinWindowState(qint32 windowstate)
{
    // 0 is normal, 1 minimized and 2 maximized. Without a main window a valid state still answers
    // NoError.
    if (windowstate < 0 || windowstate > 2)
        return InvalidWindowState;
    if (QWidget *w = m_p->mainWindow()) {
        if (windowstate == 0)
            w->showNormal();
        else if (windowstate == 1)
            w->showMinimized();
        else
            w->showMaximized();
    }
    return NoError;
}

QString External::GetCurrentRadio()
{
    const QString model = m_g.Rig().sRigModel;
    // The same test as in SetRadioState: no model and "none" in any case both read "None".
    return model.isEmpty() || model.toLower() == QLatin1String("none") ? QStringLiteral("None")
                                                                       : model;
}

// ---- logbook ----

std::optional<qint32> External::rowsCounted(const QString &sql, const QVariantList &bound)
{
    // A value is returned only for a count of 1 or more. An unreadable logbook and a count of zero
    // both end in an error reply, so the 0 that callers put in place of the missing value is not
    // an ordinary answer.
    std::optional<qint32> n;
    if (!ReadFirstRow(m_g.Log.path(), sql, bound,
                      [&](const QSqlQuery &q) { n = q.value(0).toInt(); })) {
        fail(QStringLiteral("The logbook cannot be read."));
        return std::nullopt;
    }
    if (n.value_or(0) == 0) {
        fail(QStringLiteral("No current record."));
        return std::nullopt;
    }
    return n;
}

qint32 External::GetLogCount()
{
    return rowsCounted(QStringLiteral("SELECT COUNT(*) FROM LogList"), {}).value_or(0);
}

qint32 External::GetLogQSOCount(const QString &logname)
{
    return rowsCounted(
               QStringLiteral("SELECT COUNT(*) FROM MainLog WHERE log_name = ? COLLATE NOCASE"),
               {logname})
        .value_or(0);
}

QString External::GetLogNames(qint32 logindex)
{
    // An empty list of logs is an error, whereas an index past the end of a filled one gives an
    // empty name without an error.
    if (!rowsCounted(QStringLiteral("SELECT COUNT(*) FROM LogList"), {}))
        return {};
    // SQLite takes a negative OFFSET as 0, so without this check -1 would answer the first log.
    if (logindex < 0)
        return {};
    QString name;
    if (!RunSelect(m_g.Log.path(),
                   QStringLiteral("SELECT log_name FROM LogList ORDER BY rowid LIMIT 1 OFFSET ?"),
                   {logindex}, [&](QSqlQuery &q) {
                       if (q.next())
                           name = q.value(0).toString();
                   })) {
        fail(QStringLiteral("The logbook cannot be read."));
        return {};
    }
    return name;
}

QString External::GetLogCurrentName()
{
    return m_g.Log.logName();
}

QStringList External::readableFields(const DbConnection &c)
{
    // A contacts table without fields is one the logbook does not hold.
    const QStringList fields = c.isOpen() ? MainLogFields(c.db()) : QStringList();
    // An empty result has already been reported, so callers need only stop.
    if (fields.isEmpty())
        fail(QStringLiteral("The logbook cannot be read."));
    return fields;
}

qint32 External::GetLogFieldCount()
{
    DbConnection c(m_g.Log.path());
    return qint32(readableFields(c).size());
}

QString External::GetLogFieldNames(qint32 fieldindex)
{
    DbConnection c(m_g.Log.path());
    const QStringList fields = readableFields(c);
    // The names are given out only while the logbook holds at least one contact.
    if (fields.isEmpty() || !rowsCounted(QStringLiteral("SELECT COUNT(*) FROM MainLog"), {}))
        return {};
    // value() answers an empty text for an index outside the list, negative ones included.
    return fields.value(fieldindex);
}

qint32 External::GetLogFieldIndex(const QString &fieldname)
{
    DbConnection c(m_g.Log.path());
    const QStringList fields = readableFields(c);
    // The stored names are lowered but the argument is not, so it has to come in lower case. A
    // name that is not found answers 0, the same as the first column.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].toLower() == fieldname)
            return i;
    return 0;
}

// Answers one field of one contact as text. The position becomes a row id first, and the column's
// declared type, not the stored value, decides how the text looks.
QString External::GetLogQSOData(const QString &logname, qint32 qsoindex, qint32 fieldindex)
{
    DbConnection c(m_g.Log.path());
    if (!c.isOpen()) {
        fail(QStringLiteral("The logbook cannot be read."));
        return {};
    }
    const QList<qint64> ids = ContactIds(c.db(), logname);
    if (ids.isEmpty()) {
        fail(QStringLiteral("No current record."));
        return {};
    }
    // A position past the end answers an empty text, so a caller can read
    // until it gets one.
    const QList<ColumnInfo> columns = TableColumns(c.db(), QStringLiteral("MainLog"));
    if (qsoindex < 0 || qsoindex >= ids.size() || fieldindex < 0 || fieldindex >= columns.size())
        return {};
    const ColumnInfo &column = columns[fieldindex];
    QSqlQuery q(c.db());
    // A column name cannot be bound as a value, so it is quoted into the statement; the id is
    // bound.
    q.prepare(
        QStringLiteral("SELECT %1 FROM MainLog WHERE id = ?").arg(QuoteIdentifier(column.name)));
    q.addBindValue(ids[qsoindex]);
    if (!q.exec()) {
        fail(q.lastError().text());
        return {};
    }
    // A field without a value reads as empty text, just like a position past the end.
    if (!q.next() || q.value(0).isNull())
        return {};
    const QVariant value = q.value(0);
    switch (TypeOfDeclaration(column.declaration).kind) {
    case DeclaredType::Kind::Boolean:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case DeclaredType::Kind::DateTime: {
        const QDateTime when = ParseMainLogDateTime(value.toString());
        // A stored date that cannot be read is handed out as it stands rather than lost.
        return when.isValid() ? GeneralDateText(when) : value.toString();
    }
    case DeclaredType::Kind::SmallInteger:
    case DeclaredType::Kind::Integer:
        return QString::number(value.toLongLong());
    default:
        return value.toString();
    }
}

qint32 External::SetLogCurrent(const QString &logname)
{
    DbConnection c(m_g.Log.path());
    QSqlQuery q(c.db());
    if (!c.isOpen() || !q.exec(QStringLiteral("SELECT log_name FROM LogList"))) {
        fail(QStringLiteral("The logbook cannot be read."));
        return 0;
    }
    while (q.next()) {
        const QString name = q.value(0).toString();
        // The caller's spelling only finds the log; the name from LogList is the one that becomes
        // current.
        if (name.toLower() == logname.toLower()) {
            // The new name is set before the switch is announced, so listeners that ask for the
            // current log get the new one.
            m_g.Log.setLogName(name);
            m_g.Log.tellLogSwitched();
            if (QWidget *w = m_p->mainWindow())
                w->setWindowTitle(LogOnlyCaption(name));
            return NoError;
        }
    }
    return LogNameNotFound;
}

qint32 External::SetLogDeleteRecord(const QString &logname, qint32 qsoindex)
{
    DbConnection c(m_g.Log.path());
    if (!c.isOpen()) {
        fail(QStringLiteral("The logbook cannot be opened."));
        return 0;
    }
    const QList<qint64> ids = ContactIds(c.db(), logname);
    // The list is also empty after a failed query. Reading the fields tells the cases apart: an
    // unreadable table ends in an error, a readable one means the log has no contacts.
    if (ids.isEmpty())
        return readableFields(c).isEmpty() ? 0 : qint32(NoRecordsFound);
    // Later contacts move down after a deletion: once position 2 is gone, the former 3 is the new
    // 2. A caller removing several should start with the highest.
    if (qsoindex < 0 || qsoindex >= ids.size())
        return QsoIndexOutOfRange;
    QSqlQuery q(c.db());
    // The call has to be read while the row still exists, as forgetDeletedCall needs it
    // afterwards. If this read fails the call stays empty and the deletion goes ahead.
    q.prepare(QStringLiteral("SELECT call FROM MainLog WHERE id = ?"));
    q.addBindValue(ids[qsoindex]);
    const QString call = q.exec() && q.next() ? q.value(0).toString() : QString();
    q.prepare(QStringLiteral("DELETE FROM MainLog WHERE id = ?"));
    q.addBindValue(ids[qsoindex]);
    if (!q.exec()) {
        fail(q.lastError().text());
        return 0;
    }
    // The open log grid keeps its view (one log or all, filter, order).
    ContactsWritten(m_g.Log);
    m_p->forgetDeletedCall(call, ids[qsoindex]);
    return NoError;
}

// Checks the whole contact before anything is stored: the call, the texts, the frequencies and the
// start time. Refused texts and dates answer codes, while a frequency that does not convert is an
// error reply.
qint32 External::SetLogRecord(const QString &callsign, const QString &tx_hz, const QString &rx_hz,
                              const QString &Band, const QString &mode, const QString &rst_s,
                              const QString &rst_r, const QString &time_start,
                              const QString &date_start, const QString &Name, const QString &city,
                              const QString &State, const QString &country, const QString &my_call)
{
    // The station's own call is stored, whatever the program names.
    Q_UNUSED(my_call)
    if (callsign.size() < 3 || callTooLong(callsign) || !IsFitFieldText(callsign))
        return InvalidCall;
    // A text its column cannot hold is refused, never stored cut; so is one
    // with a line break or tab in it, which no field shows in one line and
    // a mode would carry into the band plan every window offers, or with an
    // invisible format character, which makes one text look like another.
    const std::pair<const char *, const QString &> texts[] = {
        {"band", Band},     {"mode", mode},   {"his_rst", rst_s},    {"my_rst", rst_r},
        {"his_name", Name}, {"qth", city},    {"state", State},      {"country", country},
        {nullptr, tx_hz},   {nullptr, rx_hz}, {nullptr, time_start}, {nullptr, date_start}};
    for (const auto &[column, text] : texts) {
        if (!IsFitFieldText(text))
            return InvalidTimeDate;
        // The entries without a column are frequencies, time and date. They are converted further
        // down, so only their characters are checked here.
        if (!column)
            continue;
        // A size of 0 means no limit is known, and the text passes.
        if (const int size = columnSize(QLatin1String(column)); size > 0 && text.size() > size)
            return InvalidTimeDate;
    }
    const auto tx = HzArgumentToUnits(tx_hz);
    const auto rx = HzArgumentToUnits(rx_hz);
    if (!tx || !rx) {
        fail(QStringLiteral("Overflow"));
        return 0;
    }
    LogRecordRequest r;
    r.asGiven = true;
    r.call = callsign.toUpper();
    r.txFrequencyHz = UnitsToHzText(*tx);
    r.rxFrequencyHz = UnitsToHzText(*rx);
    r.band = Band;
    r.mode = mode;
    r.rstSent = rst_s;
    r.rstReceived = rst_r;
    QString time = time_start.trimmed();
    // Four digits get their colon before parsing: "0905" becomes "09:05" and is stored as
    // "9:05:00". Times written in another way go to the parser as they are.
    if (time.size() == 4 && !time.contains(QLatin1Char(':')))
        time = HhMm(time);
    // Read as SetLogQSOData reads a date, so both members take the same
    // texts (a date alone is its midnight). A bad date is the caller's to
    // hear at once, not a box on the desk.
    const QDateTime start = ParseOutsideDateTime(time + QLatin1Char(' ') + date_start);
    if (!start.isValid())
        return InvalidTimeDate;
    r.timeHhmm = start.time().toString(QStringLiteral("H:mm:ss"));
    r.date = start.date().toString(Qt::ISODate);
    r.name = Name;
    r.qth = city;
    r.state = State;
    r.country = country;
    // Once stored the contact counts, whatever the log window's refresh does.
    const qint32 stage = m_p->createLogRecord(r);
    if (stage == LogRecordStored) {
        SetFocusCallSign(m_g, callsign);
        m_p->listCallInLog(callsign);
        return NoError;
    }
    // A stage other than stored or a short call answers InvalidTimeDate, whatever the cause was.
    return stage == CallTooShort ? qint32(InvalidCall) : qint32(InvalidTimeDate);
}

// Changes one field of one contact. The text is converted by the column's declared type and
// checked in full before the single UPDATE, so a refused value leaves the contact as it was.
qint32 External::SetLogQSOData(const QString &logname, qint32 qsoindex, qint32 fieldindex,
                               const QString &logdata)
{
    DbConnection c(m_g.Log.path());
    if (!c.isOpen()) {
        fail(QStringLiteral("The logbook cannot be opened."));
        return 0;
    }
    const QList<qint64> ids = ContactIds(c.db(), logname);
    if (ids.isEmpty()) {
        fail(QStringLiteral("No current record."));
        return 0;
    }
    // Converted by the logbook's own column types: the driver calls a
    // DATETIME or SMALLINT column text.
    const QList<ColumnInfo> columns = TableColumns(c.db(), QStringLiteral("MainLog"));
    if (qsoindex < 0 || qsoindex >= ids.size())
        return QsoIndexOutOfRange;
    if (fieldindex < 0 || fieldindex >= columns.size())
        return FieldIndexOutOfRange;
    // The first column can be read through GetLogQSOData but not written.
    if (fieldindex == 0)
        return FieldIndexZero;
    const ColumnInfo &column = columns[fieldindex];
    const QString name = column.name.toLower();
    const DeclaredType type = TypeOfDeclaration(column.declaration);
    QVariant value;
    const bool frequency =
        name == QLatin1String("rx_frequency") || name == QLatin1String("tx_frequency");
    // A frequency column declared as text or memo takes the switch below instead, where its value
    // stays text.
    if (frequency && type.kind != DeclaredType::Kind::Text &&
        type.kind != DeclaredType::Kind::Memo) {
        // Hz in, 10 Hz units stored.
        if (logdata.isEmpty()) {
            fail(QStringLiteral("Invalid use of Null"));
            return 0;
        }
        // Whole units within the column's range, as any whole-number column.
        const auto units = WholeColumnValue(logdata.left(logdata.size() - 1), type.kind);
        if (!units) {
            fail(QStringLiteral("Overflow"));
            return 0;
        }
        value = *units;
    } else {
        switch (type.kind) {
        case DeclaredType::Kind::Text: {
            // This limit of 255 characters holds whatever width the column declares; the column's
            // own, if it has one, is checked next.
            if (logdata.size() >= 256)
                return SpotPriorityOutOfRange;
            // What SetLogRecord refuses is refused here too, never stored cut.
            const bool call = name == QLatin1String("call");
            const qint32 refused = call ? qint32(InvalidCall) : qint32(InvalidTimeDate);
            if (!IsFitFieldText(logdata) || (type.textSize > 0 && logdata.size() > type.textSize))
                return refused;
            if (call)
                value = logdata.toUpper();
            else if (frequency) {
                if (logdata.isEmpty()) {
                    fail(QStringLiteral("Invalid use of Null"));
                    return 0;
                }
                // The text form of the same conversion: the last character goes and the rest is
                // stored without being read as a number.
                value = logdata.left(logdata.size() - 1);
            } else
                value = logdata;
            break;
        }
        case DeclaredType::Kind::Memo:
            // Kept whole, line breaks and all, up to what any memo holds.
            if (logdata.size() > LongestMemo)
                return SpotPriorityOutOfRange;
            if (!IsFitFieldText(logdata, FieldLines::Memo))
                return InvalidTimeDate;
            value = logdata;
            break;
        case DeclaredType::Kind::DateTime: {
            // Never an empty text in place of the date: that clears it.
            value = MainLogDateTimeText(ParseOutsideDateTime(logdata));
            if (value.toString().isEmpty())
                return InvalidTimeDate;
            break;
        }
        case DeclaredType::Kind::Boolean:
            // These three words in any case mean true. Everything else, "1" and an empty text
            // included, is stored as false.
            value = QStringList{QStringLiteral("true"), QStringLiteral("yes"), QStringLiteral("t")}
                        .contains(logdata.toLower());
            break;
        case DeclaredType::Kind::SmallInteger:
        case DeclaredType::Kind::Integer: {
            const auto whole = WholeColumnValue(logdata, type.kind);
            if (!whole) {
                fail(QStringLiteral("Overflow"));
                return 0;
            }
            value = *whole;
            break;
        }
        case DeclaredType::Kind::Number: {
            const QString n = LeadingNumberText(logdata);
            // Text without a leading number is stored as 0 and not refused, as in the whole-number
            // columns.
            value = n.isEmpty() ? 0.0 : n.toDouble();
            break;
        }
        }
    }
    QSqlQuery q(c.db());
    q.prepare(
        QStringLiteral("UPDATE MainLog SET %1 = ? WHERE id = ?").arg(QuoteIdentifier(column.name)));
    q.addBindValue(value);
    q.addBindValue(ids[qsoindex]);
    if (!q.exec()) {
        // A date the database rejects gets the same code as one that could not be read; other
        // columns answer with the database's error.
        if (type.kind == DeclaredType::Kind::DateTime)
            return InvalidTimeDate;
        fail(q.lastError().text());
        return 0;
    }
    // Reached only after a successful write, so a refused change causes no notice.
    ContactsWritten(m_g.Log);
    return NoError;
}

// ---- spots ----

qint32 External::SetSpot(const QString &dx, const QString &freq_hz, const QString &from,
                         const QString &note, qint32 priority)
{
    // 0 and 10 are both allowed.
    if (priority < 0 || priority > 10)
        return SpotPriorityOutOfRange;
    // The prefix search need not try a call no contact could carry; the
    // spot's texts take the contacts' check.
    if (callTooLong(dx) || !IsFitFieldText(dx) || !IsFitFieldText(from) || !IsFitFieldText(note))
        return SpotUndefinedError;
    // A text that is no frequency would store a spot at 0 Hz or below.
    const auto units = IsFrequencyArgument(freq_hz) ? HzArgumentToUnits(freq_hz) : std::nullopt;
    if (!units)
        return SpotUndefinedError;
    // The port gets the spot only after every text and the frequency have passed, and its own
    // result is the answer.
    return m_p->setSpot(dx, *units, from, note, priority);
}

} // namespace velorin::external
