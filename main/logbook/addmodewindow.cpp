/*
 * Builds the dialog in the constructor, fills its list from the band plan's modes, and stores the
 * typed mode through AddMode when OK is pressed. m_transfer carries the result: it starts as the
 * proposed mode, becomes the added mode just before the dialog is accepted, and is emptied on
 * every rejection. A refused or failed attempt shows a message and leaves the dialog open with its
 * entries.
 */
#include "main/logbook/addmodewindow.h"

#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/programmessage.h"
#include "main/logbook/modetable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>

namespace velorin {

namespace {

// Twips to pixels at 96 dots per inch.
QRect Twips(int left, int top, int width, int height)
{
    // An inch holds 1440 twips, so one pixel is 15 twips: (120, 360, 2295, 285) becomes (8, 24,
    // 153, 19). The division drops any remainder, so multiples of 15 convert exactly.
    return {left / 15, top / 15, width / 15, height / 15};
}

} // namespace

Form46::Form46(const QString &bandPlanPath, const QString &proposedMode, QWidget *parent)
    : QDialog(parent), m_bandPlanPath(bandPlanPath), m_transfer(proposedMode)
{
    setObjectName(QStringLiteral("Form46"));
    setWindowTitle(QStringLiteral("Add Mode "));
    setFixedSize(4530 / 15, 4050 / 15);
    setModal(true);

    const auto label = [this](const char *name, const char *text, QRect r) {
        auto *l = NamedChild<QLabel>(name, text, this);
        l->setGeometry(r);
    };
    const auto edit = [this](const char *name, QRect r) {
        auto *e = NamedChild<QLineEdit>(name, this);
        e->setGeometry(r);
        return e;
    };
    label("Label1", "New Mode", Twips(120, 120, 780, 195));
    m_newMode = edit("Text1", Twips(120, 360, 2295, 285));
    label("Label2", "Mode Long Name", Twips(120, 720, 1275, 195));
    m_longName = edit("Text2", Twips(120, 960, 2295, 285));
    label("Label3", "ADIF Export Name", Twips(120, 1320, 1320, 195));
    m_adifName = edit("Text3", Twips(120, 1560, 2295, 285));
    label("Label4", "Award Name", Twips(120, 1920, 1695, 255));
    m_awardName = edit("Text4", Twips(120, 2160, 2295, 285));
    label("Label5", "Notes", Twips(120, 2520, 420, 195));
    m_notes = NamedChild<QTextEdit>("Text5", this);
    m_notes->setGeometry(Twips(120, 2760, 2295, 735));
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes on to OK as from the other boxes; it is no character of a note.
    m_notes->setTabChangesFocus(true);

    auto *frame = NamedChild<QGroupBox>("Frame1", "Current Modes", this);
    frame->setGeometry(Twips(2520, 120, 1815, 3375));
    // The list is a child of the group box, so its position counts from the frame's corner, not
    // the dialog's.
    m_modes = NamedChild<QListWidget>("List1", frame);
    m_modes->setGeometry(Twips(120, 240, 1575, 2985));
    m_modes->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list is there to be read; without focus it stays out of the tab order between the edit
    // boxes and the buttons.
    m_modes->setFocusPolicy(Qt::NoFocus);

    auto *ok = NamedChild<QPushButton>("Command1", "OK", this);
    ok->setGeometry(Twips(2280, 3600, 975, 375));
    ok->setDefault(true);
    auto *cancelButton = NamedChild<QPushButton>("Command2", "Cancel", this);
    cancelButton->setGeometry(Twips(3360, 3600, 975, 375));
    connect(ok, &QPushButton::clicked, this, &Form46::acceptMode);
    connect(cancelButton, &QPushButton::clicked, this, &Form46::cancel);
    // Escape rejects the dialog without passing through cancel(), so the result is emptied here as
    // well; otherwise the opener would read the proposed mode as an added one.
    connect(this, &QDialog::rejected, this, [this] { m_transfer.clear(); });

    unsetCursor();
    m_modes->addItems(ModeShortNames(m_bandPlanPath));
    // Appended after the band plan's modes, so row 0 exists even when that list comes back empty.
    m_modes->addItem(QStringLiteral("UNK"));
    m_modes->setCurrentRow(0);
    m_newMode->setText(m_transfer);
}

void Form46::acceptMode()
{
    // The upper-case text is written back first, so the box shows exactly the name that is stored
    // and quoted in messages.
    m_newMode->setText(m_newMode->text().toUpper());
    const QString mode = m_newMode->text();
    if (mode.isEmpty()) {
        message(QStringLiteral("Please enter new mode."));
        return;
    }
    ModeRow row;
    row.shortName = mode;
    row.adifMode = m_adifName->text();
    row.longName = m_longName->text();
    row.notes = m_notes->toPlainText();
    row.awardName = m_awardName->text();
    // Exists and Failed return before m_transfer is touched, so the operator can correct the entry
    // and press OK again.
    switch (AddMode(m_bandPlanPath, row)) {
    case AddModeResult::Exists:
        message(mode + QStringLiteral(" is already a recognized mode."));
        return;
    case AddModeResult::Failed:
        message(QStringLiteral("The mode could not be stored in ") + m_bandPlanPath +
                QLatin1Char('.'));
        return;
    case AddModeResult::Empty:
    case AddModeResult::Added:
        break;
    }
    // Set before accept(), because accept() emits its signals at once and a connected slot may
    // read sTransfer().
    m_transfer = mode;
    accept();
}

void Form46::cancel()
{
    m_transfer.clear();
    reject();
}

void Form46::message(const QString &text)
{
    // A sink that has been set replaces the message box entirely, so nothing waits for a click.
    if (m_message)
        m_message(text);
    else
        ShowProgramMessage(this, QMessageBox::Warning, text, QMessageBox::Ok);
}

} // namespace velorin
