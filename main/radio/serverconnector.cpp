#include "main/radio/serverconnector.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace velorin::radio {

QString connectorErrorText(const QString &serverName, const ConnectorFailure &failure)
{
    return QStringLiteral("Error %1 %2 %3 (%4)")
        .arg(failure.number)
        .arg(failure.source, failure.description, serverName);
}

void ShowConnectorError(const QString &serverName, const ConnectorFailure &failure, bool hideSplash)
{
    if (hideSplash) {
        // The splash screen takes no focus here: while it shows, it counts
        // as the active window.
        QWidget *active = QApplication::activeWindow();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmSplash1") && (w == active || w->isVisible()))
                w->hide();
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Error"),
                    connectorErrorText(serverName, failure), QMessageBox::Ok);
    // The splash screen stays on top during the start: a box it keeps
    // would stand behind it.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace velorin::radio
