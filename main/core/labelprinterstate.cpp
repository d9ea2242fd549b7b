#include "main/core/labelprinterstate.h"

namespace velorin {

LabelPrinterState::LabelPrinterState(QObject *parent) : QObject(parent) {}

LabelPrinterState::LabelPrinterState(const LabelPrinterState &other)
    : QObject(), m_dymoReady(other.m_dymoReady)
{}

LabelPrinterState &LabelPrinterState::operator=(const LabelPrinterState &other)
{
    m_dymoReady = other.m_dymoReady;
    return *this;
}

LabelPrinterState::~LabelPrinterState() = default;

void LabelPrinterState::dymoQueueFound(bool found)
{
    if (!found || m_dymoReady)
        return;
    m_dymoReady = true;
    emit dymoReadyChanged(true);
}

} // namespace velorin
