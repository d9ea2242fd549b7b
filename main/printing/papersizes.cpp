/*
 * Translates between Windows paper codes and Qt page sizes through one constant table, searched
 * from the top in both directions. Going from a code compares numbers; going back compares
 * dimensions, so the order of the rows decides which code a size gets.
 */
#include "main/printing/papersizes.h"

namespace velorin::printing {

namespace {

struct PaperCode
{
    int code;
    QPageSize::PageSizeId id;
};

// Codes whose paper Qt knows by name; a few more are given by size below.
constexpr PaperCode kPaperCodes[] = {
    {1, QPageSize::Letter},
    {2, QPageSize::Letter},
    {3, QPageSize::Tabloid},
    {4, QPageSize::Ledger},
    {5, QPageSize::Legal},
    {6, QPageSize::Statement},
    {7, QPageSize::Executive},
    {8, QPageSize::A3},
    {9, QPageSize::A4},
    {10, QPageSize::A4Small},
    {11, QPageSize::A5},
    {12, QPageSize::JisB4},
    {13, QPageSize::JisB5},
    {14, QPageSize::Folio},
    {15, QPageSize::Quarto},
    {16, QPageSize::Imperial10x14},
    {17, QPageSize::Tabloid},
    {18, QPageSize::Note},
    {19, QPageSize::Envelope9},
    {20, QPageSize::Envelope10},
    {21, QPageSize::Envelope11},
    {22, QPageSize::Envelope12},
    {23, QPageSize::Envelope14},
    {24, QPageSize::AnsiC},
    {25, QPageSize::AnsiD},
    {26, QPageSize::AnsiE},
    {27, QPageSize::EnvelopeDL},
    {28, QPageSize::EnvelopeC5},
    {29, QPageSize::EnvelopeC3},
    {30, QPageSize::EnvelopeC4},
    {31, QPageSize::EnvelopeC6},
    {32, QPageSize::EnvelopeC65},
    {33, QPageSize::EnvelopeB4},
    {34, QPageSize::EnvelopeB5},
    {35, QPageSize::EnvelopeB6},
    {36, QPageSize::EnvelopeItalian},
    {37, QPageSize::EnvelopeMonarch},
    {38, QPageSize::EnvelopePersonal},
    {39, QPageSize::FanFoldUS},
    {40, QPageSize::FanFoldGerman},
    {41, QPageSize::FanFoldGermanLegal},
    {66, QPageSize::A2},
    {70, QPageSize::A6},
};

} // namespace

QPageSize PageSizeForPaperCode(int code, bool *known)
{
    // Each code stands in the table once, so the first hit is the answer. `known` is written on
    // both paths, but only when the caller passed a pointer.
    for (const PaperCode &p : kPaperCodes) {
        if (p.code == code) {
            if (known)
                *known = true;
            return QPageSize(p.id);
        }
    }
    if (known)
        *known = false;
    return QPageSize(QPageSize::Letter);
}

int PaperCodeForPageSize(const QPageSize &size)
{
    // The first row of equal size wins. Codes 2 and 17 therefore do not survive a round trip: they
    // come back as 1 and 3, which name the same Qt sizes.
    for (const PaperCode &p : kPaperCodes) {
        if (QPageSize(p.id).isEquivalentTo(size))
            return p.code;
    }
    // 256 has no row of its own, so PageSizeForPaperCode would answer it with Letter and `known`
    // false.
    return 256;
}

} // namespace velorin::printing
