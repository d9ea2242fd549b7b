#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace velorin::designers::labels {

// One contact as the sheet layout sees it: a Null call never groups.
struct SheetContact
{
    QVariant call;
    QString address; // empty: no mailing label of its own
};

// What the design and the stock give the layout.
struct SheetDesign
{
    int rows = 0, columns = 0; // of the stock; 0: nothing is laid out
    int startRow = 1, startColumn = 1;
    int sheets = 1;
    bool hasReport = false;  // the design holds the report block
    bool hasMailing = false; // the design holds the mailing label
    int reportLines = 1;     // values lines the report block has room for
    // The run begins at this contact of the source; only a run from the
    // first two contacts starts at the start row.
    int firstContact = 0;
};

struct PlacedLabel
{
    enum class Kind { Report, Mailing };
    Kind kind = Kind::Report;
    int sheet = 0, row = 0, column = 0; // from 0
    QList<int> contacts;                // report lines in order; the mailing label's group
    QString address;                    // a mailing label's text
};

struct SheetLayout
{
    QList<PlacedLabel> labels;
    QList<int> laidOut; // contacts placed on a label, in order
    int next = 0;       // the first contact not laid out
    int sheetsUsed = 0;
    int startRow = 1, startColumn = 1; // as capped to the stock
};

// Lays contacts out on sheets, row by row, left to right. A design with a
// report block gives each group of contacts of one call a report label, one
// values line each while the block has room; a group with a mailing address
// (last one found) gets its mailing label in the next cell, one for each
// call however many report labels its contacts fill. A design without
// report block gives each group with an address a mailing label, and each
// contact without one an empty cell.
SheetLayout LayOutSheets(const QList<SheetContact> &contacts, const SheetDesign &design);

// How many values lines fit in the report block: the first always; line n
// (from 0) while n × lineHeight + headerY + reportTop stays above the
// block's bottom less one line. Twips throughout.
int ReportLineCapacity(int headerY, int lineHeight, int reportTop, int reportBottom);

// The band a frequency in 10 Hz units falls in, as labels print it
// ("20M", "70CM", "23CM"); "UNK" outside every band.
QString LabelBandText(qint32 frequency10Hz);

// The sheets a print choice covers and the contact (from 0) they start
// at: all sheets from the first contact, the current sheet, or a page range
// (a last page before the first is the first).
struct PrintSheets
{
    int first = 1, last = 1;
    int startContact = 0;
};
enum class SheetRange { All, Current, Pages };
PrintSheets SheetsOfChoice(SheetRange range, int fromPage, int toPage, int currentSheet,
                           int maxPage, int labelsPerSheet);

// The preview's page text while it is built: the sheet of the contact at
// `position` (from 0) "of" the sheets the first 500 of `count` contacts
// fill, as "2 of 3"; "1 of 1" when the stock is unknown.
QString PreviewPageText(int position, int count, int labelsPerSheet);

} // namespace velorin::designers::labels
