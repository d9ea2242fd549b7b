/*
 * Turns the quick filter's flags into stored digit strings and back, by position. Unpacking writes
 * the flags inside one QuickFilterState::update, so a string causes at most one changed(); packing
 * only reads the filter and hands the new string to QuickFilterStored. The two directions share no
 * table of positions, so a change of order in one must be made in the other too.
 */
#include "main/spots/rules/optionflags.h"

#include "main/core/globals.h"
#include "main/spots/rules/quickfilterstate.h"

#include <vector>

namespace velorin {

namespace {

// Applies the character at 1-based `position` to `flag`; false when the
// position cannot be read.
bool applyDigit(const QString &text, int position, bool &flag)
{
    if (position > text.size())
        return false;
    // Only 0 to 9: a digit of another script is no digit of the string.
    const QChar c = text.at(position - 1);
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return false;
    // Digits 2 to 9 are readable but mean off.
    flag = c == QLatin1Char('1');
    return true;
}

bool applyAll(const QString &text, const std::vector<std::pair<int, bool *>> &positions, bool devel)
{
    for (const auto &[position, flag] : positions) {
        // applyDigit runs first, so flags before a failing position keep their new values even
        // when the loop stops there.
        if (!applyDigit(text, position, *flag) && devel)
            return false;
    }
    return true;
}

QString pack(std::initializer_list<bool> flags)
{
    QString text;
    for (const bool on : flags)
        text.append(on ? QLatin1Char('1') : QLatin1Char('0'));
    return text;
}

} // namespace

bool UnpackSpotBandFilter(Globals &g, QuickFilterState &filter)
{
    if (g.QuickFilterStored.bands().isEmpty())
        return true;
    // Strings of the older layout have no filter-engaged position.
    g.QuickFilterStored.widenOldBands();
    bool ok = true;
    filter.update([&g, &ok](SpotQuickFilter &f) {
        std::vector<std::pair<int, bool *>> positions{{1, &f.currentBand}};
        // Band 0 sits at position 2 and band 12 at 14, behind the current-band digit.
        for (int i = 0; i < SpotQuickFilter::BandCount; ++i)
            positions.emplace_back(i + 2, &f.bands[static_cast<size_t>(i)]);
        positions.emplace_back(15, &f.engaged);
        ok = applyAll(g.QuickFilterStored.bands(), positions, g.Devel);
    });
    return ok;
}

bool UnpackSpotModeFilter(Globals &g, QuickFilterState &filter)
{
    if (g.QuickFilterStored.modes().isEmpty())
        return true;
    bool ok = true;
    filter.update([&g, &ok](SpotQuickFilter &f) {
        // Position 2 is RTTY and 3 is CW, whatever the order written here: "101" turns phone and
        // CW on and RTTY off.
        ok = applyAll(g.QuickFilterStored.modes(), {{1, &f.phone}, {3, &f.cw}, {2, &f.rtty}},
                      g.Devel);
    });
    return ok;
}

void PackSpotBandFilter(Globals &g, const QuickFilterState &filter)
{
    const SpotQuickFilter &f = filter.filter();
    const auto &b = f.bands;
    g.QuickFilterStored.keepBands(pack({f.currentBand, b[0], b[1], b[2], b[3], b[4], b[5], b[6],
                                        b[7], b[8], b[9], b[10], b[11], b[12], f.engaged}));
}

void PackSpotModeFilter(Globals &g, const QuickFilterState &filter)
{
    const SpotQuickFilter &f = filter.filter();
    g.QuickFilterStored.keepModes(pack({f.phone, f.rtty, f.cw}));
}

} // namespace velorin
