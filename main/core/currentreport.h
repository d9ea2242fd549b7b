#pragma once

#include <QString>
#include <QVariantList>

namespace velorin {

// The report filter as the operator gave it in Report Settings: the call
// pattern, the two dates as typed, and whether the QSL conditions belong to
// it. The filter texts are built from these parts; they are what the dialog
// shows again.
struct ReportFilter
{
    bool set = false; // the dialog confirmed a filter this run
    QString call;     // "" for every call
    QString startDate, endDate;
};

// The report the designers, the printing and the exports work on this run:
// the QSO range (1-based positions in a query's result, both inclusive), the
// report filter already translated to SQL with its values to bind, and the
// selection flag ("Use Selections From Advanced Log"). Nothing of it is
// stored; Report Settings edits it and the windows read it when they print.
class CurrentReport
{
public:
    qint32 firstQso() const { return m_firstQso; }
    // 0: to the last contact.
    qint32 lastQso() const { return m_lastQso; }
    void setRange(qint32 first, qint32 last)
    {
        m_firstQso = first;
        m_lastQso = last;
    }
    void setLastQso(qint32 last) { m_lastQso = last; }

    // A condition over MainLog fields; empty: none.
    const QString &filterSql() const { return m_filterSql; }
    const QVariantList &filterValues() const { return m_filterValues; }
    const ReportFilter &filter() const { return m_filter; }
    void setFilter(const ReportFilter &parts, const QString &sql, const QVariantList &values)
    {
        m_filter = parts;
        m_filterSql = sql;
        m_filterValues = values;
    }

    bool useSelection() const { return m_useSelection; }
    void setUseSelection(bool on) { m_useSelection = on; }

    // The page Report Settings shows first (0 filter, 1 QSL, 2 label, 3 log,
    // 4 report grid), set by the window that opens it.
    qint16 ReportMode() const { return m_reportMode; }
    void openAt(qint16 page) { m_reportMode = page; }

    // Position (from 1) of the contact picked in a designer's contact list.
    qint32 SelectedQSONumber() const { return m_selectedQso; }
    void pickContact(qint32 position) { m_selectedQso = position; }

    // LogOrder 4: the log window's order.
    bool OrderByLog() const { return m_orderByLog; }
    void setOrderByLog(bool on) { m_orderByLog = on; }

    // The values the QSL Sent and QSL Received conditions ask for.
    const QString &QSLSentValue() const { return m_qslSent; }
    const QString &QSLReceivedValue() const { return m_qslReceived; }
    void setQslValues(const QString &sent, const QString &received)
    {
        m_qslSent = sent;
        m_qslReceived = received;
    }

    // The label designer is loaded (the main tick closes it on a Dymo sheet).
    bool LabelDesignerLoaded() const { return m_labelDesignerLoaded; }
    void setLabelDesignerLoaded(bool loaded) { m_labelDesignerLoaded = loaded; }

private:
    qint32 m_firstQso = 1;
    qint32 m_lastQso = 0;
    QString m_filterSql;
    QVariantList m_filterValues;
    bool m_useSelection = false;
    qint16 m_reportMode = 0;
    qint32 m_selectedQso = 0;
    bool m_orderByLog = false;
    QString m_qslSent = QStringLiteral("P");
    QString m_qslReceived = QStringLiteral("N");
    ReportFilter m_filter;
    bool m_labelDesignerLoaded = false;
};

} // namespace velorin
