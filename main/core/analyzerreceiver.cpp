/*
 * Keeps the chosen receiver; select emits selected even when the choice is unchanged, after any
 * receiverChanged that setOnReceiverA emits for a new value.
 */
#include "main/core/analyzerreceiver.h"

namespace velorin {

AnalyzerReceiver::AnalyzerReceiver(QObject *parent) : QObject(parent) {}

AnalyzerReceiver::~AnalyzerReceiver() = default;

void AnalyzerReceiver::setOnReceiverA(bool onA)
{
    if (onA == m_onReceiverA)
        return;
    m_onReceiverA = onA;
    emit receiverChanged(onA);
}

void AnalyzerReceiver::select(bool onA)
{
    setOnReceiverA(onA);
    emit selected(onA);
}

} // namespace velorin
