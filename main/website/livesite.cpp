/*
 * Builds the web addresses and the chat page of the live site, reads the answers the site sends
 * back, and carries a received frequency over to the radio. An answer becomes a LiveRecord in
 * ParseLiveRecord, which FollowLiveRecord applies through RigDesk and the sync ports; a bare
 * frequency goes from ActivityFrequency to TuneToActivityFrequency. Frequencies are whole numbers
 * in hundredths of a kHz, with 0 for one that could not be read. The remaining functions supply
 * the status tools, the wording of screen capture messages and the stored form of the window's
 * position, and they change no program state.
 */
#include "main/website/livesite.h"

#include "main/core/conversions.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/radio/rigdesk.h"

#include <QUrl>
#include <cmath>
#include <limits>

namespace velorin::website {

namespace {

// Encodes the slash too, so a call such as K1ABC/P becomes K1ABC%2FP and stays a single part of
// the path.
QString PathPart(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString Quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A picture link of the chat page, written as the page has always had it.
QString PictureLink(const QString &address, const QString &picture, const QString &alt)
{
    return QStringLiteral("<a target=") + Quoted(QStringLiteral("_blank")) +
           QStringLiteral(" href=") + Quoted(address) + QStringLiteral(">") +
           QStringLiteral("<img src=") + Quoted(picture) + QStringLiteral(" alt = ") + Quoted(alt) +
           QStringLiteral("; border = ") + Quoted(QStringLiteral("0")) + QStringLiteral("</a>");
}

// A value too large is not cut to the maximum but becomes 0, like a negative or non-finite one, so
// callers have a single mark for "no frequency". The tests come before the cast because converting
// a double outside the integer's range is undefined in C++. Fractions are cut off.
qint32 ClampedFrequency(double value)
{
    if (!std::isfinite(value) || value <= 0)
        return 0;
    return value >= double(std::numeric_limits<qint32>::max()) ? 0 : qint32(value);
}

} // namespace

QString LivePageUrl(const QString &host, const QString &watchedCall, int panel, bool staticPage,
                    const QString &sessionId)
{
    const QString base = QStringLiteral("https://") + host;
    const QString site = base + QLatin1Char('/') + PathPart(watchedCall) + QLatin1Char('/');
    switch (panel) {
    case StatusPanel:
        return site +
               (staticPage ? QStringLiteral("vlindexstatic.php") : QStringLiteral("vlindex.php"));
    case SMeterPanel:
        return site +
               (staticPage ? QStringLiteral("vlSmeterstatic.php") : QStringLiteral("vlSmeter.php"));
    // The activity page sits at the root of the host and is picked by session id alone; the
    // watched call and the static choice play no part.
    case RadioPanel:
        return base + QStringLiteral("/vllactivity7.php?sid=") + sessionId;
    // An unknown panel gives an empty address, which callers must expect.
    default:
        return {};
    }
}

QString FullLiveSiteUrl(const QString &host, const QString &watchedCall)
{
    return QStringLiteral("https://") + host + QLatin1Char('/') + PathPart(watchedCall) +
           QStringLiteral("/index.php");
}

QString LiveSessionIdText(double id)
{
    // Fifteen significant digits keep a long whole id free of an exponent: 123456789012 stays as
    // it is, where the default six digits would give 1.23457e+11.
    return QString::number(id, 'g', 15);
}

bool ShowsFullLiveSite(const QString &address)
{
    // Partial names are enough to catch the static pages too: "vlSmeter" also matches
    // vlSmeterstatic.php. The index.php of FullLiveSiteUrl matches none of them, so that address
    // counts as the full site.
    for (const char *page : {"vlSmeter", "vlindex", "vllactivity7"})
        if (address.contains(QLatin1String(page)))
            return false;
    return true;
}

QString LiveChatAddress(const QString &chatHost)
{
    return QStringLiteral("http://") + chatHost + QStringLiteral("/chat/login.php");
}

QString LiveChatPage(const QString &dataFolder, const QString &chatAddress,
                     const QString &calendarAddress)
{
    QString page = QStringLiteral("<html><body>") +
                   PictureLink(chatAddress, dataFolder + QStringLiteral("/html/chaticon.gif"),
                               QStringLiteral("Click to chat"));
    // Each branch closes the body and html tags itself, so text added to the page later must go in
    // before this test.
    if (!calendarAddress.isEmpty())
        page += QStringLiteral("<a target=") + Quoted(QStringLiteral("_blank")) +
                QStringLiteral(" href=") + Quoted(calendarAddress) + QStringLiteral("><p>") +
                QStringLiteral("<img src=") + Quoted(dataFolder + QStringLiteral("/html/cal.jpg")) +
                QStringLiteral(" alt = ") + Quoted(QStringLiteral("Google Calendar")) +
                QStringLiteral("; border = ") + Quoted(QStringLiteral("0")) +
                QStringLiteral("</a></p></body></html>");
    else
        page += QStringLiteral("</body></html>");
    return page;
}

std::optional<QStringList> LiveUsers(const QString &liveList)
{
    // An error answer gives no value, while an empty answer gives an empty list, so a caller can
    // tell a failed request from nobody being connected.
    if (liveList.contains(QLatin1String("ERROR")))
        return std::nullopt;
    const int count = CountSubstring(liveList, QStringLiteral(";"));
    const QStringList elements = liveList.split(QLatin1Char(';'));
    QStringList calls;
    // Each call ends with a semicolon, and stopping at the number of semicolons drops an
    // unfinished last piece. "K1ABC;;W1AW;N0" has three, so K1ABC and W1AW are returned and N0 is
    // not; the empty element is skipped.
    for (int i = 0; i < count && i < elements.size(); ++i)
        if (!elements.at(i).isEmpty())
            calls << elements.at(i);
    return calls;
}

QString LiveUserTip(const QString &call, bool bold, bool chatUser)
{
    return call + (bold ? QStringLiteral(" connected") : QString()) +
           (chatUser ? QStringLiteral(" chat") : QString());
}

qint32 LiveRecordFrequency(const QString &field)
{
    QString digits = field;
    // The dots only group digits here and are not decimal points: "14.025.00" becomes 1402500. The
    // field must therefore carry both final digits, as "14025.5" would read as 140255.
    digits.remove(QLatin1Char('.'));
    return ClampedFrequency(LeadingNumberText(digits).toDouble());
}

std::optional<LiveRecord> ParseLiveRecord(const QString &answer)
{
    if (answer.isEmpty() || !answer.contains(QLatin1Char('|')))
        return std::nullopt;
    const QStringList f = answer.split(QLatin1Char('|'));
    LiveRecord r;
    // Field 0 is not used. value() gives an empty string for a field that is absent, so a short
    // record leaves zeros and empty texts instead of failing.
    r.rxFrequency = LiveRecordFrequency(f.value(1));
    r.txFrequency = LiveRecordFrequency(f.value(2));
    r.mode = f.value(3).trimmed();
    r.dxCall = f.value(4).trimmed();
    // Anything but "false" counts as split, even an absent field; LiveRecordEndsSplit then still
    // ends the split if the transmit frequency is 0.
    r.splitOn = f.value(5).trimmed().toLower() != QLatin1String("false");
    return r;
}

std::optional<qint32> ActivityFrequency(const QString &answer)
{
    bool ok = false;
    const double kHz = answer.trimmed().toDouble(&ok);
    // Rounding keeps a product that lands just under a whole number from losing a unit when the
    // fraction is cut: "14025.5" gives 1402550. Text such as "inf" parses as a number, and
    // ClampedFrequency turns it into 0.
    const qint32 f = ok ? ClampedFrequency(std::round(kHz * 100)) : 0;
    if (f <= 0)
        return std::nullopt;
    return f;
}

bool LiveRecordEndsSplit(const LiveRecord &r)
{
    // The limit is 2500 units, or 25 kHz, in either direction. Receiving on 1402500, a transmit
    // frequency of 1405000 is still split and 1405001 ends it. Neither frequency from
    // ParseLiveRecord is negative, so the subtraction cannot overflow.
    return !r.splitOn || r.txFrequency <= 0 || std::abs(r.txFrequency - r.rxFrequency) > 2500;
}

void FollowLiveRecord(Globals &g, const LiveRecord &r, RadioSyncPorts &ports)
{
    // Shorter texts are not taken as a call, so the call in focus stays as it was.
    if (r.dxCall.size() >= 3)
        SetFocusCallSign(g, r.dxCall);
    const CurrentRadio &rig = g.Rig();
    radio::RigDesk desk(g);
    // As the tracking of a watched station does: the target is pending too,
    // so the radio's next report does not undo it.
    desk.tune(r.rxFrequency);
    ports.setFrequencyDirect(r.rxFrequency);
    desk.frequencyKnown(r.rxFrequency);
    // The receive frequency is already set at this point, and either branch settles the transmit
    // side. With split on, it repeats the order used above: the target first, then the command to
    // the radio, then the frequency noted as known.
    if (LiveRecordEndsSplit(r)) {
        desk.tuneSplit(0);
        if (g.Synchronize) {
            ports.setSplitFreq(rig.lFrequency, true, true);
            if (g.Switches->modeTracking())
                ports.copyAtoB();
        }
        ports.endSplitFreq();
        if (g.EnableDualReceiver)
            ports.setRxDual(QStringLiteral("Off"));
    } else {
        desk.tuneSplit(r.txFrequency);
        ports.setSplitFrequencyDirect(r.txFrequency);
        desk.splitKnown(r.txFrequency);
    }
    // An empty mode would send the radio an empty mode.
    if (!r.mode.isEmpty())
        desk.newMode(r.mode);
}

// Works through RigDesk alone, with no port commands as in FollowLiveRecord. A single frequency
// says nothing of a transmit frequency or a second receiver, so both split and dual receive are
// ended. ActivityFrequency passes on positive values only.
void TuneToActivityFrequency(Globals &g, qint32 frequency)
{
    const CurrentRadio &rig = g.Rig();
    radio::RigDesk desk(g);
    desk.tune(frequency);
    desk.endSplit();
    desk.dualReceiveNextReport();
    desk.dualReceive(false);
}

const QList<LiveStatusTool> &LiveStatusTools()
{
    // Built once and kept for the life of the program, so references to the list and its entries
    // stay valid.
    static const QList<LiveStatusTool> tools = {
        {"tbAuto", "Auto", "", 0},           {"tbListen", "Listen", "", 1},
        {"tbUseFocus", "Use Focus", "", 2},  {"tbCQ", "CQ", "I'm cxalling CQ", 3},
        {"tbQSO", "QSO", "I'm in a QSO", 4}, {"tbQRX", "QRX", "Please wait", 5},
        {"tbQRL", "QRL", "I'm busy", 6},     {"tbQRT", "QRT", "I've shut down", 7},
    };
    return tools;
}

QString LiveStatusToolName(int code)
{
    // The search goes by code and not by position, so the list may be reordered; a code it lacks,
    // such as 9, gives the Auto tool.
    for (const LiveStatusTool &t : LiveStatusTools())
        if (t.code == code)
            return QLatin1String(t.tool);
    return QStringLiteral("tbAuto");
}

LiveCaptureWording CaptureWording(bool outsideWindow)
{
    // The four strings fill LiveCaptureWording by position, so a change in the order of its fields
    // must be matched in both lists.
    if (outsideWindow)
        return {QStringLiteral("VelorinLive Screen Capture"),
                QStringLiteral("VelorinLive screen capture sent."),
                QStringLiteral("VelorinLive screen capture NOT sent. Please check email settings."),
                QStringLiteral("velorin")};
    return {QStringLiteral("Velorin Screen Capture"), QStringLiteral("Velorin Live image sent."),
            QStringLiteral("Velorin Live image NOT sent. Please check email settings."),
            QStringLiteral("Velorin")};
}

QString LiveCaptureBody(int panel, const QString &frequencyText, const QString &utcTime,
                        const QString &myName, const QString &myCall, const QString &host)
{
    QStringList lines{QStringLiteral(
        "Here is a screen capture from VelorinLive I thought you would like to see.")};
    // An empty string in the list becomes a blank line when joined. A panel other than these two
    // adds no paragraph of its own.
    if (panel == StatusPanel)
        lines << QString()
              << QStringLiteral("The panel shows my operating status, my last four logged "
                                "contacts, and the current "
                                "dx and, if active, the rotor bearing.");
    else if (panel == SMeterPanel)
        lines << QString()
              << QStringLiteral("The panel shows my VelorinLive S-meter. The meter shows the last "
                                "minute of signal strength readings, with points for maximum, "
                                "average, and minimum levels taken every 3 seconds.");
    lines << QString() << QStringLiteral("Current frequency: ") + frequencyText
          << QStringLiteral("Time: ") + utcTime << QString() << QStringLiteral("73,") << QString()
          << myName + QLatin1Char(' ') + myCall
          << QStringLiteral("https://") + host + QLatin1Char('/') + myCall.toLower();
    return lines.join(QStringLiteral("\r\n"));
}

QRect ParseLiveWindowKey(const QString &key)
{
    const QStringList design = QString::fromLatin1(kDefaultLiveWindow).split(QLatin1Char('|'));
    const QStringList parts = key.split(QLatin1Char('|'));
    // Read as every stored number is read: "6000.0" or " 6000" still count.
    auto at = [&](int i) {
        // Each part falls back by itself: if one cannot be read, only that one comes from the
        // default window, and an empty key gives the default throughout.
        const std::optional<qint64> v = SettingToWhole(parts.value(i), INT32_MIN, INT32_MAX);
        return v ? int(*v) : design.value(i).toInt();
    };
    // The key holds top, left, width, height, while QRect takes left first, hence the swapped 1
    // and 0. "300|6000|4000|3000|" gives x 6000, y 300, width 4000 and height 3000.
    return QRect(at(1), at(0), at(2), at(3));
}

QString LiveWindowKey(const QRect &twips)
{
    QString key;
    // Writes the order ParseLiveWindowKey reads, so the two must change together. The bar after
    // the last number leaves an empty fifth part there, which is not read.
    for (int v : {twips.y(), twips.x(), twips.width(), twips.height()})
        key += QString::number(v) + QLatin1Char('|');
    return key;
}

} // namespace velorin::website
