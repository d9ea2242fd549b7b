/*
 * Gathers the comments, the news and the activity of a spotted call one after another, writes
 * three pages to a folder and hands the result over by signal. Each step starts the next from its
 * answer, and the news step is skipped over at once when the cached file is still good. Every
 * fetch takes a new number, and an answer bearing an older one is dropped before it can write
 * pages or be announced. The callbacks also check that the object still exists.
 */
#include "main/spots/manager/stationinfofetch.h"

#include "platform/privatefile.h"

#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QSaveFile>

namespace velorin::spots::manager {

StationInfoFetch::StationInfoFetch(SpotManagerServices &services, QObject *parent)
    : QObject(parent), m_s(services)
{}

void StationInfoFetch::fetch(const SpotInfoInput &in, const QString &htmlFolder)
{
    const int ask = ++m_asks;
    QPointer<StationInfoFetch> self(this);
    // The input is copied into the callback because the caller's may be gone when the comments
    // arrive.
    m_s.spotCommentsLater(
        in.call, [self, in = SpotInfoInput(in), ask, htmlFolder](const QString &comments) mutable {
            if (!self)
                return;
            in.comments = comments;
            self->withComments(in, ask, htmlFolder);
        });
}

void StationInfoFetch::withComments(SpotInfoInput in, int ask, const QString &htmlFolder)
{
    const QString newsCache = htmlFolder + QStringLiteral("/dx.txt");
    const QDateTime now = QDateTime::currentDateTime();
    bool stale = false;
    std::optional<NewsCacheFailure> failure;
    // The first call only asks whether the cache will do: its loader fetches nothing and just
    // notes that it was needed. If it was, this result is discarded and the news is requested
    // below.
    const QString kept = LoadDXNews(
        newsCache, now,
        [&stale]() -> std::optional<QString> {
            stale = true;
            return std::nullopt;
        },
        &failure);
    if (!stale)
        return withNews(in, kept, failure, ask, htmlFolder);
    QPointer<StationInfoFetch> self(this);
    m_s.dxNewsLater([self, newsCache, now, in, ask, htmlFolder](const QString &news) {
        if (!self)
            return;
        std::optional<NewsCacheFailure> failure;
        // The same `now` is used as in the first call, so both judge the age of the cache alike.
        // Empty news is passed on as none.
        const QString loaded = LoadDXNews(
            newsCache, now,
            [news]() -> std::optional<QString> {
                return news.isEmpty() ? std::nullopt : std::optional<QString>(news);
            },
            &failure);
        self->withNews(in, loaded, failure, ask, htmlFolder);
    });
}

void StationInfoFetch::withNews(const SpotInfoInput &in, const QString &news,
                                const std::optional<NewsCacheFailure> &newsFailure, int ask,
                                const QString &htmlFolder)
{
    // Tested before the first page is written, or a slow answer for an earlier call would
    // overwrite the pages of the newer one.
    if (ask != m_asks)
        return;
    StationInfo info;
    info.call = in.call;
    info.card = InfoBlockHtml(in);
    QDir().mkpath(htmlFolder);
    // Under the debug switch the first failure ends the fetch with a box
    // naming the stage reached.
    const auto stop = [&](int stage, const QString &what) {
        // True tells the caller to end the fetch; without the switch a failure is passed over in
        // silence.
        if (!in.stopAtFailure)
            return false;
        emit failed(QStringLiteral("Number: %1 %2").arg(stage).arg(what));
        return true;
    };
    // The stages a failure names: 1 after the information block, 21 before
    // wb.htm, 24 or 25 after the news tabs (a bulletin found or not).
    const auto written = [&](int stage, const char *name, const QString &page) {
        velorin::platform::PrivateSaveFile f(htmlFolder + QLatin1Char('/') + QLatin1String(name));
        if (f.open(QIODevice::WriteOnly) &&
            f.write((page + QStringLiteral("\r\n")).toUtf8()) >= 0 && f.commit())
            return true;
        // True from `written` means "go on", so it also covers a page that failed while failures
        // are being passed over.
        return !stop(stage, QLatin1String(name) + QStringLiteral(": ") + f.errorString());
    };
    info.bio = BiographyPage(in);
    info.comments = CommentsPage(in.comments);
    if (!written(1, "wb3.htm", info.bio) || !written(21, "wb.htm", info.comments))
        return;
    if (newsFailure && stop(newsFailure->stage, QStringLiteral("dx.txt: ") + newsFailure->text))
        return;
    const std::optional<QString> bulletin = BulletinFor(news, in.call);
    const QString newsPage = bulletin ? BulletinPage(in.call, *bulletin) : QString();
    // Without a bulletin an almost empty page is still written, so that wb2.htm does not go on
    // showing the bulletin of an earlier call.
    if (!written(bulletin ? 24 : 25, "wb2.htm", newsPage))
        return;
    if (bulletin)
        info.news = newsPage;
    QPointer<StationInfoFetch> self(this);
    const bool stopAtFailure = in.stopAtFailure;
    m_s.spotActivity(in.call.toUpper(), [self, ask, info, stopAtFailure](
                                            const QString &answer, const QString &failure) mutable {
        if (!self || self->m_asks != ask)
            return;
        // Stage 4: the activity request.
        if (!failure.isEmpty() && stopAtFailure) {
            emit self->failed(QStringLiteral("Number: 4 ") + failure);
            return;
        }
        // Also reached after a failed request when the switch is off, so the rest of the
        // information is still delivered.
        info.activity = ParseSpotActivity(answer);
        emit self->fetched(info);
    });
}

} // namespace velorin::spots::manager
