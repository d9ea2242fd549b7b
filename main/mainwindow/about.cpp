/*
 * Shows the About dialog with the program version, the system and a support address, and starts
 * two things from it. The address opens a mail draft already filled with the operator's call, rig,
 * system and version. The system button starts the first desktop information program that can be
 * run. The link is built by a free function that takes all its values as arguments, so it can be
 * checked without a dialog.
 */
#include "main/mainwindow/about.h"

#include "main/core/widgets/programmessage.h"
#include "main/mainwindow/splash.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QSysInfo>
#include <QUrl>

namespace velorin {

QString SupportMailLink(const QString &supportAddress, const QString &myCall,
                        const QString &platform, const QString &rigManufacturer,
                        const QString &rigModel, const QString &versionNumbers)
{
    const QString crlf = QStringLiteral("\r\n");
    // The four line ends after the first sentence leave three blank lines where the operator can
    // describe the problem.
    QString body =
        QStringLiteral("Please provide help for the following problem:") + crlf + crlf + crlf +
        crlf + QStringLiteral("My call: ") + myCall + crlf + QStringLiteral("Operating system: ") +
        platform + crlf + QStringLiteral("Rig: ") + rigManufacturer + QLatin1Char(' ') + rigModel +
        QLatin1Char(' ') + crlf + QStringLiteral("Velorin version: ") + versionNumbers + crlf;
    // Done once the body is complete, so that line ends inside the inserted values are escaped
    // too. A mailto link carries a line break as %0D%0A.
    body.replace(crlf, QStringLiteral("%0D%0A"));
    return QStringLiteral("mailto:") + supportAddress +
           QStringLiteral("?subject=Tech Support Request from ") + myCall +
           QStringLiteral("&body=") + body;
}

frmAbout::frmAbout(const QString &myCall, const QString &rigManufacturer, const QString &rigModel,
                   QWidget *parent)
    : QDialog(parent), m_myCall(myCall), m_rigManufacturer(rigManufacturer), m_rigModel(rigModel)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Velorin"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    auto *picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    // Without a window icon the style's computer icon stands in, asked for at the same 48 by 48
    // size.
    picIcon->setPixmap(QApplication::windowIcon().isNull()
                           ? style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48)
                           : QApplication::windowIcon().pixmap(48, 48));
    auto *title = new QLabel(QStringLiteral("<b>Velorin</b>"), this);
    auto *lblVersion = new QLabel(ProgramVersionText(QCoreApplication::applicationVersion()), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    auto *Label3 = new QLabel(
        QSysInfo::prettyProductName() + QStringLiteral(" v") + QSysInfo::kernelVersion(), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    auto *lblWarning = new QLabel(
        QStringLiteral("Warning: this program is protected by copyright law. Copying or "
                       "distributing it, or any part of it, without permission is not allowed."),
        this);
    // The object name differs from the variable's name; a lookup by name must use lblDisclaimer.
    lblWarning->setObjectName(QStringLiteral("lblDisclaimer"));
    lblWarning->setWordWrap(true);
    auto *Label1 = new QLabel(QStringLiteral("Technical support:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The "#" target is only there to make the text a link. A QLabel does not open links by itself
    // unless told to, so a click just emits linkActivated, and the mail link is built at that
    // moment.
    auto *Label2 = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(supportAddress()), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    connect(Label2, &QLabel::linkActivated, this, [this] { SendSupportMail(); });
    auto *Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    auto *Button2 = new QPushButton(QStringLiteral("System Info..."), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button2, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    // The icon spans the three rows of title, version and system; the warning runs across all
    // three columns beneath them.
    grid->addWidget(picIcon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(title, 0, 1, 1, 2);
    grid->addWidget(lblVersion, 1, 1, 1, 2);
    grid->addWidget(Label3, 2, 1, 1, 2);
    grid->addWidget(lblWarning, 3, 0, 1, 3);
    grid->addWidget(Label1, 4, 0);
    grid->addWidget(Label2, 4, 1);
    grid->addWidget(Button1, 5, 1);
    grid->addWidget(Button2, 5, 2);
    // A fixed dialog: it takes the size of what it shows and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void frmAbout::StartSysInfo()
{
    // The desktop's system information programs, in the order tried.
    static const char *const programs[] = {"hardinfo", "gnome-system-monitor", "ksysguard"};
    for (const char *name : programs) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        // A program that is not found, or is found but fails to start, passes the turn to the
        // next. If hardinfo is missing, for example, gnome-system-monitor is tried. The started
        // program is detached, so it keeps running after Velorin ends.
        if (!path.isEmpty() && QProcess::startDetached(path, {}))
            return;
    }
    // Reached only when none of the programs could be started.
    ShowTitledMessage(this, QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                      QStringLiteral("System Information Is Unavailable At This Time"),
                      QMessageBox::Ok);
}

void frmAbout::SendSupportMail()
{
    // Drops the first eight characters of the version text shown in the dialog, because the mail
    // body writes its own label before the number. If the wording ahead of the number in
    // ProgramVersionText changes length, this count must change with it.
    const QString version = ProgramVersionText(QCoreApplication::applicationVersion()).mid(8);
    QDesktopServices::openUrl(
        QUrl(SupportMailLink(supportAddress(), m_myCall, QSysInfo::prettyProductName(),
                             m_rigManufacturer, m_rigModel, version)));
}

} // namespace velorin
