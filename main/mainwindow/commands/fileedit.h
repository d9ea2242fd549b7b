#pragma once

#include <QString>
#include <QTime>

class QWidget;

namespace velorin {

// The window the operator works in, read afresh for every test.
struct ActiveWindow
{
    QString name;    // its form name ("Form23")
    QString caption; // its title at this moment
    QWidget *form = nullptr;
};

// What the file, edit and print set-up commands need of the frame.
class FileEditPorts
{
public:
    virtual ~FileEditPorts() = default;
    virtual ActiveWindow active() const = 0;
    // The loaded form of that name (its content), null when not loaded.
    virtual QWidget *form(const QString &formName) const = 0;
    // The outside-window set ("MoveOutside").
    virtual QString moveOutside() const = 0;
    virtual QString dataFolder() const = 0;
    // Opens a window through its opener (the label designer's Report Settings).
    virtual void openWindow(const QString &opener) const = 0;
    virtual QTime now() const;
    // Tells the operator why a command did nothing (a paste that failed).
    virtual void message(const QString &text) const = 0;
};

// Runs 57600 to 57643: the command goes to the window the operator works
// in; false for other ids.
bool RunFileEditCommand(int id, const FileEditPorts &ports);

// 1062: the printer or page set-up of the active designer or grid.
void RunPrintSetup(const FileEditPorts &ports);

// Whether New (57600), Open (57601), Save (57603), Save As (57604) or Print
// Setup (1062) has something to act on in the window of that form name and
// caption; the commands are greyed while not.
bool FileCommandApplies(int id, const QString &formName, const QString &caption);

// Whether Copy (57634), Paste (57637) or Undo (57643) has a canvas to act on
// in the window of that form name and caption (a designer's card, the DX
// Tracker, a map); the text windows are the command state's.
bool CanvasEditApplies(int id, const QString &formName, const QString &caption);

} // namespace velorin
