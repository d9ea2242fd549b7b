#include "main/core/widgets/sendemail.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QThread>
#include <memory>

namespace velorin {

namespace {

bool usable(const QString &recipient)
{
    return !recipient.isEmpty() && recipient.contains(QLatin1Char('@'));
}

} // namespace

void SendEmail(const QString &recipientIn, const QString &subject, const QString &body,
               const QString &attachment, const MailSettings &settings, QObject *context,
               std::function<void(const MailOutcome &outcome)> done, const MailPrompts &prompts)
{
    QString recipient = recipientIn;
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
            if (done)
                done({QString(), recipient});
            return;
        }
    }

    // The mail goes out on a worker: the window stays usable, the pointer
    // says that something is under way.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    auto result = std::make_shared<QString>();
    const MailMessage message{recipient.trimmed(), subject, body, attachment};
    QThread *worker = QThread::create(
        [result, message, settings] { *result = MailClient(settings).send(message); });
    // The cursor comes back whatever becomes of the context.
    QObject::connect(worker, &QThread::finished, worker, [worker] {
        QApplication::restoreOverrideCursor();
        worker->deleteLater();
    });
    QObject::connect(worker, &QThread::finished, context,
                     [result, recipient, done = std::move(done)] {
                         TraceMailFailure(*result);
                         if (done)
                             done({*result, recipient});
                     });
    worker->start();
}

} // namespace velorin
