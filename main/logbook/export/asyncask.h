#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace velorin {

// A message box hook that answers at once (tests); empty uses a real box.
using MessageHook = std::function<int(const QString &text, int icon, int buttons)>;

// Shows a message box (title "Velorin") without a nested event loop: the
// answer, a QMessageBox::StandardButton (Cancel when closed by its frame),
// reaches `then` after the box has closed.
void AskAsync(QWidget *parent, const MessageHook &hook, const QString &text, int icon, int buttons,
              std::function<void(int answer)> then, const QString &title = QString());

} // namespace velorin
