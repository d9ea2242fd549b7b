#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QScrollArea;
class QWidget;

namespace velorin {

struct Globals;

// The log window's entry as the focus moves through it: the window, the
// boxes and their labels by control name, the call and county boxes, the
// entry area in its scrolling view and the style's box colour.
struct EntryFocusBoxes
{
    QWidget &window;
    const QHash<QString, QWidget *> &boxes;
    const QHash<QString, QLabel *> &labels;
    QLineEdit &call;
    QComboBox *county; // none without a county list
    QScrollArea &view;
    QWidget &area;
    const qint32 &boxColour;
};

// What the window marks about the call box and its focus reads and ends:
// the grid took a click, the history panel put the call in, and a typed
// call is to stamp the contact's start once the operator moves on.
struct CallBoxMarks
{
    bool &gridClicked;
    bool &changeBypass;
    bool &startNow;
};

// The log window's entry boxes as the focus moves through them: what a box
// does as it gets and loses the focus, the text it held when entered (for
// the Edit menu's undo), the report boxes in use and the control last spoken.
class EntryFocus : public QObject
{
    Q_OBJECT

public:
    EntryFocus(Globals &g, const EntryFocusBoxes &boxes, const CallBoxMarks &marks);

    void boxGotFocus(const QString &box);
    void boxLostFocus(const QString &box);
    // A key typed in a box before the box sees it.
    void keyInBox(QObject *box, const QKeyEvent &key);
    // Enter went down in `box` and acts as the window's Enter.
    void enterInBox(const QWidget *box);
    // The clock's look at the focus: the box selects its text, its name is
    // spoken.
    void focusMoved();
    // The text of the box last entered, as it was then.
    void UndoText();
    // The county list of the state in the state box.
    void Statetext_Validate();
    // The box was typed in since the focus came to it.
    bool editedSinceEntered(const QString &box) const;
    // The operator is in the sent (`his`) or received report box.
    bool reportBoxHasFocus(bool his) const { return his ? bHisRSTHasFocus : bMyRSTHasFocus; }

signals:
    // The call box was left with a call to look up.
    void lookUpWanted();
    // A value for the box of a field name (the sent serial as the call box
    // is left).
    void editFieldWanted(const QString &field, const QString &value);
    // The operator moved on from a typed call: the contact has started.
    void contactStarted();
    // A frequency box was left: the receive or the transmit one.
    void frequencyBoxLeft(bool transmit);
    // What speech is to say: a key typed in the call box, the name of the
    // control that took the focus.
    void keyToSpeak(const QString &text);
    void controlToSpeak(const QString &name);

private:
    // False when the box is entered into a started contact: nothing of the
    // entry step runs.
    bool Calltext_GotFocus();
    void Calltext_LostFocus();
    // The entry area scrolls the field's label into view.
    void EnterEditField(QWidget *box, QWidget *label);
    void speakKey(int key);
    // The YL box in the style's box colour again.
    void showYlInBoxColour();
    QString boxText(const QString &box) const;

    Globals &m_g;
    const EntryFocusBoxes m_e;
    const CallBoxMarks m_marks;
    bool bHisRSTHasFocus = false;
    bool bMyRSTHasFocus = false;
    QString sUndoText;
    QWidget *m_undoBox = nullptr;
    QPointer<QWidget> oLastActiveControl;
    QString sLastSpokenControl;
};

} // namespace velorin
