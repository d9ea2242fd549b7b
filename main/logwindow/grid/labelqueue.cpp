#include "main/logwindow/grid/labelqueue.h"

#include "main/core/tracelog.h"
#include "main/logwindow/grid/labelprinting.h"
#include "main/logwindow/grid/labeltemplate.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <cmath>
#include <optional>

namespace velorin {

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

QList<PrintQueue> AvailablePrintQueues()
{
    QList<PrintQueue> out;
    for (const QPrinterInfo &p : QPrinterInfo::availablePrinters())
        out.append({p.printerName(), p.makeAndModel(), p.isDefault()});
    return out;
}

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

QString ParseMakeAndModel(const QString &lpoptionsOutput)
{
    // name=value words; a value is quoted or escaped as a shell would read it.
    static const QString key = QStringLiteral("printer-make-and-model=");
    QString word;
    QChar quote;
    bool escaped = false;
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
    return take().value_or(QString());
}

namespace {

// One question to the print server: the queue list, then each queue's make
// and model, one command after the other. A server that does not answer in
// time gives what was learnt so far.
class PrintQueueAsk : public QObject
{
public:
    PrintQueueAsk(QObject *context, PrintQueuesAnswer answer)
        : QObject(context), m_answer(std::move(answer))
    {
        m_process = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The lines are read by their English words.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
        m_process->setProcessEnvironment(env);
        m_process->setStandardInputFile(QProcess::nullDevice());
        connect(m_process, &QProcess::finished, this, [this] { stepDone(); });
        connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart)
                finish();
        });
        auto *limit = new QTimer(this);
        limit->setSingleShot(true);
        connect(limit, &QTimer::timeout, this, [this] {
            m_process->disconnect(this);
            m_process->kill();
            finish();
        });
        limit->start(kLimitMs);
        // The answer comes later even when the command is missing.
        QTimer::singleShot(0, this, [this] {
            m_process->start(QStringLiteral("lpstat"),
                             {QStringLiteral("-d"), QStringLiteral("-e")});
        });
    }

private:
    static constexpr int kLimitMs = 60000;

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
        if (++m_next >= m_queues.size()) {
            finish();
            return;
        }
        m_process->start(QStringLiteral("lpoptions"),
                         {QStringLiteral("-p"), m_queues.at(m_next).name});
    }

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
        PrintQueuesAnswer answer = std::move(m_answer);
        deleteLater();
        if (answer)
            answer(known);
    }

    PrintQueuesAnswer m_answer;
    QProcess *m_process = nullptr;
    QList<PrintQueue> m_queues;
    qsizetype m_next = -1;
    bool m_done = false;
};

} // namespace

void AskPrintQueues(QObject *context, PrintQueuesAnswer answer)
{
    new PrintQueueAsk(context, std::move(answer));
}

bool PrintLabelPage(const QString &queue, const LabelTemplate &label,
                    const QHash<QString, QString> &fields, int copies, QString *error)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
    if (info.isNull()) {
        if (error)
            *error = QStringLiteral("The print queue %1 is gone.").arg(queue);
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("QSL"));
    // The label's own size; the queue's driver takes its matching stock.
    printer.setPageSize(
        QPageSize(label.paper / 20.0, QPageSize::Point, QString(), QPageSize::ExactMatch));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF());
    printer.setFullPage(true);
    printer.setCopyCount(std::max(1, copies));
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("The print queue %1 takes no job.").arg(queue);
        return false;
    }
    PaintLabel(painter, label, fields, printer.pageLayout().fullRectPixels(printer.resolution()));
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("The label did not reach the print queue %1.").arg(queue);
        return false;
    }
    return true;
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
        m_fields.clear();
        m_label = label;
        if (!m_label)
            TraceFromRun(QStringLiteral("Label template ") + path + QStringLiteral(": ") + error);
        return m_label.has_value();
    }
    const std::optional<LabelTemplate> &label() const { return m_label; }
    void set(const QString &name, const QString &value) { m_fields.insert(name.toUpper(), value); }
    bool print(int copies)
    {
        if (!m_label)
            return false;
        QString error;
        if (PrintLabelPage(m_queue, *m_label, m_fields, copies, &error))
            return true;
        TraceFromRun(QStringLiteral("Label not printed: ") + error);
        return false;
    }

private:
    QString m_queue;
    std::optional<LabelTemplate> m_label;
    QHash<QString, QString> m_fields;
};

class DymoQueue final : public DymoSdk
{
public:
    explicit DymoQueue(QString queue) : m_label(std::move(queue)) {}
    bool open(const QString &path) override
    {
        QString error;
        const auto label = ReadLabelFile(path, &error);
        return m_label.open(label, path, error);
    }
    QString objectNames() override
    {
        return m_label.label() ? m_label.label()->objectNames().join(QLatin1Char('|')) : QString();
    }
    void setField(const QString &name, const QString &value) override { m_label.set(name, value); }
    // No dialog: the run prints straight to the queue.
    bool print(int copies, bool) override { return m_label.print(copies); }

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
            label.reset();
        }
        return m_label.open(label, path, error);
    }
    // The label's height in millimetres: the call takes 8 and each row 4.
    int rowMeasure() override
    {
        return m_label.label() ? int(std::lround(m_label.label()->layout().height() / 1440 * 25.4))
                               : 0;
    }
    void setText(const QString &object, const QString &value) override
    {
        m_label.set(object, value);
    }
    bool print() override { return m_label.print(1); }

private:
    QueueLabel m_label;
};

} // namespace

std::unique_ptr<DymoSdk> CreateDymoSdk(const QString &queue)
{
    if (queue.isEmpty())
        return nullptr;
    return std::make_unique<DymoQueue>(queue);
}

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
