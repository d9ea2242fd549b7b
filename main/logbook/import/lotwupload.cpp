/*
 * Fills a small form from LoTW.ini, writes the confirmed values back and hands the location to a
 * callback. ShowLotwUploadWindow opens the form and returns at once; next() records the location
 * and closes through accept(), and the finished signal then reads gotIt() and location() to build
 * the answer. So the form's fields must be set before accept() runs.
 */
#include "main/logbook/import/lotwupload.h"

#include "main/core/tracelog.h"
#include "main/core/widgets/namedchild.h"
#include "main/logbook/import/lotwsettings.h"
#include "main/logbook/import/messagebox.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace velorin {

namespace {

const QString LocationKey = QStringLiteral("location");
const QString StartDateKey = QStringLiteral("qsostartdate");

} // namespace

Form93::Form93(const QString &dataPath, QWidget *parent) : QDialog(parent), m_dataPath(dataPath)
{
    setObjectName(QStringLiteral("Form93"));
    setWindowTitle(QStringLiteral("LoTW Upload"));
    auto *layout = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("LoTW Upload Settings"), this);
    auto *form = new QFormLayout(frame);
    Text1 = NamedChild<QLineEdit>("Text1", frame);
    form->addRow(QStringLiteral("Location for Signing"), Text1);
    Text2 = NamedChild<QLineEdit>("Text2", frame);
    Text2->setPlaceholderText(QStringLiteral("YYYY--MM-DD"));
    form->addRow(QStringLiteral("Log Start Date"), Text2);
    layout->addWidget(frame);
    auto *buttons = new QHBoxLayout;
    Command1 = NamedChild<QPushButton>("Command1", "Next", this);
    Command1->setDefault(true);
    Command2 = NamedChild<QPushButton>("Command2", "Cancel", this);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &Form93::next);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    messageBox = VelorinMessageBox(this);

    const QString ini = LotwIniPath(m_dataPath);
    DebugTrace(QStringLiteral("LoTW.ini for Export: ") + ini);
    Text1->setText(LotwUploadValue(ini, LocationKey));
    Text2->setText(LotwUploadValue(ini, StartDateKey));
}

void Form93::next()
{
    // Set before anything is saved, so a failed write of LoTW.ini still counts as confirmed and
    // the location still reaches the caller.
    m_gotIt = true;
    m_location = Text1->text();
    // The date as the box holds it: what the operator typed is kept.
    const QString ini = LotwIniPath(m_dataPath);
    // The && stops at the first failure: when the location cannot be written, the date is not
    // attempted, and one warning covers either case.
    const bool stored = SetLotwUploadValue(ini, LocationKey, m_location) &&
                        SetLotwUploadValue(ini, StartDateKey, Text2->text());
    if (!stored)
        messageBox(QStringLiteral("The LoTW upload settings could not be saved in ") + ini +
                       QLatin1Char('.'),
                   QMessageBox::Warning, QMessageBox::Ok);
    accept();
}

void ShowLotwUploadWindow(const QString &dataPath, QWidget *parent,
                          std::function<void(std::optional<QString> location)> answer)
{
    auto *upload = new Form93(dataPath, parent);
    upload->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog's int result is ignored; m_gotIt decides, so Cancel and the close box both give
    // nullopt. The callback is moved into the lambda, which lives as long as the connection.
    QObject::connect(upload, &QDialog::finished, upload, [upload, answer = std::move(answer)](int) {
        answer(upload->gotIt() ? std::optional<QString>(upload->location()) : std::nullopt);
    });
    upload->open();
}

} // namespace velorin
