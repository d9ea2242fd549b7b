#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

namespace velorin::calldata {

struct CallRecord;

// The text between the first "<name>" and the first "</name>" after it; empty
// when either is missing. Case counts; entities are not decoded.
QString GetXmlTagValue(const QString &answer, const QString &name);

// "E" Extra, "A" Advanced, "G" General, "P" Technician Plus, "T" Technician,
// "N" Novice; any other text comes back unchanged.
QString LicenseWord(const QString &letter);

// "key=value&key=value" with every value percent-encoded.
QString EncodedQuery(const QList<QPair<QString, QString>> &items);

// Empties the fields a callbook answer fills, so that a lookup which finds
// nothing never keeps the previous station's name, address or position.
void ClearCallbookFields(CallRecord &r);

// The mailing label composed at the end of every mapped answer.
QString MailingLabel(const CallRecord &r, const QString &requestCall);

// Maps a QRZ XML answer; false when the answer says the call is not in the
// database (DataStatus is set and nothing else is written).
bool MapQrzAnswer(CallRecord &r, const QString &answer, const QString &bioText);

// Maps a station web site answer; false as above.
bool MapSiteAnswer(CallRecord &r, const QString &answer);

// The body of a GET, or empty when it failed or was stopped.
using FetchText = std::function<QString(const QString &url)>;

// The QRZ request half. Runs off the window thread: everything it needs is
// copied in, everything it found comes back.
struct QrzRequest
{
    QString base, fileBase;
    QString user, password, key, call;
    bool skipBiography = true;
    bool stopped = false;
    bool devel = false;        // the callsign query starts the session trace
    bool sessionTrace = false; // started by an earlier lookup
};

struct QrzOutcome
{
    QString answer, bioText, key;
    QString dataSource;
    QString lastAddress; // secrets masked
    QStringList trace;   // secrets masked
    QStringList session; // request lines for the session trace, masked
    bool sessionTrace = false;
    bool error = false;
    bool connectionError = false;
};

QrzOutcome RunQrzRequests(const QrzRequest &request, const FetchText &fetch);

struct SiteOutcome
{
    QString answer, dataSource, address;
    bool error = false;
};

SiteOutcome RunSiteRequest(const QString &base, const QString &call, const FetchText &fetch);

} // namespace velorin::calldata
