/*
 * Holds a single text query, a newer one replacing it, until listing clears it, and latches the
 * first show.
 */
#include "main/logwindow/logwindowactivation.h"

#include <utility>

namespace velorin {

void LogWindowActivation::requestTextQuery(const QString &text)
{
    m_textQuery = text;
    m_textQueryWaiting = true;
}

void LogWindowActivation::textQueryListed()
{
    m_textQuery.clear();
    m_textQueryWaiting = false;
}

bool LogWindowActivation::firstShowOfLog()
{
    // The exchange sets the flag as it reads it, so asking already uses up the one true answer.
    return !std::exchange(m_openedOnLog, true);
}

} // namespace velorin
