#pragma once

#include <QtGlobal>
#include <array>
#include <cstddef>

namespace velorin {

// Where a window was last closed, in twips; 0 for an edge never kept.
struct WindowPlace
{
    qint32 left = 0;
    qint32 top = 0;
    qint32 width = 0;
    qint32 height = 0;
};

// The windows whose places the settings keep under "<key>Left", "<key>Top",
// "<key>Width" and "<key>Height" (the edges each one has): Search,
// EditQSO, LogDefaults, MiniLog, AwardDXCC and AwardDXCCSum.
enum class PlacedWindow { Search, EditQso, LogDefaults, MiniLog, AwardDxcc, AwardDxccSummary };

// The places of the log companions and award windows between runs: a
// window reads its own as it opens and keeps it as it closes; the settings
// table loads and saves the edges under the windows' keys.
class WindowPlaces
{
public:
    const WindowPlace &of(PlacedWindow window) const { return m_places[index(window)]; }
    void keep(PlacedWindow window, const WindowPlace &place) { m_places[index(window)] = place; }
    // For windows whose size is their own: the corner only.
    void keepCorner(PlacedWindow window, qint32 left, qint32 top)
    {
        m_places[index(window)].left = left;
        m_places[index(window)].top = top;
    }

    // The stored edge behind one key, for the settings table.
    qint32 &edge(PlacedWindow window, qint32 WindowPlace::*edge)
    {
        return m_places[index(window)].*edge;
    }

private:
    static constexpr std::size_t index(PlacedWindow window) { return std::size_t(window); }

    std::array<WindowPlace, 6> m_places{};
};

} // namespace velorin
