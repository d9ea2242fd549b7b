#pragma once

#include <QObject>

#include "main/core/frequency.h"

namespace velorin {

struct Globals;

// A copy of the band plan that is read at its first use and again at the
// first use after the Ham Band Plan window saved: frequency reports and
// spots are answered without touching the database in between.
class StoredBandPlan : public QObject
{
    Q_OBJECT

public:
    // Follows the saves told to `g.Tables`; the plan's path is taken from
    // `g` at every load.
    explicit StoredBandPlan(const Globals &g, QObject *parent = nullptr);
    ~StoredBandPlan() override;

    const BandPlanIndex &index();

private:
    const Globals &m_g;
    BandPlanIndex m_index;
    bool m_current = false;
};

} // namespace velorin
