#pragma once

#include <QString>

namespace velorin {

// The report and designer settings: what Report Settings edits (label stock
// and start, QSL conditions and offsets, the log order, the grid format) and
// what the designers remember (their last designs, the card paper, the photo
// folder, the Dymo label). The settings table fills the stored ones at the
// start; the designers and Report Settings change them.
class ReportSettings
{
public:
    qint16 ReportGridFormat() const { return m.ReportGridFormat; }
    void setReportGridFormat(qint16 format) { m.ReportGridFormat = format; }

    // The designs each designer opens with.
    const QString &LabelDefaultScript() const { return m.LabelDefaultScript; }
    const QString &LogDefaultScript() const { return m.LogDefaultScript; }
    const QString &QSLDefaultScript() const { return m.QSLDefaultScript; }
    void setLabelDefaultScript(const QString &path) { m.LabelDefaultScript = path; }
    void setLogDefaultScript(const QString &path) { m.LogDefaultScript = path; }
    void setQSLDefaultScript(const QString &path) { m.QSLDefaultScript = path; }

    // Labels: where printing starts on the first sheet, the stock, the sheet
    // (0 letter, 1 A4, 2 Dymo) and the Dymo label file.
    qint16 LabelStartRow() const { return m.LabelStartRow; }
    qint16 LabelStartColumn() const { return m.LabelStartColumn; }
    void setLabelStartRow(qint16 row) { m.LabelStartRow = row; }
    void setLabelStartColumn(qint16 column) { m.LabelStartColumn = column; }
    qint16 AveryLabel() const { return m.AveryLabel; }
    void setAveryLabel(qint16 stock) { m.AveryLabel = stock; }
    // The stock the designer lays out: 5261 until one is chosen.
    qint16 labelStock() const { return m.AveryLabel > 0 ? m.AveryLabel : qint16(5261); }
    qint16 LabelSheetSize() const { return m.LabelSheetSize; }
    void setLabelSheetSize(qint16 size) { m.LabelSheetSize = size; }
    const QString &QSLDymoLabel() const { return m.QSLDymoLabel; }
    void setQSLDymoLabel(const QString &path) { m.QSLDymoLabel = path; }

    // Whether printing marks the contacts' "P" as sent ("Y").
    bool ConvertPtoYQSL() const { return m.ConvertPtoYQSL; }
    bool ConvertPtoYLabel() const { return m.ConvertPtoYLabel; }
    void setConvertPtoYQSL(bool on) { m.ConvertPtoYQSL = on; }
    void setConvertPtoYLabel(bool on) { m.ConvertPtoYLabel = on; }

    // The QSL conditions of the report filter.
    bool QSLNotReceived() const { return m.QSLNotReceived; }
    bool QSLNotSent() const { return m.QSLNotSent; }
    bool QSLNotPrinted() const { return m.QSLNotPrinted; }
    void setQslConditions(bool notReceived, bool notSent, bool notPrinted)
    {
        m.QSLNotReceived = notReceived;
        m.QSLNotSent = notSent;
        m.QSLNotPrinted = notPrinted;
    }

    // The printed log's order: 1 time, 2 call, 3 as entered, 4 the log
    // window's; the two flags follow it.
    qint16 LogOrder() const { return m.LogOrder; }
    bool OrderByDate() const { return m.OrderByDate; }
    bool OrderByCall() const { return m.OrderByCall; }
    void setLogOrder(qint16 order)
    {
        m.LogOrder = order;
        m.OrderByDate = order == 1;
        m.OrderByCall = order == 2;
    }

    // The readable report filter; every run starts without one.
    const QString &LogQuery() const { return m.LogQuery; }
    void setLogQuery(const QString &query) { m.LogQuery = query; }

    // QSL cards: the paper, the design's orientation, the index card offsets
    // (1000ths of an inch) and the folder pictures are picked from.
    qint16 QSLCardPaper() const { return m.QSLCardPaper; }
    void setQSLCardPaper(qint16 paper) { m.QSLCardPaper = paper; }
    bool QSLPortrait() const { return m.QSLPortrait; }
    void setQSLPortrait(bool portrait) { m.QSLPortrait = portrait; }
    qint16 QSLIndexCardH() const { return m.QSLIndexCardH; }
    qint16 QSLIndexCardV() const { return m.QSLIndexCardV; }
    void setQSLIndexCardH(qint16 offset) { m.QSLIndexCardH = offset; }
    void setQSLIndexCardV(qint16 offset) { m.QSLIndexCardV = offset; }
    const QString &PhotoFolder() const { return m.PhotoFolder; }
    void setPhotoFolder(const QString &folder) { m.PhotoFolder = folder; }

    // The label report's credit line.
    bool ReportCredit() const { return m.ReportCredit; }
    void setReportCredit(bool on) { m.ReportCredit = on; }

private:
    // The settings table reads and writes the stored values.
    friend struct ReportSettingFields;

    struct Fields
    {
        qint16 ReportGridFormat = 0;
        QString LabelDefaultScript;
        QString LogDefaultScript;
        QString QSLDefaultScript;
        qint16 LabelStartRow = 1;
        qint16 LabelStartColumn = 1;
        qint16 AveryLabel = 0;
        qint16 LabelSheetSize = 0;
        QString QSLDymoLabel;
        bool ConvertPtoYQSL = false;
        bool ConvertPtoYLabel = false;
        bool QSLNotReceived = false;
        bool QSLNotSent = false;
        bool QSLNotPrinted = false;
        qint16 LogOrder = 0;
        bool OrderByDate = false;
        bool OrderByCall = false;
        QString LogQuery;
        qint16 QSLCardPaper = 0;
        bool QSLPortrait = false;
        qint16 QSLIndexCardH = 0;
        qint16 QSLIndexCardV = 0;
        QString PhotoFolder;
        bool ReportCredit = false;
    };
    Fields m;
};

} // namespace velorin
