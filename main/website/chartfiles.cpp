#include "main/website/chartfiles.h"

namespace velorin::website {

namespace {

const QString kBreak = QStringLiteral("\r\n");

MarkedBlock Line(const char *open, int kept, bool breakAfter, const char *close)
{
    return MarkedBlock{QLatin1String(open), kept, breakAfter, QLatin1String(close), false};
}

MarkedBlock Record(const char *open, const char *close)
{
    return MarkedBlock{QLatin1String(open), 0, false, QLatin1String(close), true};
}

QString RecordOf(const QList<qint32> &values)
{
    QString out;
    for (const qint32 v : values)
        out += QString::number(v) + QLatin1Char(':');
    return out;
}

QString RectColorLine(qint32 back)
{
    return QStringLiteral("print \"positive_color='") + ColorHex(back) + QStringLiteral("' \";");
}

} // namespace

std::optional<QStringList> ChartRecord(const QString &page, const QString &open,
                                       const QString &close)
{
    const qsizetype at = page.indexOf(open);
    if (at < 0)
        return std::nullopt;
    QString record = page.mid(at + open.size());
    // A record's last value need not end in ":": the closing marker ends it.
    if (const qsizetype end = close.isEmpty() ? -1 : record.indexOf(close); end >= 0)
        record.truncate(end);
    return record.split(QLatin1Char(':'));
}

bool RewriteBlock(QString &page, const MarkedBlock &block, const QStringList &lines)
{
    const qsizetype open = page.indexOf(block.open);
    if (open < 0)
        return false;
    const qsizetype prefixEnd = open + block.open.size() + block.kept;
    const qsizetype close = page.indexOf(block.close, prefixEnd);
    if (prefixEnd > page.size() || close < 0)
        return false;
    QString out = page.left(prefixEnd);
    if (block.breakAfterPrefix)
        out += kBreak;
    if (block.record) {
        out += lines.join(QString());
    } else {
        for (const QString &line : lines)
            out += kBreak + line;
        out += kBreak;
    }
    out += page.mid(close);
    page = out;
    return true;
}

QString PhpString(const QString &value)
{
    QString out;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('$'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString ColorHex(qint32 color)
{
    const quint32 v = quint32(color);
    const auto hex = [](quint32 byte) {
        return QStringLiteral("%1").arg(byte & 0xff, 2, 16, QLatin1Char('0')).toUpper();
    };
    return hex(v) + hex(v >> 8) + hex(v >> 16);
}

std::optional<QString> StatsChartPage(QString page, const StatsAppearance &look,
                                      const QList<StatsRow> &rows, QString *error)
{
    for (int kind = 3; kind <= 5; ++kind) {
        const bool any = std::any_of(rows.begin(), rows.end(),
                                     [kind](const StatsRow &r) { return r.kind == kind; });
        if (!any) {
            if (error)
                *error =
                    QStringLiteral("Log stats not found.  Please open Stats Data and Make Stats.");
            return std::nullopt;
        }
    }
    RewriteBlock(page, Line("//type>", 1, false, "//<type"),
                 {QStringLiteral("print \"<chart_type>") +
                  (look.pie3d ? QStringLiteral("3d pie") : QStringLiteral("pie")) +
                  QStringLiteral("</chart_type>\";")});
    QStringList colors;
    for (int i = 0; i < 12; ++i)
        colors << QStringLiteral("Print \"<color>") + ColorHex(look.colors.at(size_t(i))) +
                      QStringLiteral("</color>\";");
    RewriteBlock(page, Line("//color>", 2, false, "//<color"), colors);
    RewriteBlock(
        page, Line("//trans_type>", 1, false, "//<trans_type"),
        {QStringLiteral("print \"type='") + PhpString(look.transition) + QStringLiteral("'\";")});
    RewriteBlock(page, Line("//rect_color>", 1, false, "//<rect_color"),
                 {RectColorLine(look.colors.at(12))});
    RewriteBlock(page, Line("//title1>", 1, true, "//<title1"),
                 {QStringLiteral("print \"log stats by band\";")});
    RewriteBlock(page, Line("//title2>", 0, true, "//<title2"),
                 {QStringLiteral("print \"log stats by mode\";")});
    RewriteBlock(page, Line("//title3>", 0, true, "//<title3"),
                 {QStringLiteral("print \"entities by QSL status\";")});
    for (int kind = 3; kind <= 5; ++kind) {
        QStringList explode, data, legend;
        for (const StatsRow &r : rows) {
            if (r.kind != kind)
                continue;
            explode << QStringLiteral("print \"<number>") + QString::number(r.distance) +
                           QStringLiteral("</number>\";");
            data << QStringLiteral("print \"<number bevel='data'>") +
                        QString::number(r.count, 'g', 15) + QStringLiteral("</number>\";");
            legend << QStringLiteral("print \"<string>") + PhpString(r.description) +
                          QStringLiteral("</string>\";");
        }
        const QString k = QString::number(kind);
        RewriteBlock(page,
                     MarkedBlock{QStringLiteral("//explode") + k + QLatin1Char('>'), 1, true,
                                 QStringLiteral("//<explode") + k, false},
                     explode);
        RewriteBlock(page,
                     MarkedBlock{QStringLiteral("//data") + k + QLatin1Char('>'), 1, true,
                                 QStringLiteral("//<data") + k, false},
                     data);
        RewriteBlock(page,
                     MarkedBlock{QStringLiteral("//legend") + k + QLatin1Char('>'), 1, true,
                                 QStringLiteral("//<legend") + k, false},
                     legend);
    }
    RewriteBlock(page, Record("//colors>:", "//<colors"),
                 {RecordOf(QList<qint32>(look.colors.begin(), look.colors.end()))});
    return page;
}

StatsAppearance ReadStatsAppearance(const QString &page)
{
    StatsAppearance look;
    look.pie3d = !page.contains(QLatin1String(">pie<"));
    const qsizetype marker = page.indexOf(QLatin1String("//trans_type>"));
    if (marker >= 0) {
        const qsizetype eq = page.indexOf(QLatin1Char('='), marker);
        const qsizetype end = eq < 0 ? -1 : page.indexOf(QLatin1Char('\''), eq + 2);
        if (eq >= 0 && end >= 0)
            look.transition = page.mid(eq + 2, end - eq - 2);
    }
    const QStringList colors =
        ChartRecord(page, QStringLiteral("//colors>:")).value_or(QStringList());
    for (int i = 0; i < 13 && i < colors.size(); ++i)
        look.colors[size_t(i)] = colors.at(i).toInt();
    return look;
}

QString SubchartsPage(QString page, const SmeterDesign &design)
{
    const QString style = QStringLiteral("Print \"<string>") + PhpString(design.style) +
                          QStringLiteral("</string>\";");
    RewriteBlock(page, Line("//style>", 1, false, "//<style"), {style, style, style});
    RewriteBlock(
        page, Line("//color>", 2, false, "//<color"),
        {QStringLiteral("$locolor=\"") + ColorHex(design.low) + QStringLiteral("\";"),
         QStringLiteral("$hicolor=\"") + ColorHex(design.high) + QStringLiteral("\";"),
         QStringLiteral("$avcolor=\"") + ColorHex(design.average) + QStringLiteral("\";")});
    RewriteBlock(page, Line("//rect_color>", 1, false, "//<rect_color"),
                 {RectColorLine(design.back)});
    RewriteBlock(page, Record("//colors>:", "//<colors"),
                 {RecordOf({design.low, design.high, design.average, design.peak, design.back})});
    RewriteBlock(page, Record("//styles>:", "//<styles"), {design.style + QLatin1Char(':')});
    return page;
}

SmeterDesign ReadSmeterDesign(const QString &page)
{
    SmeterDesign d;
    d.style = ChartRecord(page, QStringLiteral("//styles>:"), QStringLiteral("//<styles"))
                  .value_or(QStringList())
                  .value(0);
    const QStringList c =
        ChartRecord(page, QStringLiteral("//colors>:"), QStringLiteral("//<colors"))
            .value_or(QStringList());
    qint32 *fields[] = {&d.low, &d.high, &d.average, &d.peak, &d.back};
    for (int i = 0; i < 5 && i < c.size(); ++i)
        *fields[i] = c.at(i).toInt();
    return d;
}

} // namespace velorin::website
