#pragma once

#include <QString>

class QWidget;

namespace velorin {

// Whether Select All applies to the active window, by the form name the
// openers know it by: a listed window whose active control is a text
// control with text or a web pane, or the Instant Web Page.
// An empty name (no window) or a missing control leads to yes.
bool CanSelectAll(const QString &activeForm, const QWidget *activeControl);

// Selects the whole text of a text control, or the page of a web pane (a
// QWebEngineView offering an invokable selectAll()), and gives it the
// focus; controls without text do nothing.
void SelectAllText(QWidget *control);

} // namespace velorin
