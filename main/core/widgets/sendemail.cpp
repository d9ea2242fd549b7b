#include "main/core/widgets/sendemail.h"

#include "main/core/tracelog.h"

#include <QApplication>
#include <QEventLoop>
#include <QInputDialog>
#include <QMessageBox>
#include <QThread>

namespace velorin {

namespace {

bool usable(const QString &recipient)
{
    return !recipient.isEmpty() && recipient.contains(QLatin1Char('@'));
}

} // namespace

QString SendEmail(QString &recipient, const QString &subject, const QString &body,
                  const QString &attachment, const MailSettings &settings,
                  const MailPrompts &prompts)
{
    if (!usable(recipient)) {
        std::optional<QString> answer;
        if (prompts.askRecipient) {
            answer = prompts.askRecipient(recipient);
        } else {
            bool ok = false;
            const QString typed = QInputDialog::getText(
                nullptr, QStringLiteral("Velorin"),
                QStringLiteral("Please enter the recipient's email address below:"),
                QLineEdit::Normal, recipient, &ok);
            if (ok)
                answer = typed;
        }
        recipient = answer.value_or(QString());
        if (!usable(recipient)) {
            const QString message = QStringLiteral("Email address not found.");
            if (prompts.notFound)
                prompts.notFound(message);
            else
                QMessageBox(QMessageBox::NoIcon, QStringLiteral("Velorin"), message,
                            QMessageBox::Ok)
                    .exec();
            return {};
        }
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    MailMessage message{recipient.trimmed(), subject, body, attachment};
    QString result;
    // The transfer runs beside the window, which keeps painting but takes no
    // input, so no handler starts a second mail meanwhile.
    QThread *worker = QThread::create(
        [&result, &message, settings] { result = MailClient(settings).send(message); });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
    QApplication::restoreOverrideCursor();

    if (result != QLatin1String("ok"))
        DebugTrace(QStringLiteral("Mail error:") + result);
    return result;
}

} // namespace velorin
