/*
 * Answers questions about an amateur radio call: entity, zones, callbook data, distance and
 * bearing from home, sun times. Getters typically run CheckCall or QuickCheckCall and then read
 * the record in pellumShared(), which the controls of the process share, so a value there lasts
 * only until the next check. CheckCall splits the call, resolves its entity, picks a callbook
 * source by country, searches it and finishes in endDispatch. A source on the web is not waited
 * for; entity data answers meanwhile. Home position and sources are shared too, while tables and
 * folders belong to each control.
 */
#include "calldata/lookup/pellumcontrol.h"

#include "calldata/entity/bandplantables.h"
#include "calldata/entity/geometry.h"
#include "calldata/entity/prefixresolver.h"
#include "calldata/entity/suntimes.h"
#include "calldata/lookup/addresstext.h"
#include "calldata/lookup/callbookanswers.h"
#include "calldata/lookup/callparser.h"
#include "calldata/lookup/callrecord.h"
#include "calldata/lookup/datafolders.h"
#include "calldata/lookup/pellumcontrolimpl.h"
#include "calldata/lookup/pellumshared.h"
#include "platform/datafolder.h"
#include "platform/filecase.h"
#include "platform/privatefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cmath>

#ifndef PELLUM_VERSION_TEXT
// Used when the build defines no version text; GetVersion and the start lines of both logs show
// it.
#define PELLUM_VERSION_TEXT "0.0.0"
#endif

namespace velorin::calldata {

namespace {

// Takes the time from the shared clock, the same one the sun times are worked out with.
QString NowText()
{
    return QLocale::system().toString(pellumShared().Clock(), QLocale::ShortFormat);
}

// A zone trimmed of blanks, one digit given a leading "0".
QString TidyZone(const QString &zone)
{
    const QString z = TrimBlanks(zone);
    // An empty zone stays empty, and a text of several zones such as "03/04/05" passes unchanged.
    return z.size() == 1 ? QStringLiteral("0") + z : z;
}

// These three numbers share the source and drive kept for the United States. Only 291 gets the
// multi-zone treatment in WorkOutZone.
bool IsUnitedStates(qint16 dxcc)
{
    return dxcc == 6 || dxcc == 110 || dxcc == 291;
}

// The zone of a call: the prefix's own zone, or for the multi-zone entry of
// the United States the zone of the station's state, else the entity's.
QString WorkOutZone(const QString &prefixZone, const QString &multiZone, qint16 prefixDxcc,
                    const QString &stateZone, const std::function<QString(bool)> &dxccZone)
{
    // A single zone is kept, so "5" ends as "05". The multi-zone text under 291 gives way to the
    // zone of the state. An empty zone, or the multi-zone text under another number, goes to
    // dxccZone(false).
    QString zone = TrimBlanks(prefixZone);
    if (!(ReadLeadingNumber(zone) != 0 && zone != multiZone)) {
        if (prefixDxcc == 291 && zone == multiZone) {
            zone = stateZone;
            // When the state yields no zone, the entity's zone is the last resort. The true tells
            // the callback that it was reached by way of the state, which RecordITUZone needs to
            // choose the right entity number.
            if (ReadLeadingNumber(zone) == 0)
                zone = dxccZone(true);
        } else {
            zone = dxccZone(false);
        }
    }
    return zone.size() == 1 ? QStringLiteral("0") + zone : zone;
}

// A home position the host hands over: a number, or a text that is one.
bool ReadPosition(const QVariant &value, double limit, double *out)
{
    double v = 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
        v = value.toDouble();
        break;
    // Types not listed above, an unsigned integer for one, are judged by their text.
    default:
        if (!ReadWholeNumber(value.toString(), &v))
            return false;
    }
    // A NaN would pass the limit test, since comparing it is always false, so it needs the test of
    // its own. `out` is written only on success, and a refused value therefore leaves the home
    // position as it was.
    if (!std::isfinite(v) || std::fabs(v) > limit)
        return false;
    *out = v;
    return true;
}

// Only both coordinates at zero count as missing, so a place on the equator or on the prime
// meridian still gets its distance.
bool PositionMissing(double lat, double lon)
{
    return lat == 0 && lon == 0;
}

// The entity of a table id, or of a DXCC number, with the tables read afresh;
// none for 0.
const EntityRow *FreshEntity(BandPlanTables &tables, qint16 key, bool byDxcc)
{
    // The row belongs to the tables, and the next call refreshes them again, so callers read what
    // they need at once and do not keep the pointer.
    if (key == 0)
        return nullptr;
    tables.refresh();
    return byDxcc ? tables.findEntityByDxcc(key) : tables.findEntity(key);
}

// The distance from home to a stored position, 0 while either half is empty.
QVariant HomeDistance(const PellumShared &s, const QString &latitude, const QString &longitude)
{
    // The test is on the texts and not on the numbers: a stored "0" is a position here, unlike in
    // PositionMissing.
    if (latitude.isEmpty() || longitude.isEmpty())
        return 0;
    return GreatCircleDistance(VariantNumber(s.HomeLatitude), VariantNumber(s.HomeLongitude),
                               ReadLeadingNumber(latitude), ReadLeadingNumber(longitude));
}

} // namespace

PellumEnvironment PellumEnvironment::fromSystem()
{
    PellumEnvironment e;
    e.documentsFolder = platform::UserDocumentsFolder();
    // applicationDirPath() needs an application object and answers empty text without one, so the
    // current folder is taken then.
    e.ownFolder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return e;
}

PellumControl::PellumControl(QObject *parent)
    : PellumControl(PellumEnvironment::fromSystem(), parent)
{}

PellumControl::PellumControl(const PellumEnvironment &environment, QObject *parent)
    : QObject(parent), d(std::make_unique<Impl>())
{
    PellumShared &s = pellumShared();
    // Tested before the count goes up: a control created while none is alive loads the hosts, and
    // those created beside it use what is already there.
    if (s.LiveInstances == 0)
        s.Hosts = ServiceHosts::load(ServiceHosts::defaultIniPath());
    ++s.LiveInstances;
    // A data folder given by the caller is taken as it stands, with "/Logs" added; only the
    // documents folder goes through ResolveDataFolders and its search without regard to case.
    d->folders = environment.dataFolder.isEmpty()
                     ? ResolveDataFolders(environment.documentsFolder)
                     : PellumFolders{environment.dataFolder,
                                     environment.dataFolder + QStringLiteral("/Logs")};
    LoadBeaconTable();
    // The slot moves every ten seconds: while a window follows the beacons
    // the timer wakes just after each move.
    d->beaconTimer.setSingleShot(true);
    // A coarse timer may wake half a second off the slot's start.
    d->beaconTimer.setTimerType(Qt::PreciseTimer);
    connect(&d->beaconTimer, &QTimer::timeout, this, &PellumControl::BeaconTimerTick);

    // Truncating a file keeps its old permissions, so an earlier log is removed first and the file
    // is created anew.
    QFile startLog(d->folders.logFolder + QStringLiteral("/Pellumlog.txt"));
    if (startLog.exists())
        startLog.remove();
    platform::OpenPrivateFile(startLog, QIODevice::WriteOnly | QIODevice::Truncate);
    // Closes the log after one line, so the first line written wins: either the failure that ended
    // the start or the "started" line at the end. When the log could not be opened, the line is
    // dropped and the start goes on.
    const auto startLine = [&startLog](const QString &text) {
        if (startLog.isOpen()) {
            startLog.write(text.toUtf8() + "\r\n");
            startLog.close();
        }
    };
    const auto failed = [&](int number, const QString &description, const char *source) {
        startLine(NowText() + QStringLiteral(" Pellumcontrol error: ") + QString::number(number) +
                  QLatin1Char(' ') + description + QLatin1Char(' ') + QLatin1String(source));
    };

    // The trace log is shared. A control created while another has it open goes on writing to it;
    // truncating it here would lose the other's lines. After the last control closed it, the next
    // one starts it afresh.
    if (!s.TraceLog || !s.TraceLog->isOpen()) {
        s.TraceLog = std::make_unique<QFile>(d->folders.logFolder + QStringLiteral("/pelog.txt"));
        if (platform::OpenPrivateFile(*s.TraceLog, QIODevice::WriteOnly | QIODevice::Truncate))
            WriteDataLog(QStringLiteral("Pellum version ") + GetVersion() + QLatin1Char(' ') +
                         NowText());
    }

    // The data root and the band plan path are shared as well, so the control created last sets
    // them for the process.
    s.DataRoot = d->folders.dataRoot;
    const auto database = [this](const char *name) {
        return platform::FindPathAnyCase(d->folders.dataRoot + QStringLiteral("/Databases/") +
                                         QLatin1String(name));
    };
    d->FCCDatabasePath =
        platform::FindPathAnyCase(s.DataRoot + QStringLiteral("/FCC Data/FCCData.db"));
    d->LoTWUsersPath = database("LoTWUsers.db");
    s.BandPlanPath = database("BandPlan.db");
    WriteDataLog(QStringLiteral("Data path: ") + s.DataRoot);

    // A failed start does not throw. The control exists, but it returns here before opening any
    // database, and bandPlanOpen() answers false.
    if (!QFileInfo(d->LoTWUsersPath).isFile()) {
        failed(53, QStringLiteral("File not found: ") + d->LoTWUsersPath, "Data10");
        return;
    }
    QString error;
    if (!d->tables.open(s.BandPlanPath, &error)) {
        failed(3024, error, "Data1");
        return;
    }
    // Marks the tables just opened as the ones answers come from. Once their generation differs
    // from this value, forgetAnswersOfOldTables drops the answers that were kept.
    d->answeredGeneration = d->tables.generation();
    d->stations.open(s.BandPlanPath);
    d->lotw.open("lotw", this, d->LoTWUsersPath, QStringLiteral("QSQLITE_OPEN_READONLY"));
    // The FCC database is optional: without the file the status is false and the control still
    // counts as started.
    d->LocalFCCStatus = QFileInfo(d->FCCDatabasePath).isFile() && d->fcc.open(d->FCCDatabasePath);
    startLine(NowText() + QStringLiteral(" Pellumcontrol version ") + GetVersion() +
              QStringLiteral(" started."));
}

PellumControl::~PellumControl()
{
    // The waiting entries point to this control, so they have to go before it does, or a later
    // StartWaitingLookups could meet a dead pointer.
    PellumShared &s = pellumShared();
    // What this control waits for is nobody's any more.
    std::erase_if(s.LookupsWaiting, [this](const WaitingLookup &w) { return w.control == this; });
    // The flag is shared. If it stayed set after its owner is gone, AnswersAtOnce would go on
    // answering false to the other controls for calls they do not hold yet.
    if (d->lookupRequestPending) {
        s.LookupRequestInFlight = false;
        // The others' lookups go on once this control is gone.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { StartWaitingLookups(); }, Qt::QueuedConnection);
    }
    // Written before the count goes down, because the last control closes the log just below.
    WriteDataLog(QStringLiteral("Pellum stopped ") + NowText());
    // The log stays open for the instances still alive.
    if (--s.LiveInstances <= 0) {
        s.LiveInstances = 0;
        if (s.TraceLog)
            s.TraceLog->close();
    }
}

QString PellumControl::dataRoot() const
{
    return d->folders.dataRoot;
}

QString PellumControl::logFolder() const
{
    return d->folders.logFolder;
}

bool PellumControl::bandPlanOpen() const
{
    return d->tables.isOpen();
}

bool PellumControl::webStopped() const
{
    return d->WebStopped;
}

// After StopWeb this control no longer raises the signal, though its checks still fill the record.
void PellumControl::raiseCallDataOK()
{
    if (!d->WebStopped)
        emit CallDataOK(true);
}

// ---- Host, settings and connection ----

QVariant PellumControl::SetVelorinPath(const QString &)
{
    // The path is ignored; the data folder comes from the environment given to the constructor.
    return 0;
}

static qint16 SetDrive(const QString &drive, QString &target)
{
    // Exactly a letter place and a colon: "d:" is stored as "D:" and answers 0. A longer text such
    // as "D:/" empties the target, so the earlier drive is lost, and answers 1.
    if (drive.size() == 2 && drive.at(1) == QLatin1Char(':')) {
        target = drive.toUpper();
        return 0;
    }
    target.clear();
    return 1;
}

qint16 PellumControl::SetCDDrive(const QString &Drive)
{
    return SetDrive(Drive, pellumShared().CDDrive);
}

qint16 PellumControl::SetCDDXDrive(const QString &Drive)
{
    return SetDrive(Drive, pellumShared().CDDXDrive);
}

qint16 PellumControl::SetHomeLatitude(const QVariant &latitude)
{
    double v = 0;
    // A refused value answers 1 and keeps the earlier home. Distances already in the record are
    // not worked out again when the home moves.
    if (!ReadPosition(latitude, 90, &v))
        return 1;
    pellumShared().HomeLatitude = v;
    return 0;
}

QVariant PellumControl::SetHomeLongitude(const QVariant &longitude)
{
    double v = 0;
    if (!ReadPosition(longitude, 180, &v))
        return QVariant(1);
    pellumShared().HomeLongitude = v;
    return QVariant(0);
}

qint16 PellumControl::SetMyCall(const QString &callsign)
{
    // An empty call is stored too; the 1 only reports it.
    pellumShared().MyCall = callsign;
    return callsign.isEmpty() ? 1 : 0;
}

qint16 PellumControl::SetQRZPassword(const QString &Password)
{
    pellumShared().QRZPassword = Password;
    return 0;
}

bool PellumControl::SetSpecialCall(const QString &callsign)
{
    QString error;
    switch (d->tables.markInactive(callsign, &error)) {
    case BandPlanTables::MarkResult::Marked:
        return true;
    // A call without a row is an ordinary false and leaves no trace line; only a failed write goes
    // on to the log.
    case BandPlanTables::MarkResult::NoRow:
        return false;
    case BandPlanTables::MarkResult::Failed:
        break;
    }
    // The host hears of a failed write through the trace whatever the flag.
    WriteDataLog(QStringLiteral("SetSpecialCall failed for ") + callsign + QStringLiteral(": ") +
                 error);
    return false;
}

bool PellumControl::RemoteConnected()
{
    return false;
}

qint16 PellumControl::GetPingTest(const QString &)
{
    return 0;
}

qint16 PellumControl::TestConnection(const QString &, const QString &, const QString &,
                                     const QString &)
{
    return 0;
}

qint16 PellumControl::StopWeb()
{
    // Set before the aborts, so that whatever they set off already finds the control stopped and
    // raises no CallDataOK. The "Stopped" status goes out regardless of the flag, as the host's
    // confirmation.
    d->WebStopped = true;
    d->web.abort();
    d->qrzWeb.abort();
    emit WebStatus(QStringLiteral("Stopped"));
    return 0;
}

qint16 PellumControl::SetWebConnectionStatus(bool Connected)
{
    // Decides whether source 8 counts as a web source in AsksTheWeb, and with it whether CheckCall
    // searches at once.
    pellumShared().WebConnected = Connected;
    return 0;
}

qint16 PellumControl::LocalTestConnection()
{
    return 0;
}

QString PellumControl::GetVersion() const
{
    return QStringLiteral(PELLUM_VERSION_TEXT);
}

qint16 PellumControl::SetDevel(bool devel)
{
    pellumShared().Devel = devel;
    return 1;
}

// ---- Lookup frame ----

void PellumControl::forgetAnswersOfOldTables()
{
    // The refresh may bring in newer tables, which shows as a changed generation. LastCall is
    // shared, so clearing it makes the next CheckCall of any control search again, while
    // QuickCheckedCall is this control's own and the others clear theirs when they notice the
    // change.
    d->tables.refresh();
    if (d->tables.generation() == d->answeredGeneration)
        return;
    d->answeredGeneration = d->tables.generation();
    d->QuickCheckedCall.clear();
    pellumShared().LastCall.clear();
}

qint16 PellumControl::CheckCall(const QString &callsign)
{
    // Has to come first, since it may clear LastCall, which the shortcut below compares with.
    forgetAnswersOfOldTables();
    PellumShared &s = pellumShared();
    const QString k = Slashed(callsign);
    // The call looked up last answers from its record at once, also while
    // another lookup's request is out (that one keeps the record as it is
    // until its answer comes).
    if (k == s.LastCall) {
        // A quick check of another call overwrote the record meanwhile.
        if (s.HeldLastLookup && s.HeldLastLookup->call == k) {
            s.Record = s.HeldLastLookup->record;
            s.CallPart = s.HeldLastLookup->callPart;
            s.PrefixPart = s.HeldLastLookup->prefixPart;
            // The record now holds the full lookup again, so no quick check may take its shortcut
            // on it.
            s.QuickRecordCall.clear();
        }
        s.HeldLastLookup.reset();
        raiseCallDataOK();
        return 0;
    }
    // Sets CallPart and PrefixPart, which beginDispatch needs for the text of the request.
    const QString parsed = beginCheck(k);
    // The whole call is classified, as the quick check does: a designator of
    // one letter ("F/G0LRH") or a whole-call key ("FO/SP5EAQ") decides the
    // entity, and the parts stay those of this call.
    const qint16 source = beginDispatch(k);
    if (AsksTheWeb(source)) {
        // Never waits for the web: until LookupLater brings the callbook's
        // answer, the call answers from its entity and prefix data and stays
        // unlooked-up (the record no longer holds the call looked up last).
        s.LastCall.clear();
        // The error flag is set on purpose: it makes endDispatch skip the mapping of an answer
        // that is not there, while prefix data, distances and the signal still follow. endCheck is
        // not called, so HoldsLookup stays false for this call.
        endDispatch(k, source, true, {});
        return 0;
    }
    // A failed search shows only in this flag and in what the record holds; the return value is 0
    // on every path.
    bool error = false;
    searchOrClear(source, &error);
    endDispatch(k, source, error, {});
    endCheck(k, parsed, 0);
    return 0;
}

// Puts the two parts of the call into the shared state and returns the parser's trace text, which
// is kept for endCheck. The state traced here is still that of the previous station, as the record
// has not been cleared yet.
QString PellumControl::beginCheck(const QString &k)
{
    PellumShared &s = pellumShared();
    if (s.Devel && d->StateTrace)
        WriteDataLog(QStringLiteral("State cdState now ") + s.Record.State +
                     QStringLiteral("; clearing data"));
    d->tables.refresh();
    const ParsedCall parsed = ParseCallsign(k, &d->tables);
    s.CallPart = parsed.callPart;
    s.PrefixPart = parsed.prefixPart;
    return parsed.answer;
}

void PellumControl::endCheck(const QString &k, const QString &parsed, qint16 answer)
{
    PellumShared &s = pellumShared();
    // From here on the call counts as looked up and CheckCall answers it from the record. The held
    // lookup belonged to the earlier LastCall and could not be restored under the new one.
    s.LastCall = k;
    s.HeldLastLookup.reset();
    if (s.Devel)
        WriteDataLog(QStringLiteral("CheckCall parsed call: ") + parsed +
                     QStringLiteral(" returned ") + QString::number(answer));
}

qint16 PellumControl::beginDispatch(const QString &text)
{
    PellumShared &s = pellumShared();
    CallRecord &r = s.Record;
    // The blanks mean that no answer has come: endDispatch trims them away, so a source that
    // writes nothing counts as having found nothing.
    s.AnswerText = QString(401, QLatin1Char(' '));
    d->RequestCall = s.CallPart.toUpper();
    // Whatever the source finds, the previous station's data never stays.
    ClearCallbookFields(r);

    // Without this the quick check on the next line could take its shortcut and would not resolve
    // the entity again.
    ClearQuickCheckCall();
    // The quick check raises CallDataOK itself, so during a full lookup the host hears the signal
    // here and again from endDispatch.
    const qint16 n = GetQuickDXCCNumber(text).toShort();
    r.DXCCNumber = n;
    const bool us = IsUnitedStates(n);
    const qint16 source = us ? s.CDSource : s.CDDXSource;
    s.CallbookDrive = us ? s.CDDrive : s.CDDXDrive;
    d->ActiveSource = QString::number(source);
    if (s.Devel) {
        WriteDataLog(QStringLiteral("Callbook lookup: ") + text);
        WriteDataLog(QStringLiteral("Callbook source: ") + d->ActiveSource);
        if (d->StateTrace)
            WriteDataLog(QStringLiteral("State source: ") + d->ActiveSource);
    }
    // Emptied before the search, so the name of the source used for the previous call cannot stay.
    s.DataSource.clear();
    return source;
}

// Source 0 means that no callbook is chosen. The record is emptied and AnswerText with it, so
// endDispatch has nothing to map, but it still fills in the prefix data.
void PellumControl::searchOrClear(qint16 source, bool *error)
{
    if (source != 0) {
        searchSource(source, error);
        return;
    }
    PellumShared &s = pellumShared();
    ClearCallRecord(s.Record);
    s.AnswerText.clear();
    s.DataSource = QStringLiteral("Callbook not specified");
}

void PellumControl::endDispatch(const QString &call, qint16 source, bool error,
                                const QString &requestAddress)
{
    PellumShared &s = pellumShared();
    CallRecord &r = s.Record;
    // The search may have emptied the record's quick answers: the next quick
    // check of the call, by any control, works them out again.
    d->QuickCheckedCall.clear();
    s.QuickRecordCall.clear();
    if (s.Devel) {
        if (!d->WebStopped)
            emit WebStatus(QStringLiteral("URL: ") + requestAddress);
        if (d->StateTrace)
            WriteDataLog(QStringLiteral("Lookup error = ") + QString::number(error ? 1 : 0) +
                         QStringLiteral(" and len = ") + QString::number(s.AnswerText.size()));
    }
    // An answer is mapped only when it holds more than blanks and the search reported no error,
    // and commonEnd runs only if the mapping succeeded.
    if (!TrimBlanks(s.AnswerText).isEmpty() && !error && mapAnswer(source))
        commonEnd();

    // The start value stays when the call has no prefix part and leads to ComputeDXDistances
    // below; only a result of 1 sets the distances to 0.
    int fill = -1;
    if (!s.PrefixPart.isEmpty()) {
        d->tables.refresh();
        fill = FillFromPrefixData(d->tables, r, s.CallPart, s.PrefixPart);
    }
    // Comes after both the callbook and the prefix data, because either may have written the
    // country or the zones that are emptied here.
    if (AtSeaWithoutEntity(d->tables, call.toUpper())) {
        // A ship at sea counts for no entity or zone, whatever the callbook
        // says of the operator's home.
        r.DXCCNumber = 0;
        for (QString *f : {&r.Country, &r.Continent, &r.CQZone, &r.ITUZone})
            f->clear();
    }
    raiseCallDataOK();
    if (fill == 1) {
        for (QVariant *v : {&r.MilesToDX, &r.KmToDX, &r.BearingToDX, &r.PrefixMilesToDX,
                            &r.PrefixKmToDX, &r.PrefixBearingToDX})
            *v = 0;
    } else {
        ComputeDXDistances();
    }
}

QString PellumControl::fieldAfterCheck(const QString &callsign, QString CallRecord::*field)
{
    // The member pointer is applied after the check, so it reads the record as the check left it.
    // The text is returned by value, since the next check may overwrite the field.
    CheckCall(callsign);
    return pellumShared().Record.*field;
}

// ---- Quick prefix check ----

bool PellumControl::QuickCheckCall(const QString &callsign)
{
    forgetAnswersOfOldTables();
    PellumShared &s = pellumShared();
    const QString k = Slashed(callsign);
    // Both tests are needed. QuickCheckedCall is this control's memory, while QuickRecordCall
    // tells whose data the shared record holds, and another control may have overwritten it since.
    if (k == d->QuickCheckedCall && k == s.QuickRecordCall) {
        raiseCallDataOK();
        return false;
    }
    d->QuickCheckedCall = k;
    // Saves the full lookup before this check overwrites it, so that CheckCall can restore it
    // without a new search. It is saved once: after a lookup of K1ABC, a quick check of VP8ABC
    // saves K1ABC's record, and a further one of KA1ABC must not save VP8ABC's data under K1ABC.
    if (!s.LastCall.isEmpty() && k != s.LastCall &&
        (!s.HeldLastLookup || s.HeldLastLookup->call != s.LastCall))
        s.HeldLastLookup = PellumShared::HeldLookup{s.LastCall, s.Record, s.CallPart, s.PrefixPart};
    s.QuickRecordCall = k;
    d->tables.refresh();
    ParsedCall parsed = ParseCallsign(k, &d->tables);
    // Only the two parts are moved out; `written` is still needed for the call below.
    s.CallPart = std::move(parsed.callPart);
    s.PrefixPart = std::move(parsed.prefixPart);
    const bool notFound =
        QuickResolveEntities(d->tables, s.Record, parsed.written, s.CallPart, s.PrefixPart);
    raiseCallDataOK();
    return notFound;
}

qint16 PellumControl::GetQuickStatus(const QString &callsign, const QString &qsodate)
{
    QuickCheckCall(callsign);
    if (AtSeaWithoutEntity(d->tables, Slashed(callsign).toUpper()))
        return 0; // no entity on any date
    const PellumShared &s = pellumShared();
    // A designator decides the entity, so "DL/K1ABC" is looked up by date under DL and plain
    // "K1ABC" under its own call part.
    const QString key = s.PrefixPart.isEmpty() ? s.CallPart : s.PrefixPart;
    return LookupPrefixLinkByDate(d->tables, s.Record, key, qsodate);
}

// Gives the position getters a text that reads as a number even when no position is known.
static QString ZeroWhenEmpty(const QString &v)
{
    return v.isEmpty() ? QStringLiteral("0") : v;
}

QString PellumControl::GetQuickLatitude(const QString &callsign)
{
    QuickCheckCall(callsign);
    return ZeroWhenEmpty(pellumShared().Record.QuickLatitude);
}

QString PellumControl::GetQuickPrefixLatitude(const QString &callsign)
{
    QuickCheckCall(callsign);
    return ZeroWhenEmpty(pellumShared().Record.PrefixDXLatitude);
}

QString PellumControl::GetQuickLongitude(const QString &callsign)
{
    QuickCheckCall(callsign);
    return ZeroWhenEmpty(pellumShared().Record.QuickLongitude);
}

QString PellumControl::GetQuickPrefixLongitude(const QString &callsign)
{
    QuickCheckCall(callsign);
    return ZeroWhenEmpty(pellumShared().Record.PrefixDXLongitude);
}

QString PellumControl::GetQuickCountry(const QString &callsign)
{
    QuickCheckCall(callsign);
    return pellumShared().Record.QuickCountry;
}

QString PellumControl::GetQuickPrefixCountry(const QString &callsign)
{
    // An empty call returns before the check, so the shared record keeps what it holds.
    if (callsign.isEmpty())
        return {};
    QuickCheckCall(callsign);
    return pellumShared().Record.PrefixCountry;
}

QString PellumControl::GetQuickContinent(const QString &callsign)
{
    QuickCheckCall(callsign);
    return pellumShared().Record.QuickContinent;
}

QString PellumControl::GetQuickPrefixContinent(const QString &callsign)
{
    QuickCheckCall(callsign);
    return pellumShared().Record.PrefixContinent;
}

QString PellumControl::GetQuickMasterPrefix(const QString &callsign)
{
    QuickCheckCall(callsign);
    return pellumShared().Record.QuickMasterPrefix;
}

// The decimal text of an entity number; the numbers in use are made once
// and shared, so the windows' road builds no text per call.
static QString EntityNumberText(qint16 number)
{
    constexpr int kShared = 1024;
    // Built at the first use and kept. 291 answers with a copy that shares its text with the list,
    // while -1 or 1500 lies outside and gets a text of its own.
    static const QList<QString> texts = [] {
        QList<QString> out;
        out.reserve(kShared);
        for (int i = 0; i < kShared; ++i)
            out << QString::number(i);
        return out;
    }();
    return number >= 0 && number < kShared ? texts.at(number) : QString::number(number);
}

QString PellumControl::GetQuickDXCCNumber(const QString &callsign)
{
    QuickCheckCall(callsign);
    // An unresolved call stays unresolved: 0 is never turned into the USA.
    return EntityNumberText(pellumShared().Record.QuickDXCCNumber);
}

QString PellumControl::GetQuickPrefixDXCCNumber(const QString &callsign)
{
    QuickCheckCall(callsign);
    return EntityNumberText(pellumShared().Record.PrefixDXCCNumber);
}

QString PellumControl::GetQuickPrefixCQZone(const QString &callsign)
{
    QuickCheckCall(callsign);
    // A reference, so the tidied zone is written back: "5" stays in the record as "05" for later
    // readers.
    QString &zone = pellumShared().Record.PrefixCQZone;
    zone = TidyZone(zone);
    return zone;
}

QString PellumControl::GetQuickPrefixITUZone(const QString &callsign)
{
    QuickCheckCall(callsign);
    QString &zone = pellumShared().Record.PrefixITUZone;
    zone = TidyZone(zone);
    return zone;
}

QVariant PellumControl::ClearQuickCheckCall()
{
    // Clears this control's memory only. That is enough to force a new check, because the shortcut
    // in QuickCheckCall needs both texts to match.
    d->QuickCheckedCall.clear();
    return {};
}

// ---- Entity and prefix queries ----

QString PellumControl::GetCountryFromID(qint16 ID)
{
    // An unknown ID and a row without a country both give empty text, so the answer does not tell
    // them apart.
    const EntityRow *row = FreshEntity(d->tables, ID, false);
    return row ? row->country.value_or(QString()) : QString();
}

QString PellumControl::GetContinentFromID(qint16 ID)
{
    const EntityRow *row = FreshEntity(d->tables, ID, false);
    return row ? row->continent.value_or(QString()) : QString();
}

QString PellumControl::GetDXCCNumberFromID(qint16 ID)
{
    const EntityRow *row = FreshEntity(d->tables, ID, false);
    // Here the two cases differ: "0" means that there is no such row, empty text that the row has
    // no DXCC number.
    if (!row)
        return QStringLiteral("0");
    return row->dxcc ? QString::number(*row->dxcc) : QString();
}

QString PellumControl::GetCountryFromDXCC(qint16 DXCC)
{
    const EntityRow *row = FreshEntity(d->tables, DXCC, true);
    return row ? row->country.value_or(QString()) : QString();
}

QString PellumControl::GetContinentFromDXCC(qint16 DXCC)
{
    const EntityRow *row = FreshEntity(d->tables, DXCC, true);
    return row ? row->continent.value_or(QString()) : QString();
}

QString PellumControl::GetCQZoneFromDXCC(qint16 DXCC)
{
    const EntityRow *row = FreshEntity(d->tables, DXCC, true);
    return row ? TidyZone(row->cqZone.value_or(QString())) : QString();
}

QString PellumControl::GetITUZoneFromDXCC(qint16 DXCC)
{
    const EntityRow *row = FreshEntity(d->tables, DXCC, true);
    return row ? TidyZone(row->ituZone.value_or(QString())) : QString();
}

qint16 PellumControl::GetIsAmbiguousPrefix(const QString &callsign)
{
    QuickCheckCall(callsign);
    return AmbiguousPrefixCount(pellumShared().PrefixPart, callsign);
}

QString PellumControl::GetRealPrefix(const QString &callsign)
{
    QuickCheckCall(callsign);
    return pellumShared().PrefixPart;
}

QVariant PellumControl::GetPrefixWPX(const QString &callsign)
{
    QuickCheckCall(callsign);
    return pellumShared().Record.PrefixWPX;
}

QVariant PellumControl::GetPrefixMasterPrefix(const QString &callsign)
{
    QuickCheckCall(callsign);
    return pellumShared().Record.PrefixMasterPrefix;
}

// ---- Distance, bearing and grid squares ----

double PellumControl::bearing(const QVariant &lat1, const QVariant &lon1, double lat2, double lon2)
{
    // The first point comes in as a variant, so the trace shows it as it was set; it becomes a
    // number only for the calculation.
    if (pellumShared().Devel)
        WriteDataLog(QStringLiteral("MyLat: ") + lat1.toString() + QStringLiteral(" MyLon: ") +
                     lon1.toString() + QStringLiteral(" Lat: ") + PlainNumberText(lat2) +
                     QStringLiteral(" Lon: ") + PlainNumberText(lon2));
    return GreatCircleBearing(VariantNumber(lat1), VariantNumber(lon1), lat2, lon2);
}

void PellumControl::ComputeDXDistances()
{
    PellumShared &s = pellumShared();
    CallRecord &r = s.Record;
    const double homeLat = VariantNumber(s.HomeLatitude);
    const double homeLon = VariantNumber(s.HomeLongitude);
    double lat = 0;
    double lon = 0;
    // Without a position from the callbook the entity's position is used. It is also copied into
    // the record, so that getters such as GetDXDistance, which read DXLatitude, find it there.
    if (r.DXLatitude.isEmpty()) {
        lat = ReadLeadingNumber(r.QuickLatitude);
        lon = ReadLeadingNumber(r.QuickLongitude);
        r.DXLatitude = r.QuickLatitude;
        r.DXLongitude = r.QuickLongitude;
    } else {
        lat = ReadLeadingNumber(r.DXLatitude);
        lon = ReadLeadingNumber(r.DXLongitude);
    }
    const double plat = ReadLeadingNumber(r.PrefixDXLatitude);
    const double plon = ReadLeadingNumber(r.PrefixDXLongitude);
    // The prefix is worked out first because the call falls back on its results further down.
    if (!PositionMissing(plat, plon)) {
        const double miles = GreatCircleDistance(homeLat, homeLon, plat, plon);
        r.PrefixMilesToDX = miles;
        // The kilometres are derived from the miles with a fixed factor: 1000 miles are stored as
        // 1610.
        r.PrefixKmToDX = miles * 1.61;
        r.PrefixBearingToDX = bearing(s.HomeLatitude, s.HomeLongitude, plat, plon);
    } else {
        r.PrefixMilesToDX = r.PrefixKmToDX = r.PrefixBearingToDX = 0;
    }
    if (!PositionMissing(lat, lon)) {
        const double miles = GreatCircleDistance(homeLat, homeLon, lat, lon);
        r.MilesToDX = miles;
        r.KmToDX = miles * 1.61;
        r.BearingToDX = bearing(s.HomeLatitude, s.HomeLongitude, lat, lon);
    } else {
        // A call without a position takes over the figures of its prefix, which are 0 when that
        // has no position either.
        r.MilesToDX = r.PrefixMilesToDX;
        r.KmToDX = r.PrefixKmToDX;
        r.BearingToDX = r.PrefixBearingToDX;
    }
}

QVariant PellumControl::GetHomeDistance(const QVariant &latitude, const QVariant &longitude,
                                        bool MilesUnits)
{
    const double lat = VariantNumber(latitude);
    const double lon = VariantNumber(longitude);
    // A position off the globe, such as latitude 95, answers 0 and not an error, so the host
    // cannot tell it from a distance of nothing.
    if (std::fabs(lat) > 90 || std::fabs(lon) > 180)
        return 0;
    const PellumShared &s = pellumShared();
    const double miles = GreatCircleDistance(VariantNumber(s.HomeLatitude),
                                             VariantNumber(s.HomeLongitude), lat, lon);
    return MilesUnits ? miles : miles * 1.6;
}

QVariant PellumControl::GetDXLatitude(const QString &callsign)
{
    CheckCall(callsign);
    // This may be the entity's position and not the station's own: ComputeDXDistances fills it in
    // when the callbook has none.
    return ReadLeadingNumber(pellumShared().Record.DXLatitude);
}

QVariant PellumControl::GetPrefixDXLatitude(const QString &callsign)
{
    CheckCall(callsign);
    return ReadLeadingNumber(pellumShared().Record.PrefixDXLatitude);
}

QVariant PellumControl::GetDXLongitude(const QString &callsign)
{
    CheckCall(callsign);
    return ReadLeadingNumber(pellumShared().Record.DXLongitude);
}

QVariant PellumControl::GetPrefixDXLongitude(const QString &callsign)
{
    CheckCall(callsign);
    return ReadLeadingNumber(pellumShared().Record.PrefixDXLongitude);
}

QVariant PellumControl::GetDXDistance(const QString &callsign)
{
    CheckCall(callsign);
    const PellumShared &s = pellumShared();
    // Worked out from the present home position at each question. GetMilesToDX returns the value
    // stored at the lookup instead, so the two can differ once the home has changed.
    return HomeDistance(s, s.Record.DXLatitude, s.Record.DXLongitude);
}

QVariant PellumControl::GetPrefixDXDistance(const QString &callsign)
{
    CheckCall(callsign);
    const PellumShared &s = pellumShared();
    return HomeDistance(s, s.Record.PrefixDXLatitude, s.Record.PrefixDXLongitude);
}

QVariant PellumControl::GetDXBearing(const QString &callsign)
{
    CheckCall(callsign);
    const PellumShared &s = pellumShared();
    const CallRecord &r = s.Record;
    if (r.DXLatitude.isEmpty() || r.DXLongitude.isEmpty())
        return 0;
    return bearing(s.HomeLatitude, s.HomeLongitude, ReadLeadingNumber(r.DXLatitude),
                   ReadLeadingNumber(r.DXLongitude));
}

QVariant PellumControl::GetPrefixDXBearing(const QString &callsign)
{
    CheckCall(callsign);
    const PellumShared &s = pellumShared();
    const CallRecord &r = s.Record;
    if (r.PrefixDXLatitude.isEmpty() || r.PrefixDXLongitude.isEmpty())
        return 0;
    return bearing(s.HomeLatitude, s.HomeLongitude, ReadLeadingNumber(r.PrefixDXLatitude),
                   ReadLeadingNumber(r.PrefixDXLongitude));
}

QVariant PellumControl::GetBearingFromLatLon(const QVariant &StartLat, const QVariant &StartLon,
                                             const QVariant &EndLat, const QVariant &EndLon)
{
    return bearing(StartLat, StartLon, VariantNumber(EndLat), VariantNumber(EndLon));
}

QVariant PellumControl::GetPrefixBearingFromLatLon(const QVariant &StartLat,
                                                   const QVariant &StartLon, const QVariant &EndLat,
                                                   const QVariant &EndLon)
{
    return GetBearingFromLatLon(StartLat, StartLon, EndLat, EndLon);
}

QString PellumControl::GetMilesToDX(const QString &callsign)
{
    CheckCall(callsign);
    return NumberText(VariantNumber(pellumShared().Record.MilesToDX));
}

QString PellumControl::GetPrefixMilesToDX(const QString &callsign)
{
    CheckCall(callsign);
    return NumberText(VariantNumber(pellumShared().Record.PrefixMilesToDX));
}

QString PellumControl::GetKmToDX(const QString &callsign)
{
    CheckCall(callsign);
    return NumberText(VariantNumber(pellumShared().Record.KmToDX));
}

QString PellumControl::GetPrefixKmToDX(const QString &callsign)
{
    CheckCall(callsign);
    return NumberText(VariantNumber(pellumShared().Record.PrefixKmToDX));
}

QString PellumControl::GetBearingToDX(const QString &callsign)
{
    CheckCall(callsign);
    return NumberText(VariantNumber(pellumShared().Record.BearingToDX));
}

QString PellumControl::GetPrefixBearingToDX(const QString &callsign)
{
    CheckCall(callsign);
    return NumberText(VariantNumber(pellumShared().Record.PrefixBearingToDX));
}

QString PellumControl::GetGridLocator(const QVariant &longitude, const QVariant &latitude)
{
    // Longitude comes first here. Both arguments are variants, so a swapped pair would compile and
    // give another square.
    return GridLocator(VariantNumber(longitude), VariantNumber(latitude));
}

// ---- Sunrise, sunset and daylight ----

void PellumControl::computeSunTimes(const QString &callsign)
{
    PellumShared &s = pellumShared();
    // Keeps the call as the host wrote it, because GetSunrise and GetSunset compare with the
    // unchanged text.
    s.SunCall = callsign;
    CheckCall(callsign);
    CallRecord &r = s.Record;
    // Offset and position are rounded to whole numbers, a half going to the even neighbour: 2.5
    // gives 2 and 3.5 gives 4. The clamp bounds the value before it is narrowed to int.
    const auto offset = static_cast<int>(
        std::clamp<long long>(RoundHalfEven(ReadLeadingNumber(r.HoursOffset)), -32768, 32767));
    const auto lat = static_cast<int>(
        std::clamp<long long>(RoundHalfEven(ReadLeadingNumber(r.DXLatitude)), -90, 90));
    const auto lon = static_cast<int>(
        std::clamp<long long>(RoundHalfEven(ReadLeadingNumber(r.DXLongitude)), -100000, 100000));
    const SunTimes t = CalcSunriseSunset(s.Clock().date(), offset, lat, lon);
    s.SunCrossingFound = t.crossingFound;
    s.SunriseFound = t.sunrise.has_value();
    s.SunsetFound = t.sunset.has_value();
    s.SunUpAllDay = t.upAllDay;
    // A time that was not found leaves the record's text as it is, so readers must go by
    // SunriseFound and SunsetFound and not by the text.
    if (t.sunrise)
        r.Sunrise = PlainNumberText(*t.sunrise);
    if (t.sunset)
        r.Sunset = PlainNumberText(*t.sunset);
    // Kept apart from the record, because a check of another call overwrites that, while
    // GetSunrise and GetSunset may answer later without a new check.
    s.SunCallSunrise = r.Sunrise;
    s.SunCallSunset = r.Sunset;
}

QString PellumControl::GetSunrise(const QString &callsign)
{
    PellumShared &s = pellumShared();
    // The sunrise and the sunset of one call cost a single calculation, whichever is asked first.
    if (callsign != s.SunCall)
        computeSunTimes(callsign);
    return s.SunriseFound ? s.SunCallSunrise : QStringLiteral("not found");
}

QString PellumControl::GetSunset(const QString &callsign)
{
    PellumShared &s = pellumShared();
    if (callsign != s.SunCall)
        computeSunTimes(callsign);
    // A day with a single crossing has no sunset of its own.
    return s.SunsetFound ? s.SunCallSunset : QStringLiteral("not found");
}

bool PellumControl::GetIsNowDaylight(const QString &callsign)
{
    PellumShared &s = pellumShared();
    const QTime now = s.Clock().time();
    // Hours with a fraction, to match the sun times: 18:30 becomes 18.5.
    const double hours = now.hour() + now.minute() / 60.0;
    // Runs at each question, even for the call asked last, so the times belong to the present
    // date.
    computeSunTimes(callsign);
    // With no crossing the sun stays up or down for the whole day, and SunUpAllDay tells which.
    if (!s.SunCrossingFound)
        return s.SunUpAllDay;
    const double rise = ReadLeadingNumber(s.SunCallSunrise);
    // With no sunset, daylight lasts from the rise to the end of the day: a rise at 3.0 makes 18.5
    // daylight.
    if (!s.SunsetFound)
        return hours > rise;
    return hours > rise && hours < ReadLeadingNumber(s.SunCallSunset);
}

QVariant PellumControl::GetPrefixHoursOffset(const QString &callsign)
{
    // QuickCheckCall answers true when no entity was found, so this is the unresolved case. The
    // offset read below belongs to the call's entity slots; the prefix set has none.
    if (QuickCheckCall(callsign))
        return 0;
    return ReadLeadingNumber(pellumShared().Record.PrefixHoursOffset);
}

// ---- Per-call record ----

QString PellumControl::GetQSLManager(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::QSLManager);
}

QString PellumControl::GetLicenseClass(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::LicenseClass);
}

QString PellumControl::GetLicenseType(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::LicenseType);
}

QString PellumControl::GetFirstName(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::FirstName);
}

QString PellumControl::GetMiddleName(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::MiddleName);
}

QString PellumControl::GetLastname(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::Lastname);
}

QString PellumControl::GetNameSuffix(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::NameSuffix);
}

QString PellumControl::GetStreet(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::Street);
}

QString PellumControl::GetReciprocalAddress(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::ReciprocalAddress);
}

QString PellumControl::GetAlienAddress(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::AlienAddress);
}

QString PellumControl::GetCity(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::City);
}

QString PellumControl::GetPostalCode(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::PostalCode);
}

QString PellumControl::GetBirthDate(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::BirthDate);
}

QString PellumControl::GetDateFirstIssue(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::DateFirstIssue);
}

QString PellumControl::GetExpirationDate(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::ExpirationDate);
}

QString PellumControl::GetProcessDate(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::ProcessDate);
}

QString PellumControl::GetLast(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::Last);
}

QString PellumControl::GetMode(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::Mode);
}

QString PellumControl::GetFrequency(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::Frequency);
}

QString PellumControl::GetCounty(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::County);
}

QString PellumControl::GetHoursOffset(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::HoursOffset);
}

QString PellumControl::GetGridSquare(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::GridSquare);
}

QString PellumControl::GetIOTA(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::IOTA);
}

QString PellumControl::GetTrustee(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::Trustee);
}

QString PellumControl::GetAreaCode(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::AreaCode);
}

QString PellumControl::GetPreviousCall(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::PreviousCall);
}

QString PellumControl::GetPreviousClass(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::PreviousClass);
}

QString PellumControl::GetTransactionType(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::TransactionType);
}

QString PellumControl::GetEmailAddress(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::EmailAddress);
}

QString PellumControl::GetURL(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::URL);
}

QString PellumControl::GetVanityFlag(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::VanityFlag);
}

QString PellumControl::GetFAXNumber(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::FAXNumber);
}

QString PellumControl::GetComment(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::Comment);
}

QString PellumControl::GetQTH(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::QTH);
}

QString PellumControl::GetAddress(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::Address);
}

QString PellumControl::GetCountryAbbreviation(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::CountryAbbreviation);
}

QString PellumControl::GetPrefixCountryAbbreviation(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::PrefixCountryAbbreviation);
}

QString PellumControl::GetFullName(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::FullName);
}

QString PellumControl::GetCountry(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::Country);
}

QString PellumControl::GetPrefixCountry(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::PrefixCountry);
}

QString PellumControl::GetContinent(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::Continent);
}

QString PellumControl::GetPrefixContinent(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::PrefixContinent);
}

// Answers the country's name, the same field as GetCountry; the number comes from GetDXCCNumber.
QString PellumControl::GetDXCC(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::Country);
}

QString PellumControl::GetPrefixDXCC(const QString &callsign)
{
    return fieldAfterCheck(callsign, &CallRecord::PrefixCountry);
}

qint16 PellumControl::GetDXCCNumber(const QString &callsign)
{
    CheckCall(callsign);
    // For a ship at sea without an entity this is 0, because endDispatch resets it. The prefix's
    // number is not reset there.
    return pellumShared().Record.DXCCNumber;
}

qint16 PellumControl::GetPrefixDXCCNumber(const QString &callsign)
{
    CheckCall(callsign);
    return pellumShared().Record.PrefixDXCCNumber;
}

QString PellumControl::GetCQZone(const QString &callsign)
{
    // A source on this computer reads the call again; a web one answers
    // with what LookupLater brought.
    if (!AsksTheWeb(SourceFor(callsign)))
        pellumShared().LastCall.clear();
    CheckCall(callsign);
    return RecordCQZone();
}

QString PellumControl::GetITUZone(const QString &callsign)
{
    CheckCall(callsign);
    return RecordITUZone();
}

bool PellumControl::HoldsLookup(const QString &callsign) const
{
    // LastCall is empty while no lookup is held, so without the first test an empty call would
    // count as looked up.
    return !callsign.isEmpty() && Slashed(callsign) == pellumShared().LastCall;
}

bool PellumControl::AnswersAtOnce(const QString &callsign)
{
    if (HoldsLookup(callsign))
        return true;
    PellumShared &s = pellumShared();
    // SourceFor runs a quick check, which writes to the shared record, so it is reached only when
    // no request is under way. A call already held has been answered above in either case.
    if (s.LookupRequestInFlight)
        return false;
    return !AsksTheWeb(SourceFor(callsign));
}

// Not a plain query: the quick check replaces the shared parts and the entity data in the record.
// QuickCheckCall saves the last full lookup first, and CheckCall puts it back when that call is
// asked for again.
qint16 PellumControl::SourceFor(const QString &callsign)
{
    const PellumShared &s = pellumShared();
    const qint16 n = GetQuickDXCCNumber(Slashed(callsign)).toShort();
    return IsUnitedStates(n) ? s.CDSource : s.CDDXSource;
}

// Decides whether CheckCall answers before the callbook does. Source 8 without a connection is not
// a web source here, so it is searched at once.
bool PellumControl::AsksTheWeb(qint16 source)
{
    // QRZ, and the station site while connected.
    return source == 7 || (source == 8 && pellumShared().WebConnected);
}

QString PellumControl::RecordCQZone()
{
    CallRecord &r = pellumShared().Record;
    // The callback ignores its argument, as both ways to it use the prefix's number. The result is
    // stored, so the record's zone changes even though this reads like a getter.
    r.CQZone = WorkOutZone(r.PrefixCQZone, QStringLiteral("03/04/05"), r.PrefixDXCCNumber,
                           CQZoneFromState(r.State),
                           [this, &r](bool) { return GetCQZoneFromDXCC(r.PrefixDXCCNumber); });
    return r.CQZone;
}

QString PellumControl::RecordITUZone()
{
    CallRecord &r = pellumShared().Record;
    // The entity number depends on the way here: after a state without a zone it is the prefix's,
    // which is 291 then, and otherwise the number of the call itself.
    r.ITUZone =
        WorkOutZone(r.PrefixITUZone, QStringLiteral("06/07/08"), r.PrefixDXCCNumber,
                    ITUZoneFromState(r.State), [this, &r](bool stateStep) {
                        return GetITUZoneFromDXCC(stateStep ? r.PrefixDXCCNumber : r.DXCCNumber);
                    });
    return r.ITUZone;
}

QString PellumControl::GetPrefixCQZone(const QString &callsign)
{
    CheckCall(callsign);
    // Tidied in place, as in the quick getter, so the record keeps the two-digit form.
    QString &zone = pellumShared().Record.PrefixCQZone;
    zone = TidyZone(zone);
    return zone;
}

QString PellumControl::GetPrefixITUZone(const QString &callsign)
{
    CheckCall(callsign);
    QString &zone = pellumShared().Record.PrefixITUZone;
    zone = TidyZone(zone);
    return zone;
}

QString PellumControl::GetState(const QString &callsign)
{
    // Makes beginCheck, beginDispatch and endDispatch add lines about the state, though only while
    // Devel is on. It is switched off after the check, so other getters do not trace it.
    d->StateTrace = true;
    if (pellumShared().Devel)
        WriteDataLog(QStringLiteral("Getting state for ") + callsign);
    CheckCall(callsign);
    d->StateTrace = false;
    return pellumShared().Record.State;
}

QString PellumControl::GetBiography(const QString &callsign)
{
    // A source on this computer reads the call again with its biography; a
    // web one answers with what LookupLater brought.
    if (!AsksTheWeb(SourceFor(callsign)))
        pellumShared().LastCall = QStringLiteral("xyzzy");
    // With LastCall changed, the shortcut in CheckCall does not match and the source is searched
    // again; endCheck then sets LastCall to this call.
    CheckCall(callsign);
    return pellumShared().Record.Biography;
}

QString PellumControl::GetPhoto(const QString &callsign)
{
    CheckCall(callsign);
    return pellumShared().Record.Photo;
}

// Works from the state alone: no call is checked and the shared record stays as it is.
QString PellumControl::GetCQZoneFromST(const QString &sState)
{
    return CQZoneFromState(sState);
}

QString PellumControl::GetITUZoneFromST(const QString &sState)
{
    return ITUZoneFromState(sState);
}

} // namespace velorin::calldata
