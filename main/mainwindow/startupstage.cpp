#include "main/mainwindow/startupstage.h"

namespace velorin {

namespace {

QString numberText(const StartupStage &stage)
{
    return stage.number ? QString::number(*stage.number) : QString();
}

} // namespace

QString StartupFailureLine(const StartupStage &stage, int errorNumber, const QString &errorText,
                           const QString &errorSource)
{
    return numberText(stage) + QLatin1Char(' ') + stage.text + QStringLiteral(" Startup ") +
           QString::number(errorNumber) + QLatin1Char(' ') + errorText + QLatin1Char(' ') +
           errorSource;
}

QString StartupFailureNotice(const StartupStage &stage, const QString &errorText,
                             const QString &traceLogPath)
{
    QString where = numberText(stage);
    if (!stage.text.isEmpty())
        where += (where.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char('"') +
                 stage.text + QLatin1Char('"');
    if (where.isEmpty())
        where = QStringLiteral("(before the first stage)");
    return QStringLiteral("Velorin could not start: start-up stage ") + where +
           QStringLiteral(" failed: ") + errorText + QStringLiteral("\nTrace log: ") +
           (traceLogPath.isEmpty() ? QStringLiteral("(none)") : traceLogPath);
}

} // namespace velorin
