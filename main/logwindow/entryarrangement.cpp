/*
 * Decides where the entry fields stand and which columns the built-in grid has. A fixed field
 * table gives each caption its control names, kind, sample length and default line.
 * BuildEditFieldTable turns a stored style into rows sorted by order, and ArrangeEntryFields walks
 * those rows, placing fields left to right on up to nine lines and deriving the tab order.
 * Captions are the key that joins style rows, fields and grid columns, so they must match exactly.
 */
#include "main/logwindow/entryarrangement.h"

#include "main/logwindow/entrybox.h"
#include "main/logwindow/grid/loggridmodel.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace velorin {

namespace {

// Derives both control names from one stem: "Call" gives "Calltext" and "CallLabel". The last two
// arguments are the box width in sample characters and the default line.
EntryFieldDef F(const char *caption, const char *stem, EntryPlacement kind, int xs, int line)
{
    const QString s = QString::fromLatin1(stem);
    return {QString::fromLatin1(caption),
            s + QStringLiteral("text"),
            s + QStringLiteral("Label"),
            kind,
            xs,
            line};
}

QList<EntryFieldDef> MakeFields()
{
    using P = EntryPlacement;
    QList<EntryFieldDef> f{
        F("Call", "Call", P::Text, 15, 1),
        F("Date", "Date_Start", P::Text, 13, 1),
        F("Time", "Time_start", P::Text, 5, 1),
        F("Band", "Band", P::Text, 6, 1),
        F("Mode", "Mode", P::Combo, 10, 1),
        F("Frequency R", "Rx_Frequency", P::Text, 11, 1),
        F("Frequency T", "Tx_Frequency", P::Text, 11, 1),
        F("RST-S", "His_RST", P::Text, 4, 1),
        F("RST-R", "My_RST", P::Text, 4, 1),
        F("Name", "His_Name", P::Text, 19, 2),
        F("QTH", "QTH", P::Text, 38, 2),
        F("State", "State", P::Text, 4, 2),
        F("County", "County", P::Combo, 14, 2),
        F("Country", "Country", P::Text, 16, 2),
        F("Continent", "Continent", P::Text, 5, 2),
        F("Heading", "Beam_Heading", P::Text, 4, 2),
        F("DXCC Num", "DXCC", P::Text, 5, 3),
        F("CQ Zone", "CQZone", P::Text, 7, 3),
        F("ITU Zone", "ITUZone", P::Text, 7, 3),
        F("Grid Square", "Gridsquare", P::Text, 8, 3),
        F("IOTA", "IOTA", P::Text, 9, 3),
        F("WPX Pfx", "WPX_Prefix", P::Text, 4, 3),
        F("ARRL Section", "ARRL_Section", P::Text, 5, 3),
        F("VE Province", "ve_Province", P::Text, 12, 3),
        F("Ten Ten", "ten_ten", P::Text, 9, 3),
        F("Age", "His_Age", P::Text, 4, 3),
        F("Email", "His_Email", P::Text, 28, 4),
        F("URL", "His_URL", P::Text, 28, 4),
        F("His Pwr", "His_Power", P::Text, 4, 4),
        F("Event", "Event", P::Combo, 12, 4),
        F("Export?", "Export_Flag", P::Check, 2, 4),
        F("QSL-S", "QSL_Sent", P::Text, 2, 5),
        F("QSL-R", "QSL_Received", P::Text, 2, 5),
        F("QSL Via", "QSL_via", P::Text, 9, 5),
        F("QSL Manager", "QSL_Manager", P::Text, 9, 5),
        F("QSL Sent Type", "QSL_Sent_Type", P::Text, 9, 5),
        F("QSL Received Type", "QSL_Received_Type", P::Text, 9, 5),
        F("QSL Sent Date", "QSL_Sent_Date", P::Text, 10, 5),
        F("QSL Received Date", "QSL_Received_Date", P::Text, 10, 5),
        F("QSL Address", "QSL_Address", P::Text, 33, 6),
        F("QSL Note", "QSL_Note", P::Text, 21, 6),
        F("My Call", "My_Call", P::Text, 8, 7),
        F("Transmitter", "Transmitter", P::Text, 13, 7),
        F("Receiver", "Receiver", P::Text, 13, 7),
        F("Amplifier", "Amplifier", P::Text, 18, 7),
        F("TX Pwr", "TX_Power", P::Text, 6, 7),
        F("TX Antenna", "TX_Antenna", P::Text, 13, 7),
        F("RX Antenna", "RX_Antenna", P::Text, 13, 7),
        F("Serial Sent", "Serial_Sent", P::Text, 9, 8),
        F("Serial Rcvd", "Serial_Received", P::Text, 9, 8),
        F("Contest ID", "Contest_ID", P::Text, 23, 8),
        F("Source", "Source", P::Text, 17, 8),
        F("Prop Mode", "Propagation_Mode", P::Text, 9, 9),
        F("Satellite Name", "Sat_Name", P::Text, 9, 9),
        F("Satellite Mode", "Sat_mode", P::Text, 9, 9),
        F("Date End", "Date_End", P::Text, 13, 9),
        F("Time End", "Time_End", P::Text, 6, 9),
    };
    // Built by hand because its box is "YLCheck", which does not follow the stem's "text" ending.
    f.append({QStringLiteral("YL"), QStringLiteral("YLCheck"), QStringLiteral("YLLabel"), P::Check,
              2, 3});
    // Has no label, width or line, since the comment is not placed among the fields.
    f.append({QStringLiteral("Comment"), QStringLiteral("Text1"), QString(), P::Comment, 0, 0});
    return f;
}

// Rounds to the nearest whole twip, halves to the even neighbour.
int Twips(double v)
{
    // 22.5 gives 22 and 23.5 gives 24 under the default rounding mode.
    return int(std::nearbyint(v));
}

} // namespace

const QList<EntryFieldDef> &EntryFields()
{
    // Built once and never changed, so the pointers EntryFieldFor hands out stay valid.
    static const QList<EntryFieldDef> fields = MakeFields();
    return fields;
}

const EntryFieldDef *EntryFieldFor(const QString &caption)
{
    for (const EntryFieldDef &f : EntryFields())
        if (f.caption == caption)
            return &f;
    return nullptr;
}

int FieldSampleLength(const QString &caption)
{
    // These two captions have no entry in the field table, so their length is given here; other
    // unknown captions get 0.
    if (caption == QLatin1String("QSL Sent Via") || caption == QLatin1String("QSL Received Via"))
        return 9;
    const EntryFieldDef *f = EntryFieldFor(caption);
    return f ? f->sampleLength : 0;
}

QString ShortCaption(const QString &caption, bool labelAbove)
{
    // The first text of a pair serves a label beside its box, the second a label above it, where
    // the box width limits the room. "&" marks the access key.
    static const QHash<QString, std::pair<QString, QString>> shorts{
        {"Call", {"&Call", "&Call"}},
        {"Band", {"&Band", "&Band"}},
        {"Name", {"Na&me", "Na&me"}},
        {"ITU Zone", {"ITU Zone", "ITU Zn"}},
        {"QSL-S", {"QSL-S", "QS"}},
        {"QSL-R", {"QSL-R", "QR"}},
        {"State", {"State", "ST"}},
        {"Time End", {"Time End", "T-End"}},
        {"DXCC Num", {"DXCC Num", "DXCC#"}},
        {"WPX Pfx", {"WPX Pfx", "WPX"}},
        {"Continent", {"Continent", "CON"}},
        {"Serial Sent", {"Serial Sent", "Serial S"}},
        {"Serial Rcvd", {"Serial Rcvd", "Serial R"}},
        {"Grid Square", {"Grid Square", "Grid Sqr"}},
        {"Frequency T", {"Frequency T", "Freq T"}},
        {"Frequency R", {"Frequency R", "Freq R"}},
        {"QSL Manager", {"QSL Manager", "QSL Mgr"}},
        {"QSL Sent Type", {"QSL Sent Type", "QSL S-Typ"}},
        {"QSL Received Type", {"QSL Received Type", "QSL R-Typ"}},
        {"QSL Sent Via", {"QSL Sent Via", "QSL S-Via"}},
        {"QSL Received Via", {"QSL Received Via", "QSL R-Via"}},
        {"QSL Sent Date", {"QSL Sent Date", "QSL S-Date"}},
        {"QSL Received Date", {"QSL Received Date", "QSL R-Date"}},
        {"Heading", {"Heading", "Hdg"}},
        {"Satellite Name", {"Satellite Name", "Sat Name"}},
        {"ARRL Section", {"ARRL Section", "ARRL"}},
        {"Satellite Mode", {"Satellite Mode", "Sat Mode"}},
        {"His Pwr", {"His Pwr", "H-P"}},
        {"TX Pwr", {"TX Pwr", "T-P"}},
    };
    const auto it = shorts.constFind(caption);
    if (it == shorts.cend())
        return caption;
    return labelAbove ? it->second : it->first;
}

// Also names controls for the two Via captions that the field table lacks. An empty result means
// that the caption takes no tab stop here.
QString TabControlFor(const QString &caption)
{
    if (caption == QLatin1String("QSL Sent Via"))
        return QStringLiteral("QSL_Sent_Viatext");
    if (caption == QLatin1String("QSL Received Via"))
        return QStringLiteral("QSL_Received_Viatext");
    const EntryFieldDef *f = EntryFieldFor(caption);
    return f && f->kind != EntryPlacement::Comment ? f->box : QString();
}

QList<EditFieldRow> BuildEditFieldTable(const QList<GridColumnInfo> &columns,
                                        const QVariantMap &styleRow, QString *styleMode)
{
    QList<EditFieldRow> table;
    for (const StyleFieldRow &f : ReadStyleFields(columns, styleRow, styleMode)) {
        EditFieldRow r;
        r.caption = f.caption;
        r.gridVisible = f.grid;
        r.show = f.edit;
        r.order = f.order;
        r.gridColumn = f.index;
        // A row that is neither the comment nor tied to a field keeps the defaults of EditFieldRow
        // for line and dupe.
        if (f.index == kCommentRowIndex) {
            // The comment takes no place on a line and never filters the
            // grid query; it sorts with the first columns.
            r.defaultText = f.defaultText;
            r.line = 0;
            r.order = 0;
            r.dupe = false;
        } else if (!f.field.isEmpty()) {
            // A null variant records that the style gave no line, which LineOf tells apart from a
            // line of 0.
            r.line = f.line ? QVariant(*f.line) : QVariant();
            r.dupe = f.dupe;
        }
        table.append(r);
    }
    // The sort must be stable: rows with equal order keep the sequence in which the style was
    // read.
    std::stable_sort(table.begin(), table.end(), [](const EditFieldRow &a, const EditFieldRow &b) {
        return a.order < b.order;
    });
    return table;
}

namespace {

// The line state of one arrangement.
struct Lines
{
    // Right edge of the last box on each line; lines run from 1 to 9 and slot 0 goes unused.
    int right[10] = {};
    int height = 0;
    int areaRight = 0;
    int areaBottom = 0;

    // Leaves a gap of 100 after the previous box. An empty line, or a number outside 1 to 9,
    // starts at 100.
    int left(int n) const { return n >= 1 && n <= 9 ? right[n] + 100 : 100; }
    int top(int n)
    {
        int t = (n - 1) * height;
        t = t == 0 ? 100 : t + 200;
        if (t > areaBottom)
            areaBottom = t + height - 10;
        return t;
    }
    void setRight(int n, int x)
    {
        // A line outside the range keeps no edge of its own but still widens the area.
        if (n >= 1 && n <= 9)
            right[n] = x;
        areaRight = std::max(areaRight, x);
    }
};

int LineOf(const EditFieldRow &row, const EntryFieldDef &def)
{
    // A style that never gave the field a line keeps the built-in one.
    if (row.line.isNull() || !row.line.isValid())
        return def.defaultLine;
    bool ok = false;
    const int n = row.line.toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// Row order matters: each placed field moves its line's right edge, and the next field on that
// line starts from there. The table is copied into the result whole, including rows that get no
// place.
EntryArrangement ArrangeEntryFields(const QList<EditFieldRow> &table, bool labelAbove,
                                    const EntryMetrics &m)
{
    EntryArrangement out;
    out.table = table;
    Lines lines;
    // With a call box 315 high a line takes 690 with labels above and 375 with labels beside.
    lines.height = labelAbove ? 2 * m.callHeight + 60 : m.callHeight + 60;
    out.lineHeight = lines.height;
    // Without a measuring function every width is 0, and the fields are still listed.
    const auto width = [&m](const QString &text) { return m.textWidth ? m.textWidth(text) : 0; };
    QHash<QString, int> lineOfCaption;
    for (const EditFieldRow &row : table) {
        const EntryFieldDef *def = EntryFieldFor(row.caption);
        if (!def)
            continue;
        if (def->kind == EntryPlacement::Comment) {
            // Only the style's own comment row drives the two comment boxes;
            // a grid column captioned "Comment" is the grid's.
            if (row.gridColumn != CommentRowColumn)
                continue;
            out.commentShown = row.show;
            out.gridCommentShown = row.gridVisible;
            out.commentDefault = row.defaultText;
            continue;
        }
        PlacedField p{row.caption, def->box, def->label, def->kind, row.show, {}, {}, {}};
        // A hidden field is still reported, with empty rectangles, and takes no room on its line.
        if (!row.show) {
            out.fields.append(p);
            continue;
        }
        const int n = LineOf(row, *def);
        lineOfCaption.insert(row.caption, n);
        // The box is as wide as its sample length in letters X, so it follows the font.
        const int boxWidth = width(QString(FieldSampleLength(row.caption), QLatin1Char('X')));
        QString caption = def->kind == EntryPlacement::Text
                              ? ShortCaption(row.caption, labelAbove).trimmed()
                              : row.caption.trimmed();
        // Only text fields go through ShortCaption; this check box is shortened here because its
        // box is just two characters wide.
        if (def->kind == EntryPlacement::Check && caption == QLatin1String("Export?") && labelAbove)
            caption = QStringLiteral("Ex");
        p.labelText = caption;
        const int labelWidth = width(caption);
        const int boxHeight = def->kind == EntryPlacement::Combo   ? m.comboHeight
                              : def->kind == EntryPlacement::Check ? m.checkHeight
                                                                   : m.callHeight;
        int labelLeft = lines.left(n);
        const int labelTop = lines.top(n);
        int boxLeft = 0;
        int boxTop = 0;
        if (labelAbove) {
            boxLeft = labelLeft;
            boxTop = labelTop + m.labelHeight + (def->kind == EntryPlacement::Text ? 50 : 30);
            if (def->kind == EntryPlacement::Text && n == 1 && caption.contains(QLatin1Char('&')))
                labelLeft -= width(QStringLiteral("&"));
        } else {
            boxLeft = labelLeft + labelWidth + 60;
            // Centres the box on its label: heights of 315 and 195 lift the box by 60, from 100 to
            // 40.
            boxTop = labelTop - Twips((boxHeight - m.labelHeight) / 2.0);
        }
        p.labelRect = QRect(labelLeft, labelTop, labelWidth, m.labelHeight);
        p.boxRect = QRect(boxLeft, boxTop, boxWidth, boxHeight);
        // The next field follows the box. Beside a label 400 wide at 100, a box 900 wide runs from
        // 560 to 1460, and the next label starts at 1560.
        lines.setRight(n, boxLeft + boxWidth);
        out.fields.append(p);
    }
    out.areaRight = lines.areaRight;
    out.areaBottom = lines.areaBottom;
    // The tab order runs line by line, left to right.
    for (int n = 1; n <= 9; ++n)
        for (const EditFieldRow &row : table) {
            if (!row.show)
                continue;
            // Shown rows that were not placed, such as "QSL Sent Via", fall back on the style's
            // own line. Without one, -1 matches no line and they get no tab stop.
            const int line = lineOfCaption.contains(row.caption)
                                 ? lineOfCaption.value(row.caption)
                                 : (row.line.isNull() ? -1 : row.line.toInt());
            if (line != n)
                continue;
            const QString control = TabControlFor(row.caption);
            if (!control.isEmpty())
                out.tabOrder << control;
        }
    // These three controls close the tab order whatever the style shows.
    out.tabOrder << QStringLiteral("Text1") << QStringLiteral("TDBGrid1") << QStringLiteral("mK1");
    return out;
}

// Lists the default grid columns first as visible, then the remaining entry fields as hidden ones
// that can be switched on.
QJsonObject BuiltInGridLayout()
{
    QJsonArray columns;
    QStringList taken;
    for (const GridColumn &c : DefaultGridColumns()) {
        columns.append(QJsonObject{{QStringLiteral("caption"), c.caption},
                                   {QStringLiteral("field"), c.field},
                                   {QStringLiteral("visible"), true}});
        taken << c.caption;
    }
    // These captions have no single table column behind them, so they are let through below with
    // an empty field name.
    static const QHash<QString, QString> computed{
        {"Date", ""}, {"Time", ""}, {"Date End", ""}, {"Time End", ""}};
    for (const EntryFieldDef &f : EntryFields()) {
        // Skipping captions already taken keeps a field from appearing twice.
        if (taken.contains(f.caption) || f.kind == EntryPlacement::Comment)
            continue;
        QString field;
        for (const EntryBoxDef &b : EntryBoxes())
            if (b.box == f.box)
                field = b.column;
        // A field with neither a column nor a computed value would have nothing to show in the
        // grid.
        if (field.isEmpty() && !computed.contains(f.caption))
            continue;
        columns.append(QJsonObject{{QStringLiteral("caption"), f.caption},
                                   {QStringLiteral("field"), field},
                                   {QStringLiteral("visible"), false}});
    }
    return QJsonObject{{QStringLiteral("columns"), columns}};
}

} // namespace velorin
