#include "main/logbook/import/logupdatewindow.h"

#include "main/core/contactchanges.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/logbook/import/checklog.h"
#include "main/logbook/import/logupdate.h"
#include "main/logbook/import/messagebox.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velorin {

namespace {
constexpr int TwipsPerPixel = 15;

// The Import window's bar while the log is read. The window is made in the
// main tick, where no event loop may turn, so the bar paints itself at once.
class BarProgress final : public LineProgress
{
public:
    explicit BarProgress(QProgressBar *bar) : m_bar(bar) {}
    void linesRead(int percent) override
    {
        if (!m_bar || m_bar->value() == percent)
            return;
        m_bar->setValue(percent);
        m_bar->repaint();
    }

private:
    QPointer<QProgressBar> m_bar;
};

} // namespace

Form91::Form91(Globals &g, LogViewState &view, QProgressBar *importProgress, QWidget *parent)
    : QWidget(parent), m_g(g), m_logView(view)
{
    setObjectName(QStringLiteral("Form91"));
    setWindowTitle(QStringLiteral("Log Update"));
    auto *layout = new QVBoxLayout(this);
    SSTab1 = NamedChild<QTabWidget>("SSTab1", this);
    auto *warnings = new QWidget;
    auto *wl = new QVBoxLayout(warnings);
    auto *Label1 =
        new QLabel(QStringLiteral("Check to mark log record for update then click Repair"));
    Label1->setObjectName(QStringLiteral("Label1"));
    List1 = new QListWidget;
    List1->setObjectName(QStringLiteral("List1"));
    // Show in Log reads the warning chosen: as in a list box, only the left
    // button chooses one.
    LeftButtonSelectsOnly(List1);
    wl->addWidget(Label1);
    wl->addWidget(List1);
    List2 = new QListWidget;
    List2->setObjectName(QStringLiteral("List2"));
    SSTab1->addTab(warnings, QStringLiteral("Warnings"));
    SSTab1->addTab(List2, QStringLiteral("QSO's Not Found in Current Log"));
    layout->addWidget(SSTab1);
    auto *buttons = new QHBoxLayout;
    const auto button = [&](QPushButton *&b, const char *name, const char *text) {
        b = NamedChild<QPushButton>(name, text, this);
        buttons->addWidget(b);
    };
    button(Command4, "Command4", "Select All");
    button(Command3, "Command3", "Clear All");
    button(Command5, "Command5", "Show in Log");
    button(Command1, "Command1", "Repair");
    button(Command2, "Command2", "Close");
    layout->addLayout(buttons);
    StatusBar1 = NamedChild<QStatusBar>("StatusBar1", this);
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);

    // The size the window had when it last closed; before that, one that
    // shows the lists (the built-in 800 x 2500 twips is the smallest).
    const auto kept = [&](const char *key, int firstRun) {
        const QString name = QLatin1String(key);
        const std::optional<qint32> twips = g.Settings && HasStoredSetting(*g.Settings, name)
                                                ? StoredWhole(*g.Settings, name, 0)
                                                : std::nullopt;
        return twips ? *twips / TwipsPerPixel : firstRun;
    };
    setMinimumSize(800 / TwipsPerPixel, 2500 / TwipsPerPixel);
    resize(kept("LogUpdateWidth", 600), kept("LogUpdateHeight", 300));

    const LogUpdateLists lists = [&] {
        const BusyPointer busy;
        BarProgress progress(importProgress);
        return ReadLogUpdateLists(ReadCheckLogLines(CheckLogPath(g.DataPath)), &progress);
    }();
    for (const QString &line : lists.warnings) {
        auto *item = new QListWidgetItem(line, List1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    List2->addItems(lists.notInLog);
    updateStatus();

    connect(Command1, &QPushButton::clicked, this, &Form91::Repair);
    connect(Command2, &QPushButton::clicked, this, [this] {
        // Inside the main window the frame around the window closes.
        if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
            frame->close();
        else
            close();
    });
    connect(Command3, &QPushButton::clicked, this, [this] { SelectAll(false); });
    connect(Command4, &QPushButton::clicked, this, [this] { SelectAll(true); });
    connect(Command5, &QPushButton::clicked, this, &Form91::ShowInLog);
    // The window is no dialog: a button the focus is on takes Enter only so.
    LetReturnPressButtons(this);
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        for (QPushButton *b : {Command1, Command3, Command4, Command5})
            b->setEnabled(tab == 0);
    });
    messageBox = VelorinMessageBox(this);
}

int Form91::ask(const QString &text)
{
    return messageBox ? messageBox(text, QMessageBox::Information, QMessageBox::Ok)
                      : QMessageBox::Ok;
}

void Form91::updateStatus()
{
    StatusBar1->showMessage(QString::number(List1->count()) + QStringLiteral(" Warnings"));
}

void Form91::Repair()
{
    QList<QListWidgetItem *> checked;
    QList<LogRepair> repairs;
    for (int i = 0; i < List1->count(); ++i) {
        QListWidgetItem *item = List1->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        checked << item;
        repairs << ParseLogRepair(item->text());
    }
    if (checked.isEmpty()) {
        ask(QStringLiteral("Please check at least one record to be fixed."));
        return;
    }
    QList<qint64> missing;
    qsizetype repaired = 0;
    QString error;
    if (!ApplyLogRepairs(m_g.Log.path(), m_g.Log.logName(), repairs, &missing, &repaired, &error)) {
        ask(QStringLiteral("The contacts could not be repaired: ") + error);
        return;
    }
    // Lines that repair nothing leave the log as it was backed up.
    if (repaired > 0)
        ContactsWritten(m_g.Log);
    for (qsizetype i = 0; i < missing.size(); ++i)
        ask(QStringLiteral("Contact not found in current log."));
    for (QListWidgetItem *item : checked) {
        const int row = List1->row(item);
        delete item;
        if (row < List1->count())
            List1->setCurrentRow(row);
    }
    updateStatus();
}

void Form91::SelectAll(bool checked)
{
    if (List1->count() == 0) {
        ask(QStringLiteral("No contacts found."));
        return;
    }
    for (int i = 0; i < List1->count(); ++i)
        List1->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void Form91::ShowInLog()
{
    if (List1->count() == 0) {
        ask(QStringLiteral("No contacts found."));
        return;
    }
    // Without a current line, or with a line that names no call, the log
    // window still opens, on the focus call it had.
    const QListWidgetItem *item = List1->currentItem();
    const QString call = item ? CallOfLogLine(item->text()) : QString();
    // The log window shows the call's contacts, not the whole log; a
    // contact being logged there asks before it takes the call.
    SetFocusCallSign(m_g, call);
    m_logView.setAllContacts(false);
    emit showInLog(call);
}

void Form91::closeEvent(QCloseEvent *event)
{
    if (m_g.Settings) {
        StoreSetting(*m_g.Settings, QStringLiteral("LogUpdateWidth"),
                     QString::number(width() * TwipsPerPixel));
        StoreSetting(*m_g.Settings, QStringLiteral("LogUpdateHeight"),
                     QString::number(height() * TwipsPerPixel));
    }
    QWidget::closeEvent(event);
}

} // namespace velorin
