#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QMediaPlayer;

namespace velorin {
struct Globals;
}

namespace velorin::recorder {

class ClipRecorder;

// A finished recording becomes a clip in the audio folder: the ring as
// output.raw, the recording copied to output.mp3, optionally edited in an
// outside editor, and the Flash file output.swf / output1.swf for the site's
// player.
class ClipConversion : public QObject
{
    Q_OBJECT
public:
    ClipConversion(Globals &g, ClipRecorder &recorder, QObject *parent = nullptr);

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
    // 1 when output.mp3 is the recording, 0 (said why) when it cannot be;
    // `done` hears the same once the clip is final: at once, or after the
    // outside editor has ended.
    int ConvertAudio(std::function<void(int result)> done = {});
    // The stop-and-save command.
    void SaveAndUploadClip();

    QString file(const QString &name) const;

private:
    void finishConversion();
    void makeFlashFile();
    void offerUpload(int result);
    void endOfSave();

    Globals &m_g;
    ClipRecorder &m_recorder;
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
