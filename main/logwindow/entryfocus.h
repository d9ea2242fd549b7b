#pragma once

#include <QPointer>
#include <QString>

class QKeyEvent;
class QObject;
class QWidget;

namespace velorin {

struct Globals;
class Form23;

// The log window's entry boxes as the focus moves through them: what a box
// does as it gets and loses the focus, the text it held when entered (for
// the Edit menu's undo), the report boxes in use and the control last spoken.
class EntryFocus
{
public:
    EntryFocus(Globals &g, Form23 &window);

    void boxGotFocus(const QString &box);
    void boxLostFocus(const QString &box);
    // A key typed in a box before the box sees it; true when it is used up.
    bool keyInBox(QObject *box, QKeyEvent *key);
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

private:
    void Calltext_GotFocus();
    void Calltext_LostFocus();
    // The entry area scrolls the field's label into view.
    void EnterEditField(QWidget *box, QWidget *label);
    void speakKey(int key);

    Globals &m_g;
    Form23 &m_w;
    bool bHisRSTHasFocus = false;
    bool bMyRSTHasFocus = false;
    QString sUndoText;
    QWidget *m_undoBox = nullptr;
    QPointer<QWidget> oLastActiveControl;
    QString sLastSpokenControl;
};

} // namespace velorin
