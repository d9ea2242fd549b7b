/*
 * Translates the spot filters between their stored digit strings and the flags in Globals. Each
 * position in a string belongs to one flag, so the unpack tables and the pack lists must agree on
 * the order. Unpacking an empty string succeeds and leaves the flags as they are.
 */
#include "main/core/optionflags.h"

#include "main/core/globals.h"

#include <vector>

namespace velorin {

namespace {

// Applies the character at 1-based `position` to `flag`; false when the
// position cannot be read.
bool applyDigit(const QString &text, int position, bool &flag)
{
    if (position > text.size())
        return false;
    const QChar c = text.at(position - 1);
    if (!c.isDigit())
        return false;
    // Any digit other than 1 switches the flag off; a character that is no digit leaves it
    // unchanged.
    flag = c == QLatin1Char('1');
    return true;
}

bool applyAll(const QString &text, const std::vector<std::pair<int, bool *>> &positions, bool devel)
{
    for (const auto &[position, flag] : positions) {
        // The digit is applied before `devel` is looked at. Without `devel` an unreadable position
        // is passed over and the rest still apply; with it the first one ends the run, and flags
        // already set stay set.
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

bool UnpackSpotBandFilter(Globals &g)
{
    if (g.DXSMBFilter.isEmpty())
        return true;
    // Strings of the older layout have no filter-engaged position.
    if (g.DXSMBFilter.size() == 14)
        g.DXSMBFilter.append(QLatin1Char('0'));
    auto &f = g.SpotFilter;
    std::vector<std::pair<int, bool *>> positions{{1, &g.SpotFilter.currentBand}};
    // Position 1 is the current-band flag, so band 0 is read from position 2 and band 12 from
    // position 14.
    for (int i = 0; i < SpotQuickFilter::BandCount; ++i)
        positions.emplace_back(i + 2, &f.bands[static_cast<size_t>(i)]);
    positions.emplace_back(15, &f.engaged);
    return applyAll(g.DXSMBFilter, positions, g.Devel);
}

bool UnpackSpotModeFilter(Globals &g)
{
    if (g.DXSMMFilter.isEmpty())
        return true;
    auto &f = g.SpotFilter;
    // The string runs phone, RTTY, CW: "101" means phone and CW on, RTTY off.
    return applyAll(g.DXSMMFilter, {{1, &f.phone}, {3, &f.cw}, {2, &f.rtty}}, g.Devel);
}

void PackSpotBandFilter(Globals &g)
{
    const auto &b = g.SpotFilter.bands;
    g.DXSMBFilter = pack({g.SpotFilter.currentBand, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7],
                          b[8], b[9], b[10], b[11], b[12], g.SpotFilter.engaged});
}

void PackSpotModeFilter(Globals &g)
{
    const auto &f = g.SpotFilter;
    g.DXSMMFilter = pack({f.phone, f.rtty, f.cw});
}

} // namespace velorin
