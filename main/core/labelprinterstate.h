#pragma once

#include <QObject>

namespace velorin {

// What the print server offers for labels: once a Dymo label queue has been
// found it stays known for the run. The log grid's label commands and the
// report settings' Dymo sheet follow it.
//
// It sits in the program's Globals, which some code copies: a copy holds the
// same state and tells no one.
class LabelPrinterState : public QObject
{
    Q_OBJECT

public:
    explicit LabelPrinterState(QObject *parent = nullptr);
    LabelPrinterState(const LabelPrinterState &other);
    LabelPrinterState &operator=(const LabelPrinterState &other);
    ~LabelPrinterState() override;

    bool dymoReady() const { return m_dymoReady; }
    // A queue answer: a Dymo queue found makes the Dymo ready; none found
    // leaves one found before.
    void dymoQueueFound(bool found);

signals:
    void dymoReadyChanged(bool ready);

private:
    bool m_dymoReady = false;
};

} // namespace velorin
