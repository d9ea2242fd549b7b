/*
 * Makes the clip files from a finished recording, offers them for upload and plays them back. A
 * save stops the recorder, writes the ring, copies the recording to output.mp3 and then makes the
 * Flash file; only after that does the upload question come. With an outside editor the second
 * half waits in a callback until the editor has ended, so the steps after conversion hang on that
 * callback and not on the return value. The playing half shares only the audio folder's files and
 * the globals with the saving half.
 */
#include "main/mainwindow/recorder/clipconversion.h"

#include "main/core/filecopy.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/recorder/cliprecorder.h"
#include "main/mainwindow/recorder/swfwriter.h"
#include "platform/freshsource.h"
#include "platform/mediaplayback.h"

#include <QFile>
#include <QMediaPlayer>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace velorin::recorder {

namespace {

// Reads the setting as a number, with "True" in any case as 1; text that is no number gives 0,
// which means no editor.
int EditorSetting(const QVariant &v)
{
    const QString text = v.toString().trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return 1;
    return text.toInt();
}

} // namespace

ClipConversion::ClipConversion(Globals &g, ClipRecorder &recorder,
                               std::unique_ptr<ClipDialogs> dialogs,
                               std::unique_ptr<ClipProgressPanel> panel, QObject *parent)
    : QObject(parent), m_g(g), m_recorder(recorder), m_dialogs(std::move(dialogs)),
      m_panel(std::move(panel))
{
    Q_ASSERT(m_dialogs && m_panel);
}

std::unique_ptr<ClipDialogs> ClipConversion::replaceDialogs(std::unique_ptr<ClipDialogs> dialogs)
{
    Q_ASSERT(dialogs);
    // The swap leaves the old dialogs in the parameter, so the caller gets them back and can
    // restore them.
    std::swap(m_dialogs, dialogs);
    return dialogs;
}

QString ClipConversion::file(const QString &name) const
{
    return m_recorder.audioFolder() + QLatin1Char('/') + name;
}

int ClipConversion::SaveAudio()
{
    if (!m_recorder.RecordingNow())
        return 0;
    // Stopping comes first because it still feeds the last input into the ring, which may be what
    // fills it.
    m_recorder.StopRecorder();
    // A ring that has not wrapped leaves the earlier output files as they are.
    if (!m_recorder.ring().full())
        return 0;
    QFile::remove(file(QStringLiteral("output.raw")));
    QFile::remove(file(QStringLiteral("output.mp3")));
    if (!WriteWholeFile(file(QStringLiteral("output.raw")), m_recorder.ring().unwrapped()))
        DebugTrace(QStringLiteral("SaveAudio: output.raw could not be written"));
    return 0;
}

int ClipConversion::ConvertAudio(std::function<void(int result)> done)
{
    QFile::remove(file(QStringLiteral("spectrum.txt")));
    const QString recording = m_recorder.recordingFile();
    const QString clip = file(QStringLiteral("output.mp3"));
    const bool editor = EditorSetting(m_g.UseExternalAudioEditor) != 0 && !m_g.Clips.autoRecord();
    // A clip that cannot be made still ends like any conversion: the Flash
    // file follows whatever output.mp3 now holds.
    const auto fail = [&](const QString &text) {
        if (!text.isEmpty())
            emit inform(text);
        // Runs before `done` on this path too, so the ring's full mark is cleared whether or not a
        // clip was made.
        finishConversion();
        if (done)
            done(0);
        return 0;
    };
    if (editor && !QFile::exists(m_g.ExternalAudioEditorPath))
        return fail(QStringLiteral("External Audio Editor not found."));
    if (editor && !QFile::exists(recording))
        return fail(QStringLiteral("Recording file not found."));
    if (!CopyFileOver(recording, clip)) {
        // Publishing the previous clip under the new description would be
        // worse than saying so.
        DebugTrace(QStringLiteral("ConvertAudio: the recording could not be copied"));
        // In auto-record mode the failure is only traced; a message box would come up again with
        // each piece.
        return fail(m_g.Clips.autoRecord()
                        ? QString()
                        : QStringLiteral("The recording could not be copied for the clip."));
    }
    if (editor) {
        // The editor's file is the clip from here on.
        QFile::remove(recording);
        const QString line =
            m_g.ExternalAudioEditorPath + QStringLiteral(" \"") + clip + QLatin1Char('"');
        // `done` moves into the callback, so `fail`, which holds it by reference, must not be
        // called after this point. The Flash file waits for the editor because it is made from the
        // edited output.mp3.
        m_dialogs->runEditor(line, [this, done = std::move(done)] {
            finishConversion();
            if (done)
                done(1);
        });
        // Says only that the editor was asked to run; the clip becomes final when the callback
        // comes.
        return 1;
    }
    finishConversion();
    if (done)
        done(1);
    return 1;
}

void ClipConversion::makeFlashFile()
{
    QFile mp3(file(QStringLiteral("output.mp3")));
    if (!mp3.open(QIODevice::ReadOnly))
        return;
    const QByteArray swf = SwfFromMp3(mp3.readAll());
    // The two names take turns: with output.swf present it is removed and output1.swf written; the
    // next time output.swf is missing, so output1.swf goes and output.swf is written.
    QString target = QStringLiteral("output.swf");
    if (QFile::exists(file(target))) {
        QFile::remove(file(target));
        target = QStringLiteral("output1.swf");
    } else {
        QFile::remove(file(QStringLiteral("output1.swf")));
    }
    // By now the previous file is already removed, so a failure here does not bring it back.
    if (swf.isEmpty() || !WriteWholeFile(file(target), swf))
        DebugTrace(QStringLiteral("ConvertAudio: no Flash file made"));
}

void ClipConversion::finishConversion()
{
    if (!m_g.Clips.autoRecord())
        makeFlashFile();
    m_recorder.ring().clearFull();
}

void ClipConversion::SaveAndUploadClip()
{
    // Auto-record publishes its pieces as it goes, so the command here only ends the recording.
    if (m_g.Clips.autoRecord()) {
        endOfSave();
        return;
    }
    // Read before the first step overwrites it, and copied into the callback, which may run after
    // this function has returned.
    const QString before = m_panel->text();
    m_panel->setText(QStringLiteral("Saving audio clip..."));
    SaveAudio();
    m_panel->setText(QStringLiteral("Converting audio clip..."));
    ConvertAudio([this, before](int result) { offerUpload(result, before); });
}

void ClipConversion::offerUpload(int result, const QString &panelBefore)
{
    // Nothing to offer: the panel keeps its last step and endOfSave does not run.
    if (!m_g.AudioUpload || result == 0)
        return;
    if (m_dialogs->askYes(QStringLiteral("Upload to Live?"))) {
        QString description = m_dialogs->askDescription();
        // An empty description gets one more chance: Yes drops the upload without another word, No
        // opens the window again, and a second empty answer cancels with a message.
        if (description.isEmpty() &&
            !m_dialogs->askYes(QStringLiteral("Description not found. Cancel upload?"))) {
            description = m_dialogs->askDescription();
            if (description.isEmpty())
                m_dialogs->tell(QStringLiteral("Description must be included, upload cancelled."));
        }
        if (!description.isEmpty()) {
            m_panel->setText(QStringLiteral("Uploading audio clip..."));
            emit saveAudioToWeb(description);
        }
    }
    m_panel->setText(panelBefore);
    // Reached after a Yes and a No alike; declining the upload still ends the save.
    endOfSave();
}

void ClipConversion::endOfSave()
{
    // Stopped here because StopRecorder leaves the clock running in auto-record mode.
    m_recorder.Timer2()->stop();
    if (m_recorder.RecordingNow())
        m_recorder.StopRecorder();
    emit uploadAudioStream();
}

ClipPlayer::ClipPlayer(Globals &g, std::unique_ptr<ClipPlayerHost> host, QString audioFolder)
    : m_g(g), m_host(std::move(host)), m_folder(std::move(audioFolder))
{
    Q_ASSERT(m_host);
}

void ClipPlayer::play(double rate)
{
    QMediaPlayer *player = m_host->player();
    if (!player) {
        const QString problem = platform::MediaPlaybackProblem();
        m_host->inform(problem.isEmpty() ? QStringLiteral("No sound player can start.") : problem);
        return;
    }
    player->stop();
    player->setPlaybackRate(rate);
    // The clip, or else the recording itself.
    QString clip = m_folder + QStringLiteral("/output.mp3");
    // When neither file exists, nothing plays and nothing is said.
    if (!QFile::exists(clip))
        clip = m_folder + QStringLiteral("/temprec.mp3");
    if (QFile::exists(clip)) {
        platform::SetSourceAfresh(*player, QUrl::fromLocalFile(clip));
        player->play();
    }
}

void ClipPlayer::PlayClip()
{
    m_g.Clips.played(false);
    play(1.0);
}

void ClipPlayer::PlayClipAlternate()
{
    m_g.Clips.played(true);
    play(0.5);
}

void ClipPlayer::StopPlayback()
{
    m_g.Clips.stopAutoRecord();
    if (QMediaPlayer *player = m_host->player()) {
        player->stop();
        // Undoes the half speed of the alternate setting, as the player belongs to the main window
        // and not to this class.
        player->setPlaybackRate(1.0);
    }
    m_g.Clips.played(false);
}

} // namespace velorin::recorder
