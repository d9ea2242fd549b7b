#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QMediaPlayer;
class QTimer;

namespace velorin {
struct Globals;
}

namespace velorin::recorder {

class ClipRecorder;

// A finished recording becomes a clip in the audio folder: the ring as
// output.raw, the MP3 output.mp3 (made by the web server's converter from
// output.raw), optionally edited in an outside editor, and the Flash file
// output.swf / output1.swf for the site's player.
class ClipConversion : public QObject
{
    Q_OBJECT
public:
    // How long a conversion may take before it counts as failed.
    static constexpr int kConvertWaitMs = 60000;

    ClipConversion(Globals &g, ClipRecorder &recorder, QObject *parent = nullptr);

    // The web server's conversion of "<folder>/output.raw"; false when it
    // could not start. Its end comes to mp3Done.
    std::function<bool(const QString &folderWithSlash)> requestMp3;
    // Message boxes (title "Velorin").
    std::function<void(const QString &text)> inform;
    std::function<bool(const QString &question)> askYes;
    // The Audio Description window: "call|text|credit", or empty.
    std::function<QString()> askDescription;
    // The outside editor on output.mp3; `finished` runs when it has ended.
    std::function<void(const QString &commandLine, std::function<void()> finished)> runEditor;
    // Publication on the station web site.
    std::function<void(const QString &description)> saveAudioToWeb;
    std::function<void()> uploadAudioStream;

    // Writes the ring to output.raw when it has wrapped; always 0.
    int SaveAudio();
    // 1 when the clip is on its way, 0 (said why) when it cannot be made;
    // `done` hears the outcome once output.mp3 and the Flash file exist.
    int ConvertAudio(std::function<void(int result)> done = {});
    // The web server's AudioConvertDone.
    void mp3Done(bool ok);
    // The stop-and-save command.
    void SaveAndUploadClip();

    QString file(const QString &name) const;

private:
    void finishConversion(int result);
    void makeFlashFile();
    void offerUpload(int result);
    void endOfSave();

    Globals &m_g;
    ClipRecorder &m_recorder;
    QTimer *m_wait = nullptr;
    bool m_editing = false;
    QList<std::function<void(int)>> m_waiting;
};

// Plays the last clip on the main window's player, in the normal or the
// alternate (half speed) setting.
class ClipPlayer
{
public:
    // The player is asked for only when a clip plays.
    ClipPlayer(Globals &g, std::function<QMediaPlayer *()> player, QString audioFolder);
    void PlayClip();
    void PlayClipAlternate();
    void StopPlayback();

    // Tells the operator why nothing plays.
    std::function<void(const QString &text)> inform;

private:
    void play(double rate);

    Globals &m_g;
    std::function<QMediaPlayer *()> m_player;
    QString m_folder;
};

} // namespace velorin::recorder
