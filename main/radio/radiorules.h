#pragma once

#include "main/core/leadingnumber.h"
#include <QString>
#include <optional>

class QSqlQuery;

namespace velorin::radio {

// The number at the start of a text ("12abc" is 12, "abc" is 0, " 3.5" is
// 3.5, "1e3" is 1000), the way the stored radio texts are read.
inline double LeadingNumber(const QString &text)
{
    return velorin::LeadingNumber(text, {.exponent = true});
}

// The contest serial number as the keyer sends it: padded with at most six
// leading zeros to `length` when it is not longer already.
QString SerialNumberText(qint32 counter, qint16 length);

// A configured port name without ":" and without the "used" marker of the
// port lists.
QString CleanRigPort(const QString &port);
// The number of a "COMn" port name (1..255, any letter case); 0 for others.
int ComPortNumber(const QString &port);
// Whether a keying-port choice names a serial port: a COM name, or a device
// path the port lists offer as it stands.
bool NamesSerialPort(const QString &port, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// The radio's bus address: two hexadecimal digits above 0, else none.
std::optional<qint16> RigAddressValue(const QString &address);

// The address a PstRotator instance whose address was never stored is
// reached at: this computer's, as the phone link found it, else the local
// machine.
QString PstRotatorDefaultAddress(const QString &phoneLinkAddress);

// The band-relay text "ON|<relay>|<device>" (or "OFF|...").
struct BandRelayChoice
{
    bool on = false;
    QString device;
    qint16 relay = 0;
};
BandRelayChoice ParseBandRelay(const QString &parms);
// The frequency handler switches relays only for a text with a bar and "ON".
bool BandRelayFollowsBand(const QString &parms);

// The control line that keys CW on the radio's own port: "dtr" only when the
// port's DTR line is free ("0" first in the handshaking) and "dtr" is chosen.
QString RadioPortCwLine(const QString &handshaking, const QString &cwLine);

// The phone's S-meter scale (S9 at 128, S9+40 dB at 213) from the raw
// reading and the calibration "S9|S40"; none when the calibration cannot
// scale this reading.
std::optional<qint32> ScaledSMeter(qint32 raw, const QString &calibration);

// Message speed keys: the dot interval one step faster or slower, within
// 10 to 40 words per minute.
qint16 RaisedMessageInterval(qint16 interval);
qint16 LoweredMessageInterval(qint16 interval);

// The tuning step of an arrow or plus/minus key in 10 Hz units: Left and
// Right 1 kHz (fine) or 10 kHz, plus and minus 10 Hz (fine) or 100 Hz; the
// main keyboard's "=" and "-" only `withMainKeys`. None for other keys.
std::optional<qint32> KeyTuneStep(qint16 keyCode, bool fine, bool withMainKeys);

// How the spot hold CW keying put on ends, once the tick waits for it: at
// once while the operator works outside the Morse window (or keeps no hang
// time), there a while after the last CW; a window that holds the spots
// itself keeps it.
struct CwHoldCheck
{
    bool morseActive = false;
    bool windowHold = false;
    qint32 delay = 0; // seconds of hang time after the last CW
    // Seconds since the last CW activity (negative: stamped ahead); empty
    // when there was none.
    std::optional<qint64> sinceActivity;
};
enum class CwHoldEnd { Keep, Release, ReleaseAfterHang };
CwHoldEnd CwHoldAfterKeying(const CwHoldCheck &check);

// The rotor heading for a bearing, less the antenna's offset, kept in 0..360.
qint32 RotorHeading(qint32 bearing, qint32 offset);
qint32 LongPathHeading(qint32 heading);
// The same, or none when bearing less offset leaves the 16-bit range: such a
// sum is no heading, and nothing is turned.
std::optional<qint16> AimedRotorHeading(qint32 bearing, qint32 offset);

// The antenna database's band key: "20M" and 'R' give "20R", ".7M" ".7R",
// "UNK" "0R".
QString AntennaBandKey(const QString &band, QChar direction);
// Moves `q` to the `bands` row of a band and direction, its preferred
// antenna in column 0; false when there is none or the read failed
// (`q.lastError()` tells). The keys compare without letter case, and a
// band below 1 m is found also as an earlier version wrote it ("0.7R").
bool FindAntennaBandRow(QSqlQuery &q, const QString &band, QChar direction);

// The radio's status byte: bit 0 split on, bit 1 second receiver on.
struct RigStatusBits
{
    bool dualRxOff = true;
    bool splitOn = false;
};
std::optional<RigStatusBits> ParseRigStatus(const QString &value);

// Words per minute to the dot interval in milliseconds (25 gives 48); none
// for a speed of 0 or less.
std::optional<qint16> CwIntervalForSpeed(qint32 wordsPerMinute);

} // namespace velorin::radio
