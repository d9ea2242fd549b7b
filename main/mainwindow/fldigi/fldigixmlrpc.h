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

// The value of a reply: the text of its one value (an i4, int, double,
// string or untyped value), line feeds and form feeds removed and blanks
// trimmed. Nothing for a fault, an empty or malformed reply.
std::optional<QString> ReadFldigiReply(const QByteArray &reply);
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
// status log, to the end of that line; empty when there is none.
QString LogbookPathFromStatus(const QString &statusText);

} // namespace velorin
