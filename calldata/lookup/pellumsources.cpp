// The callbook sources of a lookup: choosing them, searching them and
// mapping their answers into the record.
#include "calldata/lookup/addresstext.h"
#include "calldata/lookup/callbookanswers.h"
#include "calldata/lookup/callbooklibraries.h"
#include "calldata/lookup/pellumcontrolimpl.h"
#include "calldata/lookup/pellumshared.h"
#include "platform/httpclient.h"
#include "platform/privatefile.h"

#include <QDir>
#include <QFile>
#include <QPointer>

namespace velorin::calldata {

namespace {

struct SourceWord
{
    const char *word;
    qint16 code;
};

const SourceWord SourceWords[] = {
    {"RAC CDROM", 1},        {"HAMCALL CDROM", 2},
    {"QRZ CDROM", 3},        {"QRZ VIA INTERNET", 4},
    {"QRZ SUBSCRIPTION", 7}, {"SENDORA SUBSCRIPTION", 8},
    {"FCC VIA INTERNET", 5}, {"FCC", 6},
};

qint16 SourceCode(const QString &word)
{
    const QString upper = word.toUpper();
    for (const SourceWord &w : SourceWords)
        if (upper == QLatin1String(w.word))
            return w.code;
    return 0;
}

// What a lookup must get back when another lookup ran while it waited.
struct LookupSnapshot
{
    CallRecord record;
    QString callPart, prefixPart, answerText, dataSource, lastCall, callbookDrive, quickCall;
    std::optional<PellumShared::HeldLookup> held;

    static LookupSnapshot take(const PellumShared &s)
    {
        return {s.Record,   s.CallPart,      s.PrefixPart,      s.AnswerText,    s.DataSource,
                s.LastCall, s.CallbookDrive, s.QuickRecordCall, s.HeldLastLookup};
    }
    void restore(PellumShared &s) const
    {
        s.Record = record;
        s.QuickRecordCall = quickCall;
        s.HeldLastLookup = held;
        s.CallPart = callPart;
        s.PrefixPart = prefixPart;
        s.AnswerText = answerText;
        s.DataSource = dataSource;
        s.LastCall = lastCall;
        s.CallbookDrive = callbookDrive;
    }
};

// Takes a source's code; 1, with no data source left ("None"), for a
// source it does not know.
qint16 TakeSource(const QString &source, qint16 &code, QString &name)
{
    code = SourceCode(source);
    if (code != 0)
        return 0;
    name = QStringLiteral("None");
    return 1;
}

} // namespace

platform::HttpClient::Options WebOptions()
{
    const PellumShared &s = pellumShared();
    platform::HttpClient::Options o;
    o.connectTimeoutMs = s.WebConnectTimeoutMs;
    o.totalTimeoutMs = s.WebTotalTimeoutMs;
    return o;
}

FetchText TextFetcher(const std::atomic<bool> &abort, const platform::HttpClient::Options &options)
{
    return [&abort, options](const QString &url) {
        if (abort)
            return QString();
        return QString::fromUtf8(platform::HttpClient::fetch(url, options, abort).body);
    };
}

void PellumControl::setServiceHosts(const ServiceHosts &hosts)
{
    pellumShared().Hosts = hosts;
}

void PellumControl::setWebTimeouts(int connectMs, int totalMs)
{
    pellumShared().WebConnectTimeoutMs = connectMs;
    pellumShared().WebTotalTimeoutMs = totalMs;
}

qint16 PellumControl::SetCDSource(const QString &source)
{
    PellumShared &s = pellumShared();
    return TakeSource(source, s.CDSource, s.DataSource);
}

qint16 PellumControl::SetCDDXSource(const QString &source)
{
    PellumShared &s = pellumShared();
    return TakeSource(source, s.CDDXSource, s.DXDataSource);
}

QString PellumControl::GetDataSource()
{
    return pellumShared().DataSource;
}

QString PellumControl::GetDXDataSource()
{
    return pellumShared().DXDataSource;
}

QString PellumControl::GetDataStatus(const QString &callsign)
{
    PellumShared &s = pellumShared();
    if (s.Record.DataStatus.isEmpty())
        s.Record.DataStatus = QStringLiteral("OK");
    WriteDataLog(QStringLiteral("GetDataStatus call: ") + callsign);
    CheckCall(callsign);
    return pellumShared().Record.DataStatus;
}

QString PellumControl::GetCallsign(const QString &callsign)
{
    CheckCall(callsign);
    return pellumShared().CallPart;
}

QVariant PellumControl::ClearCDCall()
{
    return {};
}

bool PellumControl::GetLocalFCCStatus()
{
    return d->LocalFCCStatus;
}

void PellumControl::searchSource(qint16 source, bool *error)
{
    PellumShared &s = pellumShared();
    CallRecord &r = s.Record;
    const QByteArray drive = s.CallbookDrive.toLocal8Bit();
    switch (source) {
    case 1: {
        QByteArray buffer(401, ' ');
        qint16 code = 0;
        s.DataSource = QStringLiteral("Radio Amateur Callbook");
        if (callbooklibraries::sGetCallInfo(drive + '/', d->RequestCall.toLower().toLocal8Bit(),
                                            buffer, code)) {
            *error = code != 0;
            r.DataStatus = CDStatusText(code);
        } else {
            *error = true;
            r.DataStatus = QStringLiteral("Radio Amateur Callbook not installed.");
        }
        break;
    }
    case 2: {
        QByteArray buffer(401, ' ');
        const auto found = callbooklibraries::LookupCallSign(
            drive + "/ham0/", d->RequestCall.toLocal8Bit(), 400, buffer);
        *error = !found || *found <= 0;
        s.DataSource = QStringLiteral("HamCall");
        if (!found)
            r.DataStatus = QStringLiteral("HamCall not installed.");
        break;
    }
    case 3: {
        QByteArray buffer(256, ' ');
        const bool loaded =
            callbooklibraries::QRZInit(drive).has_value() &&
            callbooklibraries::QRZSearch(1, d->RequestCall.toLower().toLocal8Bit(), buffer)
                .has_value();
        s.DataSource = QStringLiteral("QRZ CDROM");
        if (!loaded)
            r.DataStatus = QStringLiteral("QRZ CDROM not installed.");
        break;
    }
    case 6: {
        if (!d->LocalFCCStatus) {
            // A callbook drive is a Windows drive letter: no such folder here.
            d->FCCDatabasePath = s.CallbookDrive + QStringLiteral("/FCC Data/FCCData.db");
            if (s.Devel)
                WriteDataLog(QStringLiteral("FCC Path: ") + d->FCCDatabasePath);
            s.DataSource = QStringLiteral("FCC CD Not Available");
            break;
        }
        const bool found = d->fcc.locate(d->RequestCall);
        *error = !found;
        s.AnswerText = found ? QStringLiteral("x") : QString();
        if (s.Devel)
            WriteDataLog((found ? QStringLiteral("FCC mdb record found for: ")
                                : QStringLiteral("FCC mdb record NOT found for: ")) +
                         d->RequestCall);
        s.DataSource = QStringLiteral("FCC via Velorin");
        break;
    }
    default: // 4 and 5 search nothing; the web sources are asked by LookupLater
        break;
    }
}

std::optional<PellumControl::WebLookup> PellumControl::webLookup(qint16 source, bool skipBiography)
{
    PellumShared &s = pellumShared();
    const auto options = WebOptions();
    if (source == 7) {
        // A stop ends the request under way; a lookup asked after it is a
        // request of its own (with the key held, a stop still standing would
        // end every later one silently).
        d->WebStopped = false;
        QrzRequest q;
        q.base = s.Hosts.qrz;
        q.fileBase = s.Hosts.qrzFiles;
        q.user = s.MyCall;
        q.password = s.QRZPassword;
        q.key = s.QRZSessionKey;
        q.call = d->RequestCall;
        q.skipBiography = skipBiography;
        q.stopped = d->WebStopped;
        q.devel = s.Devel;
        q.sessionTrace = d->qrzSessionTrace;
        auto outcome = std::make_shared<QrzOutcome>();
        WebLookup w;
        w.work = [q, outcome, options](const std::atomic<bool> &abort) {
            *outcome = RunQrzRequests(q, TextFetcher(abort, options));
        };
        w.apply = [this, outcome, skipBiography](bool *error, QString *address) {
            PellumShared &s = pellumShared();
            s.RecordWithoutBiography = skipBiography;
            s.QRZSessionKey = outcome->key;
            s.AnswerText = outcome->answer;
            d->BioText = outcome->bioText;
            *error = outcome->error;
            *address = outcome->lastAddress;
            if (!outcome->dataSource.isEmpty())
                s.DataSource = outcome->dataSource;
            if (s.Devel)
                for (const QString &line : outcome->trace)
                    WriteDataLog(line);
            d->qrzSessionTrace = outcome->sessionTrace;
            if (!outcome->session.isEmpty()) {
                QFile session(s.DataRoot + QStringLiteral("/Logs/QRZ_Session.txt"));
                if (platform::OpenPrivateFile(session, QIODevice::Append))
                    for (const QString &line : outcome->session)
                        session.write(line.toUtf8() + "\r\n");
            }
            if (outcome->connectionError && !d->WebStopped)
                emit WebStatus(QStringLiteral("Connection error."));
        };
        return w;
    }
    if (source == 8 && s.WebConnected) {
        d->WebStopped = false;
        const QString base = s.Hosts.site;
        const QString call = d->RequestCall;
        auto outcome = std::make_shared<SiteOutcome>();
        WebLookup w;
        w.work = [base, call, outcome, options](const std::atomic<bool> &abort) {
            *outcome = RunSiteRequest(base, call, TextFetcher(abort, options));
        };
        w.apply = [outcome](bool *error, QString *address) {
            PellumShared &s = pellumShared();
            s.RecordWithoutBiography = false;
            s.AnswerText = outcome->answer;
            *error = outcome->error;
            *address = outcome->address;
            if (!outcome->dataSource.isEmpty())
                s.DataSource = outcome->dataSource;
        };
        return w;
    }
    return std::nullopt;
}

void PellumControl::LookupLater(const QString &callsign, bool skipBiography,
                                std::function<void()> done)
{
    PellumShared &s = pellumShared();
    // One request at a time: this lookup follows the one that is out.
    if (s.LookupRequestInFlight) {
        s.LookupsWaiting.push_back({this, callsign, skipBiography, std::move(done)});
        return;
    }
    forgetAnswersOfOldTables();
    const QString k = Slashed(callsign);
    // The call looked up last answers from its record, unless the biography
    // is asked now and the record came without it.
    if (k == s.LastCall && (skipBiography || !s.RecordWithoutBiography)) {
        raiseCallDataOK();
        if (done)
            done();
        return;
    }
    const QString parsed = beginCheck(k);
    const qint16 source = beginDispatch(k);
    std::optional<WebLookup> web = webLookup(source, skipBiography);
    if (!web) {
        // A source on this computer (or none) answers at once.
        s.RecordWithoutBiography = false;
        bool error = false;
        QString address;
        searchOrClear(source, &error);
        endDispatch(k, source, error, address);
        endCheck(k, parsed, 0);
        if (done)
            done();
        return;
    }
    // Quick checks and lookups of other windows may run while the request is
    // out; this lookup goes on from the state it had, never from theirs.
    const LookupSnapshot before = LookupSnapshot::take(s);
    s.LookupRequestInFlight = true;
    d->lookupRequestPending = true;
    d->qrzWeb.start(std::move(web->work),
                    [this, before, apply = std::move(web->apply), k, parsed, source,
                     requestCall = d->RequestCall, done = std::move(done)] {
                        PellumShared &shared = pellumShared();
                        d->lookupRequestPending = false;
                        shared.LookupRequestInFlight = false;
                        before.restore(shared);
                        d->RequestCall = requestCall;
                        bool error = false;
                        QString address;
                        apply(&error, &address);
                        endDispatch(k, source, error, address);
                        endCheck(k, parsed, 0);
                        // Sun times worked out while the answer was out had no place.
                        shared.SunCall.clear();
                        if (done)
                            done();
                        StartWaitingLookups();
                    });
}

void PellumControl::StartWaitingLookups()
{
    PellumShared &s = pellumShared();
    // Those that answer at once make way for the next at once.
    while (!s.LookupRequestInFlight && !s.LookupsWaiting.empty()) {
        WaitingLookup next = std::move(s.LookupsWaiting.front());
        s.LookupsWaiting.pop_front();
        if (next.control)
            next.control->LookupLater(next.callsign, next.skipBiography, std::move(next.done));
    }
}

bool PellumControl::mapAnswer(qint16 source)
{
    PellumShared &s = pellumShared();
    CallRecord &r = s.Record;
    switch (source) {
    case 6:
        d->fcc.map(r, [this](int zip, QString *lat, QString *lon) {
            return d->stations.zipPosition(zip, lat, lon);
        });
        if (s.Devel)
            WriteDataLog(QStringLiteral("FCC record first name: ") + r.FirstName);
        return true;
    case 7:
        return MapQrzAnswer(r, s.AnswerText, d->BioText);
    case 8:
        return MapSiteAnswer(r, s.AnswerText);
    default: // the CD-ROM libraries never load here, so nothing comes to map
        return false;
    }
}

void PellumControl::commonEnd()
{
    PellumShared &s = pellumShared();
    if (s.Devel && d->StateTrace) {
        WriteDataLog(QStringLiteral("State 1 cdState = ") + s.Record.State);
        WriteDataLog(QStringLiteral("State 2 cdState = ") + s.Record.State);
    }
    raiseCallDataOK();
    s.Record.Address = MailingLabel(s.Record, d->RequestCall);
}

} // namespace velorin::calldata
