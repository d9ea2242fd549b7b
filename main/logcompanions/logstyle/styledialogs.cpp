/*
 * Lets the operator store the log grid's layout under a typed style name, or choose a stored style
 * to open. Both dialogs report through the shared `m_g.Log.setStyle` and not through a return
 * value, so a caller reads the current style after the dialog closes. Dialog1 checks the name,
 * asks before overwriting and writes the layout, and only after a successful write sets the style
 * and the chooser; a failed check or write leaves the dialog open. Dialog9 writes no layout and
 * sets the style from the list's selection.
 */
#include "main/logcompanions/logstyle/styledialogs.h"

#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/namedlayouts.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/rowgrid.h"
#include "main/logcompanions/logstyle/logstylerecord.h"
#include "main/mainwindow/help/popuphelp.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace velorin {

StyleMessage StyleMessageBox(QWidget *parent)
{
    // The returned function keeps the bare `parent` pointer, so it must not be called after that
    // widget is gone.
    return [parent](const QString &text, const QString &title, QMessageBox::Icon icon,
                    QMessageBox::StandardButtons buttons) {
        return ShowTitledMessage(parent, icon, title, text, buttons);
    };
}

// Without a `message` the dialog asks through a real box over itself. Handing `this` over so early
// is fine, as the pointer is only stored here and used once a button is clicked.
Dialog1::Dialog1(Globals &g, StyleLayoutTarget target, StyleMessage message, QWidget *parent)
    : QDialog(parent), m_g(g), m_target(std::move(target)),
      m_message(message ? std::move(message) : StyleMessageBox(this))
{
    setObjectName(QStringLiteral("Dialog1"));
    setWindowTitle(QStringLiteral("Save Log Style As"));
    auto *grid = new QGridLayout(this);
    auto *listLabel = new QLabel(QStringLiteral("&Current Log Styles"), this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    listLabel->setBuddy(m_list);
    auto *nameLabel = new QLabel(QStringLiteral("&Save As (A-Z, 0-9)"), this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Text1"));
    nameLabel->setBuddy(m_name);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setEnabled(false);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    // Enter presses Cancel, as Esc does, unless the focus stands on OK.
    m_cancel->setDefault(true);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    grid->addWidget(listLabel, 0, 0);
    grid->addWidget(m_list, 1, 0);
    grid->addWidget(nameLabel, 2, 0);
    grid->addWidget(m_name, 3, 0);
    grid->addLayout(buttons, 0, 1, 4, 1);
    // The size is fixed at the larger of what the layout needs and the given twip size, so a wide
    // font cannot cut the labels off.
    setFixedSize(sizeHint().expandedTo(QSize(4680, 3495) / TwipsPerPixel));

    if (m_target.store) {
        // Alphabetical, letter case ignored.
        QStringList names = m_target.store->names();
        // The sort is stable: names that differ only in letter case keep the order the store gave
        // them.
        std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        m_list->addItems(names);
    }
    const QString shown = m_target.chooser ? m_target.chooser->currentText() : QString();
    // Preselects the style the chooser shows, matched with its letter case; without a match the
    // first row is taken, and an empty list stays without a current row.
    const QList<QListWidgetItem *> same =
        m_list->findItems(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_list->setCurrentRow(same.isEmpty() ? 0 : m_list->row(same.first()));

    // Any edit enables OK, one that empties the box too, and nothing disables it again.
    // OKButton_Click therefore has to deal with an empty name.
    connect(m_name, &QLineEdit::textChanged, this, [this] { m_ok->setEnabled(true); });
    connect(m_ok, &QPushButton::clicked, this, &Dialog1::OKButton_Click);
    connect(m_cancel, &QPushButton::clicked, this, &Dialog1::CancelButton_Click);
    PopupHelp::attach(this);
}

void Dialog1::keyPressEvent(QKeyEvent *event)
{
    // Esc is the Cancel button; the close box leaves the style as it was.
    if (event->key() == Qt::Key_Escape) {
        // QDialog answers Esc with a plain reject(), which would skip CancelButton_Click and leave
        // the current style set. Clicking the button takes the same road as the mouse.
        m_cancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Dialog1::OKButton_Click()
{
    const QString name = m_name->text();
    const QString problem = StyleNameProblem(name);
    // The empty name is handled before the other problems because it has its own title and puts
    // the focus back into the name box.
    if (name.isEmpty()) {
        m_message(problem, QStringLiteral("Style Error"), QMessageBox::NoIcon, QMessageBox::Ok);
        m_name->setFocus();
        return;
    }
    if (!problem.isEmpty()) {
        m_message(problem, QStringLiteral("Velorin"), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    // Compares with the list as filled when the dialog was built, letter case included: with
    // "Contest" listed, only "Contest" raises the question.
    const bool exists =
        !m_list->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty();
    if (exists) {
        const QMessageBox::StandardButton answer = m_message(
            name + QStringLiteral(" already exists. \r\n\r\nOverwrite the existing style?"),
            QStringLiteral("Style Already Exists"), QMessageBox::Critical,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // No closes the dialog as accepted though nothing was stored, so result() alone does not
        // tell a save; saved() does. Cancel, or any answer but Yes, returns to the open dialog for
        // another name.
        if (answer == QMessageBox::No) {
            accept();
            return;
        }
        if (answer != QMessageBox::Yes)
            return;
    }
    // The layout replaces the old one in one write: a failed write keeps it.
    QString error;
    const QString file = m_target.store ? m_target.store->path() : QString();
    // Reads the names first for the error alone: when the file cannot be read, the test below
    // stops before store() is called.
    if (m_target.store)
        m_target.store->names(&error);
    if (!m_target.store || !error.isEmpty() ||
        !m_target.store->store(
            name, m_target.currentLayout ? m_target.currentLayout() : QJsonObject(), &error)) {
        DebugTrace(QStringLiteral("Save style as: ") + error);
        m_message(QStringLiteral("The log style ") + name +
                      QStringLiteral(" was not saved: the log styles file ") + file +
                      QStringLiteral(" cannot be written (") + error + QStringLiteral(")."),
                  QStringLiteral("Velorin"), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    // Reached only after a successful write, so a failed one leaves the style, the chooser and
    // saved() as they were.
    m_saved = true;
    m_g.Log.setStyle(name);
    if (QComboBox *chooser = m_target.chooser) {
        // The log window takes the chooser's text once the dialog is closed.
        const QSignalBlocker quiet(chooser);
        // findText gives -1 for a new name. It is then appended, and with three entries before,
        // its index is 3; an overwritten style keeps its one entry.
        int i = chooser->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i < 0) {
            chooser->addItem(name);
            i = chooser->count() - 1;
        }
        chooser->setCurrentIndex(i);
    }
    accept();
}

void Dialog1::CancelButton_Click()
{
    // The empty style marks a Cancel and has to be set before reject() closes the dialog and the
    // caller goes on.
    m_g.Log.setStyle(QString());
    reject();
}

Dialog9::Dialog9(Globals &g, const NamedLayoutStore &store, QWidget *parent)
    : QDialog(parent), m_g(g)
{
    setObjectName(QStringLiteral("Dialog9"));
    setWindowTitle(QStringLiteral("Open Log Style"));
    auto *layout = new QHBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    // The names stay in the store's order here, unlike Dialog1's sorted list.
    m_list->addItems(store.names());
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(QSize(4800, 3465) / TwipsPerPixel);
    connect(ok, &QPushButton::clicked, this, &Dialog9::OKButton_Click);
    // As in a list box: a middle or right press chooses no style for OK.
    LeftButtonSelectsOnly(m_list);
    LeftDoubleClickOnly(*m_list);
    // The first press of a double click has already selected the row, so the OK handler finds it
    // in the selection.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &Dialog9::OKButton_Click);
    // Goes straight to reject(): cancelling here leaves the current style alone, where Dialog1's
    // Cancel empties it.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    PopupHelp::attach(this);
}

void Dialog9::OKButton_Click()
{
    // Nothing chosen: nothing to open. The selection is the choice: the
    // list's current item may be the one Qt gave it with the focus.
    if (const QList<QListWidgetItem *> chosen = m_list->selectedItems(); !chosen.isEmpty())
        m_g.Log.setStyle(chosen.first()->text());
    // Accepts with an empty selection too, so an accepted result does not mean that the style
    // changed.
    accept();
}

} // namespace velorin
