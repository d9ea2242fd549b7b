#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace velorin {

struct LabelTemplate;

// Label printers are reached as print queues (CUPS on Linux) whose make and
// model names the maker: the Dymo and Brother label runs print there.
enum class LabelMaker { Dymo, Brother };

struct PrintQueue
{
    QString name;
    QString makeAndModel;
    bool isDefault = false;
};

bool IsLabelPrinterOf(const QString &makeAndModel, LabelMaker maker);
// The default queue when it is of that maker, else the first that is; ""
// when none is.
QString ChooseLabelQueue(const QList<PrintQueue> &queues, LabelMaker maker);
// The queues the print system offers now. Asks the print server and reads
// every queue's driver: may take long, never on the window thread.
QList<PrintQueue> AvailablePrintQueues();

// The queues and the default one as `lpstat -d -e` lists them.
struct QueueNames
{
    QStringList names;
    QString defaultName;
};
QueueNames ParseQueueNames(const QString &lpstatOutput);
// The make and model among the options `lpoptions -p` prints for a queue.
QString ParseMakeAndModel(const QString &lpoptionsOutput);

// Asks the print system for its queues without holding up the caller's
// thread: the CUPS commands run as processes of their own and `answer`
// runs on `context`'s thread with what they listed (nothing when the print
// server does not answer). Nothing runs once `context` is gone.
using PrintQueuesAnswer = std::function<void(const QList<PrintQueue> &)>;
void AskPrintQueues(QObject *context, PrintQueuesAnswer answer);

// One label on `queue`: a page the label's size, `copies` times. False with
// `error` when the queue is gone or the job could not be sent.
bool PrintLabelPage(const QString &queue, const LabelTemplate &label,
                    const QHash<QString, QString> &fields, int copies, QString *error);

} // namespace velorin
