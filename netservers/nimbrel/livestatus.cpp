#include "netservers/nimbrel/livestatus.h"

#include <QRegularExpression>
#include <QStringList>

namespace velorin::netservers {

QString FormatLiveFrequency(qint32 frequency)
{
    const QString digits = QString::number(frequency);
    const qsizetype count = digits.size();
    if (frequency < 0 || count < 5 || count > 9)
        return {};
    if (count == 5)
        return digits.left(3) + QLatin1Char('.') + digits.right(2);
    const qsizetype head = count - 5;
    return digits.left(head) + QLatin1Char('.') + digits.mid(head, 3) + QLatin1Char('.') +
           digits.right(2);
}

QString LiveStatusRecordText(const LiveStatusRecord &r)
{
    QStringList fields = {r.ownCall,
                          FormatLiveFrequency(r.rxFrequency),
                          FormatLiveFrequency(r.txFrequency),
                          r.mode,
                          r.dxCall,
                          r.splitOn ? QStringLiteral("True") : QStringLiteral("False"),
                          r.dxBearing,
                          QStringLiteral("0"),
                          r.rotorBearing,
                          QStringLiteral("0"),
                          r.rotorEnabled,
                          r.utcDate,
                          r.utcTime,
                          r.ownName,
                          r.city,
                          r.state};
    for (const LiveContact &contact : r.contacts)
        fields << contact.call << contact.date << contact.band << contact.mode;
    fields << r.utcOffset << r.antenna << r.rig << r.version << r.record;
    QString text = fields.join(QLatin1Char('|')) + QLatin1Char('|');
    text.replace(QLatin1Char(' '), QLatin1Char('_'));
    return text;
}

QString OrlimbRecordText(const LiveStatusRecord &r)
{
    QString text = r.ownCall + QLatin1Char('|') + FormatLiveFrequency(r.rxFrequency) +
                   QLatin1Char('|') + r.mode + QLatin1Char('|') + r.product + QLatin1Char('|');
    text.replace(QLatin1Char(' '), QLatin1Char('_'));
    return text;
}

QString PostAddress(const QString &address, const QString &message)
{
    if (message.isEmpty())
        return address;
    if (address.contains(QLatin1Char('?')))
        return address + message;
    return address + QLatin1Char('?') + message;
}

QString RedactSecrets(const QString &text)
{
    static const QRegularExpression secretParameter(
        QStringLiteral("((?:^|[?&])[a-z0-9_]*(?:pass|pwd|pin|secret|token)[a-z0-9_]*=)[^&\\s]*"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(secretParameter, QStringLiteral("\\1***"));
    return out;
}

} // namespace velorin::netservers
