#pragma once

#include <QString>
#include <optional>

class QPlainTextEdit;

namespace velorin {

struct Globals;

// The comment box's text for a call: the comments of its contacts in every
// log, newest first; "Comments" for no call. Nullopt when the logbook cannot
// be read (that says nothing about the call's comments).
std::optional<QString> CallCommentsText(const QString &logbookPath, const QString &call);

// The log window's comment box under the grid, showing the typed call's
// earlier comments while it is visible.
class CallComments
{
public:
    CallComments(const Globals &g, QPlainTextEdit &box) : m_g(g), m_box(box) {}

    void show(const QString &call);
    void clear();

private:
    const Globals &m_g;
    QPlainTextEdit &m_box;
};

} // namespace velorin
