/*
 * Finds the print queues of label printers and prints labels on them through CUPS. A queue is
 * picked by its make and model, taken from Qt's printer list or from command-line tools asked in
 * the background. The two SDK classes keep a template and its field texts in a QueueLabel; each
 * print draws a one-page PDF on the media PlaceLabel picks, sends it as a job and polls the print
 * server until the job ends or time runs out. That wait blocks the calling thread, so a run
 * belongs on a worker. Field texts stay from one label to the next until the caller overwrites
 * them.
 */
#include "main/logwindow/grid/labelqueue.h"

#include "main/core/tracelog.h"
#include "main/logwindow/grid/labelprinting.h"
#include "main/logwindow/grid/labeltemplate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cups/cups.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace velorin {

// Case is ignored and the words must stand alone. For the second maker a model code must follow
// the name: "Brother QL-500" matches, and "Brother PT-P700" does through the optional letter,
// while "Brother HL-1200" does not.
bool IsLabelPrinterOf(const QString &makeAndModel, LabelMaker maker)
{
    static const QRegularExpression dymo(QStringLiteral("\\bdymo\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Brother makes office printers too: only its label lines count.
    static const QRegularExpression brother(
        QStringLiteral("\\bp-?touch\\b|\\bbrother\\b.*\\b(QL|PT|TD|RJ)-?[A-Z]?\\d"),
        QRegularExpression::CaseInsensitiveOption);
    return (maker == LabelMaker::Dymo ? dymo : brother).match(makeAndModel).hasMatch();
}

// A matching default queue wins wherever it stands in the list; failing that, the first match is
// taken. The result is "" without a match, which the Create functions turn into a null pointer.
QString ChooseLabelQueue(const QList<PrintQueue> &queues, LabelMaker maker)
{
    QString first;
    for (const PrintQueue &q : queues) {
        if (!IsLabelPrinterOf(q.makeAndModel, maker))
            continue;
        if (q.isDefault)
            return q.name;
        if (first.isEmpty())
            first = q.name;
    }
    return first;
}

// Asks Qt and waits for the list on the calling thread; AskPrintQueues below is the way that does
// not block.
QList<PrintQueue> AvailablePrintQueues()
{
    QList<PrintQueue> out;
    for (const QPrinterInfo &p : QPrinterInfo::availablePrinters())
        out.append({p.printerName(), p.makeAndModel(), p.isDefault()});
    return out;
}

// Takes one queue name per line. "system default destination: office" sets defaultName to "office"
// and adds nothing to the names, so the default is known as a queue only if it is also listed on a
// line of its own.
QueueNames ParseQueueNames(const QString &lpstatOutput)
{
    static const QString defaultLine = QStringLiteral("system default destination:");
    QueueNames out;
    for (const QString &raw : lpstatOutput.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(defaultLine, Qt::CaseInsensitive)) {
            out.defaultName = line.mid(defaultLine.size()).trimmed();
            continue;
        }
        // A queue name holds no blank; other lines are the tool's own words.
        if (line.isEmpty() || line.contains(QLatin1Char(' ')) || out.names.contains(line))
            continue;
        out.names << line;
    }
    return out;
}

// Reads character by character and returns at the first word that starts with the key. From
// "copies=1 printer-make-and-model='Brother QL-500' sides=one" the quoted blank stays in the word,
// and the blank after the closing quote ends it, giving "Brother QL-500". The result is "" when
// the key does not occur.
QString ParseMakeAndModel(const QString &lpoptionsOutput)
{
    // name=value words; a value is quoted or escaped as a shell would read it.
    static const QString key = QStringLiteral("printer-make-and-model=");
    QString word;
    QChar quote;
    bool escaped = false;
    // Ends the current word. It is cleared whether it matched or not, and an empty optional
    // differs from a key found with an empty value, which also ends the search.
    const auto take = [&]() -> std::optional<QString> {
        std::optional<QString> found;
        if (word.startsWith(key))
            found = word.mid(key.size());
        word.clear();
        return found;
    };
    for (const QChar c : lpoptionsOutput) {
        if (escaped) {
            word += c;
            escaped = false;
        } else if (c == QLatin1Char('\\') && quote != QLatin1Char('\'')) {
            // Inside single quotes a backslash is an ordinary character, as in a shell, and falls
            // through to the branch below.
            escaped = true;
        } else if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                word += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c.isSpace()) {
            if (const auto found = take())
                return *found;
        } else {
            word += c;
        }
    }
    // The last word may have no blank after it, so it is still waiting here.
    return take().value_or(QString());
}

namespace {

// One question to the print server: the queue list, then each queue's make
// and model, one command after the other. A server that does not answer in
// time gives what was learnt so far.
class PrintQueueAsk : public QObject
{
public:
    // Starts nothing itself: the process, the time limit and the first command are set up here and
    // run from the event loop, so the context's thread needs one.
    PrintQueueAsk(QObject *context, PrintQueuesAnswer answer)
        : QObject(context), m_answer(std::move(answer))
    {
        m_process = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The lines are read by their English words.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
        m_process->setProcessEnvironment(env);
        // With no input to read, a command that asks for something gets end of file instead of
        // waiting.
        m_process->setStandardInputFile(QProcess::nullDevice());
        connect(m_process, &QProcess::finished, this, [this] { stepDone(); });
        // A command that cannot start sends no finished signal, so the chain would stop here
        // without an answer. A crash does send it and goes on through stepDone.
        connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart)
                finish();
        });
        auto *limit = new QTimer(this);
        limit->setSingleShot(true);
        connect(limit, &QTimer::timeout, this, [this] {
            // Disconnected before the kill, or the killed command's finished signal would start
            // the next step.
            m_process->disconnect(this);
            m_process->kill();
            finish();
        });
        // One limit for the whole chain of commands, not for each of them.
        limit->start(kLimitMs);
        // The answer comes later even when the command is missing.
        QTimer::singleShot(0, this, [this] {
            m_process->start(QStringLiteral("lpstat"),
                             {QStringLiteral("-d"), QStringLiteral("-e")});
        });
    }

private:
    static constexpr int kLimitMs = 60000;

    // Handles the end of each command; m_next tells which one it was. With three queues four
    // commands run: the list at -1, then the models at 0, 1 and 2.
    void stepDone()
    {
        const QString text = QString::fromLocal8Bit(m_process->readAllStandardOutput());
        if (m_next < 0) {
            const QueueNames names = ParseQueueNames(text);
            for (const QString &name : names.names)
                m_queues.append({name, QString(), name == names.defaultName});
        } else {
            m_queues[m_next].makeAndModel = ParseMakeAndModel(text);
        }
        // An empty list ends here as well: m_next goes from -1 to 0, which is not below a size of
        // 0, and the answer is an empty list.
        if (++m_next >= m_queues.size()) {
            finish();
            return;
        }
        m_process->start(QStringLiteral("lpoptions"),
                         {QStringLiteral("-p"), m_queues.at(m_next).name});
    }

    // Reached after the last queue, when a command cannot start or when the limit runs out; m_done
    // lets the first of these give the answer.
    void finish()
    {
        if (m_done)
            return;
        m_done = true;
        // Queues whose model was not learnt cannot be told apart: left out.
        QList<PrintQueue> known;
        for (const PrintQueue &q : std::as_const(m_queues))
            if (!q.makeAndModel.isEmpty())
                known << q;
        // The answer is moved to a local and the list is one too, so no member is touched once the
        // callback runs.
        PrintQueuesAnswer answer = std::move(m_answer);
        deleteLater();
        if (answer)
            answer(known);
    }

    PrintQueuesAnswer m_answer;
    QProcess *m_process = nullptr;
    QList<PrintQueue> m_queues;
    // -1 while the queue list is asked for, afterwards the index in m_queues of the queue whose
    // model is being asked.
    qsizetype m_next = -1;
    bool m_done = false;
};

} // namespace

// The object belongs to the context and deletes itself after answering. If the context goes first,
// no answer comes.
void AskPrintQueues(QObject *context, PrintQueuesAnswer answer)
{
    new PrintQueueAsk(context, std::move(answer));
}

// Sizes are in points. A medium of the label's own size is taken first, upright before turned;
// then the one that shows the label largest; and a custom page of the label's size when nothing
// offered can be used. The scale stays at 1 or below, so a label is not enlarged.
LabelPlacement PlaceLabel(const QSizeF &label, const QList<QueueMedia> &offered, bool anySize)
{
    // Drivers give their sizes in whole points.
    constexpr double slack = 2.0;
    const auto near = [](const QSizeF &a, const QSizeF &b) {
        return std::abs(a.width() - b.width()) <= slack &&
               std::abs(a.height() - b.height()) <= slack;
    };
    // Upright is tried on all media before turned on any. A label of 252 x 81 on an offered 81 x
    // 252 is found in the second round and printed turned at full size.
    for (const bool turned : {false, true})
        for (const QueueMedia &m : offered)
            if (near(m.size, turned ? label.transposed() : label))
                return {m.key, m.size, turned, 1.0};
    // Scale 0 marks that nothing fits yet, so the first usable medium replaces it.
    LabelPlacement best{QString(), label, false, 0.0};
    double bestArea = 0;
    for (const QueueMedia &m : offered) {
        // An empty size would divide by zero or give a scale of 0.
        if (m.size.isEmpty() || label.isEmpty())
            continue;
        // For a 200 x 100 label, media of 300 x 400 and 220 x 120 both allow scale 1; the second
        // wins with an area of 26400 against 120000. A lone 150 x 100 gives 0.75 upright and 0.5
        // turned, so upright is kept.
        const double area = m.size.width() * m.size.height();
        for (const bool turned : {false, true}) {
            const QSizeF l = turned ? label.transposed() : label;
            const double scale =
                std::min({1.0, m.size.width() / l.width(), m.size.height() / l.height()});
            // The label as large as it goes; then the least media wasted.
            if (scale > best.scale + 1e-6 ||
                (std::abs(scale - best.scale) <= 1e-6 && area < bestArea)) {
                best = {m.key, m.size, turned, scale};
                bestArea = area;
            }
        }
    }
    // A queue that takes any size and has room for the label gets its own.
    if (best.scale <= 0 || (anySize && best.scale >= 1.0 - 1e-6))
        return {QString(), label, false, 1.0};
    return best;
}

// A printer state of 0, meaning not learnt, does not count as stopped, so the job is still waited
// for. A finished job counts as printed even if the queue has stopped since.
LabelJobEnd LabelJobProgress(int jobState, int printerState)
{
    switch (jobState) {
    case -1: // the print server did not answer: asked again
        return LabelJobEnd::Waiting;
    case IPP_JSTATE_COMPLETED:
        return LabelJobEnd::Printed;
    case IPP_JSTATE_PENDING:
    case IPP_JSTATE_PROCESSING:
        // A stopped queue holds its jobs until someone starts it again.
        return printerState == IPP_PSTATE_STOPPED ? LabelJobEnd::Failed : LabelJobEnd::Waiting;
    default: // held, stopped, cancelled, aborted or no longer known
        return LabelJobEnd::Failed;
    }
}

namespace {

// Counted for each label's job, not for the whole run.
constexpr int kLabelJobLimitMs = 120000;

// The print server's printer of a queue name ("office/duplex" is an
// instance of "office").
QByteArray PrinterName(const QString &queue)
{
    return queue.section(QLatin1Char('/'), 0, 0).toUtf8();
}

// One answer of the print server; null when it did not answer.
std::unique_ptr<ipp_t, decltype(&ippDelete)> AskPrintServer(ipp_t *request)
{
    // cupsDoRequest frees the request, so callers must not touch it after this call; the answer is
    // freed by the returned pointer.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return {cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"), &ippDelete};
}

// Gives the job's IPP state, -1 for a server that did not answer, or 0 when no state is known.
// LabelJobProgress waits on -1 but gives up on 0.
int LabelJobState(int job)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(job);
    // The target goes in before AskPrintServer adds the user name, since IPP wants it right after
    // the character set and language that ippNewRequest puts first.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    const auto answer = AskPrintServer(request);
    // No answer at all is asked again; a job the server does not know is 0.
    if (!answer && cupsLastError() >= IPP_STATUS_ERROR_INTERNAL)
        return -1;
    ipp_attribute_t *state =
        answer ? ippFindAttribute(answer.get(), "job-state", IPP_TAG_ENUM) : nullptr;
    return state ? ippGetInteger(state, 0) : 0;
}

// State 0 is no IPP printer state; it stands for an answer that did not come or held no state.
struct QueueState
{
    int state = 0;
    QString message;
};

QueueState LabelQueueState(const QString &queue)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    // Encodes characters of the queue name that a URI cannot hold as they are. The instance part
    // is dropped, as the server knows the printer without it.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", PrinterName(queue).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    const auto answer = AskPrintServer(request);
    QueueState out;
    if (!answer)
        return out;
    if (ipp_attribute_t *a = ippFindAttribute(answer.get(), "printer-state", IPP_TAG_ENUM))
        out.state = ippGetInteger(a, 0);
    if (ipp_attribute_t *a = ippFindAttribute(answer.get(), "printer-state-message", IPP_TAG_TEXT))
        out.message = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
    return out;
}

// Words a job that LabelJobProgress gave up on. With the printer message "Out of paper" a waiting
// job on "office" reads "The print queue office is stopped (Out of paper)."
QString LabelJobFailure(const QString &queue, int jobState, const QueueState &printer)
{
    const QString why =
        printer.message.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(printer.message);
    switch (jobState) {
    case IPP_JSTATE_PENDING:
    case IPP_JSTATE_PROCESSING:
        // Waiting and printing jobs come here as failed for one reason, a stopped queue. Both
        // texts go in with one arg() call, so a "%2" inside a queue name is not replaced.
        return QStringLiteral("The print queue %1 is stopped%2.").arg(queue, why);
    case IPP_JSTATE_HELD:
        return QStringLiteral("The label job on %1 is held.").arg(queue);
    case IPP_JSTATE_CANCELED:
        return QStringLiteral("The label job on %1 was cancelled.").arg(queue);
    case IPP_JSTATE_STOPPED:
    case IPP_JSTATE_ABORTED:
        return QStringLiteral("The label job on %1 failed%2.").arg(queue, why);
    default:
        return QStringLiteral("The print server no longer knows the label job on %1.").arg(queue);
    }
}

// Follows the job until the print server says how it ended; a job given up
// on is cancelled so it cannot print later while its contacts stay unmarked.
bool FollowLabelJob(const QString &queue, int job, QString *error)
{
    // The limit is looked at after the questions, so the server is asked at least once and a job
    // that ended in the last pause still counts as printed.
    const QDeadlineTimer limit(kLabelJobLimitMs);
    for (;;) {
        const int jobState = LabelJobState(job);
        const QueueState printer = LabelQueueState(queue);
        const LabelJobEnd end = LabelJobProgress(jobState, printer.state);
        if (end == LabelJobEnd::Printed)
            return true;
        if (end == LabelJobEnd::Failed || limit.hasExpired()) {
            // States from cancelled upwards have ended and need no cancelling. Those below are
            // held, waiting, printing or stopped, and -1 and 0 are included because the job may
            // still exist.
            if (jobState < IPP_JSTATE_CANCELED)
                cupsCancelJob2(CUPS_HTTP_DEFAULT, PrinterName(queue).constData(), job, 0);
            if (error)
                *error = end == LabelJobEnd::Failed
                             ? LabelJobFailure(queue, jobState, printer)
                             : QStringLiteral("The label job on %1 did not finish.").arg(queue);
            return false;
        }
        // Keeps the polling from flooding the server; the thread sleeps meanwhile.
        QThread::msleep(100);
    }
}

// The label drawn on one page of the media chosen, as a PDF file.
bool WriteLabelPdf(const QString &file, const LabelPlacement &place, const LabelTemplate &label,
                   const QHash<QString, QString> &fields)
{
    QPdfWriter pdf(file);
    pdf.setTitle(QStringLiteral("QSL"));
    pdf.setResolution(600);
    // An exact match keeps the page at the chosen size instead of snapping it to a similar
    // standard one.
    pdf.setPageSize(QPageSize(place.page, QPageSize::Point, QString(), QPageSize::ExactMatch));
    // Without margins the label is placed against the whole sheet.
    pdf.setPageMargins(QMarginsF(), QPageLayout::Point);
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    const QRectF full = pdf.pageLayout().fullRectPixels(pdf.resolution());
    QSizeF area = full.size();
    // The origin moves to the top right corner and the axes turn clockwise, so x runs down the
    // sheet and y to the left. The area's sides are swapped to match, and the centring below works
    // the same for both ways.
    if (place.turned) {
        // The label runs the other way along this media.
        painter.translate(full.width(), 0);
        painter.rotate(90);
        area.transpose();
    }
    // Template sizes are twentieths of a point: 3600 makes 180 points, and at 600 dots per inch
    // that is 1500 pixels at scale 1.
    const QSizeF paper = label.paper / 20.0 * (pdf.resolution() / 72.0) * place.scale;
    const QRectF target(
        QPointF((area.width() - paper.width()) / 2, (area.height() - paper.height()) / 2), paper);
    PaintLabel(painter, label, fields, target);
    // The page is finished here, and its result tells whether the file can be sent.
    return painter.end();
}

} // namespace

// Returns true once the server reports the job completed, not when the job is merely accepted. On
// failure the reason goes to `error`, which may be null.
bool PrintLabelPage(const QString &queue, const LabelTemplate &label,
                    const QHash<QString, QString> &fields, int copies, QString *error)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // Looked up afresh for each label, so a queue removed during a run is noticed at the next one.
    const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
    if (info.isNull())
        return fail(QStringLiteral("The print queue %1 is gone.").arg(queue));
    QList<QueueMedia> offered;
    for (const QPageSize &size : info.supportedPageSizes())
        offered.append({size.key(), size.size(QPageSize::Point)});
    const LabelPlacement place =
        PlaceLabel(label.paper / 20.0, offered, info.supportsCustomPageSizes());
    // Lives until the function returns and then removes the PDF; the file has to exist while
    // cupsPrintFile2 reads it.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("label.pdf"));
    if (!folder.isValid() || !WriteLabelPdf(file, place, label, fields))
        return fail(QStringLiteral("The label for %1 could not be drawn.").arg(queue));
    // An empty media key means the label's own size: a page of 252 x 81 points becomes
    // "Custom.252x81".
    const QByteArray media = (place.media.isEmpty() ? QStringLiteral("Custom.%1x%2")
                                                          .arg(QString::number(place.page.width()),
                                                               QString::number(place.page.height()))
                                                    : place.media)
                                 .toUtf8();
    cups_option_t *options = nullptr;
    int count = cupsAddOption("media", media.constData(), 0, &options);
    // Fewer than one copy is raised to one. The returned count is needed by the print call and for
    // freeing the options.
    count = cupsAddOption("copies", QByteArray::number(std::max(1, copies)).constData(), count,
                          &options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, PrinterName(queue).constData(),
                                   QFile::encodeName(file).constData(), "QSL", count, options);
    cupsFreeOptions(count, options);
    // CUPS numbers jobs from 1 and returns 0 when it took none.
    if (job <= 0)
        return fail(QStringLiteral("The print queue %1 takes no job: %2")
                        .arg(queue, QString::fromUtf8(cupsLastErrorString())));
    return FollowLabelJob(queue, job, error);
}

namespace {

// Label runs print on a worker thread: the trace is written on the
// application's own.
void TraceFromRun(const QString &text)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [text] { DebugTrace(text); }, Qt::QueuedConnection);
}

// What both label runs need of a queue: a template, its fields, a page.
class QueueLabel
{
public:
    explicit QueueLabel(QString queue) : m_queue(std::move(queue)) {}

    bool open(const std::optional<LabelTemplate> &label, const QString &path, const QString &error)
    {
        // Texts set for an earlier template must not show on this one. A failed read also replaces
        // the old template, so print() then refuses.
        m_fields.clear();
        m_label = label;
        if (!m_label)
            TraceFromRun(QStringLiteral("Label template ") + path + QStringLiteral(": ") + error);
        return m_label.has_value();
    }
    const std::optional<LabelTemplate> &label() const { return m_label; }
    // Upper-casing makes "DXCall" and "DXCALL" one field, and setting a name again replaces its
    // text.
    void set(const QString &name, const QString &value) { m_fields.insert(name.toUpper(), value); }
    bool print(int copies)
    {
        if (!m_label)
            return false;
        // An earlier label's reason must not be reported for this one.
        m_error.clear();
        if (PrintLabelPage(m_queue, *m_label, m_fields, copies, &m_error))
            return true;
        TraceFromRun(QStringLiteral("Label not printed: ") + m_error);
        return false;
    }
    QString error() const { return m_error; }

private:
    QString m_queue;
    std::optional<LabelTemplate> m_label;
    QHash<QString, QString> m_fields;
    QString m_error;
};

class DymoQueue final : public DymoSdk
{
public:
    explicit DymoQueue(QString queue) : m_label(std::move(queue)) {}
    bool open(const QString &path) override
    {
        QString error;
        // The reader's reason goes to the trace; PrintDymoLabels shows the operator its own
        // message.
        const auto label = ReadLabelFile(path, &error);
        return m_label.open(label, path, error);
    }
    QString objectNames() override
    {
        // Without a template this is "", which PrintDymoLabels refuses for having no date field.
        return m_label.label() ? m_label.label()->objectNames().join(QLatin1Char('|')) : QString();
    }
    void setField(const QString &name, const QString &value) override { m_label.set(name, value); }
    // No dialog: the run prints straight to the queue.
    bool print(int copies, bool) override { return m_label.print(copies); }
    QString printError() const override { return m_label.error(); }

private:
    QueueLabel m_label;
};

class BrotherQueue final : public BrotherSdk
{
public:
    explicit BrotherQueue(QString queue) : m_label(std::move(queue)) {}
    bool open(const QString &path) override
    {
        QString error;
        auto label = ReadLabelArchive(path, &error);
        // Without a text object every label would print blank.
        if (label && label->textObjectCount() == 0) {
            error = QStringLiteral("no text objects");
            // Dropping the template makes open() fail like an unreadable file, with the reason
            // above in the trace.
            label.reset();
        }
        return m_label.open(label, path, error);
    }
    // The label's height in millimetres: the call takes 8 and each row 4.
    int rowMeasure() override
    {
        // The height is in 1440ths of an inch: 2880 is 50.8 mm and gives 51, which
        // PrintBrotherLabels turns into 10.75 and so 11 rows. Without a template the 0 leads to no
        // rows.
        return m_label.label() ? int(std::lround(m_label.label()->layout().height() / 1440 * 25.4))
                               : 0;
    }
    void setText(const QString &object, const QString &value) override
    {
        m_label.set(object, value);
    }
    bool print() override { return m_label.print(1); }
    QString printError() const override { return m_label.error(); }

private:
    QueueLabel m_label;
};

} // namespace

// The queue is not looked up here; one that no longer exists shows when the first label is
// printed.
std::unique_ptr<DymoSdk> CreateDymoSdk(const QString &queue)
{
    if (queue.isEmpty())
        return nullptr;
    return std::make_unique<DymoQueue>(queue);
}

// Waits for Qt's printer list on the calling thread. The overload with a name suits a queue
// already chosen from an AskPrintQueues answer.
std::unique_ptr<DymoSdk> CreateDymoSdk()
{
    return CreateDymoSdk(ChooseLabelQueue(AvailablePrintQueues(), LabelMaker::Dymo));
}

std::unique_ptr<BrotherSdk> CreateBrotherSdk(const QString &queue)
{
    if (queue.isEmpty())
        return nullptr;
    return std::make_unique<BrotherQueue>(queue);
}

std::unique_ptr<BrotherSdk> CreateBrotherSdk()
{
    return CreateBrotherSdk(ChooseLabelQueue(AvailablePrintQueues(), LabelMaker::Brother));
}

} // namespace velorin
