#pragma once

#include "main/core/assignchanged.h"

#include <QObject>

namespace velorin {

// The receiver the spectrum display follows: receiver A or the sub receiver
// B. The spectrum window and the radio's split keys set it; the spectrum
// window hears a change made elsewhere and the radio control hears the
// window's own choice, which it acts on at the radio's next frequency report.
class AnalyzerReceiver : public QObject
{
    Q_OBJECT

public:
    explicit AnalyzerReceiver(QObject *parent = nullptr) : QObject(parent) {}

    bool onReceiverA() const { return m_onReceiverA; }
    void setOnReceiverA(bool onA)
    {
        if (AssignChanged(m_onReceiverA, onA))
            emit receiverChanged(onA);
    }

    // The spectrum window's own choice of receiver.
    void select(bool onA)
    {
        setOnReceiverA(onA);
        emit selected(onA);
    }

signals:
    void receiverChanged(bool onReceiverA);
    void selected(bool onReceiverA);

private:
    bool m_onReceiverA = true;
};

} // namespace velorin
