/*
 * Turns a list of contacts into label positions on sheets and answers the small sums that go with
 * it: lines per label, band names, sheet ranges and page text. LayOutSheets walks the contacts
 * once, gathers neighbours with equal calls through SameCall, and takes positions from a Cells
 * cursor that moves on by one cell for each label or blank. It stops when contacts or cells run
 * out and reports in `next` where a following run can resume. The functions keep no state between
 * calls.
 */
#include "main/designers/labels/labelsheet.h"

#include <algorithm>

namespace velorin::designers::labels {

namespace {

// Two Null calls do not match, so contacts without a call stay separate. The comparison is exact
// text, so case and spaces count.
bool SameCall(const QVariant &a, const QVariant &b)
{
    return !a.isNull() && !b.isNull() && a.toString() == b.toString();
}

// The cells of a run in order: the start row only on the first sheet of a
// run from the source's first two contacts, the start column until a label
// (or an empty cell) takes a cell.
class Cells
{
public:
    // Takes start values counted from 1 and already capped to the stock. With start row 3, start
    // column 2 and firstContact 30, the run begins at row 0, column 1.
    Cells(const SheetDesign &d, int startRow, int startColumn)
        : m_d(d), m_row(d.firstContact <= 1 ? startRow - 1 : 0), m_column(startColumn - 1)
    {}
    bool atEnd() const { return m_sheet >= m_d.sheets; }
    int sheet() const { return m_sheet; }
    int row() const { return m_row; }
    int column() const { return m_column; }
    void advance()
    {
        if (++m_column < m_d.columns)
            return;
        m_column = 0;
        if (++m_row < m_d.rows)
            return;
        m_row = 0;
        ++m_sheet;
    }

private:
    // A reference, so the design must outlive the cursor.
    const SheetDesign &m_d;
    int m_sheet = 0;
    int m_row = 0;
    int m_column = 0;
};

} // namespace

SheetLayout LayOutSheets(const QList<SheetContact> &contacts, const SheetDesign &d)
{
    SheetLayout out;
    out.next = 0;
    if (d.rows <= 0 || d.columns <= 0 || d.sheets <= 0)
        return out;
    out.startRow = std::clamp(d.startRow, 1, d.rows);
    out.startColumn = std::clamp(d.startColumn, 1, d.columns);
    Cells cell(d, out.startRow, out.startColumn);
    const int capacity = std::max(1, d.reportLines);
    // Call this only while the cursor is not at its end. The used sheet is counted before
    // advance(), which may already step onto the next sheet.
    const auto place = [&](PlacedLabel label) {
        label.sheet = cell.sheet();
        label.row = cell.row();
        label.column = cell.column();
        out.sheetsUsed = std::max(out.sheetsUsed, cell.sheet() + 1);
        out.labels << label;
        cell.advance();
    };
    // A station gets one mailing label, also when its contacts fill more
    // than one report label.
    QVariant lastMailingCall;
    int i = 0;
    const int n = int(contacts.size());
    while (i < n && !cell.atEnd()) {
        const SheetContact &first = contacts[i];
        // The group: this contact and the following ones of its call.
        int end = i + 1;
        // Only report labels split a long group. With room for 2 lines, three contacts of one call
        // give a report of two, their mailing label if they have an address, then a report of one.
        const int limit = d.hasReport ? i + capacity : n;
        while (end < n && end < limit && SameCall(contacts[end].call, first.call))
            ++end;
        QString address;
        if (d.hasMailing)
            for (int k = i; k < end; ++k)
                if (!contacts[k].address.isEmpty())
                    address = contacts[k].address;
        if (d.hasReport) {
            PlacedLabel report;
            for (int k = i; k < end; ++k)
                report.contacts << k;
            place(report);
            // Read before lastMailingCall is updated; the other way round, a call's first mailing
            // label would count as already placed.
            const bool mailed = SameCall(first.call, lastMailingCall);
            if (!address.isEmpty() && !first.call.isNull())
                lastMailingCall = first.call;
            if (!address.isEmpty() && !mailed) {
                // The pair stays whole: a mailing label without room waits for the next run.
                if (cell.atEnd()) {
                    // The report goes too and the break skips laidOut, so `next` still points at
                    // this group's first contact.
                    out.labels.removeLast();
                    break;
                }
                PlacedLabel mailing;
                mailing.kind = PlacedLabel::Kind::Mailing;
                mailing.contacts = report.contacts;
                mailing.address = address;
                place(mailing);
            }
        } else if (!address.isEmpty()) {
            PlacedLabel mailing;
            mailing.kind = PlacedLabel::Kind::Mailing;
            for (int k = i; k < end; ++k)
                mailing.contacts << k;
            mailing.address = address;
            place(mailing);
        } else {
            // Nothing to print for this contact: its cell stays empty.
            out.sheetsUsed = std::max(out.sheetsUsed, cell.sheet() + 1);
            cell.advance();
            // Moves on by one contact, not to `end`, so a group without an address leaves one
            // blank for each contact. These contacts are passed by `next` but missing from
            // laidOut.
            ++i;
            continue;
        }
        for (int k = i; k < end; ++k)
            out.laidOut << k;
        i = end;
    }
    out.next = i;
    return out;
}

int ReportLineCapacity(int headerY, int lineHeight, int reportTop, int reportBottom)
{
    // A height of zero or less would never fill the block, and the loop would run to its limit of
    // 1000.
    if (lineHeight <= 0)
        return 1;
    int lines = 1;
    // With headerY 300, lineHeight 200, reportTop 0 and reportBottom 1000, the sums 500 and 700
    // are below 800 but 900 is not, so the result is 3.
    while (lines < 1000 && lines * lineHeight + headerY + reportTop < reportBottom - lineHeight)
        ++lines;
    return lines;
}

QString LabelBandText(qint32 f)
{
    struct Band
    {
        const char *name;
        qint32 low, high;
    };
    static constexpr Band bands[] = {
        {"160M", 180000, 200000},     {"80M", 350000, 375000},        {"75M", 375000, 400000},
        {"40M", 700000, 730000},      {"30M", 1010000, 1015000},      {"20M", 1400000, 1435000},
        {"17M", 1806800, 1816800},    {"15M", 2100000, 2145000},      {"12M", 2489000, 2499000},
        {"10M", 2800000, 2970000},    {"6M", 5000000, 5400000},       {"4M", 7000000, 7050000},
        {"2M", 14400000, 14800000},   {"1.25M", 22200000, 22500000},  {"70CM", 42000000, 45000000},
        {"33CM", 90200000, 92800000}, {"23CM", 124000000, 130000000}, {"60M", 525000, 540700},
    };
    // Both limits are inclusive and the first match wins: 375000 ends one band and starts the
    // next, and gives "80M".
    for (const Band &b : bands)
        if (f >= b.low && f <= b.high)
            return QString::fromLatin1(b.name);
    return QStringLiteral("UNK");
}

PrintSheets SheetsOfChoice(SheetRange range, int fromPage, int toPage, int currentSheet,
                           int maxPage, int labelsPerSheet)
{
    PrintSheets p;
    switch (range) {
    case SheetRange::All:
        p.first = 1;
        p.last = std::max(1, maxPage);
        return p;
    case SheetRange::Current:
        p.first = p.last = std::max(1, currentSheet);
        break;
    case SheetRange::Pages:
        p.first = std::max(1, fromPage);
        p.last = std::max(p.first, toPage);
        break;
    }
    // Pages 3 to 2 with 30 labels a sheet become sheet 3 alone, starting at contact 60.
    p.startContact = (p.first - 1) * std::max(0, labelsPerSheet);
    return p;
}

QString PreviewPageText(int position, int count, int labelsPerSheet)
{
    if (labelsPerSheet <= 0)
        return QStringLiteral("1 of 1");
    // Position 35 of 70 contacts at 30 a sheet gives 35 / 30 + 1 = 2 and 70 / 30 + 1 = 3, so "2 of
    // 3".
    return QString::number(std::max(0, position) / labelsPerSheet + 1) + QStringLiteral(" of ") +
           QString::number(std::clamp(count, 0, 500) / labelsPerSheet + 1);
}

} // namespace velorin::designers::labels
