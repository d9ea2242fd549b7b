#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace velorin::calldata {

struct CallRecord;
struct ServiceHosts;

// Where a control instance looks for its data and log folders.
struct PellumEnvironment
{
    QString documentsFolder;
    QString ownFolder;
    // The data folder the host program chose, when it chose one: the
    // control then reads its databases there and writes its logs to its
    // Logs folder, whatever the two folders above would give.
    QString dataFolder;

    // The user's documents folder and the program's folder.
    static PellumEnvironment fromSystem();
};

// The callsign control: entity, zones, position, distance, bearing and sun
// times of a call, from the band-plan tables and the callbook sources. All
// instances of a process share their settings and the record of the call
// looked up last.
class PellumControl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString version READ GetVersion CONSTANT)

public:
    explicit PellumControl(QObject *parent = nullptr);
    explicit PellumControl(const PellumEnvironment &environment, QObject *parent = nullptr);
    ~PellumControl() override;

    // Host, settings and connection.
    Q_INVOKABLE QVariant SetVelorinPath(const QString &spath);
    Q_INVOKABLE qint16 SetCDDrive(const QString &Drive);
    Q_INVOKABLE qint16 SetCDDXDrive(const QString &Drive);
    Q_INVOKABLE qint16 SetHomeLatitude(const QVariant &latitude);
    Q_INVOKABLE QVariant SetHomeLongitude(const QVariant &longitude);
    Q_INVOKABLE qint16 SetMyCall(const QString &callsign);
    Q_INVOKABLE qint16 SetQRZPassword(const QString &Password);
    Q_INVOKABLE bool SetSpecialCall(const QString &callsign);
    Q_INVOKABLE bool RemoteConnected();
    Q_INVOKABLE qint16 GetPingTest(const QString &Address);
    Q_INVOKABLE qint16 TestConnection(const QString &url, const QString &Port,
                                      const QString &Length, const QString &Request);
    Q_INVOKABLE qint16 StopWeb();
    Q_INVOKABLE qint16 SetWebConnectionStatus(bool Connected);
    Q_INVOKABLE qint16 LocalTestConnection();
    Q_INVOKABLE QString GetVersion() const;
    Q_INVOKABLE qint16 SetDevel(bool devel);

    // Quick prefix check.
    Q_INVOKABLE qint16 GetQuickStatus(const QString &callsign, const QString &qsodate);
    Q_INVOKABLE QString GetQuickLatitude(const QString &callsign);
    Q_INVOKABLE QString GetQuickPrefixLatitude(const QString &callsign);
    Q_INVOKABLE QString GetQuickLongitude(const QString &callsign);
    Q_INVOKABLE QString GetQuickPrefixLongitude(const QString &callsign);
    Q_INVOKABLE QString GetQuickCountry(const QString &callsign);
    Q_INVOKABLE QString GetQuickPrefixCountry(const QString &callsign);
    Q_INVOKABLE QString GetQuickContinent(const QString &callsign);
    Q_INVOKABLE QString GetQuickPrefixContinent(const QString &callsign);
    Q_INVOKABLE QString GetQuickMasterPrefix(const QString &callsign);
    Q_INVOKABLE QString GetQuickDXCCNumber(const QString &callsign);
    Q_INVOKABLE QString GetQuickPrefixDXCCNumber(const QString &callsign);
    Q_INVOKABLE QString GetQuickPrefixCQZone(const QString &callsign);
    Q_INVOKABLE QString GetQuickPrefixITUZone(const QString &callsign);
    Q_INVOKABLE QVariant ClearQuickCheckCall();

    // Entity and prefix queries.
    Q_INVOKABLE QString GetCountryFromID(qint16 ID);
    Q_INVOKABLE QString GetCountryFromDXCC(qint16 DXCC);
    Q_INVOKABLE QString GetContinentFromDXCC(qint16 DXCC);
    Q_INVOKABLE QString GetCQZoneFromDXCC(qint16 DXCC);
    Q_INVOKABLE QString GetITUZoneFromDXCC(qint16 DXCC);
    Q_INVOKABLE QString GetDXCCNumberFromID(qint16 ID);
    Q_INVOKABLE QString GetContinentFromID(qint16 ID);
    Q_INVOKABLE qint16 GetIsAmbiguousPrefix(const QString &callsign);
    Q_INVOKABLE QString GetRealPrefix(const QString &callsign);
    Q_INVOKABLE QVariant GetPrefixWPX(const QString &callsign);
    Q_INVOKABLE QVariant GetPrefixMasterPrefix(const QString &callsign);

    // Distance, bearing and grid squares.
    Q_INVOKABLE QVariant GetHomeDistance(const QVariant &latitude, const QVariant &longitude,
                                         bool MilesUnits);
    Q_INVOKABLE QVariant GetDXLatitude(const QString &callsign);
    Q_INVOKABLE QVariant GetPrefixDXLatitude(const QString &callsign);
    Q_INVOKABLE QVariant GetDXLongitude(const QString &callsign);
    Q_INVOKABLE QVariant GetPrefixDXLongitude(const QString &callsign);
    Q_INVOKABLE QVariant GetDXDistance(const QString &callsign);
    Q_INVOKABLE QVariant GetPrefixDXDistance(const QString &callsign);
    Q_INVOKABLE QVariant GetBearingFromLatLon(const QVariant &StartLat, const QVariant &StartLon,
                                              const QVariant &EndLat, const QVariant &EndLon);
    Q_INVOKABLE QVariant GetPrefixBearingFromLatLon(const QVariant &StartLat,
                                                    const QVariant &StartLon,
                                                    const QVariant &EndLat, const QVariant &EndLon);
    Q_INVOKABLE QVariant GetDXBearing(const QString &callsign);
    Q_INVOKABLE QVariant GetPrefixDXBearing(const QString &callsign);
    Q_INVOKABLE QString GetMilesToDX(const QString &callsign);
    Q_INVOKABLE QString GetPrefixMilesToDX(const QString &callsign);
    Q_INVOKABLE QString GetKmToDX(const QString &callsign);
    Q_INVOKABLE QString GetPrefixKmToDX(const QString &callsign);
    Q_INVOKABLE QString GetBearingToDX(const QString &callsign);
    Q_INVOKABLE QString GetPrefixBearingToDX(const QString &callsign);
    Q_INVOKABLE QString GetGridLocator(const QVariant &longitude, const QVariant &latitude);

    // Sunrise, sunset and daylight.
    Q_INVOKABLE QVariant GetPrefixHoursOffset(const QString &callsign);
    Q_INVOKABLE bool GetIsNowDaylight(const QString &callsign);
    Q_INVOKABLE QString GetSunrise(const QString &callsign);
    Q_INVOKABLE QString GetSunset(const QString &callsign);

    // Per-call record.
    Q_INVOKABLE QString GetQSLManager(const QString &callsign);
    Q_INVOKABLE QString GetLicenseClass(const QString &callsign);
    Q_INVOKABLE QString GetLicenseType(const QString &callsign);
    Q_INVOKABLE QString GetFirstName(const QString &callsign);
    Q_INVOKABLE QString GetMiddleName(const QString &callsign);
    Q_INVOKABLE QString GetLastname(const QString &callsign);
    Q_INVOKABLE QString GetNameSuffix(const QString &callsign);
    Q_INVOKABLE QString GetStreet(const QString &callsign);
    Q_INVOKABLE QString GetReciprocalAddress(const QString &callsign);
    Q_INVOKABLE QString GetAlienAddress(const QString &callsign);
    Q_INVOKABLE QString GetCity(const QString &callsign);
    Q_INVOKABLE QString GetPostalCode(const QString &callsign);
    Q_INVOKABLE QString GetBirthDate(const QString &callsign);
    Q_INVOKABLE QString GetDateFirstIssue(const QString &callsign);
    Q_INVOKABLE QString GetExpirationDate(const QString &callsign);
    Q_INVOKABLE QString GetProcessDate(const QString &callsign);
    Q_INVOKABLE QString GetLast(const QString &callsign);
    Q_INVOKABLE QString GetMode(const QString &callsign);
    Q_INVOKABLE QString GetFrequency(const QString &callsign);
    Q_INVOKABLE QString GetCounty(const QString &callsign);
    Q_INVOKABLE QString GetHoursOffset(const QString &callsign);
    Q_INVOKABLE QString GetGridSquare(const QString &callsign);
    Q_INVOKABLE QString GetIOTA(const QString &callsign);
    Q_INVOKABLE QString GetTrustee(const QString &callsign);
    Q_INVOKABLE QString GetAreaCode(const QString &callsign);
    Q_INVOKABLE QString GetPreviousCall(const QString &callsign);
    Q_INVOKABLE QString GetPreviousClass(const QString &callsign);
    Q_INVOKABLE QString GetTransactionType(const QString &callsign);
    Q_INVOKABLE QString GetEmailAddress(const QString &callsign);
    Q_INVOKABLE QString GetURL(const QString &callsign);
    Q_INVOKABLE QString GetVanityFlag(const QString &callsign);
    Q_INVOKABLE QString GetFAXNumber(const QString &callsign);
    Q_INVOKABLE QString GetComment(const QString &callsign);
    Q_INVOKABLE QString GetQTH(const QString &callsign);
    Q_INVOKABLE QString GetAddress(const QString &callsign);
    Q_INVOKABLE QString GetCountryAbbreviation(const QString &callsign);
    Q_INVOKABLE QString GetPrefixCountryAbbreviation(const QString &callsign);
    Q_INVOKABLE QString GetFullName(const QString &callsign);
    Q_INVOKABLE QString GetCountry(const QString &callsign);
    Q_INVOKABLE QString GetPrefixCountry(const QString &callsign);
    Q_INVOKABLE QString GetContinent(const QString &callsign);
    Q_INVOKABLE QString GetPrefixContinent(const QString &callsign);
    Q_INVOKABLE QString GetDXCC(const QString &callsign);
    Q_INVOKABLE QString GetPrefixDXCC(const QString &callsign);
    Q_INVOKABLE qint16 GetDXCCNumber(const QString &callsign);
    Q_INVOKABLE qint16 GetPrefixDXCCNumber(const QString &callsign);
    Q_INVOKABLE QString GetCQZone(const QString &callsign);
    Q_INVOKABLE QString GetITUZone(const QString &callsign);
    Q_INVOKABLE QString GetPrefixCQZone(const QString &callsign);
    Q_INVOKABLE QString GetPrefixITUZone(const QString &callsign);
    Q_INVOKABLE QString GetState(const QString &callsign);
    Q_INVOKABLE QString GetBiography(const QString &callsign);
    Q_INVOKABLE QString GetPhoto(const QString &callsign);

    // US state zones.
    Q_INVOKABLE QString GetCQZoneFromST(const QString &sState);
    Q_INVOKABLE QString GetITUZoneFromST(const QString &sState);

    // Callbook sources.
    Q_INVOKABLE qint16 SetCDSource(const QString &source);
    Q_INVOKABLE qint16 SetCDDXSource(const QString &source);
    Q_INVOKABLE QString GetDataSource();
    Q_INVOKABLE QString GetDXDataSource();
    Q_INVOKABLE QString GetDataStatus(const QString &callsign);
    Q_INVOKABLE QString GetCallsign(const QString &callsign);
    Q_INVOKABLE QVariant ClearCDCall();
    Q_INVOKABLE bool GetLocalFCCStatus();

    // Beacon schedule.
    Q_INVOKABLE qint16 GetBeaconSlots();
    Q_INVOKABLE qint16 GetBeaconCurrentBaseSlot();
    Q_INVOKABLE qint16 GetBeaconCurrentSlot();
    Q_INVOKABLE qint16 SetBeaconBandOffset(qint16 BandOffset);
    Q_INVOKABLE QString GetBeaconData(qint16 Slot, qint16 what);
    void LoadBeaconTable();

    // Weather near a station.
    Q_INVOKABLE qint16 SetWeatherSourceSite(const QString &sitecode);
    Q_INVOKABLE QString GetTemperature(const QString &callsign);
    Q_INVOKABLE QString GetPrecipitation(const QString &callsign);
    Q_INVOKABLE QString GetWind(const QString &callsign);
    Q_INVOKABLE QString GetSky(const QString &callsign);
    Q_INVOKABLE QString GetDew(const QString &callsign);
    Q_INVOKABLE QString GetVisibility(const QString &callsign);
    Q_INVOKABLE QString GetRelative(const QString &callsign);
    Q_INVOKABLE QString GetAltimeter(const QString &callsign);
    Q_INVOKABLE QString GetTendency(const QString &callsign);
    Q_INVOKABLE QString GetCurrentWeather(const QString &callsign);
    Q_INVOKABLE QString GetWeatherStation(const QString &callsign);
    Q_INVOKABLE QString GetDistanceToWeatherStation(const QString &callsign);
    Q_INVOKABLE QString GetWeatherDateTime(const QString &callsign);
    // Never waits: 0 when the record holds the call's weather (or the call
    // has no position), 2 when GetWeatherLater has not brought it yet.
    qint16 GetWeatherForCall(const QString &callsign);
    // The weather query of the call without waiting: `done` gets 0 or 2 on
    // this control's thread once the report is in (at once for the call
    // asked last or one without a position); not at all when the control
    // goes first. The weather getters then answer for the call from the
    // record. A query asked for while another is out follows it.
    void GetWeatherLater(const QString &callsign, std::function<void(qint16 result)> done);
    QString weatherStationID() const;

    // eQSL and Club Log. SubmitEQSL never waits: the outcome comes as
    // eQSLStatus once eQSL has answered.
    Q_INVOKABLE qint16 SetEQSLParms(const QString &sUser, const QString &sPassword);
    Q_INVOKABLE qint16 SubmitEQSL(const QString &sCall, const QString &sDate, const QString &sTime,
                                  const QString &sMode, const QString &sBand,
                                  const QString &sFrequency, const QString &sRST_Received,
                                  const QString &sRST_Sent, const QString &sComment);
    // The same upload; `answered` gets this upload's own messages (none,
    // one or two), as they are raised as eQSLStatus, once eQSL has answered
    // or a check failed, and none at once when the web is stopped; not at
    // all when the control goes first. Uploads run side by side, so their
    // answers may come in any order.
    void SubmitEQSLLater(const QString &sCall, const QString &sDate, const QString &sTime,
                         const QString &sMode, const QString &sBand, const QString &sFrequency,
                         const QString &sRST_Received, const QString &sRST_Sent,
                         const QString &sComment,
                         std::function<void(const QStringList &messages)> answered);
    Q_INVOKABLE qint16 SubmitClubLog(const QString &sCall, const QString &sDate,
                                     const QString &sTime, const QString &sMode,
                                     const QString &sBand, const QString &sFrequency,
                                     const QString &sRST_Received, const QString &sRST_Sent,
                                     const QString &sComment);

    // LoTW and file transfers, without waiting: `done` comes on this
    // control's thread, not at all when the control goes first.
    // GetLoTWLater's `done` gets the result (1 is a failure) and the
    // report's full path.
    void GetLoTWLater(const QString &Username, const QString &Password, const QString &StartDate,
                      const QString &Filename, const QString &MyCall,
                      std::function<void(qint32 result, const QString &file)> done);
    Q_INVOKABLE qint32 CancelLoTWImport();
    Q_INVOKABLE qint32 UploadLoTW(const QString &sFilename);
    // `done` gets the server's response text, or the description of the
    // error that stopped the upload.
    void UploadFilesLater(const QVariant &strFileName, const QString &strURL,
                          const QString &DirPath, const QVariant &postVar,
                          const QString &strUserName, const QString &strPassword,
                          std::function<void(const QString &answer)> done);
    Q_INVOKABLE QString getFile(const QString &strFileName);

    // Station web site requests, without waiting: `done` gets the answer on
    // this control's thread (not at all when the control goes first).
    void GetSpotCommentsLater(const QString &callsign,
                              std::function<void(const QString &comments)> done);
    void GetDXNewsLater(std::function<void(const QString &news)> done);
    void GetSunDataLater(std::function<void(const QString &sunData)> done);
    void GetLast4AudioClipsLater(std::function<void(const QString &clips)> done);
    Q_INVOKABLE QString GetIsLoTW(const QString &callsign);

    // Inside the control; public for the host's own tools and tests.
    bool QuickCheckCall(const QString &callsign);
    // Fills the record for the call without waiting: from its callbook when
    // that is on this computer (or none), else from the entity and prefix
    // data until LookupLater has brought the web callbook's answer.
    qint16 CheckCall(const QString &callsign);
    // CheckCall without waiting: `done` comes on this control's thread once
    // the callbook has answered (at once for a source on this computer, or
    // the call looked up last); not at all when the control goes first. The
    // getters then answer for the call from its record without asking
    // again, until another call is looked up. A lookup asked for while
    // another's request is out follows it.
    void LookupLater(const QString &callsign, bool skipBiography, std::function<void()> done);
    // Whether the record holds the call's full lookup (the getters answer
    // for it without asking the callbook).
    bool HoldsLookup(const QString &callsign) const;
    // Whether the getters answer for the call without waiting: it is the
    // call looked up last, or its callbook is on this computer (or none)
    // and no request is out.
    bool AnswersAtOnce(const QString &callsign);
    // The zones GetCQZone and GetITUZone work out, from the record as it
    // stands: for a call that HoldsLookup, without asking the callbook again.
    QString RecordCQZone();
    QString RecordITUZone();
    QString dataRoot() const;
    QString logFolder() const;
    bool bandPlanOpen() const;
    bool webStopped() const;
    // The beacon timer's tick: reads the clock, raises BeaconChange once per slot.
    void BeaconTimerTick();
    // The services' addresses (settings; read from the control's settings
    // file when the first instance starts).
    static void setServiceHosts(const ServiceHosts &hosts);
    static void setWebTimeouts(int connectMs, int totalMs);

signals:
    void WebStatus(const QString &status);
    void LoTWDownloadStatus(qint32 lPercent);
    void InetText(const QString &status);
    void eQSLStatus(const QString &status);
    void BeaconChange(const QString &Slot, const QString &callsign, const QString &Entity,
                      const QString &Location, const QString &latitude, const QString &longitude);
    void CallDataOK(bool bStatus);

protected:
    // The beacon timer wakes only while someone listens to BeaconChange.
    void connectNotify(const QMetaMethod &signal) override;

private:
    // Starts the lookups that waited for a request, in turn.
    static void StartWaitingLookups();
    // The calls checked last are checked again once the entity tables have
    // changed (the entity editor, the CTY comparator, another program).
    void forgetAnswersOfOldTables();
    // The base slot of the clock's time; the shared slots follow it.
    int updateBeaconSlots();
    // A lookup in its parts: the record cleared and the source chosen;
    // the source searched (or the record emptied when there is none); the
    // answer mapped and the distances worked out.
    qint16 beginDispatch(const QString &text);
    void searchOrClear(qint16 source, bool *error);
    void endDispatch(const QString &call, qint16 source, bool error, const QString &requestAddress);
    // CheckCall's own steps around the dispatch.
    QString beginCheck(const QString &k); // the parsed call, for the trace
    void endCheck(const QString &k, const QString &parsed, qint16 answer);
    // A web source's request (QRZ, the station site) and how its outcome goes
    // into the record; nothing when the source is not asked.
    struct WebLookup
    {
        std::function<void(const std::atomic<bool> &abort)> work;
        std::function<void(bool *error, QString *address)> apply;
    };
    std::optional<WebLookup> webLookup(qint16 source, bool skipBiography);
    // The searches of the callbook sources; each leaves AnswerText, the
    // error flag and DataSource, and maps the answer when there is one.
    void searchSource(qint16 source, bool *error);
    bool mapAnswer(qint16 source);
    void commonEnd();
    // One weather attempt (a station chosen, its report fetched and read),
    // then the marks and further attempts a missing report calls for.
    void weatherAttempt(const QString &callsign, int retriesLeft,
                        std::function<void(qint16 result)> done);
    void endWeatherQuery(const QString &callsign, qint16 result,
                         const std::function<void(qint16 result)> &done);
    QString weatherValue(const QString &callsign, QString CallRecord::*field);
    // The callbook source that serves the call, and whether it is on the web.
    qint16 SourceFor(const QString &callsign);
    static bool AsksTheWeb(qint16 source);
    void ComputeDXDistances();
    void raiseCallDataOK();
    void computeSunTimes(const QString &callsign);
    double bearing(const QVariant &lat1, const QVariant &lon1, double lat2, double lon2);
    QString fieldAfterCheck(const QString &callsign, QString CallRecord::*field);

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace velorin::calldata
