#include "main/logwindow/grid/qsolistmailer.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/core/globals.h"
#include "main/core/mailclient.h"
#include "main/logwindow/grid/contactreports.h"
#include "main/logwindow/logwindowservices.h"

#include <QMessageBox>
#include <QPointer>

namespace velorin {

QsoListMailer::QsoListMailer(const Globals &g, LogWindowServices &services, QWidget &dialogParent,
                             QObject *parent)
    : QObject(parent), m_g(g), m_s(services), m_parent(dialogParent)
{}

void QsoListMailer::tell(const QString &text) const
{
    m_s.messageBox(&m_parent, text, QMessageBox::NoIcon, QMessageBox::Ok);
}

void QsoListMailer::send(const QStringList &lines)
{
    // The callbook may be on the web: the grid goes on while it answers, and
    // a second command meanwhile starts nothing.
    m_busy = true;
    const QString call = m_g.focus().call();
    const auto withAddress = [self = QPointer<QsoListMailer>(this), lines](const QString &found) {
        if (self)
            self->sendTo(lines, found);
    };
    QPointer<calldata::PellumControl> pellum(m_s.pellum());
    if (!pellum || call.trimmed().isEmpty())
        return withAddress(QString());
    pellum->LookupLater(call, true, [pellum, call, withAddress] {
        withAddress(pellum ? pellum->GetEmailAddress(call) : QString());
    });
}

void QsoListMailer::sendTo(const QStringList &lines, QString recipient)
{
    m_busy = false;
    const auto usable = [](const QString &r) {
        return !r.trimmed().isEmpty() && r.contains(QLatin1Char('@'));
    };
    if (!usable(recipient)) {
        const QString prompt =
            QStringLiteral("Recipient's e-mail address not found. Please enter it below:");
        recipient = m_s.askText(&m_parent, prompt, recipient).value_or(QString());
        if (!usable(recipient)) {
            tell(QStringLiteral("Email address not found."));
            return;
        }
    }
    const QString subject = QsoListSubject(m_g.MyCall);
    const QString body = QsoListBody(lines, m_g.MyCall, m_g.MyName);
    m_busy = true;
    const auto sent = [self = QPointer<QsoListMailer>(this)](const QString &result) {
        if (!self)
            return;
        self->m_busy = false;
        self->tell(result.toLower() == QLatin1String("ok")
                       ? QStringLiteral("QSO list was sent.")
                       : QStringLiteral("QSO list was NOT sent. Please check your email "
                                        "settings."));
    };
    m_s.sendEmail(this, MailSettingsFromStore(m_g.MailHost, m_g.MailMyAddress), recipient, subject,
                  body, sent);
}

} // namespace velorin
