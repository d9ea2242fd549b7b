#pragma once

#include "main/designers/log/logdesignfile.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

namespace velorin::printing {
class PrintSurface;
}

namespace velorin::designers::log {

// Everything one printed log is drawn from.
struct LogDocumentContent
{
    LogDesign design;
    bool gridLines = true;
    QString myCall;
    QString logName;
    bool allLogs = false;
    QString introText;
    int firstPageNumber = 1;
    QString version; // "1.2.3"
    QDate today;
    QStringList headings; // empty: the log has no printed column
    QList<QStringList> rows;
};

// Widths (twips) and alignments of the printed columns, measured in the
// log font on `surface`.
struct LogTableLayout
{
    QList<int> widths;
    QList<int> alignments; // print surface codes: 0 left, 1 right, 2 centre
};
// The header and footer font of a design whose header face is empty: Arial
// at 20 points, kept in the design from then on.
void SettleHeaderFont(LogElementFont &header);

LogTableLayout MeasureLogTable(printing::PrintSurface &surface, const LogDocumentContent &c);

// The first page number the box gives (1 for nothing, 0 or less); a number
// beyond 16 bits cannot be taken and leaves `previous` in force.
int FirstPageNumber(const QString &text, int previous);

// Lays a printed log out on a print surface page by page. Started, it
// draws one page of the table per turn of the event loop, so Escape
// (cancel) stops it between rows of pages; run() draws it all at once.
class LogDocumentBuilder : public QObject
{
    Q_OBJECT

public:
    LogDocumentBuilder(printing::PrintSurface &surface, LogDocumentContent content,
                       QObject *parent = nullptr);
    ~LogDocumentBuilder() override;

    void start();
    void run();
    void cancel();
    bool running() const { return m_running; }
    bool cancelled() const { return m_cancelled; }
    int pagesDone() const { return m_pagesDone; }
    // The page (from 1) each table row landed on.
    const QList<int> &rowPages() const { return m_rowPages; }
    // How far (twips) below its page's top each table row stands.
    const QList<int> &rowTops() const { return m_rowTops; }

signals:
    void status(const QString &text);
    void pageProduced(int page);
    void finished(bool cancelled);

private:
    void begin();
    bool step(); // false when the table is done
    void nextTurn();
    void finish();

    QPointer<printing::PrintSurface> m_surface;
    LogDocumentContent m_c;
    LogTableLayout m_layout;
    QString m_format, m_header;
    int m_rowHeight = 0, m_headerHeight = 0;
    qsizetype m_next = 0;
    int m_pagesDone = 0;
    QList<int> m_rowPages;
    QList<int> m_rowTops;
    bool m_running = false;
    bool m_cancelled = false;
    bool m_table = false;
    QList<QMetaObject::Connection> m_connections;
};

// The printed log as a web page and as rich text: header, title,
// introduction and the table, every text escaped for its format.
QByteArray LogDocumentHtml(const LogDocumentContent &c);
QByteArray LogDocumentRtf(const LogDocumentContent &c);

} // namespace velorin::designers::log
