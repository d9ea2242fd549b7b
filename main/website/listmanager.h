#pragma once

#include "main/website/waitinglist.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QSoundEffect;
class QStatusBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace velorin {
struct Globals;
class InternetState;
class OwnKeyPresses;
} // namespace velorin

namespace velorin::website {

class SiteClient;
struct SiteAccess;
struct SiteAnswer;

// What the waiting list window needs of the program around it.
class ListManagerLinks
{
public:
    virtual ~ListManagerLinks() = default;
    virtual SiteAccess siteAccess() = 0;
    // Spoken alerts (the main window's speech; silent without an engine).
    virtual void voiceSpeak(const QString &text) = 0;
    // A question with Yes and No (true for Yes), and a message box.
    virtual bool askYes(const QString &question) = 0;
    virtual void message(const QString &text) = 0;
    // The keys every window shares; true when a key was used.
    virtual bool keyPressed(QKeyEvent &event) = 0;
    virtual bool keyReleased(QKeyEvent &event) = 0;
    // The status the live site shows (10: the waiting list).
    virtual InternetState &internet() = 0;
};

// "vl:List Manager": the stations waiting on the station's site for a
// contact, fetched every ten seconds; every change the operator makes is
// published at once. One class for both builds: inside the main window
// (vlListManager) and outside it (Form100).
class vlListManager : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        bool outside = false; // the free build Form100
    };

    vlListManager(Globals &g, std::unique_ptr<ListManagerLinks> links, Options options,
                  QWidget *parent = nullptr);
    ~vlListManager() override;

    void PollWaitingList();
    // Builds the list text from the rows and publishes it; `after` runs
    // when the publication has ended (published or not).
    void PublishWaitingList(std::function<void()> after = {});
    void PlayListBeep();
    void activate();

    // The operator's buttons.
    void RemoveSelected();
    void RemoveAll();
    void HighlightChecked();
    void AddEndingMessage();

    QList<WaitingEntry> rows() const;
    QTreeWidget *list() const { return ListView1; }
    QAction *alertChoice(const QString &name) const;
    QString statusText() const;
    bool publishing() const { return m_publishing; }
    int lastFieldCount() const { return int(m_lastFieldCount); }
    // The note editor over a row's Note cell.
    void editNote(int row);
    QLineEdit *noteEditor() const { return Text1; }
    QLineEdit *endingMessage() const { return Text2; }

signals:
    void polled();
    void published(bool ok);
    void beeped();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void layoutControls();
    void setAlertMode(int mode);
    void fetchList(bool retryEmpty, std::function<void(const SiteAnswer &)> done);
    void merge(const QList<WaitingEntry> &entries, qsizetype highestField);
    void appendRow(const WaitingEntry &e);
    void announce(const QList<WaitingEntry> &arrivals);
    void refreshWaiting(const QList<WaitingEntry> &entries);
    void upload(std::function<void()> after);
    void publicationEnded(bool ok, const QString &failure, std::function<void()> after);
    void commitNote();
    // The close question and the stored placement, once per closing.
    void closing();
    void rowChosen(QTreeWidgetItem *item);
    void setStatus(const QString &text);
    void refreshClient();
    qint64 nowTag() const;

    Globals &m_g;
    const std::unique_ptr<ListManagerLinks> m_l;
    Options m_o;
    SiteClient *m_client;
    OwnKeyPresses *m_ownKeys; // the key-ups that are the window's own
    QMenuBar *ActiveBar1;
    QTreeWidget *ListView1;
    QLabel *Label1;
    QLineEdit *Text1;
    QLineEdit *Text2;
    QLabel *Label2;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6;
    QStatusBar *StatusBar1;
    QLabel *m_panel1;
    QTimer *Timer1;
    QSoundEffect *Wave1 = nullptr;
    bool m_publishing = false;
    bool m_polling = false;
    bool m_publishAgain = false;
    // A publication failed: the rows no longer show the site's list, so the
    // next poll takes the site's list whole.
    bool m_outOfStep = false;
    bool m_filling = false;
    bool m_selecting = false; // the window's own selection is no choice
    bool m_firstActivation = true;
    bool m_placed = false;
    bool m_closing = false; // closes when the publication in flight has ended
    qsizetype m_lastFieldCount = 0;
    int m_selectedRow = 1;
    int m_noteRow = -1;
    bool m_noteChanged = false;
    std::function<void()> m_afterPublish;
};

} // namespace velorin::website
