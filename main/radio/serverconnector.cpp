#include "main/radio/serverconnector.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "main/core/globals.h"
#include "main/core/widgets/programmessage.h"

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
    ShowTitledMessage(nullptr, QMessageBox::NoIcon, QStringLiteral("Error"),
                      connectorErrorText(serverName, failure), QMessageBox::Ok);
    globals().LastConnectorError = qint16(failure.number);
}

} // namespace velorin::radio
