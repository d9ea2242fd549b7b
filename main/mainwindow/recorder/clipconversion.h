#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QMediaPlayer;

namespace velorin {
struct Globals;
}

namespace velorin::recorder {

class ClipRecorder;

// What the conversion asks the operator and the station for.
class ClipDialogs
{
public:
    virtual ~ClipDialogs() = default;
    // A message box (title "Velorin"): Yes.
    virtual bool askYes(const QString &question) = 0;
    // The Audio Description window: "call|text|credit", or empty.
    virtual QString askDescription() = 0;
    // A message box (title "Velorin") with no icon and its OK button alone.
    virtual void tell(const QString &text) = 0;
    // The outside editor on output.mp3; `finished` runs when it has ended.
    virtual void runEditor(const QString &commandLine, std::function<void()> finished) = 0;
};

// The status panel a save tells its progress on.
class ClipProgressPanel
{
public:
    virtual ~ClipProgressPanel() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
};

// A finished recording becomes a clip in the audio folder: the ring as
// output.raw, the recording copied to output.mp3, optionally edited in an
// outside editor, and the Flash file output.swf / output1.swf for the site's
// player.
class ClipConversion : public QObject
{
    Q_OBJECT
public:
    ClipConversion(Globals &g, ClipRecorder &recorder, std::unique_ptr<ClipDialogs> dialogs,
                   std::unique_ptr<ClipProgressPanel> panel, QObject *parent = nullptr);

    // The dialogs; a test may put its own in their place.
    ClipDialogs &dialogs() { return *m_dialogs; }
    std::unique_ptr<ClipDialogs> replaceDialogs(std::unique_ptr<ClipDialogs> dialogs);

    // Writes the ring to output.raw when it has wrapped; always 0.
    int SaveAudio();
    // 1 when output.mp3 is the recording, 0 (said why) when it cannot be;
    // `done` hears the same once the clip is final: at once, or after the
    // outside editor has ended.
    int ConvertAudio(std::function<void(int result)> done = {});
    // The stop-and-save command. The progress panel is given back what it
    // showed once the upload question has been answered; a save that ends
    // before leaves it on its last step.
    void SaveAndUploadClip();

    QString file(const QString &name) const;

signals:
    // A message box (title "Velorin").
    void inform(const QString &text);
    // Publication on the station web site.
    void saveAudioToWeb(const QString &description);
    void uploadAudioStream();

private:
    void finishConversion();
    void makeFlashFile();
    void offerUpload(int result, const QString &panelBefore);
    void endOfSave();

    Globals &m_g;
    ClipRecorder &m_recorder;
    std::unique_ptr<ClipDialogs> m_dialogs;
    std::unique_ptr<ClipProgressPanel> m_panel;
};

// The main window's player and the operator, for the clip player.
class ClipPlayerHost
{
public:
    virtual ~ClipPlayerHost() = default;
    // The player, asked for only when a clip plays; none when it cannot be had.
    virtual QMediaPlayer *player() = 0;
    // Tells the operator why nothing plays.
    virtual void inform(const QString &text) = 0;
};

// Plays the last clip on the main window's player, in the normal or the
// alternate (half speed) setting.
class ClipPlayer
{
public:
    ClipPlayer(Globals &g, std::unique_ptr<ClipPlayerHost> host, QString audioFolder);
    void PlayClip();
    void PlayClipAlternate();
    void StopPlayback();

private:
    void play(double rate);

    Globals &m_g;
    std::unique_ptr<ClipPlayerHost> m_host;
    QString m_folder;
};

} // namespace velorin::recorder
