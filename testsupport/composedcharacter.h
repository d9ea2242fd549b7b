#pragma once

#include <QChar>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QString>
#include <QWidget>

namespace velorin::testing {

// Composes `composed` in a text box through an input method, as a dead key
// does: the accent shown as pre-edit, then committed.
inline void ComposeCharacter(QWidget *box, QChar composed)
{
    QInputMethodEvent preedit(QString(composed), {});
    QCoreApplication::sendEvent(box, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(QString(composed));
    QCoreApplication::sendEvent(box, &commit);
}

} // namespace velorin::testing
