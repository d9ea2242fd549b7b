/*
 * Creates a panel's label on the first write to its number, so reading an unwritten panel gives an
 * empty string and adds nothing.
 */
#include "main/mainwindow/panelstatusbar.h"

#include <QLabel>
#include <iterator>

namespace velorin {

PanelStatusBar::PanelStatusBar(QWidget *parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("sbStatusBar"));
    setSizeGripEnabled(false);
    hide();
}

QString PanelStatusBar::panelText(int panel) const
{
    const QLabel *label = m_panels.value(panel);
    return label ? label->text() : QString();
}

void PanelStatusBar::setPanelText(int panel, const QString &text)
{
    // The lookup inserts a null entry first, so find() below counts it: with panels 1 and 5
    // present, panel 3 goes in at index 1.
    QLabel *&label = m_panels[panel];
    if (!label) {
        label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(panel));
        // The panels stand in the order of their numbers.
        insertWidget(int(std::distance(m_panels.begin(), m_panels.find(panel))), label);
    }
    label->setText(text);
}

} // namespace velorin
