#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace tavrix::rotor {

// Rotor protocols; the number RotorInit returns and every rotor member takes.
enum Protocol : int {
    None = 0,
    RotorEZ = 1,
    M2 = 2,
    YaesuA = 3,
    Heath = 4,
    Arswin = 5,
    DCU1 = 6,
    Prosistel = 7,
    PstRotator = 8,
    YaesuB = 9,
};

struct RotorModel
{
    QString name;
    QString baud;
    QString stopBits;
    QString parity;
    QString dataBits;
    int protocol;
    QString flag;
};

// The twelve rotor models, model number m at index m-1.
const QList<RotorModel> &rotorCatalogue();
// Model name of model number `which` (1..12); empty outside.
QString rotorModelName(int which);
// The protocol of a model name (whole name, any letter case); 0 if unknown.
int rotorProtocolForName(const QString &name);
// The start-up command a model's controller needs; empty for most.
QByteArray rotorStartupCommand(int protocol);

// The trace line of a go-to command: `command` the last text written,
// `written` what the write (for the Heath, the read request) returned. Empty
// for protocols whose results are not traced.
QString goToTraceText(int protocol, const QString &command, const QString &azimuth, qint64 written);

// Three digits of an azimuth: 5 -> "005", 1000 -> "000".
QString azimuthText(int azimuth);

// Serial writes of a go-to command, in order.
QList<QByteArray> rotorGoToCommands(int protocol, int azimuth, bool m2NewVersion);
QByteArray rotorStopCommand(int protocol);
// Turn clockwise or counter-clockwise; empty for protocols that cannot.
QByteArray rotorTurnCommand(int protocol, bool clockwise);
// The position query and how many characters its answer may hold.
QByteArray rotorPositionQuery(int protocol, bool m2NewVersion);
int rotorReadLength(int protocol, int port);

// PstRotator datagrams.
QByteArray pstRotatorAzimuth(int azimuth);
QByteArray pstRotatorStop();

// The bearing text a controller's answer holds; empty when none.
// `m2NewVersion` is set when an M2 answers in its newer form.
QString decodeRotorBearing(int protocol, const QString &reply, bool &m2NewVersion);
// The number of a bearing text; nothing for a text that is not a finite
// number ("nan", "inf", words).
std::optional<double> bearingValue(const QString &text);
// Degrees of a bearing text, halves to even; 0 for nothing and above 359.
int bearingDegrees(const QString &text);

} // namespace tavrix::rotor
