/*
 * Turns the contacts of the current log into pie chart slices by band, by mode and by entity, and
 * runs the two settings pages that show them and save them to the site. CountLogStats reads the
 * raw counts, LogStatsRows turns them into percentages, and the context's database stores those
 * for the grid. Deleting slices runs RecountStats over the rows left of that kind, so that the
 * contacts without a slice move into "Other". Saving sends the stored rows together with the
 * colours and options of the appearance page, and its result arrives later through a signal.
 */
#include "main/website/logstats.h"

#include "main/core/globals.h"
#include "main/core/widgets/busypointer.h"
#include "main/logbook/dbconnection.h"
#include "main/website/chartfiles.h"
#include "main/website/livesettingscontext.h"
#include "main/website/siteclient.h"
#include "main/website/statschart.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <QToolButton>

namespace velorin::website {

namespace {

// Both label and key: RecountStats finds the catch-all row by this exact text, so stored rows
// depend on the spelling.
const QString kOther = QStringLiteral("Other");

// The sidebands count as one mode in the charts, and CountLogContacts lists the same three names
// in its SQL. The two lists must stay alike, or a recount would differ from the first count.
bool IsSsb(const QString &mode)
{
    const QString m = mode.toLower();
    return m == QLatin1String("ssb") || m == QLatin1String("usb") || m == QLatin1String("lsb");
}

// The share is n of base in percent: 50 of 200 gives 25.0. Callers must rule out a base of zero
// first. The id 0 marks a row not stored yet, and the distance starts at 0.
LogStatRow Slice(double base, double n, const QString &key, const QString &label, int kind)
{
    return LogStatRow{0, key, StatsRow{label, n / base * 100.0, 0, kind}};
}

// Values bind to the question marks in list order. A statement that cannot be prepared or run, or
// that gives no row, counts as 0, so callers cannot tell a failure from an empty log.
int Scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return 0;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

// The grid's rows in the colour of their kind.
class KindColors : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the background role is answered here, from the "color" column of the row, which holds
    // the slice's kind. Any other role, and a kind without a colour, goes on to the source model.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::BackgroundRole) {
            const auto *table = qobject_cast<const QSqlTableModel *>(sourceModel());
            if (table) {
                // The index belongs to the proxy, so it is mapped before its row number is used on
                // the source table.
                const int kind =
                    table->record(mapToSource(index).row()).value(QStringLiteral("color")).toInt();
                const QColor c = StatKindColor(kind);
                if (c.isValid())
                    return c;
            }
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

// An unknown kind gives an invalid QColor, which KindColors tests for. The legend uses the same
// colours, so grid and legend stay in step.
QColor StatKindColor(int kind)
{
    switch (kind) {
    case ByBand:
        return QColor(122, 150, 223);
    case ByMode:
        return QColor(128, 255, 128);
    case Entities:
        return QColor(253, 168, 185);
    default:
        return {};
    }
}

// The names are lower case because CountLogStats looks them up among bands grouped by lower(band);
// an upper case entry would find 0.
QStringList StatBands()
{
    return {QStringLiteral("160m"), QStringLiteral("80m"), QStringLiteral("60m"),
            QStringLiteral("40m"),  QStringLiteral("30m"), QStringLiteral("20m"),
            QStringLiteral("17m"),  QStringLiteral("15m"), QStringLiteral("12m"),
            QStringLiteral("10m")};
}

// Counts one key afresh for the recount. A field other than "band" is taken as the mode.
int CountLogContacts(const QString &logbookPath, const QString &logName, const QString &field,
                     const QString &value)
{
    DbConnection c(logbookPath);
    if (!c.isOpen())
        return 0;
    const QString column = field.compare(QLatin1String("band"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("band")
                               : QStringLiteral("mode");
    // The "SSB" slice was summed from three stored modes, so comparing with the key alone would
    // miss the contacts logged as USB or LSB.
    if (column == QLatin1String("mode") &&
        value.compare(QLatin1String("ssb"), Qt::CaseInsensitive) == 0)
        return Scalar(c.db(),
                      QStringLiteral("SELECT count(*) FROM MainLog WHERE log_name = ? COLLATE "
                                     "NOCASE AND lower(mode) IN ('ssb', 'usb', 'lsb')"),
                      {logName});
    // A column name cannot be bound to a question mark, so it is put into the text; it is one of
    // the two fixed names chosen above.
    return Scalar(c.db(),
                  QStringLiteral("SELECT count(*) FROM MainLog WHERE log_name = ? COLLATE NOCASE "
                                 "AND lower(%1) = lower(?)")
                      .arg(column),
                  {logName, value});
}

LogStatsCounts CountLogStats(const QString &logbookPath, const QString &bandPlanPath,
                             const QString &logName)
{
    LogStatsCounts out;
    {
        // The inner block ends the logbook connection before the band plan is opened.
        DbConnection c(logbookPath);
        if (c.isOpen()) {
            const QSqlDatabase db = c.db();
            out.total = Scalar(
                db,
                QStringLiteral("SELECT count(*) FROM MainLog WHERE log_name = ? COLLATE NOCASE"),
                {logName});
            QHash<QString, int> bands;
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT lower(band), count(*) FROM MainLog WHERE log_name = ? "
                                     "COLLATE NOCASE GROUP BY lower(band)"));
            q.addBindValue(logName);
            if (q.exec())
                while (q.next())
                    bands.insert(q.value(0).toString(), q.value(1).toInt());
            // Walking the fixed list keeps its order and gives a band without contacts a 0. Bands
            // outside the list are left out here and show up only as the gap between the total and
            // the sum.
            for (const QString &band : StatBands())
                out.bands << std::pair(band, bands.value(band));
            // Modes group as the recount after a delete finds them, whatever
            // their letter case; the slice takes a stored spelling.
            q.prepare(QStringLiteral("SELECT min(mode), count(*) FROM MainLog WHERE log_name = ? "
                                     "COLLATE NOCASE GROUP BY upper(mode)"));
            q.addBindValue(logName);
            if (q.exec())
                while (q.next())
                    out.modes << std::pair(q.value(0).toString(), q.value(1).toInt());
            // DISTINCT skips contacts whose dxcc is NULL. Confirmed entities are counted in worked
            // too, which is why LogStatsRows subtracts them.
            out.worked = Scalar(db,
                                QStringLiteral("SELECT count(DISTINCT dxcc) FROM MainLog WHERE "
                                               "log_name = ? COLLATE NOCASE"),
                                {logName});
            out.confirmed = Scalar(db,
                                   QStringLiteral("SELECT count(DISTINCT dxcc) FROM MainLog WHERE "
                                                  "log_name = ? COLLATE NOCASE AND "
                                                  "qsl_received = 'Y' COLLATE NOCASE"),
                                   {logName});
        }
    }
    DbConnection plan(bandPlanPath);
    if (plan.isOpen())
        out.reference = Scalar(plan.db(),
                               QStringLiteral("SELECT count(DISTINCT DXCC) FROM prefixes WHERE "
                                              "deleted = 0 AND DXCC > 0"),
                               {});
    return out;
}

// Builds bands, then modes, then entities, with "Other" last within bands and modes. RecountStats
// relies on that place. An empty log gives no rows, which also keeps the divisions from a zero
// total.
QList<LogStatRow> LogStatsRows(const LogStatsCounts &c)
{
    QList<LogStatRow> rows;
    if (c.total <= 0)
        return rows;
    // Whole-number division: 250 contacts give 2, so a slice needs at least 3 contacts. Below 100
    // contacts the threshold is 0 and a single contact is enough.
    const int threshold = c.total / 100;
    int bandSum = 0;
    for (const auto &[band, n] : c.bands) {
        // Small bands are summed as well, so the band "Other" holds only contacts on bands outside
        // the list. Modes differ: the small ones are added to their "Other".
        bandSum += n;
        if (n > threshold)
            rows << Slice(c.total, n, band.toUpper(), band.toUpper(), ByBand);
    }
    if (const int other = c.total - bandSum; other > threshold)
        rows << Slice(c.total, other, kOther, kOther, ByBand);
    // The sidebands are gathered first and tested as one. With 1000 contacts the threshold is 10,
    // so 8 USB and 7 LSB make an SSB slice of 1.5 percent, though neither would pass alone.
    int ssb = 0;
    int modeOther = 0;
    for (const auto &[mode, n] : c.modes) {
        if (IsSsb(mode))
            ssb += n;
        else if (n > threshold)
            rows << Slice(c.total, n, mode, mode, ByMode);
        else
            modeOther += n;
    }
    if (ssb > threshold)
        rows << Slice(c.total, ssb, QStringLiteral("SSB"), QStringLiteral("SSB"), ByMode);
    else
        modeOther += ssb;
    if (modeOther > threshold)
        rows << Slice(c.total, modeOther, kOther, kOther, ByMode);
    // Without reference entities the shares mean nothing: no entity slices.
    if (c.reference > 0) {
        // A double, so the shares below are not cut to whole numbers. With 340 reference entities,
        // 100 worked and 60 confirmed, the slices are about 17.6 confirmed, 11.8 worked only and
        // 70.6 needed. A share of 1 percent or less gets no slice.
        const double r = c.reference;
        if (c.confirmed / r > 0.01)
            rows << Slice(r, c.confirmed, QStringLiteral("Confirmed"), QStringLiteral("Conf"),
                          Entities);
        if ((c.worked - c.confirmed) / r > 0.01)
            rows << Slice(r, c.worked - c.confirmed, QStringLiteral("Worked"),
                          QStringLiteral("Work"), Entities);
        if ((c.reference - c.worked) / r > 0.01)
            rows << Slice(r, c.reference - c.worked, QStringLiteral("Needed"),
                          QStringLiteral("Need"), Entities);
    }
    return rows;
}

// Counts each remaining key again and gives the rest to "Other". With 200 contacts and rows for CW
// (50) and SSB (120), the updates are 25.0 and 60.0, and the 30 contacts left make an "Other" of
// 15.0. Nothing is written here; the caller stores the result.
StatsRecount RecountStats(const QList<LogStatRow> &rows, int total,
                          const std::function<int(const QString &)> &count)
{
    StatsRecount out;
    if (rows.isEmpty() || total <= 0)
        return out;
    const int threshold = total / 100;
    int sum = 0;
    // 0 stands for no "Other" row, the same value that marks a row not stored yet.
    qint64 otherId = 0;
    for (const LogStatRow &r : rows) {
        // Stops at "Other" because it comes last of its kind. A row placed after it would not be
        // counted, and its contacts would be added to "Other".
        if (r.keyName == kOther) {
            otherId = r.id;
            break;
        }
        const int n = count(r.keyName);
        sum += n;
        // A row at or below the threshold gets no update and keeps its stored percentage, but its
        // contacts are still in the sum.
        if (n > threshold)
            out.updates << std::pair(r.id, double(n) / total * 100.0);
    }
    const int other = total - sum;
    if (other > threshold) {
        // An existing "Other" row is updated in place; only when there is none does newOther ask
        // the caller to add one.
        if (otherId)
            out.updates << std::pair(otherId, double(other) / total * 100.0);
        else
            out.newOther = double(other) / total * 100.0;
    }
    return out;
}

LogStatsPages::LogStatsPages(LiveSettingsContext &ctx, QWidget *data, QWidget *look)
    : QObject(data), m_ctx(ctx)
{
    m_grid = AddGrid(data, "TDBGrid3");
    m_band = Named<QRadioButton>(data, "Option3", QStringLiteral("By Band"));
    m_mode = Named<QRadioButton>(data, "Option4", QStringLiteral("By Mode"));
    m_entities = Named<QRadioButton>(data, "Option5", QStringLiteral("Entities"));
    // One option is checked from the start, so selectedKind reflects a real choice before the
    // first click.
    m_band->setChecked(true);
    QPushButton *get = Named<QPushButton>(data, "Button35", QStringLiteral("Get Stats"));
    QPushButton *view = Named<QPushButton>(data, "Button36", QStringLiteral("View My Site"));
    QPushButton *remove = Named<QPushButton>(data, "Button38", QStringLiteral("Delete"));
    auto *g = new QGridLayout(data);
    g->addWidget(m_grid, 0, 0, 7, 1);
    g->addWidget(m_band, 0, 1);
    g->addWidget(m_mode, 1, 1);
    g->addWidget(m_entities, 2, 1);
    g->addWidget(get, 3, 1);
    g->addWidget(remove, 4, 1);
    g->addWidget(view, 5, 1);
    auto *legend = new QWidget(data);
    auto *ll = new QHBoxLayout(legend);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(new QLabel(QStringLiteral("Computed Stats"), legend));
    const std::pair<const char *, const char *> swatches[] = {
        {"Picture12", "by Band"}, {"Picture13", "by Mode"}, {"Picture14", "Entities"}};
    // Counting up works because the enum values follow one another in the order of the swatches:
    // band 3, mode 4, entities 5.
    int kind = ByBand;
    for (const auto &[name, caption] : swatches) {
        auto *swatch = AddLabel(legend, name, QLatin1String(caption));
        // A label does not paint its Window colour by itself, so without this the palette set
        // below would not show.
        swatch->setAutoFillBackground(true);
        QPalette p = swatch->palette();
        p.setColor(QPalette::Window, StatKindColor(kind++));
        swatch->setPalette(p);
        ll->addWidget(swatch);
    }
    g->addWidget(legend, 7, 0, 1, 2);
    g->addWidget(
        AddLabel(data, nullptr, QStringLiteral("To Save Stats, use Appearance settings window.")),
        8, 0, 1, 2);
    g->addWidget(AddLabel(data, nullptr,
                          QStringLiteral("Hint: Distance (0 to 100) sets separation of pie "
                                         "segment from pie center.")),
                 9, 0, 1, 2);
    g->setColumnStretch(0, 1);
    connect(get, &QPushButton::clicked, this, &LogStatsPages::getStats);
    connect(remove, &QPushButton::clicked, this, &LogStatsPages::DeleteSelectedStats);
    // The address is put together at each click, so it follows the site access in force then.
    const auto viewSite = [this] {
        m_ctx.openWeb(m_ctx.siteAddress(QLatin1Char('/') + m_ctx.client.access().folder()));
    };
    connect(view, &QPushButton::clicked, this, viewSite);
    // Entity slices cannot be deleted, so the button follows the chosen kind. DeleteSelectedStats
    // checks the same thing again for calls that do not come from the button.
    connect(m_band, &QRadioButton::clicked, remove, [remove] { remove->setEnabled(true); });
    connect(m_mode, &QRadioButton::clicked, remove, [remove] { remove->setEnabled(true); });
    connect(m_entities, &QRadioButton::clicked, remove, [remove] { remove->setEnabled(false); });

    auto *lg = new QGridLayout(look);
    // Indexes 0 to 11 are the chart colours and 12 is the background, the same order as in
    // m_colors. Seven go in a column pair: index 8 lands in row 1, columns 2 and 3.
    for (int i = 0; i < 13; ++i) {
        const QString caption =
            i < 12 ? QStringLiteral("Color %1").arg(i + 1) : QStringLiteral("Back Color");
        m_swatchOption[size_t(i)] = Named<QRadioButton>(
            look, QStringLiteral("RadioButton6_%1").arg(i).toLatin1().constData(), caption);
        auto *swatch = AddSwatch(look, QStringLiteral("Picture11_%1").arg(i));
        m_swatch[size_t(i)] = swatch;
        lg->addWidget(swatch, i % 7, (i / 7) * 2);
        lg->addWidget(m_swatchOption[size_t(i)], i % 7, (i / 7) * 2 + 1);
        // click() rather than setChecked(), because only click() emits the clicked signal that
        // repaints the picker.
        connect(swatch, &QToolButton::clicked, this,
                [this, i] { m_swatchOption[size_t(i)]->click(); });
        connect(m_swatchOption[size_t(i)], &QRadioButton::clicked, this,
                [this, i] { PaintPicker(m_picker, m_colors[size_t(i)]); });
        KeepOperatorChoice(m_swatchOption[size_t(i)]);
    }
    m_picker = Named<QPushButton>(look, "ColorPicker2", QStringLiteral("Color Picker"));
    m_pie3d = Named<QCheckBox>(look, "Check3", QStringLiteral("3D Pie Chart"));
    m_pie3d->setChecked(true);
    m_transition = Named<QComboBox>(look, "Combo3");
    // Editable, so that a loaded transition missing from the list can still be shown; NoInsert
    // keeps typed text from joining the list.
    m_transition->setEditable(true);
    m_transition->setInsertPolicy(QComboBox::NoInsert);
    m_transition->addItems({QStringLiteral("None"), QStringLiteral("Dissolve"),
                            QStringLiteral("Drop"), QStringLiteral("Spin"), QStringLiteral("Scale"),
                            QStringLiteral("Blink")});
    m_transition->setEditText(QStringLiteral("None"));
    KeepOperatorChoice(m_transition);
    KeepOperatorChoice(m_pie3d);
    QPushButton *viewLook = Named<QPushButton>(look, "Button59", QStringLiteral("View My Site"));
    QPushButton *save = Named<QPushButton>(look, "Button37", QStringLiteral("Save Stats"));
    lg->addWidget(m_picker, 0, 4);
    lg->addWidget(m_pie3d, 1, 4);
    lg->addWidget(AddLabel(look, nullptr, QStringLiteral("Transition")), 2, 4);
    lg->addWidget(m_transition, 3, 4);
    lg->addWidget(viewLook, 5, 4);
    lg->addWidget(save, 6, 4);
    connect(m_picker, &QPushButton::clicked, this, &LogStatsPages::chooseColor);
    connect(viewLook, &QPushButton::clicked, this, viewSite);
    connect(save, &QPushButton::clicked, this, &LogStatsPages::saveStats);
}

void LogStatsPages::bindGrid()
{
    QSqlTableModel *m = m_ctx.db ? m_ctx.db->stats() : nullptr;
    if (!m)
        return;
    auto *colors = new KindColors(this);
    colors->setSourceModel(m);
    // The "count" column holds a percentage, not a number of contacts, hence its heading.
    ShowColumns(m_grid, colors, m,
                {{"Description", "Item"}, {"count", "Percent"}, {"distance", "Distance"}});
    if (m->rowCount() > 0)
        MoveGridToRow(m_grid, 0);
}

void LogStatsPages::showAppearance(const QString &page)
{
    // The page is open while the load waits for the site: what the operator
    // chose or typed meanwhile stays.
    const StatsAppearance look = ReadStatsAppearance(page);
    ShowLoadedColors(m_swatch, m_colors, look.colors);
    if (!OperatorChose(m_transition))
        m_transition->setEditText(look.transition);
    if (!OperatorChose(m_pie3d))
        m_pie3d->setChecked(look.pie3d);
    // A negative result means no option was picked here, so the picker keeps its colour.
    if (const int option = ChooseFirstUnlessChosen(m_swatchOption); option >= 0)
        PaintPicker(m_picker, m_colors[size_t(option)]);
}

int LogStatsPages::selectedKind() const
{
    return m_band->isChecked() ? ByBand : m_mode->isChecked() ? ByMode : Entities;
}

// Changes the colour of the checked option. Without a checked option, or when no colour comes back
// from the dialog, everything stays as it was.
void LogStatsPages::chooseColor()
{
    int selected = -1;
    for (int i = 0; i < 13; ++i)
        if (m_swatchOption[size_t(i)]->isChecked())
            selected = i;
    if (selected < 0)
        return;
    const std::optional<QColor> c = m_ctx.s.chooseColor(FromColorValue(m_colors[size_t(selected)]));
    if (!c)
        return;
    // m_colors is what saveStats sends; the swatch and the picker only show it, so all three are
    // changed together.
    m_colors[size_t(selected)] = ColorValue(*c);
    PaintSwatch(m_swatch[size_t(selected)], m_colors[size_t(selected)]);
    // Marks the colour as the operator's own, so that a load still under way does not replace it.
    MarkOperatorChoice(m_swatch[size_t(selected)]);
    PaintPicker(m_picker, m_colors[size_t(selected)]);
}

// Counts and stores in one go, with the busy pointer shown until it returns. The new slices carry
// distance 0.
void LogStatsPages::getStats()
{
    if (!m_ctx.db)
        return;
    const BusyPointer busy;
    const LogStatsCounts counts =
        CountLogStats(m_ctx.g.Log.path(), m_ctx.g.BandPlanDb, m_ctx.g.Log.logName());
    m_ctx.db->replaceStats(LogStatsRows(counts));
}

// Deletes the selected slices of the grid, then brings the percentages of the chosen kind up to
// date. Nothing returned by ConfirmDeletion ends the method, while an empty list skips the
// deletion but still recounts.
void LogStatsPages::DeleteSelectedStats()
{
    QSqlTableModel *m = m_ctx.db ? m_ctx.db->stats() : nullptr;
    if (!m || m_entities->isChecked())
        return;
    // Read before the confirmation, so the recount is for the kind chosen when Delete was pressed.
    const int kind = selectedKind();
    const std::optional<QList<int>> rows = ConfirmDeletion(m_ctx, m_grid, QStringLiteral("stat"));
    if (!rows)
        return;
    // After OK the Delete key goes on from the grid.
    if (!rows->isEmpty())
        m_grid->setFocus();
    const BusyPointer busy;
    // All ids are collected before the first deletion, because row numbers no longer fit once rows
    // are gone.
    QList<qint64> ids;
    for (const int row : *rows)
        ids << PlaylistDatabase::idOf(m, row);
    if (!ids.isEmpty())
        m_ctx.db->deleteStats(ids);
    // The recount runs after Cancel too.
    const QString &book = m_ctx.g.Log.path();
    const QString &log = m_ctx.g.Log.logName();
    const QString field = kind == ByBand ? QStringLiteral("band") : QStringLiteral("mode");
    // The log is counted afresh and only the total is used, so contacts logged since the last "Get
    // Stats" are included.
    const int total = CountLogStats(book, QString(), log).total;
    // The field is right for both kinds that get here, since entities returned at the top.
    const StatsRecount recount =
        RecountStats(m_ctx.db->statRows(kind), total,
                     [&](const QString &key) { return CountLogContacts(book, log, field, key); });
    for (const auto &[id, count] : recount.updates)
        m_ctx.db->setStatCount(id, count);
    if (recount.newOther)
        m_ctx.db->addStat(
            LogStatRow{0, QStringLiteral("Other"),
                       StatsRow{QStringLiteral("Other"), *recount.newOther, 0, kind}});
    m->select();
}

// Starts the upload and returns; the outcome comes through the saver's finished signal. The
// database is tested before begin(), so a missing one does not leave a begin() without its end().
void LogStatsPages::saveStats()
{
    if (!m_ctx.db || !m_ctx.begin())
        return;
    StatsAppearance look;
    look.pie3d = m_pie3d->isChecked();
    look.transition = m_transition->currentText();
    look.colors = m_colors;
    QList<StatsRow> rows;
    // The chart takes the slices of all kinds as stored, without their ids and keys.
    for (const LogStatRow &r : m_ctx.db->statRows())
        rows << r.row;
    auto *saver = new StatsChartSaver(
        m_ctx.client, m_ctx.s.programFolder() + QStringLiteral("/CleanDB/stats_init.php"),
        m_ctx.paths.htmlFile(QStringLiteral("stats_init.php")), this);
    m_ctx.setStatus(QStringLiteral("Uploading..."));
    // Connected before the save starts, so a result given at once is not missed. An empty message
    // means success.
    connect(saver, &StatsChartSaver::finished, this,
            [this, saver](const QString &message, int icon) {
                // deleteLater, because the saver is still emitting its signal here and must not be
                // destroyed under it.
                saver->deleteLater();
                // Ends the job on success and on error alike, and before the message is shown.
                m_ctx.end();
                if (message.isEmpty()) {
                    m_ctx.setStatus(QStringLiteral("Done"));
                    return;
                }
                m_ctx.setStatus(QStringLiteral("Error"));
                m_ctx.tell(message, icon);
            });
    saver->SaveStatsChart(look, rows);
}

} // namespace velorin::website
