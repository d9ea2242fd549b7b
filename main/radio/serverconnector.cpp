#include "main/radio/serverconnector.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "main/core/globals.h"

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
        QWidget *active = QApplication::activeWindow();
        if (active && active->objectName() == QLatin1String("frmSplash1"))
            active->hide();
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Error"),
                    connectorErrorText(serverName, failure), QMessageBox::Ok);
    box.exec();
    globals().LastConnectorError = qint16(failure.number);
}

} // namespace velorin::radio
