#pragma once

#include "main/core/leadingnumber.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velorin::station {

// One group of the settings tree: its page keys are the group's name, a
// blank and the page's short name; a group without pages is a page itself.
struct SettingsGroup
{
    QString name;
    bool expanded = false;
    QStringList pages; // short names
};

// The tree of the station settings, in the order it is shown.
const QList<SettingsGroup> &SettingsTree();
QString PageKey(const SettingsGroup &group, const QString &page);

// The page an opening starts on. A requested page wins and is used up; else
// the RTTY request (kept), else "Station Call".
QString ChooseFirstPage(QString &showThisPanel, bool openRttyOptions);

// A refused entry: the message and its box.
struct Refusal
{
    enum class Icon { None, Information };
    QString text;
    QString title;
    Icon icon = Icon::None;
};

std::optional<Refusal> CheckCallText(const QString &text);
std::optional<Refusal> CheckLatitudeText(const QString &text);
std::optional<Refusal> CheckLongitudeText(const QString &text);

// Degrees as typed, a comma taken as the decimal point; nothing when the
// text is no number.
std::optional<double> DegreesFromText(const QString &text);
// The text a position is stored as: trimmed, a decimal comma made a period.
QString StoredDegrees(const QString &text);

// The station's position as stored: the typed latitude and longitude, or,
// when neither gives a position (empty or 0), the centre of the grid square
// (six decimals); the typed texts when the square is no locator either.
struct StationPosition
{
    QString latitude, longitude;
    bool fromGridSquare = false;
};
StationPosition PositionOrGridCentre(const QString &latitude, const QString &longitude,
                                     const QString &gridSquare);

using velorin::LeadingNumber;
// Whole number, halves to even.
qint64 RoundHalfEven(double value);
// The text as a whole number when all of it is a number (halves to even).
std::optional<qint32> WholeNumberText(const QString &text);

// The ZIP code to look up: the digits before a ZIP+4 hyphen, as a number;
// nothing when the text holds no code.
std::optional<qint32> ZipCodeKey(const QString &text);

// A ZIP code's place in the band plan's `zipcodes` table, as stored (the
// longitude in degrees west, positive); nothing when the text holds no code,
// the code has no row or the row has no longitude.
struct ZipPlace
{
    QString latitude, longitude;
};
std::optional<ZipPlace> LookUpZipCode(const QString &bandPlanDb, const QString &zipText);

// The contest serial as sent: the counter, zero-filled to `length` when the
// length is above 0 and not shorter than the digits, with at most six zeros.
QString SerialText(qint32 counter, qint32 length);

// CW speeds and element intervals (milliseconds).
qint16 IntervalForSpeed(qint32 wordsPerMinute);
qint32 SpeedForInterval(qint16 intervalMs);

// The GoList folder of a database path: up to and with its last separator;
// empty for a bare file name.
QString GoListFolder(const QString &path);

// A CW message as stored: lower case, every "mycall" replaced by the call.
QString ExpandMacro(const QString &text, const QString &myCall);

// The outside-window list after a change of the preferred log: window 23
// (log) and 65 (Quick Log) take each other's place.
QString MoveOutsideForLog(const QString &moveOutside, qint16 logPreferred);

// The stored callbook source for a list text ("None" is no source).
QString CallbookSourceKey(const QString &listText);
// A US drive as stored: with a colon added when it has none.
QString UsDriveText(const QString &text);

// What a callbook page shows for a source.
struct CallbookControls
{
    bool driveShown = true;
    bool driveEnabled = true;
    bool driveCaptionShown = true;
    bool passwordShown = false;
};
CallbookControls CallbookControlsFor(const QString &source, bool us);

// The callbook source lists.
QStringList UsCallbookSources();
QStringList InternationalCallbookSources();

// Whether a log is among the names of "AllLogSelected" ("|" between
// names); whole names are compared.
bool LogIsSelected(const QString &allLogSelected, const QString &logName);

// The subject of an alert mail: "DX: " and the text before its first "on".
QString AlertMailSubject(const QString &text);

// Whether an alert mail goes to the station web site service instead of a
// mail server: the mail host names the service's host, in any letter case.
bool MailGoesToService(const QString &mailHost, const QString &serviceHost);
// The address an alert mail goes to by SMTP: the "To" box keeps the blanks
// and line ends typed around it, which no mail server takes.
QString AlertMailRecipient(const QString &mailTo);
// The service's request that mails an alert text to `mailTo`.
QString AlertMailAddress(const QString &serviceHost, const QString &mailTo, const QString &text);

// The eQSL account as stored ("user|password") and its two parts.
QString EqslParms(const QString &user, const QString &password);
QString EqslUser(const QString &parms);
QString EqslPassword(const QString &parms);

} // namespace velorin::station
