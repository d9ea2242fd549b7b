#include "main/core/ctyfileage.h"

#include <QFileInfo>
#include <QLocale>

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
    if (fileDate < lastUsed) {
        const QLocale locale;
        const QString question = QStringLiteral("Current CTY.DAT File (") +
                                 locale.toString(fileDate, QLocale::ShortFormat) +
                                 QStringLiteral(") is older than the last one used (") +
                                 locale.toString(lastUsed, QLocale::ShortFormat) +
                                 QStringLiteral(").\r\n\r\nDo you wish to use the old file?");
        if (!prompts.useOlderFile || !prompts.useOlderFile(question))
            return false;
    }
    lastUsed = fileDate;
    return true;
}

bool CtyFileLastUsed::accept(const QString &path, const CtyPrompts &prompts)
{
    QDateTime lastUsed = date();
    if (!CheckCtyDatAge(path, lastUsed, prompts))
        return false;
    m_ctyDateLastUsed = lastUsed;
    return true;
}

} // namespace velorin
