#pragma once

#include "main/logwindow/carryover.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <utility>

class QFont;
class QWidget;

namespace velorin {

class LogGrid;
class NamedLayoutStore;
class LogWindowServices;
class LogViewState;
struct StyleLook;

// The log window as its grid and side panels see it: the entry boxes, the
// call the grid is filtered by and the bits of the frame they show. What
// they ask the window to do beyond this goes out as the grid's signals.
class LogWindowPort
{
public:
    // The window itself: the parent of bars, trees and messages.
    virtual QWidget &portWidget() = 0;
    virtual LogGrid *grid() const = 0;
    virtual LogWindowServices &services() = 0;
    // What the window shows, shared with the windows around it.
    virtual LogViewState &logView() = 0;

    // An entry box by control name ("Calltext"); check boxes answer "0", "1"
    // or "2".
    virtual QString boxText(const QString &box) const = 0;
    virtual void setBoxText(const QString &box, const QString &text) = 0;
    virtual QWidget *entryBox(const QString &box) const = 0;
    // The call the grid was last filtered by ("" for none).
    virtual QString filterCall() const = 0;
    virtual void setFilterCall(const QString &call) = 0;
    // A call put into the call box by a panel is neither cleared nor looked
    // up when the box next takes the focus.
    virtual void bypassNextCallChange() = 0;
    // The window in front and the keyboard in its call box, also from a
    // panel that sits in the outside side bar.
    virtual void handKeysToEntry() = 0;

    // Entry steps the grid's rows and commands drive.
    virtual void setCallAsTyped(const QString &call) = 0;
    virtual void FillEntityBoxes(const QString &call) = 0;
    // The station's data of an earlier contact into the entry boxes.
    virtual void CopyPreviousContact(CarryFrom from) = 0;
    // The entity boxes take the contact's own stored entity (country,
    // number, continent, zones) where it holds one: a contact whose entity
    // was changed shows that one, not its call's prefix.
    virtual void ShowContactEntity(qint64 id) = 0;
    virtual void ShowCallComments(const QString &call) = 0;
    // The comments box shows nothing: the grid lists no contact.
    virtual void clearCallComments() = 0;
    virtual void ClearEditBoxes() = 0;
    // The entry belongs to a contact being stored (its save may wait for the
    // web callbook): nothing else fills or empties it meanwhile.
    virtual bool entryHeldForSave() const = 0;
    virtual void FillModeList() = 0;
    virtual void AcceptCallEntry() = 0;

    virtual bool satelliteMode() const = 0;
    // A spot's call waits for the window to take it over.
    virtual bool spotCallWaiting() const = 0;
    // From the window's load to its first activation, and while a log style
    // is read and applied.
    virtual bool loading() const = 0;
    // The side pane: open in the window (the pane's flag, kept with the
    // window's frame), and whether its panels show there or outside.
    virtual bool sidePaneOpen() const = 0;
    virtual void setSidePaneFlag(bool open) = 0;
    virtual void setSidePaneOpen(bool open) = 0;
    virtual bool sidePaneShows() const = 0;
    // The split between the grid and the side pane in percent (100 closes
    // the pane), and the one the pane opens at.
    virtual void setSidePaneSplit(int percent) = 0;
    virtual int openSidePaneSplit() const = 0;

    // The named grid layouts of the log styles, the style's grid colours
    // (fore, back) and twips at the screen's resolution.
    virtual NamedLayoutStore &layoutStore() = 0;
    virtual std::pair<qint32, qint32> gridColours() const = 0;
    // The QSO History tree's hot tracking (the style editor's choice).
    virtual bool historyHotTracking() const = 0;
    virtual int twipsToPixels(int twips, bool vertical = false) const = 0;
    // The window's own font, the log font's name and size: what captions and
    // the grid's column samples are measured in.
    virtual QFont measureFont() const = 0;
    // The status bar's pane of that number (from 0).
    virtual void showStatusPane(int pane, const QString &text) = 0;

    // The log style as the window shows it (colours and label place); a
    // style's colours taken, with its label place when it gives one.
    virtual StyleLook styleLook() const = 0;
    virtual void takeStyleLook(const StyleLook &look) = 0;
    virtual void setHistoryHotTracking(bool on) = 0;
    virtual void saveCurrentLogStyle() = 0; // as the current log's style
    // The style chooser's choice taken as the operator's.
    virtual void Combo1_Click() = 0;
    // Every change of the style in effect or of its stored row goes through
    // here: `change` makes it, and the entry then holds the style's mode,
    // comment and defaults in place of those the old one put there; what
    // the operator typed stays.
    virtual void changeStyle(const std::function<void()> &change) = 0;
    // The entry fields laid out again now, the style's layout applied again
    // at the next tick, the window's height shared out again.
    virtual void ArrangeEditFields() = 0;
    virtual void markLayoutChanged() = 0;
    virtual void resizeFrame() = 0;

protected:
    ~LogWindowPort() = default;
};

} // namespace velorin
