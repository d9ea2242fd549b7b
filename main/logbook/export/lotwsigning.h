#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace velorin {

struct MailSettings;

// The TrustedQSL program: the setting's path when it names a program, else
// "tqsl" on the PATH; empty when there is none.
QString FindTqsl(const QString &configuredPath);

// The signed file beside the export: "all logs.adi" -> "all logs.tq8".
QString SignedFileName(const QString &exportPath);

// The arguments of a signing run: -d -q -l <location> <file> -x -a all.
// Passed as a list, so no shell ever reads them. No password: tqsl asks for
// it itself when the certificate has one.
QStringList SigningArguments(const QString &location, const QString &exportPath);

// The command as a trace line shows it.
QString SigningTraceLine(const QString &program, const QStringList &arguments);

// One run of TrustedQSL: started without a shell, its output gathered as it
// comes (so a talkative program never stalls on a full pipe), ended by
// Cancel. `finished` carries what it wrote to its error stream.
class SigningRun : public QObject
{
    Q_OBJECT

public:
    explicit SigningRun(QObject *parent = nullptr);
    ~SigningRun() override;

    void start(const QString &program, const QStringList &arguments);
    void cancel();
    bool isRunning() const;
    bool wasCancelled() const { return m_cancelled; }
    bool failedToStart() const { return m_failedToStart; }
    QString report() const { return m_error; }

    // The report as the operator sees it: cut to a readable size.
    static QString ShownReport(const QString &report);

signals:
    void finished();

private:
    void done();

    std::unique_ptr<QProcess> m_process;
    QString m_error, m_output;
    bool m_cancelled = false;
    bool m_failedToStart = false;
    bool m_done = false;
};

// Mails the signed file to `to` off the window thread; the mail client's
// answer ("ok" or its failure text) comes back on the thread of `context`,
// and not at all once `context` is gone.
void MailSignedFile(const MailSettings &settings, const QString &to, const QString &myCall,
                    QObject *context, const QString &file,
                    std::function<void(const QString &result)> answer);

} // namespace velorin
