#pragma once

#include "main/awards/summarywindow.h"
#include "main/awards/wazcount.h"

#include <memory>

class QKeyEvent;

namespace velorin {
class OwnKeyPresses;
}

namespace velorin::canvas {
class Pic;
}

namespace velorin::awards {

// What the WAZ summary asks of the rest of the program.
class Form90Services
{
public:
    virtual ~Form90Services() = default;
    // The keys every window passes on: key down (true when taken), key up.
    virtual bool handleFunctionKey(const QKeyEvent &key) = 0;
    virtual void handleGlobalKey(const QKeyEvent &key) = 0;
    // A message box (the All Logs choice is empty, the log cannot be read).
    virtual void inform(const QString &text) = 0;
};

// "WAZ Summary": the CQ zones worked, with a QSL pending, confirmed and
// still needed, for one category and the current log or All Logs, as a
// small table on the world map.
class Form90 : public SummaryWindow
{
    Q_OBJECT

public:
    Form90(Globals &g, std::unique_ptr<Form90Services> services, QWidget *parent = nullptr);
    ~Form90() override;

    static constexpr int iActiveZones = 40;

    void RefreshWazSummary();

    canvas::Pic *pic(int number) const;
    QLabel *zonesLabel() const { return m_label4; }
    // The numbers drawn last, by row (2 worked, 3 pending, 4 confirmed, 5
    // needed) and column (2 ...): tests read them here.
    QString cellText(int row, int column) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void refresh() override { RefreshWazSummary(); }

private:
    const std::unique_ptr<Form90Services> m_s;
    // The keys that went down here: the Esc that closed a dialog over the
    // window comes up in it too.
    OwnKeyPresses *m_ownKeys = nullptr;
};

} // namespace velorin::awards
