/*
 * Shows a local file in a text browser, reloading it when its URL is already the browser's source.
 */
#include "main/core/widgets/localpage.h"

#include <QTextBrowser>
#include <QUrl>

namespace velorin {

void ShowLocalPage(QTextBrowser &browser, const QString &file)
{
    const QUrl source = QUrl::fromLocalFile(file);
    if (browser.source() == source)
        browser.reload();
    else
        browser.setSource(source);
}

} // namespace velorin
