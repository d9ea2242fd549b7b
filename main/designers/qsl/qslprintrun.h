#pragma once

#include "main/designers/qsl/qslcardtexts.h"

#include <QImage>
#include <QList>
#include <QString>
#include <array>

namespace velorin::printing {
class PrintSurface;
}

namespace velorin::designers::qsl {

// The target paper in twips as the printer holds it (orientation 1
// portrait, 2 landscape).
struct PaperInfo
{
    int width = 12240, height = 15840;
    int orientation = 1;
};
// The paper of a Windows paper code, upright.
PaperInfo PaperOfCode(int paperCode);

// Where the cards of a sheet go, in twips from the paper's edge.
struct SheetPlan
{
    bool cardPaper = false;   // one card a sheet (card stock)
    bool fiveByEight = false; // 5 by 8 inches (card stock too)
    bool smallPaper = false;  // narrower than 7 or shorter than 9 inches
    int pageOrientation = 0;  // of the print surface: 0 portrait, 1 landscape
    int sheetOption = 1;
    int card1Left = 0, card1Top = 0, card2Left = 0, card2Top = 0;
    // A second card fits beside or below the first.
    bool twoCards() const { return !smallPaper && !cardPaper; }
};
SheetPlan PlanSheet(const PaperInfo &paper, int cardWidth, int cardHeight, int offsetH,
                    int offsetV);

// A per-contact text object of the design: place in canvas units and attributes.
struct CardFieldObject
{
    QString name;
    int left = 0, top = 0;
    QString attributes;
};

// What the run needs of the design.
struct CardRunDesign
{
    QImage card; // the design without the per-contact objects, `factor` times its size
    int factor = 3;
    double tppX = 15, tppY = 15; // twips per canvas unit
    double cardWidthInches = 5.5, cardHeightInches = 3.5;
    bool hasReport = false;
    int reportIndex = 0; // the box's position among the canvas objects
    int reportLeft = 0, reportTop = 0, reportWidth = 0, reportHeight = 0; // canvas units
    QString reportObjectText; // a card file's box carries its values: no rows
    int reportHeaderHeight = 0;
    int grid = 1;
    bool trimGuidesOff = false;
    QList<CardFieldObject> fields;
    // The texts composed before: an object the design lacks keeps its own.
    std::array<QString, 7> composed{};
    bool designMode = false;  // rows are printed in the preview and on paper only
    bool cardRequest = false; // the log window asked for one contact's card
    qint64 requestId = 0;
    int offsetH = 500, offsetV = 100;
};

struct CardRunResult
{
    bool started = false;
    int sheets = 0;
    int nextIndex = 0;                 // the contact after the last one printed
    QList<qint64> printed;             // every contact a row was printed for, in order
    QString reportText;                // the last row printed on a first card
    std::array<QString, 7> composed{}; // the field texts last composed (CardFieldNames order)
    bool failed = false;               // a step failed with the trace switch on: the run stopped
};

// With the trace switch on a failing step of a card run ends it, traced as
// "QSL Print error: " with what failed; true then. Off, the step is
// skipped (false) and the run goes on.
bool QslPrintStepFailed(const QString &description);

// One run of cards on the print surface, sheet by sheet: `start` is the
// index of the first contact. The caller starts nothing: Begin starts the
// document, each Sheet lays out one sheet, End ends it (and prints when the
// surface is not in preview mode).
class CardPrintRun
{
public:
    CardPrintRun(printing::PrintSurface &prt, CardRunDesign design, QList<CardContact> contacts,
                 BandOfFrequency10Hz bandOf);
    void Begin(const PaperInfo &paper, int start, int sheetCount);
    // False when the run has no further sheet.
    bool Sheet();
    bool Done() const { return m_done; }
    // Ends the document; false when printing failed.
    bool End();
    const CardRunResult &result() const { return m_result; }
    const SheetPlan &plan() const { return m_plan; }
    int sheetCount() const { return m_sheetCount; }

    // The whole run at once (preview and tests).
    bool RunAll(const PaperInfo &paper, int start, int sheetCount);

private:
    bool stepFailed(const QString &description);
    void fillFields(int slot);
    void rowFont();
    bool rows(int card); // false: the source ended
    void drawRow(int card, const CardContact &c, int rowsOnCard);

    printing::PrintSurface &m_prt;
    CardRunDesign m_d;
    QList<CardContact> m_contacts;
    BandOfFrequency10Hz m_bandOf;
    SheetPlan m_plan;
    CardRunResult m_result;
    QString m_scale;
    int m_index = 0;
    int m_sheet = 0;
    int m_sheetCount = 1;
    int m_cardWidth = 0, m_cardHeight = 0;
    int m_rowFontSize = 0;
    int m_th = 0, m_W = 0, m_rowHeight = 0;
    std::array<int, 6> m_offsets{};
    std::array<double, 6> m_widths{};
    int m_rowLeft[3] = {0, 0, 0}, m_rowTop[3] = {0, 0, 0}, m_rowTopStart[3] = {0, 0, 0};
    bool m_portrait = false;
    bool m_done = true;
    bool m_ended = false;
};

} // namespace velorin::designers::qsl
