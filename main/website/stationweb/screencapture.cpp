/*
 * Saves a screen picture as a JPEG and mails such a file through the callbacks of CaptureMail.
 * MailScreenCapture() asks for the recipient and a message, then hands a complete letter to
 * SendCaptureMail(), which can also be called directly with a recipient known beforehand and so
 * checks the address itself.
 */
#include "main/website/stationweb/screencapture.h"

#include "platform/privatefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace velorin::stationweb {

bool SaveCaptureJpeg(const QPixmap &picture, const QString &path, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    velorin::platform::PrivateSaveFile file(path);
    // The order matters: an empty picture is refused before the file is opened, and commit() is
    // reached only after the whole JPEG was encoded.
    if (picture.isNull() || !file.open(QIODevice::WriteOnly) ||
        !picture.toImage().save(&file, "JPG", 90) || !file.commit()) {
        if (error)
            *error = picture.isNull() ? QStringLiteral("no picture") : file.errorString();
        return false;
    }
    return true;
}

void MailScreenCapture(const CaptureMail &mail, const QString &attachment)
{
    const QString to =
        mail.ask(QStringLiteral("Please enter recipient's e-mail address below:")).trimmed();
    // Checked before the second question, so nobody types a message for an unusable address. A
    // cancelled box gives an empty text and ends here as well.
    if (to.isEmpty() || !to.contains(QLatin1Char('@'))) {
        mail.inform(QStringLiteral("Email address not found."));
        return;
    }
    const QString message = mail.ask(QStringLiteral("Please enter a message below:"));
    SendCaptureMail(mail, {to, QStringLiteral("Velorin Screen Capture"),
                           QStringLiteral("Here is a screen capture from Velorin. ") + message +
                               QStringLiteral("\r\n"),
                           attachment, QStringLiteral("The screen shot was sent."),
                           QStringLiteral("The screen shot was NOT sent. Please check your "
                                          "email settings")});
}

void SendCaptureMail(const CaptureMail &mail, const CaptureLetter &letter)
{
    const QString to = letter.to.trimmed();
    if (to.isEmpty() || !to.contains(QLatin1Char('@'))) {
        mail.inform(QStringLiteral("Email address not found."));
        return;
    }
    // The answer may come after the caller's CaptureMail and letter are gone, so the callback
    // holds its own copies of `inform` and both texts.
    const auto inform = mail.inform;
    mail.send(to, letter.subject, letter.body, letter.attachment,
              [inform, sent = letter.sent, notSent = letter.notSent](const QString &answer) {
                  // Anything but "ok", in either case, counts as not sent; the error text itself
                  // is not shown.
                  inform(answer.toLower() == QLatin1String("ok") ? sent : notSent);
              });
}

} // namespace velorin::stationweb
