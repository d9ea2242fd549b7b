#include "main/core/logviewstate.h"

#include <utility>

namespace velorin {

LogViewState::LogViewState(QObject *parent) : QObject(parent) {}

LogViewState::~LogViewState() = default;

void LogViewState::setWindowOpen(bool open)
{
    if (std::exchange(m_windowOpen, open) != open)
        emit windowOpenChanged(open);
}

void LogViewState::setAllContacts(bool all)
{
    if (std::exchange(m_allContacts, all) != all)
        emit allContactsChanged(all);
}

void LogViewState::setGridOrder(const QString &order)
{
    m_gridOrder = order;
}

void LogViewState::setSidePanel(int index)
{
    if (std::exchange(m_sidePanel, index) != index)
        emit sidePanelsChanged();
}

void LogViewState::setShownSidePanels(const QString &status)
{
    if (std::exchange(m_shownSidePanels, status) != status)
        emit sidePanelsChanged();
}

void LogViewState::setOutsideBarOpen(bool open)
{
    if (std::exchange(m_outsideBarOpen, open) != open)
        emit sidePanelsChanged();
}

} // namespace velorin
