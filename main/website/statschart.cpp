/*
 * Turns appearance settings and statistics rows into a chart page on disk, then hands that page to
 * the site client for upload. The working copy is the base of a save and the template its
 * fallback, so a save edits what the previous one wrote. Success and failure both come back
 * through the finished signal; the upload's result arrives later, through a callback.
 */
#include "main/website/statschart.h"

#include "main/core/filecopy.h"
#include "main/core/tracelog.h"
#include "main/website/siteclient.h"

#include "platform/privatefile.h"

#include <QFile>
#include <QMessageBox>
#include <QSaveFile>

namespace velorin::website {

std::optional<QString> ReadChartPage(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(f.readAll());
}

bool WriteChartPage(const QString &path, const QString &text)
{
    velorin::platform::PrivateSaveFile out(path);
    const QByteArray bytes = text.toUtf8();
    // The && chain stops at the first failure, so commit runs only after the file has opened and
    // taken every UTF-8 byte; a short write returns false uncommitted.
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

StatsChartSaver::StatsChartSaver(SiteClient &client, QString templateFile, QString workingCopy,
                                 QObject *parent)
    : QObject(parent), m_client(client), m_template(std::move(templateFile)),
      m_copy(std::move(workingCopy))
{}

void StatsChartSaver::SaveStatsChart(const StatsAppearance &look, const QList<StatsRow> &rows)
{
    std::optional<QString> page = ReadChartPage(m_copy);
    if (!page || page->size() < kChartPageMinimum) {
        // A missing or damaged working copy is the template again.
        if (!CopyFileOver(m_template, m_copy))
            DebugTrace(QStringLiteral("SaveStatsChart: cannot copy ") + m_template);
        // The page is read from the template itself, not from the fresh copy, so a failed copy is
        // traced but does not stop the save.
        page = ReadChartPage(m_template);
        if (!page) {
            DebugTrace(QStringLiteral("SaveStatsChart: no template ") + m_template);
            emit finished(QStringLiteral("The chart template ") + m_template +
                              QStringLiteral(" cannot be read."),
                          QMessageBox::Warning);
            return;
        }
    }
    QString error;
    const std::optional<QString> text = StatsChartPage(*page, look, rows, &error);
    if (!text) {
        emit finished(error, QMessageBox::NoIcon);
        return;
    }
    if (!WriteChartPage(m_copy, *text)) {
        DebugTrace(QStringLiteral("SaveStatsChart: cannot write ") + m_copy);
        emit finished(m_copy + QStringLiteral(" cannot be written."), QMessageBox::Warning);
        return;
    }
    m_client.UploadSiteFileFtp(m_copy, QString(), [this](int result) {
        if (result == 0)
            emit finished(QString(), QMessageBox::NoIcon);
        else
            emit finished(QStringLiteral("Upload Log Stats failed, error ") +
                              QString::number(result),
                          QMessageBox::Information);
    });
}

} // namespace velorin::website
