#pragma once

#include "main/core/leadingnumber.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace velorin::radio::config {

// The leading number of a typed text ("612.5 Hz" -> 612.5, "1e3" -> 1000,
// "abc" -> 0).
inline double LeadingValue(const QString &text)
{
    return velorin::LeadingNumber(text, {.exponent = true});
}

// A typed whole number: leading value rounded half to even; nothing when it
// does not fit a signed 16-bit field, so the caller keeps the old value.
std::optional<qint16> TypedInt16(const QString &text);
// The same for a 32-bit field (a network port above 32767).
std::optional<qint32> TypedInt32(const QString &text);

// What the port check of OK found.
struct PortCheck
{
    bool ok = true;
    bool askIcomSharing = false; // the two-Icom question must be asked
    QString message;             // the conflict message when not ok
};

// Checks the four radios' port texts against the " used" mark; `icomAnswered`
// tells whether the Icom question was already answered in this press of OK.
PortCheck CheckPorts(const QStringList &ports, const QStringList &manufacturers, bool icomAnswered);

// The stored refresh factor: the typed text when its value is in (0.49, 101), else "1".
QString RefreshFactorText(const QString &typed);

// The band-relay text of the "LPT" page.
QString BandRelayText(bool topTen, bool none, const QString &port);

// The CW sideband shown by the Yaesu dialog: "USB" only for an exact "usb".
bool SidebandShowsLsb(const QString &stored);

// Which advanced dialog fits a catalogue model name (lower case).
enum class AdvancedDialog { General, Elecraft, Yaesu, TenTec };
AdvancedDialog AdvancedDialogFor(const QString &catalogueNameLower);

// Enabled states a keyer choice gives a radio's controls.
struct KeyerControls
{
    bool lines = true;    // DTR and RTS buttons
    bool test = true;     // test button
    bool portList = true; // keying-port list
    bool winKeyerPages = false;
};
KeyerControls KeyerEnabling(const QString &keyerText, bool radioA);

// The row of the saved model in a model list: its exact spelling first,
// else the one that differs only in letter case (a hand-edited or older
// settings file); -1 when the list lacks it.
int SavedModelRow(const QStringList &models, const QString &saved);

// A name cut to 20 characters; `cut` tells whether it was longer.
QString RigNameCut(const QString &name, bool *cut);

// Port list items: "none", the ports with " used" where another radio holds
// them, "Remote IP". `current` holds the four radios' current ports.
QStringList PortListItems(const QStringList &serialPorts, const QStringList &current, int radio);

// The port text without its " used" mark.
QString PortWithoutMark(const QString &port);

} // namespace velorin::radio::config

namespace velorin::radio::config {

// The page a request names: the log window's "Radio X Log Name" requests
// open that radio's name page.
QString RequestedPage(const QString &request);

// Express set-up: the steps and where Back leads.
constexpr int ExpressLastStep = 12;
// Back from `step`: the target step; `inUs` is the answer of the location
// step, `icom` whether the chosen manufacturer is Icom.
int ExpressBackTarget(int step, bool inUs, bool icom);

// The handshaking text of the DTR and RTS boxes: "11", "10", "01" or "00".
QString HandshakingText(bool dtrHigh, bool rtsHigh);

// A typed CI-V address as far as it holds hexadecimal digits ("5E" -> 94).
int HexAddressValue(const QString &text);

} // namespace velorin::radio::config
