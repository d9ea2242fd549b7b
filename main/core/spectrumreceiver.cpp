/*
 * Keeps the choice of one of two receivers: setting the current one again is silent, while a
 * selection is signalled even then.
 */
#include "main/core/spectrumreceiver.h"

namespace velorin {

SpectrumReceiver::SpectrumReceiver(QObject *parent) : QObject(parent) {}

SpectrumReceiver::~SpectrumReceiver() = default;

void SpectrumReceiver::setOnReceiverA(bool onA)
{
    if (onA == m_onReceiverA)
        return;
    m_onReceiverA = onA;
    emit receiverChanged(onA);
}

void SpectrumReceiver::select(bool onA)
{
    setOnReceiverA(onA);
    emit selected(onA);
}

} // namespace velorin
