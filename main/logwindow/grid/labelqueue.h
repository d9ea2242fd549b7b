#pragma once

#include <QHash>
#include <QList>
#include <QString>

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
// The queues the print system offers now.
QList<PrintQueue> AvailablePrintQueues();

// One label on `queue`: a page the label's size, `copies` times. False with
// `error` when the queue is gone or the job could not be sent.
bool PrintLabelPage(const QString &queue, const LabelTemplate &label,
                    const QHash<QString, QString> &fields, int copies, QString *error);

} // namespace velorin
