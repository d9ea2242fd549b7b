#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace velorin {

// An XML-RPC call as fldigi takes it: without a parameter, with a text
// parameter, or with a frequency in hertz as a double.
QByteArray FldigiRequest(const QString &method);
QByteArray FldigiRequest(const QString &method, const QString &text);
QByteArray FldigiFrequencyRequest(const QString &method, const QString &hertzDigits);
// Typed parameters: fldigi's boolean setters refuse an <i4>, its level
// setters anything but a <double>; bytes XML cannot carry go as <base64>.
QByteArray FldigiBoolRequest(const QString &method, bool on);
QByteArray FldigiIntRequest(const QString &method, qint32 value);
QByteArray FldigiDoubleRequest(const QString &method, double value);
QByteArray FldigiBytesRequest(const QString &method, const QByteArray &bytes);

// The value of a reply: the text of its one value (an i4, int, double,
// string or untyped value), line feeds and form feeds removed and blanks
// trimmed. Nothing for a fault, an empty or malformed reply.
std::optional<QString> ReadFldigiReply(const QByteArray &reply);
// The bytes of a reply: a <base64> value decoded, any other value's text
// as UTF-8. Nothing for a fault, an empty or malformed reply or bad base64.
std::optional<QByteArray> ReadFldigiBytes(const QByteArray &reply);
// A getter's truth value: fldigi answers its boolean getters with an <i4>
// (1 or 0) and its setters with a <boolean>. Nothing for anything else.
std::optional<bool> ReadFldigiBool(const QByteArray &reply);
// A number (<i4>, <double> or text); nothing when it is none.
std::optional<double> ReadFldigiNumber(const QByteArray &reply);
// A whole number (a fraction cut off); nothing when it is none or does not
// fit 32 bits.
std::optional<qint32> ReadFldigiWhole(const QByteArray &reply);
// The texts of an array reply (modem.get_names); empty when it is none.
QStringList ReadFldigiArray(const QByteArray &reply);

// fldigi's frequency text in kilohertz with three decimals ("14070.150")
// in 10 Hz units; nothing when it is not a frequency.
std::optional<qint32> FldigiFrequency10Hz(const QString &kilohertz);
// The same text in hertz for the log ("14070150").
QString FldigiFrequencyHz(const QString &kilohertz);

// The dial frequency fldigi is told: the radio frequency (10 Hz units)
// less the audio carrier (Hz), written in hertz with a trailing point.
QString FldigiDialText(qint32 radio10Hz, qint32 carrierHz);

// fldigi's modem name for one of the program's modes, in fldigi's own
// spelling; empty when fldigi has no such modem.
QString FldigiModemName(const QString &mode, const QStringList &fldigiModems);

// "1234" gives "12:34"; texts shorter than three characters stay as they are.
QString FldigiTimeOn(const QString &timeOn);

// The logbook path named by the last "loaded logbook" line of fldigi's
// status log, to the end of that line; empty when there is none. `trace`,
// when given, hears each line read and each stage of a logbook line.
QString LogbookPathFromStatus(const QString &statusText, QStringList *trace = nullptr);

// fldigi's XML-RPC server. Its calls wait for the answer: they are made
// off the window thread only.
class FldigiEndpoint
{
public:
    FldigiEndpoint(const QString &host, int port, int timeoutMs);
    // The reply's body; empty when fldigi did not answer.
    QByteArray post(const QByteArray &request) const;
    // The requests in order; stops after the first unanswered one, since
    // with fldigi gone the rest would each wait out their time.
    QList<QByteArray> postInOrder(const QList<QByteArray> &requests) const;
    std::optional<QString> query(const QString &method) const;

private:
    QString m_url;
    int m_timeoutMs;
};

} // namespace velorin
