/*
 * Keeps one table that ties each entry control to its label, field name, column, kind and fill
 * rule. Both look-ups scan it from the front and hand out pointers into it, so callers share the
 * rows and never own them. FilledText turns a default value into box text by the row's rule, and
 * EntryBoxText reads a live widget back; both code a check box as "0", "1" or "2", so the two
 * results can be compared directly.
 */
#include "main/logwindow/entrybox.h"

#include "main/logwindow/entryrules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace velorin {

namespace {

// Control names follow from the stem: "Call" gives the box "Calltext" and the label "CallLabel".
// The suffix is "text" for list and check boxes too, so the export flag is "Export_Flagtext".
// Other code finds controls by these exact strings, letter case included.
EntryBoxDef Def(const char *stem, const char *field, const char *column,
                EntryKind kind = EntryKind::Text, FillRule rule = FillRule::WhenEmpty)
{
    const QString s = QString::fromLatin1(stem);
    return {s + QStringLiteral("text"),
            s + QStringLiteral("Label"),
            QString::fromLatin1(field),
            QString::fromLatin1(column),
            kind,
            rule};
}

QList<EntryBoxDef> MakeBoxes()
{
    using K = EntryKind;
    using R = FillRule;
    // Field and column names must be written in lower case here, because the look-ups lower only
    // their argument. The two can differ: the field "rst-s" reaches the row whose column is
    // "his_rst".
    QList<EntryBoxDef> b{
        Def("Call", "call", "call", K::Text, R::FocusCall),
        Def("Event", "event", "event", K::Combo, R::EventNumber),
        Def("Tx_Frequency", "tx_frequency", "tx_frequency"),
        Def("Rx_Frequency", "rx_frequency", "rx_frequency"),
        Def("Mode", "mode", "mode", K::Combo, R::Always),
        Def("His_RST", "rst-s", "his_rst"),
        Def("My_RST", "rst-r", "my_rst"),
        Def("His_Name", "his_name", "his_name"),
        Def("His_Email", "his_email", "his_email"),
        Def("His_URL", "his_url", "his_url"),
        Def("His_Age", "his_age", "his_age"),
        Def("Time_start", "time_start", ""),
        Def("Date_Start", "date_start", ""),
        Def("Time_End", "time_end", ""),
        Def("Date_End", "date_end", ""),
        Def("QTH", "qth", "qth"),
        Def("State", "state", "state"),
        Def("County", "county", "county", K::Combo, R::Always),
        Def("Country", "country", "country"),
        Def("Continent", "continent", "continent"),
        Def("QSL_Address", "qsl_address", "qsl_address"),
        Def("QSL_via", "qsl_via", "qsl_via"),
        Def("QSL_Manager", "qsl_manager", "qsl_manager"),
        Def("QSL_Sent", "qsl_sent", "qsl_sent"),
        Def("QSL_Sent_Type", "qsl_sent_type", "qsl_sent_type"),
        Def("QSL_Sent_Via", "qsl_sent_via", "qsl_sent_via"),
        Def("QSL_Sent_Date", "qsl_sent_date", "qsl_sent_date"),
        Def("QSL_Received", "qsl_received", "qsl_received"),
        Def("QSL_Received_Type", "qsl_received_type", "qsl_received_type"),
        Def("QSL_Received_Via", "qsl_received_via", "qsl_received_via"),
        Def("QSL_Received_Date", "qsl_received_date", "qsl_received_date"),
        Def("QSL_Note", "qsl_note", "qsl_note"),
        Def("DXCC", "dxcc", "dxcc"),
        Def("IOTA", "iota", "iota", K::Text, R::UpperWhenEmpty),
        Def("Gridsquare", "gridsquare", "gridsquare"),
        Def("CQZone", "cqzone", "cqzone"),
        Def("ITUZone", "ituzone", "ituzone"),
        Def("WPX_Prefix", "wpx_prefix", "wpx_prefix"),
        Def("ten_ten", "ten_ten", "ten_ten"),
        Def("ve_Province", "ve_province", "ve_province"),
        Def("Serial_Sent", "serial_sent", "serial_sent", K::Text, R::Serial),
        Def("Serial_Received", "serial_received", "serial_received"),
        Def("Contest_ID", "contest_id", "contest_id"),
        Def("ARRL_Section", "arrl_section", "arrl_section"),
        Def("His_Power", "his_power", "his_power"),
        Def("Receiver", "receiver", "receiver"),
        Def("Transmitter", "transmitter", "transmitter"),
        Def("Amplifier", "amplifier", "amplifier"),
        Def("TX_Power", "tx_power", "tx_power"),
        Def("TX_Antenna", "tx_antenna", "tx_antenna"),
        Def("Beam_Heading", "beam_heading", "beam_heading"),
        Def("RX_Antenna", "rx_antenna", "rx_antenna"),
        Def("Band", "band", "band"),
        Def("Export_Flag", "export_flag", "export_flag", K::Check, R::Flag),
        Def("Source", "source", "source"),
        Def("My_Call", "my_call", "my_call"),
        Def("Propagation_Mode", "propagation_mode", "propagation_mode"),
        Def("Sat_Name", "sat_name", "sat_name"),
        Def("Sat_mode", "sat_mode", "sat_mode"),
    };
    // These last two rows are written out because their control names don't fit the stem pattern
    // of Def.
    b.append({QStringLiteral("Text1"), QStringLiteral("Label12"), QStringLiteral("comment"),
              QStringLiteral("comment"), K::Comment, R::Trimmed});
    // With no field name this box can't be reached through EntryBoxForField, only through its
    // column "yl".
    b.append({QStringLiteral("YLCheck"), QStringLiteral("YLLabel"), QString(), QStringLiteral("yl"),
              K::Check, R::Never});
    return b;
}

} // namespace

const QList<EntryBoxDef> &EntryBoxes()
{
    // Built once, on the first call, and const from then on, so the row pointers the look-ups
    // return stay valid until the program's static objects are destroyed.
    static const QList<EntryBoxDef> boxes = MakeBoxes();
    return boxes;
}

const EntryBoxDef *EntryBoxForField(const QString &field)
{
    const QString f = field.toLower();
    // Without this test an empty name would match the YLCheck row, whose field is empty.
    if (f.isEmpty())
        return nullptr;
    for (const EntryBoxDef &d : EntryBoxes())
        if (d.field == f)
            return &d;
    return nullptr;
}

const EntryBoxDef *EntryBoxForColumn(const QString &column)
{
    const QString c = column.toLower();
    // Rows without a column are passed over; otherwise an empty argument would return the
    // Time_start box.
    for (const EntryBoxDef &d : EntryBoxes())
        if (!d.column.isEmpty() && d.column == c)
            return &d;
    return nullptr;
}

// Works on the value alone: whether the box is already empty, as WhenEmpty and UpperWhenEmpty ask,
// is for the caller to check.
QString FilledText(const EntryBoxDef &def, const QString &value)
{
    switch (def.rule) {
    case FillRule::EventNumber:
        return LeadingEventNumber(value);
    case FillRule::UpperWhenEmpty:
        return value.toUpper();
    case FillRule::Trimmed:
        return value.trimmed();
    // The comparison is exact, so "True" reaches "1" by falling through, as does an empty value.
    case FillRule::Flag:
        // The column holds 0, 1 or 2 (clear, ticked, greyed); older values
        // "False" and "True". A stored clear mark stays clear.
        return value == QLatin1String("False") || value == QLatin1String("0") ? QStringLiteral("0")
               : value == QLatin1String("2")                                  ? QStringLiteral("2")
                                                                              : QStringLiteral("1");
    case FillRule::Never:
        // A null string, which isNull() tells apart from an empty text that is to be written.
        return {};
    // WhenEmpty, Always, FocusCall and Serial differ in when or how the box is written, not in the
    // text, so the value passes unchanged.
    default:
        return value;
    }
}

QString EntryBoxText(const QWidget *box)
{
    if (auto *e = qobject_cast<const QLineEdit *>(box))
        return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(box))
        return c->currentText();
    // Qt numbers the states differently from the column: partly checked is 1 and checked is 2. The
    // two are swapped here, so a ticked box, state 2, answers "1" and a greyed one, state 1,
    // answers "2".
    if (auto *c = qobject_cast<const QCheckBox *>(box))
        return QString::number(int(c->checkState()) == 1        ? 2
                               : c->checkState() == Qt::Checked ? 1
                                                                : 0);
    // Reached for a null pointer too, since qobject_cast passes null through, and for a widget of
    // another class.
    return {};
}

} // namespace velorin
