#pragma once

// Answers a modal dialog the code under test opens with exec(). A repeating
// timer looks, from inside the dialog's own event loop, for the active modal
// widget of the kind; once it is shown, exposed, active and in the state
// ready() wants, answer() runs, once. Nothing waits a fixed time: a slow
// machine only makes the look take more turns. A dialog that never comes
// ready is a failure, and from then on every modal widget on top is closed
// so that exec() returns and the test ends instead of hanging.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace velorin::testing {

// Long enough for a loaded machine to show any dialog; only a fault uses it up.
inline constexpr int kModalBoundMs = 20000;

// The dialog is the one modal widget on top, on screen and taking keys.
inline bool ShownAndActive(QWidget &dialog)
{
    if (!dialog.isVisible() || QApplication::activeModalWidget() != &dialog)
        return false;
    const QWindow *window = dialog.windowHandle();
    return window && window->isExposed() && dialog.isActiveWindow();
}

// Closes whatever modal widget is on top, so a test that failed does not hang
// in exec().
inline void CloseTopModal()
{
    QWidget *top = QApplication::activeModalWidget();
    if (auto *dialog = qobject_cast<QDialog *>(top))
        dialog->reject();
    else if (top)
        top->close();
}

template <typename Dialog> class ModalAnswer
{
public:
    using Ready = std::function<bool(Dialog &)>;
    using Answer = std::function<void(Dialog &)>;

    // Answers the first Dialog shown; the answer runs once it is active.
    explicit ModalAnswer(Answer answer, int timeoutMs = kModalBoundMs)
        : ModalAnswer([](Dialog &) { return true; }, std::move(answer), timeoutMs)
    {}

    // Answers the first Dialog shown for which ready() holds.
    ModalAnswer(Ready ready, Answer answer, int timeoutMs = kModalBoundMs)
        : m_ready(std::move(ready)), m_answer(std::move(answer)), m_timeoutMs(timeoutMs),
          m_deadline(timeoutMs)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { look(); });
        m_poll.start(5);
    }

    ModalAnswer(const ModalAnswer &) = delete;
    ModalAnswer &operator=(const ModalAnswer &) = delete;

    ~ModalAnswer()
    {
        if (!m_answered && !m_timedOut)
            ADD_FAILURE() << "no " << Dialog::staticMetaObject.className()
                          << " was shown to be answered";
    }

    bool answered() const { return m_answered; }

private:
    void look()
    {
        if (m_timedOut) {
            // Whatever is modal now goes too, so that exec() returns.
            CloseTopModal();
            return;
        }
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        // Some windows the offscreen platform shows are never exposed nor
        // activated; one that stayed on top, shown, for many turns of its
        // loop (the window system's events are taken at each) is as ready
        // as it gets. Turns are counted, not time.
        m_turnsOnTop =
            dialog && dialog == m_lastOnTop && dialog->isVisible() ? m_turnsOnTop + 1 : 0;
        m_lastOnTop = dialog;
        const bool shown = dialog && (ShownAndActive(*dialog) || m_turnsOnTop >= kTurnsOnTop);
        if (shown && m_ready(*dialog)) {
            m_poll.stop();
            m_answered = true;
            m_answer(*dialog);
            return;
        }
        if (!m_deadline.hasExpired())
            return;
        m_timedOut = true;
        QWidget *top = QApplication::activeModalWidget();
        ADD_FAILURE() << "no " << Dialog::staticMetaObject.className() << " came ready within "
                      << m_timeoutMs
                      << " ms; on top: " << (top ? top->metaObject()->className() : "nothing")
                      << (dialog ? (ShownAndActive(*dialog) ? " (shown, not in the state wanted)"
                                                            : " (not yet shown and active)")
                                 : "")
                      << (dialog
                              ? std::string(" visible ") + (dialog->isVisible() ? "yes" : "no") +
                                    " exposed " +
                                    (dialog->windowHandle() && dialog->windowHandle()->isExposed()
                                         ? "yes"
                                         : "no") +
                                    " active " + (dialog->isActiveWindow() ? "yes" : "no") +
                                    " (active window: " +
                                    (QApplication::activeWindow()
                                         ? QApplication::activeWindow()->metaObject()->className()
                                         : "none") +
                                    ")"
                              : std::string())
                      << (qobject_cast<QMessageBox *>(top)
                              ? " saying " + qobject_cast<QMessageBox *>(top)->text().toStdString()
                              : std::string());
        CloseTopModal();
    }

    Ready m_ready;
    Answer m_answer;
    int m_timeoutMs;
    QDeadlineTimer m_deadline;
    QTimer m_poll;
    bool m_answered = false;
    bool m_timedOut = false;
    static constexpr int kTurnsOnTop = 40;
    QPointer<QWidget> m_lastOnTop;
    int m_turnsOnTop = 0;
};

// Accepts every message box that comes up while it runs, from inside the
// box's own loop, and counts them: for a road that may or may not ask.
class EveryMessageAccepted
{
public:
    EveryMessageAccepted()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ++m_count;
                box->accept();
            }
        });
        m_poll.start(20);
    }

    int count() const { return m_count; }
    void stop() { m_poll.stop(); }

private:
    QTimer m_poll;
    int m_count = 0;
};

// The operator's way through a file dialog to an existing file: its folder
// opened and listed, the file clicked in the list, then Open (or the dialog's
// accepting button) pressed once it is enabled. (selectFile() is not the
// road: while the name box has the focus it leaves the box as it is.) A file
// that cannot be chosen is a failure and the dialog is cancelled.
inline ::testing::AssertionResult ChooseInFileDialog(QFileDialog &files, const QString &file,
                                                     int timeoutMs = kModalBoundMs)
{
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    const QString path = info.absoluteFilePath();
    auto *model = files.findChild<QFileSystemModel *>();
    auto *list = files.findChild<QListView *>(QStringLiteral("listView"));
    auto *buttons = files.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QPushButton *accept = nullptr;
    if (buttons)
        for (QAbstractButton *b : buttons->buttons())
            if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                accept = qobject_cast<QPushButton *>(b);
    auto failed = [&files] {
        files.reject();
        return ::testing::AssertionFailure();
    };
    if (!model || !list || !accept || list->model() != model)
        return failed() << "not the widget file dialog";
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    files.setDirectory(folder);
    const bool listed = QTest::qWaitFor(
        [&] {
            for (const QList<QVariant> &args : loaded)
                if (QFileInfo(args.at(0).toString()) == QFileInfo(folder))
                    return list->rootIndex() == model->index(folder) &&
                           model->index(path).isValid();
            return false;
        },
        timeoutMs);
    if (!listed)
        return failed() << "the folder " << folder.toStdString() << " was not listed";
    const QModelIndex row = model->index(path);
    list->scrollTo(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    const bool picked = QTest::qWaitFor(
        [&] { return files.selectedFiles() == QStringList{path} && accept->isEnabled(); },
        timeoutMs);
    if (!picked)
        return failed() << "the file " << path.toStdString() << " could not be picked; selected: "
                        << files.selectedFiles().join(QLatin1Char(',')).toStdString();
    QTest::mouseClick(accept, Qt::LeftButton);
    return ::testing::AssertionSuccess();
}

} // namespace velorin::testing
