#pragma once

#include <QMap>
#include <QStatusBar>
#include <QString>

class QLabel;

namespace velorin {

// The main window's own status bar of numbered panels (from 1). The window
// keeps it hidden, the command bars' bar being the one shown; its panels
// hold what is written to them for whoever reads them back.
class PanelStatusBar : public QStatusBar
{
public:
    explicit PanelStatusBar(QWidget *parent);

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);

private:
    QMap<int, QLabel *> m_panels;
};

} // namespace velorin
