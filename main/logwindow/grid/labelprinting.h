#pragma once

#include "main/logwindow/grid/contactreports.h"

#include <functional>
#include <memory>

class QObject;

namespace velorin {

// The Dymo label SDK as the log window uses it ("Dymo.DymoAddIn" and
// "Dymo.DymoLabels"). No such SDK exists on Linux: CreateDymoSdk prints on
// a print queue whose make and model is Dymo's (labelqueue.h) and answers
// nothing when there is none, so the window reports the printer missing.
class DymoSdk
{
public:
    virtual ~DymoSdk() = default;
    virtual bool open(const QString &templatePath) = 0;
    virtual QString objectNames() = 0; // names separated by "|"
    virtual void setField(const QString &name, const QString &value) = 0;
    virtual bool print(int copies, bool dialog) = 0;
    // Why the last label did not print ("" when unknown).
    virtual QString printError() const { return {}; }
};
std::unique_ptr<DymoSdk> CreateDymoSdk();
// On a queue already chosen (ChooseLabelQueue); nothing for "".
std::unique_ptr<DymoSdk> CreateDymoSdk(const QString &queue);

// Brother's b-PAC document ("bpac.Document"); on Linux a Brother or
// P-touch print queue, nothing without one.
class BrotherSdk
{
public:
    virtual ~BrotherSdk() = default;
    virtual bool open(const QString &templatePath) = 0;
    virtual int rowMeasure() = 0; // (value - 8) / 4 rows
    virtual void setText(const QString &object, const QString &value) = 0;
    virtual bool print() = 0; // start the job "QSL", one copy, end the job
    // Why the last label did not print ("" when unknown).
    virtual QString printError() const { return {}; }
};
std::unique_ptr<BrotherSdk> CreateBrotherSdk();
std::unique_ptr<BrotherSdk> CreateBrotherSdk(const QString &queue);

// The label values of one contact with their fallbacks.
struct LabelContact
{
    qint64 id = 0;
    QString call, date, utc, band, mode, rst;
    bool pending = false; // qsl_sent "P"
    bool noCall = false;  // the call column holds no value
};
LabelContact LabelContactFor(const ContactValues &row,
                             const std::function<QString(qint32 frequency)> &bandOf);

// What a print run did: the message for the operator ("" when none; a label
// that did not print says why) and the contacts on labels that printed.
// Contacts are marked sent only after the print server says their label
// printed.
struct LabelRun
{
    QString message;
    QList<qint64> printed;
    int labels = 0;
};
LabelRun PrintDymoLabels(DymoSdk &sdk, const QString &templatePath,
                         const QList<LabelContact> &contacts);
LabelRun PrintBrotherLabels(BrotherSdk &sdk, const QString &templatePath,
                            const QList<LabelContact> &contacts);

// Runs a label run on a worker thread (each label is a print job handed to
// the print system) and gives its result to `done` on `context`'s thread;
// nothing is given once `context` is gone.
void RunLabelsAside(QObject *context, std::function<LabelRun()> run,
                    std::function<void(const LabelRun &)> done);

// After a run: the printed contacts whose QSL was pending ("P") become sent
// ("Y"), in one transaction; the number of rows changed, -1 when the log
// refused the change (nothing changed then).
int MarkPrintedLabelsSent(const QString &logbookPath, const QList<LabelContact> &contacts,
                          const QList<qint64> &printed);

} // namespace velorin
