/*
 * Turns contacts into the texts of QSL labels, spreads them over labels row by row and reports
 * which contacts were printed. A run fills numbered fields through the SDK object, prints when the
 * label is full, the contacts end or a new call needs its own label, and gathers ids in a batch
 * that joins the printed list on success. RunLabelsAside puts such a run on a worker thread and
 * brings its result back. MarkPrintedLabelsSent comes last, since it needs the printed ids of a
 * finished run.
 */
#include "main/logwindow/grid/labelprinting.h"

#include "main/core/frequency.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/mainlogdates.h"
#include "main/logbook/qslsentmark.h"

#include <QFutureWatcher>
#include <QSqlQuery>
#include <QtConcurrent/QtConcurrentRun>

#include <QLocale>
#include <cmath>

namespace velorin {

// A null call prints as "unknown" and also sets noCall, because the text alone could not be told
// from a stored call spelt that way.
LabelContact LabelContactFor(const ContactValues &row,
                             const std::function<QString(qint32 frequency)> &bandOf)
{
    const auto text = [&row](const char *c) {
        const QVariant v = row.value(QLatin1String(c));
        return v.isNull() ? QString() : v.toString();
    };
    LabelContact l;
    l.id = row.value(QStringLiteral("id")).toLongLong();
    l.noCall = row.value(QStringLiteral("call")).isNull();
    l.call = l.noCall ? QStringLiteral("unknown") : text("call");
    QDateTime start = ParseMainLogDateTime(text("time_start"));
    // A start time that does not parse prints as day zero of OLE dates: 30-Dec-1899 and 0000.
    if (!start.isValid())
        start = QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    // The C locale keeps month names English whatever the system's language, as in 05-Mar-2024.
    l.date = QLocale::c().toString(start.date(), QStringLiteral("dd-MMM-yyyy"));
    l.utc = start.toString(QStringLiteral("HHmm"));
    // A stored band wins; otherwise bandOf works it out from the transmit frequency, and without
    // such a function the band stays blank.
    if (!row.value(QStringLiteral("band")).isNull())
        l.band = text("band");
    else if (row.value(QStringLiteral("rx_frequency")).isNull())
        l.band = QStringLiteral("unk");
    else if (const auto f = StoredFrequency10Hz(row.value(QStringLiteral("tx_frequency"))); !f)
        l.band = QStringLiteral("UNK");
    else
        l.band = bandOf ? bandOf(*f) : QString();
    // Both spellings of the fallback come out as "UNK" here, while those of the mode and the
    // report below stay lower case.
    l.band = l.band.toUpper();
    l.mode = row.value(QStringLiteral("mode")).isNull() ? QStringLiteral("unk") : text("mode");
    l.rst = row.value(QStringLiteral("his_rst")).isNull() ? QStringLiteral("unk") : text("his_rst");
    l.pending = text("qsl_sent") == QLatin1String("P");
    return l;
}

namespace {

// The first label that did not print tells the operator why.
void NoteUnprinted(LabelRun &run, const QString &why)
{
    if (run.message.isEmpty())
        run.message = QStringLiteral("Label not printed; its QSOs stay as they were. ") +
                      (why.isEmpty() ? QStringLiteral("The label printer did not take it.") : why);
}

// For refusals before the first label: no label is counted and no contact is listed as printed.
LabelRun Unprinted(const QString &message)
{
    LabelRun run;
    run.message = message;
    return run;
}

// The contacts on the label being filled; `slot` counts its rows from 1.
struct LabelBatch
{
    QList<qint64> ids;
    int slot = 0;

    // Counts the label, printed or not, and starts the next one.
    void finish(LabelRun &run, bool printed, const QString &error)
    {
        ++run.labels;
        if (printed)
            run.printed << ids;
        else
            NoteUnprinted(run, error);
        // Cleared after a failure too; otherwise the contacts of a failed label would be credited
        // to the next one that prints.
        ids.clear();
        slot = 0;
    }
};

} // namespace

LabelRun PrintDymoLabels(DymoSdk &sdk, const QString &templatePath,
                         const QList<LabelContact> &contacts)
{
    if (!sdk.open(templatePath))
        return Unprinted(QStringLiteral("Can't open Dymo label template."));
    const QString names = sdk.objectNames().toUpper();
    // Each row has one date field, so "CALL|1DATE|1UTC|2DATE|2UTC" counts as two rows. The count
    // is case-sensitive, hence the upper-casing above.
    const int slotCount = int(names.count(QLatin1String("DATE")));
    if (slotCount == 0)
        return Unprinted(QStringLiteral("Invalid QSL report template: no date field."));
    LabelRun run;
    const QStringList list = names.split(QLatin1Char('|'));
    // "CALL|" must begin a name: a numbered label's "1CALL|" is its row's
    // call, not the label's.
    const qsizetype call = list.indexOf(QStringLiteral("CALL"));
    // True when one call heads the whole label. Otherwise rows may carry their own "1CALL",
    // "2CALL", and a change of call starts no new label.
    const bool single = call >= 0 && call + 1 < list.size();
    const auto has = [&list](const QString &n) { return list.contains(n); };
    LabelBatch label;
    for (qsizetype k = 0; k < contacts.size(); ++k) {
        const LabelContact &c = contacts.at(k);
        const int i = ++label.slot;
        const QString n = QString::number(i);
        if (single && i == 1)
            sdk.setField(QStringLiteral("CALL"), c.call);
        else if (!single && has(n + QStringLiteral("CALL")))
            sdk.setField(n + QStringLiteral("CALL"), c.call);
        const std::pair<const char *, QString> rows[] = {
            {"DATE", c.date}, {"UTC", c.utc}, {"BAND", c.band}, {"2WAY", c.mode}, {"RST", c.rst}};
        for (const auto &[word, value] : rows)
            if (has(n + QLatin1String(word)))
                sdk.setField(n + QLatin1String(word), value);
        label.ids << c.id;
        const bool last = k + 1 == contacts.size();
        // A next row without a call never starts a new label.
        const bool newCall =
            !last && single && !contacts.at(k + 1).noCall && contacts.at(k + 1).call != c.call;
        // With one CALL field and two rows, the calls A, A, A, B make three labels: two As fill
        // the first, the third A goes out alone because B follows, and B is printed as the last
        // contact.
        if (last || i == slotCount || newCall) {
            // Kept in a variable so that print() has run before printError() is read; as arguments
            // of one call their order would be open.
            const bool printed = sdk.print(1, false);
            label.finish(run, printed, sdk.printError());
            // Rows left over must not show on the next label.
            for (int r = 1; r <= slotCount; ++r) {
                const QString rn = QString::number(r);
                if (single && r == 1)
                    sdk.setField(QStringLiteral("CALL"), QString());
                for (const char *word : {"CALL", "RST", "2WAY", "DATE", "UTC", "BAND"})
                    if ((!single || QLatin1String(word) != QLatin1String("CALL")) &&
                        has(rn + QLatin1String(word)))
                        sdk.setField(rn + QLatin1String(word), QString());
            }
        }
    }
    return run;
}

LabelRun PrintBrotherLabels(BrotherSdk &sdk, const QString &templatePath,
                            const QList<LabelContact> &contacts)
{
    if (!sdk.open(templatePath))
        return Unprinted(QStringLiteral("Can't open QSL label template."));
    // Halves round to the even number, as the b-PAC measure is meant.
    const int rows = int(std::nearbyint((sdk.rowMeasure() - 8) / 4.0));
    // A measure of 28 gives 5 rows; 26 gives 4.5 and rounds to 4, 30 gives 5.5 and rounds to 6. A
    // measure of 0 gives -2 and ends here.
    if (rows <= 0)
        return Unprinted(QStringLiteral("Can't open QSL label template."));
    LabelRun run;
    LabelBatch label;
    for (qsizetype k = 0; k < contacts.size(); ++k) {
        const LabelContact &c = contacts.at(k);
        const int i = ++label.slot;
        const QString n = QString::number(i);
        // Set again for each row, but the value holds for the whole label, since a different call
        // in the next contact prints the label first.
        sdk.setText(QStringLiteral("DXCall"), c.call);
        sdk.setText(n + QStringLiteral("DATE"), c.date);
        sdk.setText(n + QStringLiteral("UTC"), c.utc);
        sdk.setText(n + QStringLiteral("BAND"), c.band);
        sdk.setText(n + QStringLiteral("2WAY"), c.mode);
        sdk.setText(n + QStringLiteral("RST"), c.rst);
        label.ids << c.id;
        const bool last = k + 1 == contacts.size();
        // One DXCall object: another call starts another label.
        const bool newCall = !last && contacts.at(k + 1).call != c.call;
        if (i == rows || last || newCall) {
            // The unused rows may still hold texts of a fuller label: after one with five rows, a
            // label with two blanks rows 3 to 5.
            for (int r = i + 1; r <= rows; ++r)
                for (const char *word : {"RST", "2WAY", "DATE", "UTC", "BAND"})
                    sdk.setText(QString::number(r) + QLatin1String(word), QString());
            const bool printed = sdk.print();
            label.finish(run, printed, sdk.printError());
        }
    }
    return run;
}

void RunLabelsAside(QObject *context, std::function<LabelRun()> run,
                    std::function<void(const LabelRun &)> done)
{
    // As a child of the context it goes when the context goes, and the answer with it. The worker
    // is not stopped by that, so `run` must own or outlive what it uses.
    auto *watcher = new QFutureWatcher<LabelRun>(context);
    QObject::connect(watcher, &QFutureWatcher<LabelRun>::finished, context,
                     [watcher, done = std::move(done)] {
                         // The deletion waits for the event loop, so result() can still be read on
                         // the next line.
                         watcher->deleteLater();
                         done(watcher->result());
                     });
    // Set after the connection, so a run that ends at once is still reported.
    watcher->setFuture(QtConcurrent::run(std::move(run)));
}

int MarkPrintedLabelsSent(const QString &logbookPath, const QList<LabelContact> &contacts,
                          const QList<qint64> &printed)
{
    // The pending mark is the one read when the contact was loaded; a printed contact without it
    // is left out of the update.
    QList<qint64> ids;
    for (const LabelContact &l : contacts) {
        if (l.pending && printed.contains(l.id))
            ids << l.id;
    }
    return MarkPendingQslSent(logbookPath, ids);
}

} // namespace velorin
