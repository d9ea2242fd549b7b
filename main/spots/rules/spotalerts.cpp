/*
 * Builds the texts that carry a spot outward: the pieces of an announcement, the XML and address
 * of an upload, the address of a phone push and a mail subject. Each function works from its
 * arguments alone and sends nothing itself. SpotUploadXml makes the text that SpotUploadAddress
 * wraps in a request, and PhonePicture picks an address fit for the picture argument of
 * PhonePushAddress.
 */
#include "main/spots/rules/spotalerts.h"

#include "calldata/entity/geometry.h"
#include "main/core/frequency.h"
#include "main/core/textencoders.h"
#include "main/spots/rules/rulepass.h"
#include "main/spots/rules/textmatch.h"
#include "main/spots/spotxml.h"

#include <QStringList>

namespace velorin::spots {

QString AnnouncedFrequency(qint64 frequency)
{
    // Frequencies count in tens of hertz, so the last five digits are the part below one
    // megahertz. The digits past the third decimal are cut, not rounded: 702559 gives "7.025".
    const QString digits = QString::number(frequency);
    if (digits.size() == 6)
        return digits.left(1) + QLatin1Char('.') + digits.mid(1, 3);
    if (digits.size() == 7)
        return digits.left(2) + QLatin1Char('.') + digits.mid(2, 3);
    // Five digits or fewer, and eight or more such as 14420000, give an empty text.
    return {};
}

QString AnnouncedBand(RadioFrequency frequency)
{
    const double n = LeadingNumber(BandFromFrequency(frequency).band);
    // Format 'g' drops trailing zeros, so 20 stays "20". Only a text starting "0." loses its zero:
    // 0.7 becomes ".7" while a plain "0" is kept.
    QString text = QString::number(n, 'g', 6);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    return text;
}

QString SpotUploadXml(const UploadSpot &s, const SpotterFacts &facts, const QString &myCall)
{
    // The service gets kilohertz with one decimal: 1402500 becomes "14025.0", its last digit
    // dropped. A single digit leaves nothing to split and gives an empty frequency.
    QString digits = QString::number(s.frequency);
    const QString freq = digits.size() < 2 ? QString()
                                           : digits.left(digits.size() - 2) + QLatin1Char('.') +
                                                 digits.mid(digits.size() - 2, 1);
    // The XML writer escapes the "<P>" of a line feed itself.
    const QString note = UrlEncode(s.note);
    // The key joins call, spotter, encoded note, frequency and time without separators, then loses
    // spaces and apostrophes. It uses the note before trimming, unlike the comment element.
    QString key = s.dx + s.from + note + freq + s.webtime;
    key.remove(QLatin1Char(' ')).remove(QLatin1Char('\''));
    const std::pair<const char *, QString> elements[] = {
        {"spotter", s.from},
        {"dx", s.dx},
        {"freq", freq},
        {"spottime", s.webtime + QLatin1Char(' ') + s.webdate},
        {"src", s.source},
        {"dxlat", calldata::PlainNumberText(s.latitude)},
        {"dxlon", calldata::PlainNumberText(s.longitude)},
        {"cont", s.continent},
        {"cty", s.dxcc},
        {"spottercty", facts.country},
        {"spottercqzone", facts.cqZone},
        {"spotterituzone", facts.ituZone},
        {"spotterlat", facts.latitude},
        {"spotterlon", facts.longitude},
        {"srcstation", myCall},
        {"bnd", QString::number(s.band)},
        {"mode", s.mode},
        {"entity", QString::number(s.dxccNumber)},
        {"cqzone", s.zone},
        {"ituzone", facts.dxItuZone},
        {"comment", note.trimmed()},
        {"spottercont", s.spottercont},
        {"index", key},
    };
    return SpotElementsXml(elements);
}

QString SpotUploadAddress(const QString &serviceHost, const QString &xml)
{
    // The whole XML is one query value, so it is encoded in full. A note inside it, already
    // encoded by SpotUploadXml, is thereby encoded a second time.
    return QStringLiteral("https://") + serviceHost +
           QStringLiteral("/programs/spot_in.php?spot=") + UrlEncode(xml);
}

QString PhonePicture(const QString &photo, const QString &abbreviation, const QString &pictureHost,
                     const QString &serviceHost)
{
    if (!photo.isEmpty())
        return photo;
    // The abbreviation "-x" counts as having no flag, just as an empty one does.
    if (!abbreviation.isEmpty() && abbreviation != QLatin1String("-x"))
        return QStringLiteral("https://") + pictureHost + QStringLiteral("/flags/") + abbreviation +
               QStringLiteral("-lgflag.jpg");
    return QStringLiteral("https://") + serviceHost +
           QStringLiteral("/MiscImages/guy with equip.jpg");
}

QString PhonePushAddress(const QString &alert, const QString &myCall, const QString &serviceHost,
                         const QString &picture)
{
    // Empty fields are kept by the split, so every later field holds its position even when one
    // before it is blank.
    const QStringList f = alert.split(QLatin1Char('|'));
    if (f.size() < 4)
        return {};
    auto field = [&f](int i) { return i < f.size() ? f.at(i) : QString(); };
    QString note, rule, count, description, spotter, others;
    QString textColour = QStringLiteral(" 0"), backColour = QStringLiteral(" 16777215");
    // The optional fields count only from eight on: an alert of six fields keeps an empty note and
    // rule and both default colours. Fields 8 to 11 may still be absent then and read as empty.
    if (f.size() >= 8) {
        note = field(4);
        rule = field(5);
        textColour = field(6);
        backColour = field(7);
        count = field(8);
        description = field(9);
        spotter = field(10);
        others = field(11);
    }
    // The names carry their own "&" and "=", and only the values are encoded. The first has no "&"
    // because the address already ends in "?"; a key added later needs one.
    const std::pair<const char *, QString> keys[] = {
        {"call=", myCall},    {"&dx=", field(0)},          {"&freq=", field(1)},
        {"&mode=", field(2)}, {"&time=", field(3)},        {"&note=", note},
        {"&rule=", rule},     {"&fcolor=", textColour},    {"&bcolor=", backColour},
        {"&snumber=", count}, {"&ruletext=", description}, {"&spotter=", spotter},
        {"&others=", others}, {"&photo=", picture}};
    QString address =
        QStringLiteral("https://") + serviceHost + QStringLiteral("/pem/Mobile_Push.php?");
    for (const auto &[key, value] : keys)
        address += QLatin1String(key) + UrlEncode(value);
    return address;
}

QString AlertMailSubject(const QString &text)
{
    // Position 0 counts as not found, so a text that begins with "on" gives no subject. The search
    // heeds case, and a space before the word stays in the result.
    const qsizetype on = text.indexOf(QLatin1String("on"));
    return on > 0 ? text.left(on) : QString();
}

} // namespace velorin::spots
