/*
 * Lists the columns a printed log can have, looks them up by caption, and formats stored
 * frequencies for print. The caption is the key throughout: the lookup, the check for a known
 * caption and the column table all go through it. The list is built once and never changes, so
 * pointers into it stay valid.
 */
#include "main/designers/log/logcolumns.h"

namespace velorin::designers::log {

// Captions are unique, but fields and headings are not: "Time" and "Date" both read time_start and
// differ in their kind, and "QSL Message" and "QSL Note" share field and heading.
const QList<PrintedColumn> &PrintedColumns()
{
    using K = LogValueKind;
    // These two helpers differ only in the last member, false here and true for ifUsed. A column
    // without a stated kind is plain text.
    auto always = [](const char *caption, const char *heading, const char *field,
                     K kind = K::Text) {
        return PrintedColumn{QLatin1String(caption), QLatin1String(heading), QLatin1String(field),
                             kind, false};
    };
    auto ifUsed = [](const char *caption, const char *heading, const char *field,
                     K kind = K::Text) {
        return PrintedColumn{QLatin1String(caption), QLatin1String(heading), QLatin1String(field),
                             kind, true};
    };
    static const QList<PrintedColumn> columns = {
        always("Time", "UTC", "time_start", K::Time),
        always("Date", "DATE", "time_start", K::Date),
        always("Time End", "End UTC", "time_end", K::Time),
        always("Date End", "DATE END", "time_end", K::Date),
        always("Frequency R", "RX FREQ", "rx_frequency", K::Frequency),
        always("Frequency T", "TX FREQ", "tx_frequency", K::Frequency),
        always("Mode", "MODE", "mode"),
        always("Call", "CALL", "call"),
        always("Name", "NAME", "his_name"),
        always("QTH", "QTH", "qth"),
        always("Band", "BAND", "band"),
        always("RST-S", "SENT", "his_rst"),
        always("RST-R", "RCVD", "my_rst"),
        ifUsed("Serial Rcvd", "SERIAL-R", "serial_received"),
        ifUsed("Serial Sent", "SERIAL-S", "serial_sent"),
        ifUsed("QSL Message", "QSL NOTE", "qsl_note"),
        ifUsed("QSL Received Date", "QSL-R DATE", "qsl_received_date", K::Date),
        ifUsed("QSL Received Via", "QSL-R VIA", "qsl_received_via"),
        ifUsed("QSL Received Type", "QSL-R TYPE", "qsl_received_type"),
        ifUsed("QSL Sent Date", "QSL-S DATE", "qsl_sent_date", K::Date),
        ifUsed("QSL Sent Via", "QSL-S VIA", "qsl_sent_via"),
        ifUsed("QSL Sent Type", "QSL-S TYPE", "qsl_sent_type"),
        ifUsed("QSL Manager", "QSL MGR", "qsl_manager"),
        ifUsed("Export?", "EX", "export_flag"),
        ifUsed("QSL Address", "QSL ADR", "qsl_address"),
        ifUsed("QSL Note", "QSL NOTE", "qsl_note"),
        ifUsed("QSL Via", "QSL VIA", "qsl_via"),
        ifUsed("QSL-R", "Q-R", "qsl_received"),
        ifUsed("QSL-S", "Q-S", "qsl_sent"),
        ifUsed("County", "COUNTY", "county"),
        ifUsed("State", "STATE", "state"),
        ifUsed("Country", "COUNTRY", "country"),
        ifUsed("Continent", "CONT", "continent"),
        ifUsed("Age", "AGE", "his_age"),
        ifUsed("URL", "URL", "his_url"),
        ifUsed("Email", "E-MAIL", "his_email"),
        ifUsed("IOTA", "IOTA", "iota"),
        ifUsed("DXCC Num", "DXCC", "dxcc"),
        ifUsed("Grid Square", "GRID", "gridsquare"),
        ifUsed("CQ Zone", "CQ ZN", "cqzone"),
        ifUsed("ITU Zone", "ITU ZN", "ituzone"),
        ifUsed("WPX Pfx", "WPX PFX", "wpx_prefix"),
        ifUsed("Ten Ten", "Ten-Ten", "ten_ten"),
        ifUsed("VE Province", "VE PROV", "ve_province"),
        ifUsed("Contest ID", "CNTST", "contest_id"),
        ifUsed("ARRL Section", "SECTION", "arrl_section"),
        ifUsed("TX Pwr", "PWR", "tx_power"),
        ifUsed("TX Antenna", "ANT", "tx_antenna"),
        ifUsed("RX Antenna", "ANT-R", "rx_antenna"),
        ifUsed("Amplifier", "AMPLIFIER", "amplifier"),
        ifUsed("His Pwr", "HIS PWR", "his_power"),
        ifUsed("Source", "SOURCE", "source"),
        ifUsed("My Call", "My Call", "my_call"),
        ifUsed("Prop Mode", "PROP MODE", "propagation_mode"),
        ifUsed("Satellite Name", "SATELLITE", "sat_name"),
        ifUsed("Satellite Mode", "SAT MODE", "sat_mode"),
        ifUsed("Transmitter", "TRANSMITTER", "transmitter"),
        ifUsed("Receiver", "RECEIVER", "receiver"),
        ifUsed("Heading", "HDNG", "beam_heading"),
    };
    return columns;
}

// The match is exact, case included: "Call" is found, "call" gives null. The loop goes by
// reference, so the address returned is that of the list's own entry and not of a copy.
const PrintedColumn *PrintedColumnFor(const QString &caption)
{
    for (const PrintedColumn &c : PrintedColumns())
        if (c.caption == caption)
            return &c;
    return nullptr;
}

bool IsKnownLogCaption(const QString &caption)
{
    return PrintedColumnFor(caption) != nullptr;
}

// An unknown caption still adds a row, with an empty caption, so the rows keep the number and
// order of the calls.
void AddLogColumn(LogColumnTable &table, const QString &caption)
{
    table.append({IsKnownLogCaption(caption) ? caption : QString(), false});
}

// Case is ignored here, unlike in PrintedColumnFor: "Data: CALL" finds the row captioned "Call".
// Of two rows with the same caption the first is returned; -1 means none matches.
int LogColumnRowForItem(const LogColumnTable &table, const QString &itemText)
{
    const QString item = itemText.toLower();
    for (int r = 0; r < table.size(); ++r)
        if (QStringLiteral("data: ") + table[r].caption.toLower() == item)
            return r;
    return -1;
}

// Reads the stored text as a count of 10 Hz steps and prints MHz, kHz and the last two digits
// between points: "1402500" becomes "14.025.00".
QString FrequencyText(const QString &stored)
{
    // Signs, commas and other characters before the first point are dropped, so "1,402,500" gives
    // the same result.
    QString digits;
    for (const QChar c : stored.trimmed()) {
        if (c == QLatin1Char('.'))
            break; // a stored fraction of 10 Hz is not printed
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) // not another script's digit
            digits += c;
    }
    // The length is that of the trimmed text, not of the digits: "5" is too short, and ".5" is
    // long enough but has no digit before its point. Both print "unk".
    if (stored.trimmed().size() < 2 || digits.isEmpty())
        return QStringLiteral("unk");
    // Six digits leave at least one ahead of the first point: "18100" is filled to "018100" and
    // prints "0.181.00".
    if (digits.size() < 6)
        digits = digits.rightJustified(6, QLatin1Char('0'));
    const int n = int(digits.size());
    return digits.left(n - 5) + QLatin1Char('.') + digits.mid(n - 5, 3) + QLatin1Char('.') +
           digits.right(2);
}

} // namespace velorin::designers::log
