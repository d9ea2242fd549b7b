/*
 * Holds the decisions behind the radio set-up windows as functions that work on their arguments
 * alone and touch no widget, setting or port. The windows pass in the texts they show and act on
 * the answer, so a rule can change here without touching the layout. Several rules lean on the
 * same " used" mark: PortListItems() adds it, PortWithoutMark() cuts it off and CheckPorts() reads
 * it as a conflict.
 */
#include "main/radio/config/radioconfigrules.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace velorin::radio::config {

namespace {

template <typename Int> std::optional<Int> typedWhole(const QString &text)
{
    const double rounded = std::nearbyint(LeadingValue(text)); // half to even by default
    // The range is tested before the cast, as casting a double that does not fit is undefined. For
    // 16 bits "612.5" gives 612, while "40000" gives nothing.
    if (rounded < std::numeric_limits<Int>::min() || rounded > std::numeric_limits<Int>::max())
        return std::nullopt;
    return static_cast<Int>(rounded);
}

} // namespace

std::optional<qint16> TypedInt16(const QString &text)
{
    return typedWhole<qint16>(text);
}

std::optional<qint32> TypedInt32(const QString &text)
{
    return typedWhole<qint32>(text);
}

PortCheck CheckPorts(const QStringList &ports, const QStringList &manufacturers, bool icomAnswered)
{
    static const char letters[] = "ABCD";
    PortCheck result;
    // Stops at the first radio with a conflict, so one message names one radio. A marked port
    // passes when another of the four makers matches as well, but only after the sharing question;
    // until then the result asks for it and the caller has to check again.
    for (int i = 0; i < ports.size() && i < 4; ++i) {
        if (!ports[i].contains(QLatin1String("used")))
            continue;
        bool icomPair = manufacturers.value(i).contains(QLatin1String("Icom"));
        if (icomPair) {
            icomPair = false;
            for (int j = 0; j < manufacturers.size() && j < 4; ++j)
                if (j != i && manufacturers[j].contains(QLatin1String("Icom")))
                    icomPair = true;
        }
        if (icomPair) {
            if (!icomAnswered) {
                result.askIcomSharing = true;
                return result;
            }
            continue;
        }
        result.ok = false;
        result.message =
            QStringLiteral("Port conflict, please check Rig %1.").arg(QLatin1Char(letters[i]));
        return result;
    }
    return result;
}

QString RefreshFactorText(const QString &typed)
{
    const double v = LeadingValue(typed);
    // Keeps the text as typed, not the number read from it. "100.5" stays, while "0.3", "101" and
    // a text without a number all become "1".
    return v > 0.49 && v < 101 ? typed : QStringLiteral("1");
}

QString BandRelayText(bool topTen, bool none, const QString &port)
{
    if (topTen && !none && port != QLatin1String("none"))
        return QStringLiteral("ON|1|") + port;
    return QStringLiteral("OFF|1|") + port;
}

bool SidebandShowsLsb(const QString &stored)
{
    return stored != QLatin1String("usb");
}

AdvancedDialog AdvancedDialogFor(const QString &name)
{
    if (name == QLatin1String("k2") || name.contains(QLatin1String("k3")))
        return AdvancedDialog::Elecraft;
    if (name.contains(QLatin1String("ft")))
        return AdvancedDialog::Yaesu;
    if (name.contains(QLatin1String("pega")))
        return AdvancedDialog::TenTec;
    return AdvancedDialog::General;
}

KeyerControls KeyerEnabling(const QString &keyerText, bool radioA)
{
    const QString low = keyerText.toLower();
    // Only radio A can open the keyer pages; the same text on another radio falls through to the
    // defaults, with everything but those pages enabled.
    if (radioA && low == QLatin1String("winkeyer"))
        return {false, false, true, true};
    if (low.contains(QLatin1String("via cat")))
        return {false, false, false, false};
    return {};
}

int SavedModelRow(const QStringList &models, const QString &saved)
{
    const auto exact = models.indexOf(saved);
    if (exact >= 0)
        return int(exact);
    // Runs only when no exact spelling exists, so of two entries that differ in case alone the
    // exact one wins, wherever it stands.
    for (qsizetype i = 0; i < models.size(); ++i)
        if (models.at(i).compare(saved, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString RigNameCut(const QString &name, bool *cut)
{
    const bool longer = name.size() > 20;
    if (cut)
        *cut = longer;
    return longer ? name.left(20) : name;
}

QString PortWithoutMark(const QString &port)
{
    QString p = port;
    if (p.endsWith(QLatin1String(" used")))
        p.chop(5);
    return p;
}

QStringList PortListItems(const QStringList &serialPorts, const QStringList &current, int radio)
{
    QStringList items{QStringLiteral("none")};
    for (const QString &port : serialPorts) {
        // The radio's own port shows plain even where a second Icom shares it.
        bool held = false;
        // With current ports COM3 and COM4 for radios 0 and 1, radio 1 sees "COM3 used" and a
        // plain "COM4".
        for (int i = 0; port != current.value(radio) && i < current.size(); ++i)
            if (i != radio && PortWithoutMark(current[i]) == port)
                held = true;
        items << (held ? port + QStringLiteral(" used") : port);
    }
    items << QStringLiteral("Remote IP");
    return items;
}

} // namespace velorin::radio::config

namespace velorin::radio::config {

QString RequestedPage(const QString &request)
{
    static const QRegularExpression logName(QStringLiteral("^(Radio [A-D]) Log Name$"));
    const QRegularExpressionMatch m = logName.match(request);
    if (m.hasMatch())
        return m.captured(1) + QStringLiteral(" Name");
    return request.isEmpty() ? QStringLiteral("Radio A Radio") : request;
}

int ExpressBackTarget(int step, bool inUs, bool icom)
{
    // Skips steps the way forward left out: from step 6 Back goes to 4 when inUs is true,
    // otherwise to 5. Step 1 leads to itself.
    switch (step) {
    case 5:
        return inUs ? 4 : 3;
    case 6:
        return inUs ? 4 : 5;
    case 9:
        return icom ? 8 : 6;
    case 10:
        return icom ? 9 : 7;
    case 11:
    case 12:
        return 10;
    default:
        return step > 1 ? step - 1 : 1;
    }
}

QString HandshakingText(bool dtrHigh, bool rtsHigh)
{
    return QString(dtrHigh ? QLatin1Char('1') : QLatin1Char('0')) +
           (rtsHigh ? QLatin1Char('1') : QLatin1Char('0'));
}

int HexAddressValue(const QString &text)
{
    int value = 0;
    for (const QChar c : text.trimmed()) {
        const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        // The limit is tested before the multiplication, so the value never passes 0x7ff * 16 + 15
        // = 32767 however many digits follow. "5EH" stops at the H and gives 94.
        if (digit < 0 || value > 0x7ff)
            break;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace velorin::radio::config
