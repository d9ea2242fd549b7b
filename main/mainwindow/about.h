#pragma once

#include <QDialog>

namespace velorin {

// The support request handed to the mail program: "mailto:" link with the
// subject and the body, line breaks as %0D%0A.
QString SupportMailLink(const QString &supportAddress, const QString &myCall,
                        const QString &platform, const QString &rigManufacturer,
                        const QString &rigModel, const QString &versionNumbers);

// The About window: version, operating system, technical support.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    static QString supportAddress() { return QStringLiteral("support@quorvane.example"); }

    frmAbout(const QString &myCall, const QString &rigManufacturer, const QString &rigModel,
             QWidget *parent = nullptr);

    // Starts the desktop's system information program, or says it is missing.
    void StartSysInfo();

private:
    void SendSupportMail();

    QString m_myCall, m_rigManufacturer, m_rigModel;
};

} // namespace velorin
