/*
 * Guards against falling back to an older CTY file by comparing its modification time with the
 * date kept from the last accepted one. accept() reads that date from the stored setting, has it
 * checked, and stores the outcome only on success.
 */
#include "main/core/ctyfileage.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>

namespace velorin {

bool CheckCtyDatAge(const QString &path, QDateTime &lastUsed, const CtyPrompts &prompts)
{
    if (!lastUsed.isValid())
        return true;
    const QFileInfo file(path);
    if (!file.exists()) {
        if (prompts.warn)
            prompts.warn(QStringLiteral("CTY.DAT File not found."));
        return false;
    }
    const QDateTime fileDate = file.lastModified();
    // A file with exactly the stored date passes without a question.
    if (fileDate < lastUsed) {
        const QLocale locale;
        const QString question = QStringLiteral("Current CTY.DAT File (") +
                                 locale.toString(fileDate, QLocale::ShortFormat) +
                                 QStringLiteral(") is older than the last one used (") +
                                 locale.toString(lastUsed, QLocale::ShortFormat) +
                                 QStringLiteral(").\r\n\r\nDo you wish to use the old file?");
        // Without a callback to ask, the older file is refused.
        if (!prompts.useOlderFile || !prompts.useOlderFile(question))
            return false;
    }
    // An accepted older file moves the date back, so the same file raises no question next time.
    lastUsed = fileDate;
    return true;
}

QDateTime CtyFileLastUsed::date() const
{
    if (m_ctyDateLastUsed.typeId() == QMetaType::QDateTime)
        return m_ctyDateLastUsed.toDateTime();
    const QString text = m_ctyDateLastUsed.toString().trimmed();
    if (text.isEmpty())
        return {};
    // A number is a day count from 30 December 1899, as a date variant
    // holds it: the 1000 stored before any check is a day in 1902.
    bool isNumber = false;
    if (const double days = text.toDouble(&isNumber); isNumber && std::abs(days) < 3e6)
        return QDateTime(QDate(1899, 12, 30), QTime(0, 0))
            .addMSecs(qint64(std::llround(days * 86400000.0)));
    const QLocale locale;
    // Tried from the fullest form down: date with time, date alone, then ISO text.
    QDateTime read = locale.toDateTime(text, QLocale::ShortFormat);
    if (!read.isValid())
        read = locale.toDate(text, QLocale::ShortFormat).startOfDay();
    if (!read.isValid())
        read = QDateTime::fromString(text, Qt::ISODate);
    // A two-digit year reads as 19yy; no CTY file is that old.
    if (read.isValid() && read.date().year() < 1970)
        read = read.addYears(100);
    return read;
}

bool CtyFileLastUsed::accept(const QString &path, const CtyPrompts &prompts)
{
    QDateTime lastUsed = date();
    if (!CheckCtyDatAge(path, lastUsed, prompts))
        return false;
    // From now on the setting holds a real date-time, which date() returns without parsing.
    m_ctyDateLastUsed = lastUsed;
    return true;
}

} // namespace velorin
