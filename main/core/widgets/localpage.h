#pragma once

#include <QString>

class QTextBrowser;

namespace velorin {

// Shows the page file in the browser. A file written again under the name
// the browser already shows is read again: the browser alone would keep the
// old text.
void ShowLocalPage(QTextBrowser &browser, const QString &file);

} // namespace velorin
