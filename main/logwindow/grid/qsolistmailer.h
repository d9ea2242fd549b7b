#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

namespace velorin {

struct Globals;
class LogWindowServices;

// The e-mail of a list of contacts to the station worked: its address from
// the callbook (asked of the operator when none is found), the mail sent
// aside. One list at a time: a second one meanwhile starts nothing.
class QsoListMailer : public QObject
{
    Q_OBJECT

public:
    QsoListMailer(const Globals &g, LogWindowServices &services, QWidget &dialogParent,
                  QObject *parent);

    // `lines`: one line per contact; the recipient is the focus call's.
    void send(const QStringList &lines);
    bool busy() const { return m_busy; }

private:
    void sendTo(const QStringList &lines, QString recipient);
    void tell(const QString &text) const;

    const Globals &m_g;
    LogWindowServices &m_s;
    QWidget &m_parent;
    bool m_busy = false; // a mail (or its recipient's look-up) is out
};

} // namespace velorin
