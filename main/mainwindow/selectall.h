#pragma once

#include <QString>

class QWidget;

namespace velorin {

// Whether Select All applies to the active window: a listed window whose
// active control is a rich text box with text or a web pane, or the
// Instant Web Page.
// Missing windows or controls lead to yes.
bool CanSelectAll(const QWidget *activeWindow, const QWidget *activeControl);

// Selects the whole text of a text control, or the page of a web pane (a
// QWebEngineView offering an invokable selectAll()), and gives it the
// focus; controls without text do nothing.
void SelectAllText(QWidget *control);

} // namespace velorin
