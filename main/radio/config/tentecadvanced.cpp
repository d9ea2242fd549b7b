/*
 * Lets the operator type or browse to a folder and hands it back only on OK. The edit box holds
 * the working text: browsing replaces it, while the caller's string stays as it was until the OK
 * handler has found the folder on disk. Cancel closes the dialog without touching that string.
 */
#include "main/radio/config/tentecadvanced.h"

#include "main/core/widgets/programmessage.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "main/core/globalsettings.h"
#include "main/core/widgets/okcancelrow.h"

namespace velorin::radio::config {

// Keeps a reference to the caller's string, which must therefore outlive the dialog. With an empty
// warn the dialog shows its own message box instead.
Dialog23::Dialog23(QString &path, std::function<void(const QString &)> warn, QWidget *parent)
    : QDialog(parent), m_path(path)
{
    setObjectName(QStringLiteral("Dialog23"));
    setWindowTitle(QStringLiteral("Ten-Tec Advanced Settings"));
    resize(TwipsToPixels(6120), TwipsToPixels(1605));
    auto *frame = new QGroupBox(QStringLiteral("Path to Radio Control Panel Program"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *row = new QHBoxLayout(frame);
    m_box = new QLineEdit(path, frame);
    m_box->setObjectName(QStringLiteral("Text1"));
    auto *browse = new QPushButton(QStringLiteral("..."), frame);
    browse->setObjectName(QStringLiteral("Command1"));
    row->addWidget(m_box);
    row->addWidget(browse);
    connect(browse, &QPushButton::clicked, this, &Dialog23::browse);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    UseOwnButtonCaptions(*buttons);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this, warn] {
        // An empty text or the path of a file is refused too, and the dialog stays open with the
        // box focused for another try.
        if (!QFileInfo(m_box->text()).isDir()) {
            if (warn)
                warn(QStringLiteral("Path not found."));
            else
                ShowProgramMessage(this, QMessageBox::Warning, QStringLiteral("Path not found."),
                                   QMessageBox::Ok);
            m_box->setFocus();
            return;
        }
        m_path = m_box->text();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(buttons);
}

void Dialog23::browse()
{
    // The operator picks the program itself; its folder is what is kept.
    const QString usual = QStringLiteral("c:\\pegasus");
    QFileDialog files(this, QStringLiteral("Ten-Tec Control Panel"),
                      QFileInfo(usual).isDir() ? usual : QDir::rootPath(),
                      QStringLiteral("EXE (*.exe)"));
    files.setObjectName(QStringLiteral("CommonDialog1"));
    files.setFileMode(QFileDialog::ExistingFile);
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) {
        // A cancelled choice also drops what was typed in the box and puts back the path the
        // caller's string still holds.
        m_box->setText(m_path);
        return;
    }
    QString chosen = files.selectedFiles().constFirst();
    // The last slash stays: /radio/Panel.EXE becomes /radio/. A path without exe in any letter
    // case is shown whole.
    if (chosen.toLower().contains(QLatin1String("exe")))
        chosen.truncate(chosen.lastIndexOf(QLatin1Char('/')) + 1);
    m_box->setText(chosen);
}

} // namespace velorin::radio::config
