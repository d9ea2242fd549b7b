/*
 * Turns the raw text of an import record into the logbook's own fields and units: tags through a
 * fixed table, times into hhmmss, frequencies into counts of 10 Hz, dates into a QDate. Nothing is
 * remembered between calls except that table; the time repairs and the frequency conversion report
 * to the RecordChecks the caller hands in. Both time repairs share RepairTime, which uses
 * NormalizeImportTime for stray characters. ConvertImportFrequency tries megahertz first, through
 * TenHertzFromMegahertz, and otherwise judges by the leading digits. Text that cannot be read
 * comes back as an empty string, an invalid date or -1, so callers have to test the result.
 */
#include "main/logbook/import/importrules.h"

#include <QHash>

#include <algorithm>

namespace velorin {

QString MapAdifField(const QString &tag)
{
    // Built once, on the first call, and only read afterwards. Keys have to be lower case because
    // the lookup lowers the tag; a key with a capital would never be found. Several tags may share
    // a field, as "st" and "state" do, but a tag listed twice would keep only its last field.
    static const QHash<QString, QString> map = [] {
        const char *const pairs[][2] = {
            {"address", "qsl_address"},
            {"age", "his_age"},
            {"amplifier", "amplifier"},
            {"app_lotw_lastqsl", "newstart"},
            {"app_velorin_logname", "log_name"},
            {"arrl_sect", "arrl_section"},
            {"band", "band"},
            {"call", "call"},
            {"cnty", "county"},
            {"comment", "comment"},
            {"cont", "continent"},
            {"contest_id", "contest_id"},
            {"country", "country"},
            {"cqz", "cqzone"},
            {"dxcc", "dxcc"},
            {"email", "his_email"},
            {"freq", "rx_frequency"},
            {"freq_tx", "tx_frequency"},
            {"gridsquare", "gridsquare"},
            {"iota", "iota"},
            {"ituz", "ituzone"},
            {"lotw_rcvd", "qsl_received_type"},
            {"lotw_sent", "qsl_sent_type"},
            {"mode", "mode"},
            {"name", "his_name"},
            {"operator", "my_call"},
            {"pfx", "wpx_prefix"},
            {"prop_mode", "propagation_mode"},
            {"qsl_rcvd", "qsl_received"},
            {"qsl_sent", "qsl_sent"},
            {"qsl_via", "qsl_via"},
            {"qslmsg", "qsl_note"},
            {"qslrdate", "qsl_received_date"},
            {"qslsdate", "qsl_sent_date"},
            {"qso_date", "dstart"},
            {"qso_date_off", "dend"},
            {"qth", "qth"},
            {"radio", "transmitter"},
            {"rst_rcvd", "my_rst"},
            {"rst_sent", "his_rst"},
            {"rx_pwr", "his_power"},
            {"sat_mode", "sat_mode"},
            {"sat_name", "sat_name"},
            {"srx", "serial_received"},
            {"st", "state"},
            {"state", "state"},
            {"stx", "serial_sent"},
            {"ten_ten", "ten_ten"},
            {"time_off", "tend"},
            {"time_on", "tstart"},
            {"tx_pwr", "tx_power"},
            // Tags older Velorin exports wrote in place of TX_PWR and PFX.
            {"tx_power", "tx_power"},
            {"wpx", "wpx_prefix"},
            {"ve_prov", "ve_province"},
            {"web", "his_url"},
        };
        QHash<QString, QString> m;
        for (const auto &p : pairs)
            m.insert(QLatin1String(p[0]), QLatin1String(p[1]));
        return m;
    }();
    return map.value(tag.toLower());
}

// Nothing is put between the call and the text, so the text has to bring its own ": ". The line
// goes to the caller's list, which is not owned here and must outlive this object.
void RecordChecks::withCall(bool high, const QString &text)
{
    m_out->append((high ? QStringLiteral("[HI] QSO ") : QStringLiteral("[LO] QSO ")) +
                  QString::number(m_n) + QLatin1Char(' ') + m_call + text);
}

void RecordChecks::withoutCall(bool high, const QString &text)
{
    m_out->append((high ? QStringLiteral("[HI] QSO ") : QStringLiteral("[LO] QSO ")) +
                  QString::number(m_n) + text);
}

QString NormalizeImportTime(const QString &text, bool *replaced)
{
    if (replaced)
        *replaced = false;
    // A slash marks a date, which is reordered instead of cleaned: "5/3/2024" gives "20240305".
    // Fewer than three parts give an empty string, and `replaced` stays false on this path.
    if (text.contains(QLatin1Char('/'))) {
        const QStringList parts = text.split(QLatin1Char('/'));
        if (parts.size() < 3)
            return {};
        const auto two = [](const QString &p) {
            bool ok = false;
            const int v = p.toInt(&ok);
            // A part that is no number is passed on as written, so the result can still hold other
            // characters.
            return ok ? QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')) : p;
        };
        return parts[2] + two(parts[1]) + two(parts[0]);
    }
    QString out = text;
    // Replacing in place keeps the length, so the digits after a bad character stay in their hour,
    // minute or second position: "12x4" becomes "1204".
    for (QChar &c : out) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            c = QLatin1Char('0');
            if (replaced)
                *replaced = true;
        }
    }
    return out;
}

namespace {

int LeadingNumber(const QString &text)
{
    int v = 0;
    for (const QChar c : text) {
        // Only ASCII digits count, since isDigit() also accepts digits of other scripts, for which
        // subtracting '0' gives no digit value. Text without a leading digit yields 0. There is no
        // overflow check; the caller passes at most three characters.
        if (!c.isDigit() || c.unicode() > 127)
            break;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// The order of the steps matters: letters and colons go first, then the length is fixed, then the
// ranges are checked by position. "256010" becomes "006010" by its hours and then "000010" by its
// minutes. The `start` flag also decides which repairs are reported: the first two write a line
// for a start time only.
QString RepairTime(QString value, RecordChecks &checks, bool start)
{
    if (value.contains(QLatin1Char('O'))) {
        value.replace(QLatin1Char('O'), QLatin1Char('0'));
        if (start)
            checks.withCall(false,
                            QStringLiteral(": Letter 'O' converted to number '0' in start time."));
    }
    // Colons have to go before the cut to six characters; left in, "12:34:56" would lose its
    // seconds and have its colon turned into a 0.
    if (value.contains(QLatin1Char(':'))) {
        value.remove(QLatin1Char(':'));
        if (start)
            checks.withCall(false, QStringLiteral(": Punctuation ':' removed from start time."));
    }
    // Short values are filled on the right, so "1234" becomes "123400" and an empty value becomes
    // midnight without a check line.
    value = (value + QStringLiteral("000000")).left(6);
    bool replaced = false;
    value = NormalizeImportTime(value, &replaced);
    if (replaced)
        checks.withCall(false,
                        QStringLiteral(": Non-numeric characters found in time and converted "
                                       "to number 0."));
    const QString later =
        QStringLiteral(": Time later than '23:59' found, hours converted to '00'.");
    const int hours = value.left(2).toInt();
    // An end time may keep the hour 24, while a start time of 24 is set to 00.
    if (start ? hours >= 24 : hours > 24) {
        value.replace(0, 2, QStringLiteral("00"));
        if (start)
            checks.withoutCall(false, later);
        else
            checks.withCall(false, later);
    }
    const QString which = start ? QStringLiteral("Start") : QStringLiteral("End");
    if (value.mid(2, 2).toInt() > 59) {
        value.replace(2, 2, QStringLiteral("00"));
        checks.withCall(false, QStringLiteral(": ") + which +
                                   QStringLiteral(" Time Minutes higher than '59' found, minutes "
                                                  "converted to '00'."));
    }
    if (value.mid(4).toInt() > 59) {
        value.replace(4, 2, QStringLiteral("00"));
        checks.withCall(false, QStringLiteral(": ") + which +
                                   QStringLiteral(" Time Seconds higher than '59' found, seconds "
                                                  "converted to '00'."));
    }
    return value;
}

} // namespace

QString RepairStartTime(const QString &value, RecordChecks &checks)
{
    return RepairTime(value, checks, true);
}

QString RepairEndTime(const QString &value, RecordChecks &checks)
{
    return RepairTime(value, checks, false);
}

qint64 TenHertzFromMegahertz(const QString &megahertz)
{
    const QString t = megahertz.trimmed();
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? t : t.left(point);
    const QString fraction = point < 0 ? QString() : t.mid(point + 1);
    const auto digits = [](const QString &text) {
        return std::all_of(text.cbegin(), text.cend(),
                           [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    };
    // An empty whole part or an empty fraction is fine, but not both, so "." and "" are refused. A
    // sign or a second point fails the digit test. At most six whole digits plus five decimals
    // make eleven digits, which fit a qint64.
    if ((whole.isEmpty() && fraction.isEmpty()) || whole.size() > 6 || !digits(whole) ||
        !digits(fraction))
        return -1;
    // Five decimals are whole 10 Hz units; the sixth rounds them.
    const QString units = whole + (fraction + QStringLiteral("00000")).left(5);
    // "14.074578" gives the units 1407457, and the sixth decimal, 8, raises them to 1407458.
    // Decimals after the sixth are ignored.
    const bool up = fraction.size() > 5 && fraction.at(5) >= QLatin1Char('5');
    return units.toLongLong() + (up ? 1 : 0);
}

// `converted` must point to a bool and is written only when the value is not taken as megahertz,
// so the caller sets it to false beforehand. It is set even if the conversion then fails.
QString ConvertImportFrequency(const QString &value, RecordChecks &checks, bool *converted)
{
    const qsizetype dot = value.indexOf(QLatin1Char('.'));
    // Taken as megahertz when there is no slash and the value has a point within its first five
    // characters, or has a comma and no point. A whole number such as "14074" goes on to the
    // leading digits below.
    if (!value.contains(QLatin1Char('/')) && dot <= 4 &&
        (dot >= 0 || value.contains(QLatin1Char(',')))) {
        QString v = value;
        v.replace(QLatin1Char(','), QLatin1Char('.'));
        const qint64 n = TenHertzFromMegahertz(v);
        // The result has to fit a signed 32-bit number, which ends at 21474.83647 MHz; the six
        // whole digits allowed above would go beyond it.
        if (n >= 0 && n <= 0x7FFFFFFF)
            return QString::number(n);
        checks.withCall(true, QStringLiteral(": Invalid frequency (") + value +
                                  QStringLiteral(") found. Unable to convert."));
        return {};
    }
    QString given = value;
    given.remove(QLatin1Char('.'));
    *converted = true;
    // The zeros make sure that three digits can be read and that the cut at the end finds enough
    // of them, even for "7". The first three digits then pick the band.
    const QString padded = given + QStringLiteral("00000");
    const int key = LeadingNumber(padded.left(3));
    int digits = 0;
    if (key == 50)
        return QStringLiteral("5000000");
    // From here to 450 the band alone decides: the answer is a fixed frequency, and the remaining
    // digits given are dropped.
    if (key == 144)
        return QStringLiteral("14400000");
    if (key == 145)
        return QStringLiteral("14500000");
    if (key >= 420 && key <= 450)
        return QStringLiteral("44000000");
    if (key >= 180 && key <= 181) {
        checks.withCall(true, QStringLiteral(": Questionable frequency (") + given +
                                  QStringLiteral(") found. Assumed to be 30 Meters."));
        digits = 2;
    } else if ((key >= 181 && key <= 200) || (key >= 350 && key <= 400) ||
               (key >= 700 && key <= 730)) {
        // `digits` is how many leading digits are whole megahertz. With 1, "7074" is padded to
        // "707400000" and cut to six digits, 707400, which is 7.074 MHz.
        digits = 1;
    } else if (key == 101 || (key >= 140 && key <= 143) || (key >= 210 && key <= 214) ||
               (key >= 248 && key <= 249) || (key >= 280 && key <= 295)) {
        // With 2, "14074" is cut to seven digits, 1407400, which is 14.074 MHz.
        digits = 2;
    } else {
        checks.withCall(true, QStringLiteral(": Invalid frequency (") + given +
                                  QStringLiteral(") found. Unable to convert."));
        return {};
    }
    const QString digitsText = padded.left(digits + 5);
    bool ok = false;
    // Only the first three characters have been looked at so far, so a slash further on, as in
    // "140/5", fails here and gives an empty string.
    const qlonglong n = digitsText.toLongLong(&ok);
    return ok ? QString::number(n) : QString();
}

QDate AdifDate(const QString &value)
{
    if (value.size() != 8)
        return {};
    // Checked before the numbers are taken because toInt() would accept signs and blanks. A day
    // that does not exist, such as 20240230, passes here and makes the QDate invalid.
    for (const QChar c : value)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    return QDate(value.left(4).toInt(), value.mid(4, 2).toInt(), value.mid(6, 2).toInt());
}

QString FormatImportTime(const QString &t)
{
    switch (t.size()) {
    case 6:
        return t.left(2) + QLatin1Char(':') + t.mid(2, 2) + QLatin1Char(':') + t.mid(4, 2);
    case 4:
        return t.left(2) + QLatin1Char(':') + t.mid(2, 2);
    case 3:
        // Three digits are one hour digit and two minute digits: "930" gives "09:30". Two digits
        // are minutes alone.
        return QLatin1Char('0') + t.left(1) + QLatin1Char(':') + t.mid(1, 2);
    case 2:
        return QStringLiteral("00:") + t;
    default:
        return {};
    }
}

} // namespace velorin
