#pragma once

#include "main/core/hookmembers.h"

#include <QPixmap>
#include <QString>
#include <functional>

namespace velorin::stationweb {

// Writes the capture as a JPEG (quality 90) through a file written beside
// and renamed; false (with the reason) when it could not be written.
bool SaveCaptureJpeg(const QPixmap &picture, const QString &path, QString *error = nullptr);

// What the mail of a capture asks and sends through.
struct CaptureMail
{
    // An input box; nothing when cancelled.
    std::function<QString(const QString &prompt)> ask;
    std::function<void(const QString &text)> inform;
    // Hands the mail to the mail client (off the window thread); the answer
    // ("ok" or the error) comes to `done`.
    std::function<void(const QString &to, const QString &subject, const QString &body,
                       const QString &attachment, std::function<void(const QString &)> done)>
        send;
    using Members = MemberList<&CaptureMail::ask, &CaptureMail::inform, &CaptureMail::send>;
    using Optional = MemberList<
        // Empty where the recipient is known before (the live window's capture).
        &CaptureMail::ask>;
};

// Asks for the recipient and a message and mails the capture file.
void MailScreenCapture(const CaptureMail &mail, const QString &attachment);

// The texts of one capture mail.
struct CaptureLetter
{
    QString to, subject, body, attachment;
    QString sent, notSent; // told after sending
};
// Mails the capture when the recipient is an address ("Email address not
// found." otherwise) and tells how it went.
void SendCaptureMail(const CaptureMail &mail, const CaptureLetter &letter);

} // namespace velorin::stationweb
