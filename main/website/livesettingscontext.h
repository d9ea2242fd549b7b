#pragma once

#include "main/website/dialogcontrols.h"
#include "main/website/pagerecorder.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>
#include <span>
#include <utility>

class QAbstractItemModel;
class QCheckBox;
class QGridLayout;
class QIODevice;
class QLabel;
class QLineEdit;
class QObject;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSqlTableModel;
class QTableView;
class QToolButton;
class QWidget;

namespace velorin {
struct Globals;
}

namespace velorin::website {

class PlaylistDatabase;
class SiteClient;

// The player of the Live Settings window: a local file or a clip streamed
// from the site. Its ends and levels come back as calls into the window.
class LivePlayer
{
public:
    virtual ~LivePlayer() = default;
    virtual void play(const QUrl &source) = 0;
    virtual void stop() = 0;
};

// What the Live Settings window takes from the rest of the program; the
// tests replace each one.
class LiveSettingsServices : public SoundCards
{
public:
    virtual ~LiveSettingsServices() = default;
    // A question from an operator's click: the QMessageBox button chosen.
    virtual int ask(const QString &text, int buttons, int icon) = 0;
    // A message that does not wait (icon: QMessageBox::Icon).
    virtual void tell(const QString &text, int icon) = 0;
    // The internet-error report ("Velorin Internet error: " + what + ".");
    // `status` reads "VelorinLive Error" once the operator has seen it.
    virtual void internetError(const QString &what, QLabel *status) = 0;
    // An existing file, empty after Cancel.
    virtual QString openFile(const QString &title, const QString &filter,
                             const QString &folder) = 0;
    virtual std::optional<QColor> chooseColor(const QColor &start) = 0;
    // An input box: nothing after Cancel.
    virtual std::optional<QString> inputText(const QString &prompt, const QString &start) = 0;
    // The clip description window ("call|description|credit", empty when none).
    virtual QString describeClip() = 0;
    virtual void openWeb(const QString &address) = 0;
    // The main window's help for the active window.
    virtual void help() = 0;
    // The callsign control's DXCC entity number of a call.
    virtual QString dxccOf(const QString &call) = 0;
    // Queues a request with the main window's web server (no answer).
    virtual void postMessage(const QString &address) = 0;
    // The main window's S-meter handler, as if the radio had reported.
    virtual void feedSMeter(qint16 raw) = 0;
    // Applies the current radio's VoIP levels to the SIP agent.
    virtual void updateVoIPLevels() = 0;
    // The main window's clip recorder records now.
    virtual bool clipRecorderBusy() = 0;
    // Posts to the social service; `done` gets "" or why the post failed.
    virtual void putTwitter(const QString &text,
                            std::function<void(const QString &error)> done) = 0;
    // The desktop's audio inputs: SoundCards.
    // The SIP agent's audio devices.
    virtual QStringList voipInputs() = 0;
    virtual QStringList voipOutputs() = 0;
    virtual LivePlayer &player() = 0;
    // The program folder (its CleanDB folder holds the chart templates).
    virtual QString programFolder() = 0;
};

// The folders and files of the window under the data folder.
struct LivePaths
{
    QString data;
    QString html() const { return data + QStringLiteral("/html"); }
    QString audio() const { return data + QStringLiteral("/audio"); }
    QString bmps() const { return data + QStringLiteral("/BMPs"); }
    QString databases() const { return data + QStringLiteral("/Databases"); }
    QString htmlFile(const QString &name) const { return html() + QLatin1Char('/') + name; }
    QString audioFile(const QString &name) const { return audio() + QLatin1Char('/') + name; }
    QString tempRecording() const { return audioFile(QStringLiteral("temprec.mp3")); }
    // The message of key F1..F10.
    QString keyerFile(int key) const { return audioFile(QStringLiteral("F%1.mp3").arg(key)); }
};

// What every page of the window shares: settings, services, the site
// client, the status label and progress bar, the local database, and the
// rule that one site action runs at a time.
class LiveSettingsContext
{
public:
    LiveSettingsContext(Globals &g, LiveSettingsServices &s, SiteClient &client, LivePaths paths)
        : g(g), s(s), client(client), paths(std::move(paths))
    {}

    Globals &g;
    LiveSettingsServices &s;
    SiteClient &client;
    const LivePaths paths;
    QWidget *window = nullptr;
    QLabel *status = nullptr;         // Label6
    QProgressBar *progress = nullptr; // akProgressBar3
    PlaylistDatabase *db = nullptr;

    // Starts a site action: false (and a word in the status label) while
    // another runs. The busy pointer shows until end().
    bool begin();
    // begin() for a page's transfer of its database: false without one too;
    // the progress bar starts at 0.
    bool beginTransfer();
    void end();
    bool busy() const { return m_busy; }
    // True (and a word in the status label) while a site action runs: a
    // change of a page's list then waits, or the action would publish or
    // replace the list without it.
    bool refusesChange() const;

    void setStatus(const QString &text) const;
    void setProgress(int percent) const;
    int ask(const QString &text, int buttons, int icon) const;
    void tell(const QString &text, int icon) const;
    // tell() of a file: its path as the system writes it, then `what`.
    void tellFile(const QString &path, const QString &what, int icon) const;
    // "Velorin cannot write <file>."
    void cannotWrite(const QString &path, int icon) const;
    // The internet-error report ("Velorin Internet error: " + what + ".").
    void internetError(const QString &what) const;
    // Stores a local file in `folder` of the site by FTP: the status line
    // reads `sending` while it goes and "Done" after, the progress bar at 0
    // both times; `done` hears 0 when stored, above 0 when not.
    void uploadFile(const QString &localFile, const QString &folder,
                    std::function<void(int result)> done,
                    const QString &sending = QStringLiteral("Uploading...")) const;
    void openWeb(const QString &address) const;
    // "https://" + the service host + path.
    QString siteAddress(const QString &path = QString()) const;

private:
    bool m_busy = false;
};

// `done`, told only when there is one to tell.
template <typename... Args> std::function<void(Args...)> Told(std::function<void(Args...)> done)
{
    return [done = std::move(done)](Args... args) {
        if (done)
            done(args...);
    };
}

// A picture box's colour (0x00BBGGRR) and back.
qint32 ColorValue(const QColor &color);
QColor FromColorValue(qint32 value);

// Runs `call` on each event of that type the object gets.
void WatchEvent(QObject *watched, int eventType, std::function<void()> call);
// A label that wraps its text (`name` may be null).
QLabel *AddLabel(QWidget *page, const char *name, const QString &text);
// A row of a page's grid: its caption in the first column, `field` across the
// three after it.
void AddLabelledRow(QGridLayout *grid, int row, const QString &caption, QWidget *field);
// A grid of a page: whole rows selected, several at a time.
QTableView *AddGrid(QWidget *page, const char *name);
// Shows `shown` (the table or a view of it) with only the table's columns
// named, in their order and under their headers.
void ShowColumns(QTableView *grid, QAbstractItemModel *shown, QSqlTableModel *table,
                 const QList<std::pair<const char *, const char *>> &columns);
// A colour box of a page and its colour (0x00BBGGRR).
QToolButton *AddSwatch(QWidget *page, const QString &name);
void PaintSwatch(QToolButton *swatch, qint32 color);
// A page's colour picker shows the colour of the box it edits.
void PaintPicker(QWidget *picker, qint32 color);
// The load's colours into the boxes of a page, but for a box the operator
// picked a colour for while the load waited; `boxes`, `colors` and `loaded`
// are alike in size.
void ShowLoadedColors(std::span<QToolButton *const> boxes, std::span<qint32> colors,
                      std::span<const qint32> loaded);
// The first option of a page's colour boxes, unless the operator chose one
// while the load waited; the position of the option chosen (-1 for none).
int ChooseFirstUnlessChosen(std::span<QRadioButton *const> options);
// Makes `row` the grid's current row, as a move of its record set does:
// the selection is emptied, not set to the row, so a deletion asks about
// no row the operator did not pick.
void MoveGridToRow(QTableView *grid, int row);
// The rows of a grid the operator chose to delete ("photo": "Delete selected
// photo?", "Delete all selected photos?"): nothing, after "No photos
// selected.", when none is selected; none when the answer was not OK.
std::optional<QList<int>> ConfirmDeletion(const LiveSettingsContext &ctx, QTableView *grid,
                                          const QString &noun);

} // namespace velorin::website
