#pragma once

#include <QString>

class QEvent;

namespace velorin {

// What an input method commits to a text box (a dead key's accent, a
// compose sequence): typing as much as a key's text is. Empty for any
// other event.
QString CommittedText(const QEvent &event);
// The same, taken out of its event so that the window can type it as it
// types a key; the box still takes the event's pre-edit.
QString TakeCommittedText(QEvent &event);

} // namespace velorin
