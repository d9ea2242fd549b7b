#pragma once

#include <QHash>
#include <QList>
#include <QSizeF>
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

// A media size a queue offers (its key as the queue names it), in points.
struct QueueMedia
{
    QString key;
    QSizeF size;
};

// Where a label goes on a queue: the media asked for ("" for a page of
// `page` points), the label turned a quarter when it runs across that
// media, and shrunk by `scale` when the widest media is narrower.
struct LabelPlacement
{
    QString media;
    QSizeF page;
    bool turned = false;
    double scale = 1;
};
// The offered media of the label's own size (either way round); else, when
// none holds it whole and the queue takes pages of any size, a page the
// label's size; else the offered media that holds it largest.
LabelPlacement PlaceLabel(const QSizeF &labelPoints, const QList<QueueMedia> &offered,
                          bool anySize);

// How a label job stands as the print server tells it (IPP job and printer
// states; job state -1: no answer, 0: job not known): still going, printed,
// or not printed.
enum class LabelJobEnd { Waiting, Printed, Failed };
LabelJobEnd LabelJobProgress(int jobState, int printerState);

// One label on `queue`: a page of a media the queue offers, `copies` times,
// followed until the print server says it printed. False with `error` when
// the queue is gone, refused the job, stopped or the job failed.
bool PrintLabelPage(const QString &queue, const LabelTemplate &label,
                    const QHash<QString, QString> &fields, int copies, QString *error);

} // namespace velorin
