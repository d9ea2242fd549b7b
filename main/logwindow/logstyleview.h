#pragma once

#include "main/logwindow/grid/logstyles.h"

#include <QObject>
#include <QString>

namespace velorin {

struct Globals;
class LogWindowPort;

// The style every logbook has; its grid layout is built in.
inline const QString kBuiltInLogStyle = QStringLiteral("All Fields");

// The log style as the log window shows it: the style of the current log,
// its stored grid layout with the columns the window needs, its colours and
// the log font.
class LogStyleView : public QObject
{
    Q_OBJECT

public:
    LogStyleView(Globals &g, LogWindowPort &window) : m_g(g), m_w(window) {}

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
    // The style chooser is being set to the log's style: the window does not
    // take it as the operator's choice.
    bool followingLog() const { return m_followingLog; }
    // The style a pick in the chooser makes the style in effect: a layout
    // without a style row falls back to the built-in style, which the
    // chooser then shows.
    QString styleToTake(const QString &picked);

signals:
    // The style's colours and label place, for the window to take.
    void lookRead(const StyleLook &look);
    // The log font is in the grid and the call box: the window measures it
    // and lays the entry out again.
    void logFontSet();

private:
    // False when a step failed and `stopOnFailure` ended the reading there.
    bool readStyleLayout(bool stopOnFailure);
    void ensureGridColumn(const QString &caption);
    // Sets the chooser to `style` without it answering as a choice.
    void showInChooser(const QString &style);

    Globals &m_g;
    LogWindowPort &m_w;
    bool m_followingLog = false;
};

} // namespace velorin
