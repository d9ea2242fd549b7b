#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <utility>

namespace velorin {

// What one award tab of the spot manager's Awards panel still needs: a mode
// group and, optionally, bands (160, 80, 60, 40, 30, 20, 17, 15, 12, 10, 6, 2 m).
struct AwardNeedFlags
{
    bool mixed = false;
    bool phone = false;
    bool cw = false;
    bool digital = false;
    std::array<bool, 12> onBand{};
};

// The spot manager's quick filter: the master switch and what the side
// panels choose.
struct SpotQuickFilter
{
    // Band flags in stored order: 160, 80, 75, 40, 30, 20, 17, 15, 12, 10, 6, 2 m, 1.25 m.
    static constexpr int BandCount = 13;
    std::array<bool, BandCount> bands{};
    bool band60m = false; // never stored: off at every start
    bool engaged = false;
    bool currentBand = true; // show only the radio's band
    bool phone = false;
    bool rtty = false;
    bool cw = false;
    std::array<bool, 7> dxContinents{}; // NA SA EU AF AS OC AN
    std::array<bool, 7> spotterContinents{};
    std::array<bool, 8> bearings{}; // sectors around 0, 45, .. 315 degrees
    QString watchCalls;             // never holds a line break
    bool watchMode = false;         // true: the calls alert instead of filtering
    // Award tabs in the panel's order: DXCC, WPX, WAZ, IOTA, WAS, County.
    std::array<AwardNeedFlags, 6> awards{};
    QString awardTab = QStringLiteral("DXCC"); // the tab selected on the Awards panel
    bool ignoreAmbiguousZones = false;
};

// The one quick filter of the program. Everyone reads it here; a writer
// changes it through update(), and each change is told once in changed(),
// on which the spot list and the map rebuild.
class QuickFilterState : public QObject
{
    Q_OBJECT

public:
    explicit QuickFilterState(QObject *parent = nullptr);
    ~QuickFilterState() override;

    const SpotQuickFilter &filter() const { return m_filter; }

    // An open change of the record: writes go through it, and the change is
    // told once when the outermost open one closes, so several writes of
    // one action (and the actions it starts) make one change.
    class Edit
    {
    public:
        explicit Edit(QuickFilterState &state) : m_state(state) { ++m_state.m_editDepth; }
        ~Edit() { m_state.endEdit(); }
        Edit(const Edit &) = delete;
        Edit &operator=(const Edit &) = delete;

        SpotQuickFilter &operator*() const { return m_state.m_filter; }
        SpotQuickFilter *operator->() const { return &m_state.m_filter; }

    private:
        QuickFilterState &m_state;
    };

    // Runs `change` on the record as one Edit.
    template <typename Change> void update(Change &&change)
    {
        const Edit edit(*this);
        std::forward<Change>(change)(*edit);
    }

    // Changes the record without telling: the change counts at the next
    // rebuild (calls typed while the Watch panel alerts instead of filters).
    template <typename Change> void updateQuietly(Change &&change)
    {
        std::forward<Change>(change)(m_filter);
        normalise();
    }

    // The spot list shows just `calls` ("CALL,CALL,"): they filter instead
    // of alerting, and the filter engages.
    void filterByCalls(const QString &calls);

signals:
    // The record changed: the spot list requeries and the map re-reads its
    // pins.
    void changed();

private:
    void endEdit();
    void normalise();

    SpotQuickFilter m_filter;
    int m_editDepth = 0;
};

} // namespace velorin
