#pragma once

#include <QString>

namespace velorin {

struct Globals;
class Form23;

// The style every logbook has; its grid layout is built in.
inline const QString kBuiltInLogStyle = QStringLiteral("All Fields");

// The log style as the log window shows it: the style of the current log,
// its stored grid layout with the columns the window needs, its colours and
// the log font.
class LogStyleView
{
public:
    LogStyleView(Globals &g, Form23 &window) : m_g(g), m_w(window) {}

    // The style of a log: its grid layout, colours and labels.
    void GetLogStyle(const QString &logName);
    void applyStyleLayout();
    // The grid's "Photo" and "YL" columns: added at the end when missing, and
    // then kept in the current style's stored layout.
    void EnsurePhotoColumn();
    void EnsureYLColumn();
    // The log font to the grid, the call box and the window; the style's
    // layout keeps it; the entry fields and the window are laid out again.
    void SetGridFont();
    // Records the style in use as the current log's style.
    void SaveCurrentLogStyle();

private:
    void ensureGridColumn(const QString &caption);

    Globals &m_g;
    Form23 &m_w;
};

} // namespace velorin
