/*
 * Turns the facts of a failed or restricted start into text: a trace line, a terminal notice, a
 * set-aside file name and the messages about settings and key files. Each function builds its
 * result from its arguments alone, apart from the shared helper for the stage number, and touches
 * no file. The messages therefore describe outcomes that the caller has to carry out, and their
 * wording must change together with that behaviour.
 */
#include "main/mainwindow/startupstage.h"

namespace velorin {

namespace {

// Tests whether a number is present, not its value, so stage 0 gives "0" and only a missing number
// gives an empty text.
QString numberText(const StartupStage &stage)
{
    return stage.number ? QString::number(*stage.number) : QString();
}

} // namespace

QString StartupFailureLine(const StartupStage &stage, int errorNumber, const QString &errorText,
                           const QString &errorSource)
{
    // The blanks are fixed, whatever is empty: stage 5 "Load" with error 13, "Bad value" and
    // source "Cfg" gives "5 Load Startup 13 Bad value Cfg", and a stage without a number gives a
    // line that starts with a blank.
    return numberText(stage) + QLatin1Char(' ') + stage.text + QStringLiteral(" Startup ") +
           QString::number(errorNumber) + QLatin1Char(' ') + errorText + QLatin1Char(' ') +
           errorSource;
}

QString StartupFailureNotice(const StartupStage &stage, const QString &errorText,
                             const QString &traceLogPath)
{
    QString where = numberText(stage);
    // The blank goes in only between two parts that are both there: 5 and Load give 5 "Load",
    // while Load alone gives "Load" with nothing before it.
    if (!stage.text.isEmpty())
        where += (where.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char('"') +
                 stage.text + QLatin1Char('"');
    // Neither number nor text means that no stage had been recorded yet, and the sentence still
    // needs something to name.
    if (where.isEmpty())
        where = QStringLiteral("(before the first stage)");
    return QStringLiteral("Velorin could not start: start-up stage ") + where +
           QStringLiteral(" failed: ") + errorText + QStringLiteral("\nTrace log: ") +
           (traceLogPath.isEmpty() ? QStringLiteral("(none)") : traceLogPath);
}

QString SetAsideSettingsPath(const QString &settingsFile, const QDateTime &now)
{
    // The suffix follows the whole name, extension included, so the file stays in its directory:
    // a.ini at 14:07:09 gets a name that ends in "-140709". The time counts whole seconds, so two
    // calls within one second give the same name.
    return settingsFile + QStringLiteral(".damaged-") +
           now.toString(QStringLiteral("yyyyMMdd-hhmmss"));
}

QString MalformedSettingsQuestion(const QString &settingsFile, const QString &asidePath)
{
    return QStringLiteral("The settings file\n") + settingsFile +
           QStringLiteral("\ncannot be read: it is not a settings file Velorin understands.\n\n"
                          "Yes: set it aside as\n") +
           asidePath +
           QStringLiteral("\n(it is kept, not deleted) and start with the default settings.\n\n"
                          "No: leave it as it is; Velorin starts with the default settings and "
                          "saves no settings this time.");
}

QString LinkedSettingsText(const QString &settingsFile)
{
    return QStringLiteral("The settings file\n") + settingsFile +
           QStringLiteral("\nis a symbolic link; Velorin neither reads nor writes through it.\n"
                          "Velorin starts with the default settings and saves no settings this "
                          "time.");
}

QString LinkedKeyFileText(const QString &keyFile, const QStringList &clearKeys)
{
    QString text =
        QStringLiteral("The key file\n") + keyFile +
        QStringLiteral("\nis a symbolic link; Velorin neither reads nor makes a key through it.\n"
                       "Passwords and PINs sealed with the key cannot be opened this time, and a "
                       "password or PIN typed now that only the key could seal is not saved: none "
                       "is written in clear, and the sealed values in the settings file are kept "
                       "as they are.");
    // With no keys in clear the paragraph is left out entirely; with two, "A" and "B", it ends in
    // "A, B."
    if (!clearKeys.isEmpty())
        text += QStringLiteral("\nStill in clear in the settings file, until the key can be "
                               "used: ") +
                clearKeys.join(QStringLiteral(", ")) + QLatin1Char('.');
    return text + QStringLiteral("\nReplace the link with the key file itself and start Velorin "
                                 "again.");
}

QString SettingsNotSetAsideText(const QString &settingsFile, const QString &error)
{
    return QStringLiteral("The settings file\n") + settingsFile +
           QStringLiteral("\ncould not be set aside (") + error +
           QStringLiteral(").\nIt is left as it is; Velorin starts with the default settings and "
                          "saves no settings this time.");
}

QString UnreadableSettingsText(const QString &settingsFile)
{
    return QStringLiteral("The settings file\n") + settingsFile +
           QStringLiteral("\ncannot be read (check that it belongs to you and may be read).\n"
                          "It is left as it is; Velorin starts with the default settings and "
                          "saves no settings this time.");
}

} // namespace velorin
