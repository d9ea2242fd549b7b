/*
 * Shows the updater's window and runs its two migration steps one after the other from the Start
 * button. The constructor builds the labels and buttons and fills the two function members, `ask`
 * and `showMessage`, with message boxes; start() talks to the operator through these alone. The
 * band plan comes first, and the logbook is touched only when that step succeeded. Both steps run
 * in the window's own thread, so the window does not respond until each returns.
 */
#include "utilities/gorvex/gorvexwindow.h"

#include "main/core/widgets/returnpressesbuttons.h"
#include "utilities/gorvex/entitymigration.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace velorin::gorvex {

Form1::Form1(const QString &bandPlanPath, const QString &logbookPath, QWidget *parent)
    : QWidget(parent), m_bandPlan(bandPlanPath), m_logbook(logbookPath)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Velorin Entity Updater"));
    // Set before the window can be used, since calling an empty std::function throws; a
    // replacement has to be callable too.
    ask = [this](const QString &question) {
        switch (QMessageBox::question(this, QStringLiteral("Velorin"), question,
                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        // Escape or closing the box arrives here as well, as Cancel.
        default:
            return Answer::Cancel;
        }
    };
    showMessage = [this](const QString &text) {
        QMessageBox::information(this, QStringLiteral("Velorin"), text);
    };

    const auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setWordWrap(true);
        return l;
    };
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        label("Label", QStringLiteral("This program updates Velorin for the new entities of "
                                      "Curacao, Sint Maarten. Saba and St. Eustatius, and "
                                      "Bonaire.")));
    layout->addWidget(label("Label2", QStringLiteral("It then checks your log for PJ contacts on "
                                                     "or after 10/10/2010 and makes any required "
                                                     "changes to the DXCC Reference Numbers.")));
    layout->addWidget(
        label("Label3", QStringLiteral("Back up your logbook and the file named BandPlan.db "
                                       "before proceeding.  These files are located in:")));
    QLabel *where = label("Label4", QFileInfo(bandPlanPath).absolutePath());
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(where);
    auto *startButton = new QPushButton(QStringLiteral("Start"), this);
    startButton->setObjectName(QStringLiteral("Start"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    // Made without a parent; addLayout() below hands it to the main layout.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(startButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(400, 220);

    connect(startButton, &QPushButton::clicked, this, &Form1::start);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    // Enter on a focused button presses it, as Space does.
    LetReturnPressButtons(this);
}

void Form1::start()
{
    // No and Cancel both end here with nothing changed; only Yes goes on.
    if (ask(QStringLiteral("Have you backed up your logbook and BandPlan.db?")) != Answer::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const StepResult tables = UpdateEntityTables(m_bandPlan);
    // Restored before a message box opens, or the operator would face it under the wait cursor.
    QApplication::restoreOverrideCursor();
    // Stops here, so contacts are not moved to entities that the band plan may lack.
    if (!tables.ok()) {
        showMessage(QStringLiteral("The band plan was not changed: ") + tables.error);
        return;
    }
    showMessage(tables.message);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A failure here leaves the band plan's change in place, as that step has its own finished
    // transaction.
    const StepResult log = UpdateLogbookEntities(m_logbook);
    QApplication::restoreOverrideCursor();
    showMessage(log.ok() ? log.message
                         : QStringLiteral("The logbook was not changed: ") + log.error);
}

} // namespace velorin::gorvex
