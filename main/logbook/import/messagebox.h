#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace velorin {

// How the import windows ask: text, QMessageBox icon and buttons in, the
// button pressed out. Tests put their own answers in its place.
using AskFunction = std::function<int(const QString &text, int icon, int buttons)>;

// The program's message box ("Velorin" as its title) over `owner`.
AskFunction VelorinMessageBox(QWidget *owner);
// The same with a title of its own.
AskFunction TitledMessageBox(QWidget *owner, const QString &title);

} // namespace velorin
