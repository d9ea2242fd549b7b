#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QWidget;

namespace velorin {

struct Globals;
class LogWindowServices;
struct LabelContact;
struct LabelRun;

// QSL labels of the grid's selected contacts on the Dymo or Brother label
// printer. The print server is asked once, aside, which queues there are;
// a run goes aside too, one at a time, and its pending contacts become sent
// when their labels printed (as the settings say).
class GridLabelPrinter : public QObject
{
    Q_OBJECT

public:
    GridLabelPrinter(Globals &g, LogWindowServices &services, QWidget &dialogParent,
                     QObject *parent);

    // The print server has said which label queues there are.
    bool queuesKnown() const { return m_queuesKnown; }
    bool brotherReady() const { return !m_brotherQueue.isEmpty(); }
    // `selected`: the contacts chosen, in selection order.
    void printDymo(const QList<qint64> &selected);
    void printBrother(const QList<qint64> &selected);

signals:
    void queuesAnswered();
    // A run ended; the contacts it marked are stored.
    void runDone();

private:
    void finish(const QList<LabelContact> &contacts, const LabelRun &done);
    void tell(const QString &text) const;

    Globals &m_g;
    LogWindowServices &m_s;
    QWidget &m_parent;
    // The label queues the print server named when the window opened; "" for none.
    QString m_dymoQueue, m_brotherQueue;
    bool m_queuesKnown = false;
    bool m_running = false;
};

} // namespace velorin
