#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

namespace velorin {
struct Globals;
}

namespace velorin::website {

// The pages the station web site window shows: 1 the status panel, 3 the
// S-meter, 10 the service's activity page.
enum LivePanelPage { StatusPanel = 1, SMeterPanel = 3, RadioPanel = 10 };

// The address of the page pane for the view; empty (a blank pane) for an
// unknown panel. The call goes into the path percent-encoded.
QString LivePageUrl(const QString &host, const QString &watchedCall, int panel, bool staticPage,
                    const QString &sessionId);
// The watched station's whole site.
QString FullLiveSiteUrl(const QString &host, const QString &watchedCall);
// The session id as the query carries it.
QString LiveSessionIdText(double id);
// The view menu's reading of the pane: a pane that shows none of the
// window's own pages shows the full site.
bool ShowsFullLiveSite(const QString &address);

// The chat link and the chat page "html/chat.htm" (one line; the calendar
// link only with an address).
QString LiveChatAddress(const QString &chatHost);
QString LiveChatPage(const QString &dataFolder, const QString &chatAddress,
                     const QString &calendarAddress);

// The live users of a live list: the calls before each ";" (a text after
// the last ";" is left out, empty ones too); nothing for an error answer.
std::optional<QStringList> LiveUsers(const QString &liveList);
// A node's tool tip: the call, " connected" when bold, " chat" when red.
QString LiveUserTip(const QString &call, bool bold, bool chatUser);
inline bool IsChatUser(const QString &call, const QString &chatUsers)
{
    return chatUsers.contains(call);
}

// A watched station's live record ("<CALL>flash.txt"): fields split at "|".
struct LiveRecord
{
    qint32 rxFrequency = 0; // 10 Hz units
    qint32 txFrequency = 0;
    QString mode;
    QString dxCall;
    bool splitOn = true; // field 5 other than "false"
};
// Nothing for an empty answer or one without "|".
std::optional<LiveRecord> ParseLiveRecord(const QString &answer);
// A frequency field: every "." removed, then the whole number it begins with.
qint32 LiveRecordFrequency(const QString &field);
// The activity page's frequency answer (kilohertz) in 10 Hz units; nothing
// for an empty answer or one that is no frequency.
std::optional<qint32> ActivityFrequency(const QString &answer);

// What following a live record does to the radio server, besides the
// direct setters.
class RadioSyncPorts
{
public:
    virtual ~RadioSyncPorts() = default;
    virtual void setFrequencyDirect(qint32 frequency) = 0;
    virtual void setSplitFrequencyDirect(qint32 frequency) = 0;
    virtual void setSplitFreq(qint32 frequency, bool onlyFrequency, bool splitOff) = 0;
    virtual void copyAtoB() = 0;
    virtual void endSplitFreq() = 0;
    virtual void setRxDual(const QString &onOff) = 0;
};
// Whether the record ends split: split off, no split frequency, or one more
// than 25 kHz away.
bool LiveRecordEndsSplit(const LiveRecord &r);
// Tunes the radio to the record (frequency, split or its end, mode and,
// from three characters on, the DX call as focus call).
void FollowLiveRecord(Globals &g, const LiveRecord &r, RadioSyncPorts &ports);
// The activity page's frequency: tuned at the radio's next report, split
// ended, dual receive kept off.
void TuneToActivityFrequency(Globals &g, qint32 frequency);

// The live operating status of each status tool.
struct LiveStatusTool
{
    const char *tool;
    const char *caption;
    const char *note; // the text beside the caption, if any
    int code;
};
const QList<LiveStatusTool> &LiveStatusTools();
// The tool that shows a status ("tbAuto" for any other code).
QString LiveStatusToolName(int code);

// The mail of a capture of the page pane.
struct LiveCaptureWording
{
    QString subject, sent, notSent, title;
};
LiveCaptureWording CaptureWording(bool outsideWindow);
QString LiveCaptureBody(int panel, const QString &frequencyText, const QString &utcTime,
                        const QString &myName, const QString &myCall, const QString &host);
inline bool IsMailAddress(const QString &address)
{
    return !address.isEmpty() && address.contains(QLatin1Char('@'));
}

// The "LiveWindow" key: top, left, width and height in twips, each
// followed by "|"; a missing or broken field keeps the design value.
inline constexpr const char *kDefaultLiveWindow = "500|500|8430|6500|";
QRect ParseLiveWindowKey(const QString &key); // x = left, y = top (twips)
QString LiveWindowKey(const QRect &twips);

} // namespace velorin::website
