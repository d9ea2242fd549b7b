#include "main/spots/rules/quickfilterstate.h"

namespace velorin {

QuickFilterState::QuickFilterState(QObject *parent) : QObject(parent) {}

QuickFilterState::~QuickFilterState() = default;

void QuickFilterState::filterByCalls(const QString &calls)
{
    update([&calls](SpotQuickFilter &f) {
        f.watchCalls = calls;
        f.watchMode = false;
        f.engaged = true;
    });
}

void QuickFilterState::normalise()
{
    // Pasted or typed calls may span lines; the list query takes one.
    m_filter.watchCalls.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
}

void QuickFilterState::endEdit()
{
    if (--m_editDepth > 0)
        return;
    normalise();
    emit changed();
}

} // namespace velorin
