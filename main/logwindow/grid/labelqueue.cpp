#include "main/logwindow/grid/labelqueue.h"

#include "main/core/tracelog.h"
#include "main/logwindow/grid/labelprinting.h"
#include "main/logwindow/grid/labeltemplate.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <cmath>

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

std::unique_ptr<DymoSdk> CreateDymoSdk()
{
    const QString queue = ChooseLabelQueue(AvailablePrintQueues(), LabelMaker::Dymo);
    if (queue.isEmpty())
        return nullptr;
    return std::make_unique<DymoQueue>(queue);
}

std::unique_ptr<BrotherSdk> CreateBrotherSdk()
{
    const QString queue = ChooseLabelQueue(AvailablePrintQueues(), LabelMaker::Brother);
    if (queue.isEmpty())
        return nullptr;
    return std::make_unique<BrotherQueue>(queue);
}

} // namespace velorin
