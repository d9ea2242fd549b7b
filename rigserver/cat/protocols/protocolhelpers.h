#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <optional>

#include "rigserver/cat/catprotocol.h"
#include "rigserver/cat/replyparsers.h"
#include "rigserver/cat/rigcommands.h"

// Small pieces the protocol files share: command bytes, frequency digits,
// the mode list and reply field readers.
namespace tavrix::cat::protocols {

// A protocol that serves several classes of radio: the class it was made for
// and the traits its constructor sets.
template <typename Class> class ClassProtocol : public CatProtocol
{
public:
    const CatTraits &traits() const override { return m_traits; }

protected:
    explicit ClassProtocol(Class radios) : m_radios(radios) {}

    Class m_radios;
    CatTraits m_traits;
};

// The protocol of one class of radio, each made once; `First` and `Rest`
// name every class in the order of their values.
template <typename Protocol, auto First, auto... Rest>
const CatProtocol &protocolOfClass(decltype(First) radios)
{
    static const Protocol protocols[] = {Protocol(First), Protocol(Rest)...};
    return protocols[int(radios)];
}

CatWrite write(const QByteArray &bytes, const char *label, bool waitBefore = false);

// The Hz value of a frequency (10 Hz units) as `digits` decimal digits.
QByteArray hzText(qint32 frequency, int digits);
// Hz as MHz with a point and six decimals ("14.025000").
QByteArray mhzText(qint32 frequency);
// Yaesu packed decimal of the 10 Hz count, least or most significant first.
QByteArray yaesuLowFirst(qint32 frequency);
QByteArray yaesuHighFirst(qint32 frequency);

// Zeros in front of and behind the digits of a frequency, by digit count
// 1..9; {-1, -1} leaves the digits as they are.
struct Widen
{
    qint8 front;
    qint8 behind;
};
constexpr Widen AsIs{-1, -1};
struct WidenColumn
{
    Widen byCount[9];
    int width;
};
QByteArray widenDigits(const WidenColumn &column, qint32 frequency);
// Digit i (1-based) of a widened text; '0' beyond its end.
char digitAt(const QByteArray &digits, int i);

// Nine digits of Hz for the Kenwood-style "FA" commands.
constexpr WidenColumn KenwoodDigits{
    {{2, 6}, {1, 6}, AsIs, {2, 3}, {3, 1}, {2, 1}, {1, 1}, {0, 1}, AsIs}, 9};
// Hz with eight digits below 100 MHz and nine from 100 MHz on, so that no
// radio is sent a tenth of the frequency.
constexpr WidenColumn HertzDigits{
    {{1, 6}, {0, 6}, AsIs, {1, 3}, {0, 3}, {1, 1}, {0, 1}, {0, 1}, AsIs}, 8};

// The common mode numbering's names (0 lsb, 1 usb, 2 cw, ...); empty for a
// code without a name.
QString commonModeName(int code);
// The name at `code` in a family's own list; empty outside it.
QString listedModeName(int code, std::initializer_list<const char *> names);
// A mode code and its name, for a family that numbers its modes sparsely.
struct CodedMode
{
    int code;
    const char *name;
};
// The name `names` gives `code`; empty for a code it does not hold.
QString codedModeName(int code, std::initializer_list<CodedMode> names);
// The filter the operator chose at `position` (1..) of the bandwidth
// choices; 0 where the choices hold no digit there.
int bandwidthChoice(const QString &choices, int position);
// Yaesu radios report CW on the sideband the operator named.
QString yaesuCwModeName(int code, const QString &cwSideband);
// The CW-sideband rule of the Yaesu radios: "cus" counts as "usb", and with
// CW on the lower sideband "cw" and "cwr" trade places; the mode last
// commanded, sent again, ends as "cw" there.
QString yaesuCwMode(const QString &mode, ModeSettings &settings);

// Byte at a 1-based position; 0 beyond the reply.
quint8 at(const QByteArray &reply, int oneBased);
// Packed-decimal bytes in the order given as one decimal number; -1 when a
// byte is not decimal.
qint64 bcdNumber(const QByteArray &reply, std::initializer_list<int> positions);
qint32 roundedDivide(double value);
// A meter reading rounded to a whole number; one that does not fit in 16
// bits (a garbled answer) reads as 0 instead of wrapping round.
int meterReading(double value);
std::optional<int> codeFrom(const int *table, int size, int value);
bool isDigit(char c);
// The number of a text answer made of `prefix`, digits only and ";" ("CW60;"
// with "CW" gives 60); nothing for any other answer.
std::optional<int> textAnswerNumber(const QByteArray &reply, const char *prefix);
// The split state of an answer to "FT;": the character after "FT" read as a
// number (a letter reads as 0); nothing for an answer without "FT".
std::optional<int> splitAfterFT(const QByteArray &reply);

} // namespace tavrix::cat::protocols
