#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace velorin {

// The stage record of the start-up: a number (empty in the prelude) and a
// text; each stage overwrites both, or only the number.
struct StartupStage
{
    std::optional<int> number;
    QString text;
};

// Type mismatch, as a conversion of a stored text reports it.
constexpr int TypeMismatch = 13;

// A failure of a start-up stage, with the error's number, text and source.
class StartupError : public std::runtime_error
{
public:
    StartupError(int number, const QString &text, const QString &source = QString())
        : std::runtime_error(text.toStdString()), m_number(number), m_text(text), m_source(source)
    {}
    int number() const { return m_number; }
    QString text() const { return m_text; }
    QString source() const { return m_source; }

private:
    int m_number;
    QString m_text;
    QString m_source;
};

// The trace line of a failed stage: number, text, " Startup ", the error's
// number, text and source, each after a blank.
QString StartupFailureLine(const StartupStage &stage, int errorNumber, const QString &errorText,
                           const QString &errorSource);

// What a start from a terminal prints on standard error: the stage, the
// reason and where the trace log lies.
QString StartupFailureNotice(const StartupStage &stage, const QString &errorText,
                             const QString &traceLogPath);

// A settings file that cannot be parsed is set aside under this name
// ("<file>.damaged-<yyyyMMdd-hhmmss>"), beside the file.
QString SetAsideSettingsPath(const QString &settingsFile, const QDateTime &now);

// The question for a settings file that cannot be parsed, the notice when it
// could not be set aside, the notice for a file that cannot be read and the
// one for a link in the settings file's place.
QString MalformedSettingsQuestion(const QString &settingsFile, const QString &asidePath);
QString SettingsNotSetAsideText(const QString &settingsFile, const QString &error);
QString UnreadableSettingsText(const QString &settingsFile);
QString LinkedSettingsText(const QString &settingsFile);

// What the operator is told at the start when the settings' key file is a
// link: what happens to the secrets, and those the file still holds in clear.
QString LinkedKeyFileText(const QString &keyFile, const QStringList &clearKeys);

} // namespace velorin
