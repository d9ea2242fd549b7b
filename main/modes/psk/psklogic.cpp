/*
 * Translates between fldigi's texts, the window's box texts and the values the PSK engine works
 * with: modes, speeds, states, sound devices and views. The functions keep nothing between calls
 * but constant tables and patterns, and only SystemSoundDevices() asks the system for anything.
 * The mode functions meet in the rate table of PskSpeedTexts(): RateSuffix() rounds a speed to the
 * number in a modem name, and SpeedOfSuffix() goes back by rounding each table rate the same way.
 */
#include "main/modes/psk/psklogic.h"

#include "main/core/leadingnumber.h"
#include "main/core/wholenumber.h"
#include "main/modes/digital/receivedcalls.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QRegularExpression>
#include <cmath>
#include <iterator>

namespace velorin::modes::psk {

namespace {

// fldigi's modem names carry the rate rounded to a whole number.
int RateSuffix(double speed)
{
    // Halves go up: 62.5 gives 63, 31.25 gives 31, 15.625 gives 16. The cast needs a speed within
    // int range, so callers with speeds from outside the table check the limit first.
    return int(std::floor(speed + 0.5));
}

// The speed in baud of fldigi's rate suffix.
std::optional<double> SpeedOfSuffix(int suffix)
{
    // Rounding lost the fraction, so the rate is looked up rather than computed: 63 finds 62.5,
    // while 500 finds nothing.
    for (const QString &t : PskSpeedTexts()) {
        const double v = t.toDouble();
        if (RateSuffix(v) == suffix)
            return v;
    }
    return std::nullopt;
}

const QRegularExpression &ModemPattern()
{
    // The digits must reach the end of the name and follow a letter, but the family may hold
    // digits itself: "8PSK125" parts into "8PSK" and 125, and "BPSK63F" does not match.
    static const QRegularExpression re(QStringLiteral("^([A-Za-z0-9]*?[A-Za-z])(\\d+)$"));
    return re;
}

} // namespace

const QStringList &PskSpeedTexts()
{
    static const QStringList texts{QStringLiteral("15.625"), QStringLiteral("31.25"),
                                   QStringLiteral("45.45"),  QStringLiteral("62.5"),
                                   QStringLiteral("125.0"),  QStringLiteral("250.0")};
    return texts;
}

std::optional<qint32> CarrierHertz(const QString &text)
{
    const std::optional<double> hz = LeadingNumberIfAny(text);
    return hz ? WholeNumberOf<qint32>(*hz) : std::nullopt;
}

QString ShortestNumber(double value)
{
    // The 'g' format drops trailing zeros, and 15 digits stay within what a double holds, so 45.45
    // prints without binary noise.
    return QString::number(value, 'g', 15);
}

std::optional<PskModem> ParsePskModem(const QString &fldigiName)
{
    const QRegularExpressionMatch m = ModemPattern().match(fldigiName.trimmed());
    if (!m.hasMatch() || !m.captured(1).contains(QStringLiteral("PSK"), Qt::CaseInsensitive))
        return std::nullopt;
    // A digit run too long for int converts to 0, which is no table rate, so it ends as nothing
    // too.
    const std::optional<double> speed = SpeedOfSuffix(m.captured(2).toInt());
    if (!speed)
        return std::nullopt;
    // Upper case lets PskModeFamilies() spot a family it already has, however fldigi spells it.
    return PskModem{m.captured(1).toUpper(), *speed};
}

QStringList PskModeFamilies(const QStringList &fldigiModems)
{
    QStringList out;
    for (const QString &name : fldigiModems)
        if (const auto modem = ParsePskModem(name); modem && !out.contains(modem->family))
            out << modem->family;
    return out;
}

QString PskModemName(const QString &family, double speed, const QStringList &fldigiModems)
{
    // The form !(speed > 0) also turns away NaN, which speed <= 0 would let through to the cast in
    // RateSuffix().
    if (family.isEmpty() || !(speed > 0) || speed > 100000)
        return {};
    const QString wanted = family.trimmed() + QString::number(RateSuffix(speed));
    for (const QString &name : fldigiModems)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    return {};
}

QString PublishedModeText(const QString &mode, const QString &speedText)
{
    if (mode.toLower() == QLatin1String("bpsk")) {
        // Row for row the partner of PskSpeedTexts(): a rate added, removed or moved there needs
        // the same change here, or at() returns the wrong mode or runs past the end.
        static const QStringList modes{QStringLiteral("PSK16"),  QStringLiteral("PSK31"),
                                       QStringLiteral("PSK45"),  QStringLiteral("PSK63"),
                                       QStringLiteral("PSK125"), QStringLiteral("PSK250")};
        // The text is compared, not the number: "125.0" is found, but "125" is not and falls
        // through to the mode text.
        const qsizetype row = PskSpeedTexts().indexOf(speedText);
        if (row >= 0)
            return modes.at(row);
    }
    return mode;
}

QString DerivePskMode(const QString &mode, const QString &speedText)
{
    if (mode.trimmed().toLower() != QLatin1String("bpsk"))
        return mode.trimmed();
    const std::optional<double> speed = LeadingNumberIfAny(speedText);
    // A BPSK contact without a usable speed is still logged, as plain PSK.
    if (!speed || !(*speed > 0) || *speed > 100000)
        return QStringLiteral("PSK");
    return QStringLiteral("PSK") + QString::number(RateSuffix(*speed));
}

std::optional<int> TransmitStateOf(const QString &trxStatus)
{
    const QString s = trxStatus.trimmed().toLower();
    if (s == QLatin1String("rx"))
        return 0;
    if (s == QLatin1String("tx"))
        return 1;
    if (s == QLatin1String("tune"))
        return 4;
    // An unknown answer is kept apart from receive, so pollDone() does not take it for a change of
    // state.
    return std::nullopt;
}

QString TransmitCaption(int state)
{
    static const char *const Captions[] = {"TX", "RX", "ReqRX", "Wait"};
    // Tuning, state 4, lies past the table and gets "Tone", as does a negative state.
    if (state < 0 || state >= int(std::size(Captions)))
        return QStringLiteral("Tone");
    return QString::fromLatin1(Captions[state]);
}

std::optional<int> SignalToNoise(const QString &status1)
{
    static const QRegularExpression re(QStringLiteral("s/n\\s*([+-]?\\d+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(status1);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int v = m.captured(1).toInt(&ok);
    // A number too large for int gives nothing instead of the 0 that toInt() returns.
    return ok ? std::optional<int>(v) : std::nullopt;
}

bool IsPskCallSignShape(QString word)
{
    return HasCallSignShape(std::move(word), 4, true);
}

bool IsShownCharacter(int code)
{
    return (code >= 7 && code <= 13) || (code >= 32 && code <= 127);
}

std::optional<int> FindSoundDevice(const QList<SoundDevice> &devices, const QString &stored)
{
    for (const SoundDevice &d : devices)
        if (d.name.trimmed() == stored)
            return d.number;
    return std::nullopt;
}

int DialogInputIndex(const QList<SoundDevice> &devices, const QString &stored)
{
    int at = 0;
    const QString wanted = stored.trimmed();
    for (int i = 0; i < devices.size(); ++i)
        if (devices.at(i).name.contains(wanted))
            at = i;
    return at;
}

int DialogOutputIndex(const QList<SoundDevice> &devices, const QString &stored)
{
    int at = 0;
    // An empty name is contained in every text, so without the test an unnamed device would match
    // whatever is stored.
    for (int i = 0; i < devices.size(); ++i)
        if (!devices.at(i).name.isEmpty() && stored.contains(devices.at(i).name))
            at = i;
    return at;
}

QString StoredDeviceName(int number, const QString &name)
{
    return number == -1 ? QStringLiteral("-1") : name;
}

QString DeviceNameOfStored(const QString &stored, const QString &defaultName)
{
    return stored == QLatin1String("-1") ? defaultName : stored;
}

QList<SoundDevice> SystemSoundDevices(bool input)
{
    QStringList names;
    for (const QAudioDevice &d :
         input ? QMediaDevices::audioInputs() : QMediaDevices::audioOutputs())
        names << d.description();
    return SoundDeviceList(names);
}

QList<SoundDevice> SoundDeviceList(const QStringList &names)
{
    // The default under a name of its own: named after the device it stands
    // for, the dialog's name match would take that device's entry for it.
    QList<SoundDevice> out{{-1, QStringLiteral("Default device")}};
    // The number is the position among the system's names, one less than the place in this list,
    // because the default comes first.
    for (int i = 0; i < names.size(); ++i)
        out << SoundDevice{i, names.at(i).trimmed()};
    return out;
}

int ViewIndexOf(int displayType, int signal)
{
    // Types 0 and 1 are their own index and ignore the signal; above that, signal 1 gives 2 and
    // signal 2 gives 3.
    return displayType > 1 ? signal + 1 : displayType;
}

ViewSetting ViewOfIndex(int index)
{
    switch (index) {
    case 2:
        return {2, 1};
    case 3:
        return {2, 2};
    case 1:
        return {1, 0};
    // An index outside 1 to 3 reads as the first view.
    default:
        return {0, 0};
    }
}

} // namespace velorin::modes::psk
