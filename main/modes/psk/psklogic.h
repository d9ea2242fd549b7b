#pragma once

#include "main/modes/digital/modemmacrostore.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velorin::modes::psk {

// The speed box's rates, as the box lists them.
const QStringList &PskSpeedTexts();

// A carrier box's text as whole hertz; nothing when it starts with no
// number or its number does not fit 32 bits.
std::optional<qint32> CarrierHertz(const QString &text);

// A speed in its shortest decimal form: 31.25 stays "31.25", 125 is "125".
QString ShortestNumber(double value);

// The mode families fldigi offers at the speed box's rates ("BPSK31" and
// "BPSK63" give "BPSK"), in fldigi's order; variants with letters after
// the rate (BPSK63F, PSK125R) are no family of their own.
QStringList PskModeFamilies(const QStringList &fldigiModems);

// fldigi's modem for a family at a speed (BPSK at 62.5 is "BPSK63"), in
// fldigi's spelling; empty when fldigi has no such modem (BPSK at 15.625).
QString PskModemName(const QString &family, double speed, const QStringList &fldigiModems);

// A modem fldigi names, parted into family and speed in baud
// ("QPSK125": "QPSK", 125; "BPSK63": "BPSK", 62.5); nothing for a modem
// that is no PSK family at a known rate.
struct PskModem
{
    QString family;
    double speed = 0;
};
std::optional<PskModem> ParsePskModem(const QString &fldigiName);

// The mode text the window publishes for logging (sCurrentRTTYMode): for
// BPSK (any letter case) the speed text exactly as the table has it
// ("62.5" gives "PSK63"), else the mode text itself.
QString PublishedModeText(const QString &mode, const QString &speedText);

// The mode a contact is logged with: "PSK" and the whole speed (rounded)
// for BPSK, whatever the form of the speed text ("125" and "125.0" give
// PSK125); the mode text for every other mode.
QString DerivePskMode(const QString &mode, const QString &speedText);

// fldigi's transmit state (main.get_trx_status) as the engine's: "rx" 0,
// "tx" 1, "tune" 4; nothing for any other answer.
std::optional<int> TransmitStateOf(const QString &trxStatus);

// The transmit button's caption for an engine state.
QString TransmitCaption(int state);

// The signal-to-noise ratio in fldigi's first status field ("s/n 12 dB");
// nothing when it shows none.
std::optional<int> SignalToNoise(const QString &status1);

// Whether a received word has a call sign's shape as the PSK window tests
// it: 1 to 3 digits, a letter, at most one "/", at most 2 letters before
// the first digit and 4 after the last one, a letter after the last digit;
// letters of either case.
bool IsPskCallSignShape(QString word);

// Whether a received character code is shown (7 to 13 and 32 to 127).
bool IsShownCharacter(int code);

// A sound device as the engine numbers it (-1 the system's default).
struct SoundDevice
{
    int number = -1;
    QString name;
};

// The first device whose trimmed name is the stored name; nothing when
// none is.
std::optional<int> FindSoundDevice(const QList<SoundDevice> &devices, const QString &stored);

// The settings dialog's choice: inputs whose name holds the trimmed
// stored name, outputs whose name the stored name holds; the last match
// wins, the first entry (the default device) when none matches.
int DialogInputIndex(const QList<SoundDevice> &devices, const QString &stored);
int DialogOutputIndex(const QList<SoundDevice> &devices, const QString &stored);

// The stored name of a device ("SoundCard" "ID" and "IDTX"): "-1" for the
// default device; and back, "-1" read as the default device's name.
QString StoredDeviceName(int number, const QString &name);
QString DeviceNameOfStored(const QString &stored, const QString &defaultName);

// The MMVARI Settings dialog's devices: the default device (-1) first,
// then the system's, in order.
QList<SoundDevice> SystemSoundDevices(bool input);
// The same list from the devices' names in system order.
QList<SoundDevice> SoundDeviceList(const QStringList &names);

// The view index from the view's display type and the engine's signal
// (0 FFT, 1 WF, 2 SYN, 3 WAV), and back.
int ViewIndexOf(int displayType, int signal);
struct ViewSetting
{
    int displayType = 0;
    int signal = 0;
};
ViewSetting ViewOfIndex(int index);

// The macro number a command id edits, as both modem windows number them.
using velorin::modes::MacroOfCommand;

} // namespace velorin::modes::psk
