/*
 * Reads and changes the station's option record, one line of fields each closed by "|", kept as
 * templates/layout.txt on the site. An update fetches the record, sorts the answer into record,
 * missing or failure, puts the changed fields in, writes a local copy and uploads that. Each
 * network step goes on from the callback of the one before, so the context must outlive the whole
 * chain. Reading the options out of a record and checking a value need no network.
 */
#include "main/website/sitelayout.h"

#include "main/core/filecopy.h"
#include "main/core/tracelog.h"
#include "main/website/livesettingscontext.h"
#include "main/website/siteclient.h"

#include <QDir>
#include <QMessageBox>
#include <QStringList>

namespace velorin::website {

// The empty fields at the end matter: LayoutWithFields only fills places that exist, so a shorter
// default would lose values meant for the later ones.
QString DefaultLayoutRecord(const QString &accountCall)
{
    return accountCall.toUpper() + QStringLiteral("|B|A|A|A|A|A|A||||||||");
}

QString LayoutWithFields(const QString &record, const QMap<int, QString> &fields)
{
    QStringList pieces = record.split(QLatin1Char('|'));
    // "AB|B|A|" splits into four pieces, the last one empty; in a record read from a file that
    // piece is the line end. A record must therefore close its last field with "|", or that field
    // is dropped.
    pieces.removeLast(); // what follows the last "|"
    // Keys outside the record are passed over and add nothing: {1: "C", 9: "X"} put into "AB|B|A|"
    // gives "AB|C|A|". Values go in unchecked, so test them with BreaksLayout first.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (it.key() >= 0 && it.key() < pieces.size())
            pieces[it.key()] = it.value();
    QString out;
    for (const QString &p : std::as_const(pieces))
        out += p + QLatin1Char('|');
    return out;
}

// A "|" inside a value would push every later field one place on, and a line break would split the
// one-line record.
bool BreaksLayout(const QString &value)
{
    return value.contains(QLatin1Char('|')) || value.contains(QLatin1Char('\r')) ||
           value.contains(QLatin1Char('\n'));
}

LayoutBoxes ReadLayoutBoxes(const QString &record)
{
    LayoutBoxes b;
    if (!record.contains(QLatin1Char('|')))
        return b;
    const QStringList f = record.split(QLatin1Char('|'));
    // Each option tests the length for itself, so a short record still gives the options it has
    // and leaves the rest at their defaults.
    if (f.size() > layout::MapZoom)
        b.zoom = f.at(layout::MapZoom).isEmpty() ? QStringLiteral("5") : f.at(layout::MapZoom);
    // The one length test covers both fields only as long as latitude stands before longitude. The
    // map is off only when both are exactly "0"; "0" with "12" leaves it on.
    if (f.size() > layout::MapLongitude)
        b.map = !(f.at(layout::MapLatitude) == QLatin1String("0") &&
                  f.at(layout::MapLongitude) == QLatin1String("0"));
    if (f.size() > layout::VisitorZoom && f.at(layout::VisitorZoom) == QLatin1String("Y"))
        b.visitorZoom = true;
    if (f.size() > layout::Album && f.at(layout::Album) == QLatin1String("A"))
        b.albumShown = true;
    return b;
}

LayoutFetch ClassifyLayoutAnswer(const SiteAnswer &answer)
{
    LayoutFetch f;
    f.error = answer.error;
    // Tested before ok, because a 404 is a failed answer too. The difference matters:
    // UpdateSiteLayout may start a new record when the file is missing, but not when the site
    // could not be read.
    if (answer.httpStatus == 404) {
        f.kind = LayoutFetch::Missing;
        return f;
    }
    if (!answer.ok) {
        // No answer at all: the transfer's own words ("Could not resolve
        // host...") mean nothing to the operator.
        if (answer.httpStatus == 0 && !answer.cancelled)
            f.error = SiteUnreachableText;
        return f;
    }
    // A good answer with text but no "|" is treated as an error, not as missing, so it does not
    // lead to a default record being sent over it.
    f.text = answer.text();
    if (f.text.contains(QLatin1Char('|')))
        f.kind = LayoutFetch::Record;
    else if (f.text.trimmed().isEmpty())
        f.kind = LayoutFetch::Missing; // the file is there but holds nothing
    else
        f.error =
            QStringLiteral("the answer holds no option record: ") + f.text.left(200).simplified();
    return f;
}

// `done` is called without a test, so it must hold a function.
void FetchLayout(LiveSettingsContext &ctx, std::function<void(const LayoutFetch &)> done)
{
    SiteClient &client = ctx.client;
    const QString address = client.access().siteUrl(QStringLiteral("templates/layout.txt"));
    client.Get(address, [&client, address, done = std::move(done)](const SiteAnswer &first) {
        // Only a good but blank answer is asked for again, since blank counts as missing and may
        // lead to a default record being uploaded. Failures are passed on at once, and the second
        // answer is final.
        if (!(first.ok && first.body.trimmed().isEmpty())) {
            done(ClassifyLayoutAnswer(first));
            return;
        }
        client.Get(address,
                   [done](const SiteAnswer &second) { done(ClassifyLayoutAnswer(second)); });
    });
}

void UpdateSiteLayout(LiveSettingsContext &ctx, const LayoutWrite &write,
                      std::function<void(LayoutResult)> done)
{
    ctx.setStatus(QStringLiteral("Downloading..."));
    ctx.setProgress(0);
    FetchLayout(ctx, [&ctx, write, done = std::move(done)](const LayoutFetch &fetched) {
        const auto finish = [done](LayoutResult r) {
            if (done)
                done(r);
        };
        QString record;
        if (fetched.kind == LayoutFetch::Record) {
            // The changes go into the record just fetched, so fields not named in the write keep
            // the values they have on the site.
            record = LayoutWithFields(fetched.text, write.fields);
        } else if (fetched.kind == LayoutFetch::Missing && write.createMissing) {
            record = LayoutWithFields(DefaultLayoutRecord(ctx.client.access().accountCall),
                                      write.fields);
        } else {
            ctx.setStatus(QStringLiteral("Error"));
            DebugTrace(QStringLiteral("Site layout: ") +
                       (fetched.kind == LayoutFetch::Missing
                            ? QStringLiteral("the site has no templates/layout.txt")
                            : fetched.error));
            // An empty fetchFailure means no message box: the trace, the status and the result
            // still tell of the failure.
            if (!write.fetchFailure.isEmpty())
                ctx.internetError(write.fetchFailure);
            finish(LayoutResult::NotRead);
            return;
        }
        ctx.setStatus(QStringLiteral("Done"));
        QDir().mkpath(ctx.paths.html());
        const QString local = ctx.paths.htmlFile(QStringLiteral("layout.txt"));
        // The upload reads this file, so it has to be complete before the upload starts. The line
        // end added here is what LayoutWithFields drops again on the next read.
        if (!WriteWholeFile(local, (record + QStringLiteral("\r\n")).toUtf8())) {
            ctx.setStatus(QStringLiteral("Error"));
            ctx.cannotWrite(local, QMessageBox::Warning);
            finish(LayoutResult::NotWritten);
            return;
        }
        ctx.uploadFile(
            local, QStringLiteral("templates"),
            [&ctx, write, finish](int result) {
                // The local copy already holds the new record at this point, so after a failed
                // upload it can differ from the one on the site.
                if (result > 0) {
                    ctx.internetError(write.uploadFailure);
                    finish(LayoutResult::NotSent);
                    return;
                }
                finish(LayoutResult::Uploaded);
            },
            write.sending);
    });
}

} // namespace velorin::website
