#include "main/mainwindow/recorder/clipconversion.h"

#include "main/core/filecopy.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/recorder/cliprecorder.h"
#include "main/mainwindow/recorder/swfwriter.h"
#include "platform/mediaplayback.h"

#include <QFile>
#include <QMediaPlayer>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace velorin::recorder {

namespace {

int EditorSetting(const QVariant &v)
{
    const QString text = v.toString().trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return 1;
    return text.toInt();
}

} // namespace

ClipConversion::ClipConversion(Globals &g, ClipRecorder &recorder, QObject *parent)
    : QObject(parent), m_g(g), m_recorder(recorder), m_wait(new QTimer(this))
{
    m_wait->setSingleShot(true);
    m_wait->setInterval(kConvertWaitMs);
    connect(m_wait, &QTimer::timeout, this, [this] {
        DebugTrace(QStringLiteral("ConvertAudio: no answer from the converter"));
        finishConversion(0);
    });
}

QString ClipConversion::file(const QString &name) const
{
    return m_recorder.audioFolder() + QLatin1Char('/') + name;
}

int ClipConversion::SaveAudio()
{
    if (!m_recorder.RecordingNow())
        return 0;
    m_recorder.StopRecorder();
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
    const QString raw = file(QStringLiteral("output.raw"));
    const bool editor = EditorSetting(m_g.UseExternalAudioEditor) != 0 && !m_g.AutoRecord;
    if (editor) {
        if (!QFile::exists(m_g.ExternalAudioEditorPath)) {
            if (inform)
                inform(QStringLiteral("External Audio Editor not found."));
            m_recorder.ring().clearFull();
            return 0;
        }
        if (!QFile::exists(recording)) {
            if (inform)
                inform(QStringLiteral("Recording file not found."));
            m_recorder.ring().clearFull();
            return 0;
        }
    }
    // The ring holds the clip when it has wrapped (SaveAudio wrote it);
    // otherwise the whole recording is the clip.
    if (!m_recorder.ring().full() && !CopyFileOver(recording, raw)) {
        // Publishing the previous clip under the new description would be
        // worse than saying so.
        if (inform && !m_g.AutoRecord)
            inform(QStringLiteral("The recording could not be copied for the clip."));
        DebugTrace(QStringLiteral("ConvertAudio: the recording could not be copied"));
        m_recorder.ring().clearFull();
        return 0;
    }
    if (editor)
        QFile::remove(recording);
    m_editing = editor;
    if (!requestMp3 || !requestMp3(m_recorder.audioFolder() + QLatin1Char('/'))) {
        if (inform && !m_g.AutoRecord)
            inform(QStringLiteral("The clip could not be converted to MP3: the web server does "
                                  "not answer."));
        m_recorder.ring().clearFull();
        return 0;
    }
    if (done)
        m_waiting << std::move(done);
    m_wait->start();
    return 1;
}

void ClipConversion::mp3Done(bool ok)
{
    if (!m_wait->isActive())
        return; // not ours, or given up already
    m_wait->stop();
    if (!ok || !QFile::exists(file(QStringLiteral("output.mp3")))) {
        finishConversion(0);
        return;
    }
    if (m_editing && runEditor) {
        const QString line = m_g.ExternalAudioEditorPath + QStringLiteral(" \"") +
                             file(QStringLiteral("output.mp3")) + QLatin1Char('"');
        runEditor(line, [this] { finishConversion(1); });
        return;
    }
    finishConversion(1);
}

void ClipConversion::makeFlashFile()
{
    QFile mp3(file(QStringLiteral("output.mp3")));
    if (!mp3.open(QIODevice::ReadOnly))
        return;
    const QByteArray swf = SwfFromMp3(mp3.readAll());
    QString target = QStringLiteral("output.swf");
    if (QFile::exists(file(target))) {
        QFile::remove(file(target));
        target = QStringLiteral("output1.swf");
    } else {
        QFile::remove(file(QStringLiteral("output1.swf")));
    }
    if (swf.isEmpty() || !WriteWholeFile(file(target), swf))
        DebugTrace(QStringLiteral("ConvertAudio: no Flash file made"));
}

void ClipConversion::finishConversion(int result)
{
    m_editing = false;
    if (result == 1 && !m_g.AutoRecord)
        makeFlashFile();
    m_recorder.ring().clearFull();
    const QList<std::function<void(int)>> waiting = std::exchange(m_waiting, {});
    for (const auto &done : waiting)
        done(result);
}

void ClipConversion::SaveAndUploadClip()
{
    if (m_g.AutoRecord) {
        endOfSave();
        return;
    }
    SaveAudio();
    if (ConvertAudio([this](int result) { offerUpload(result); }) == 0)
        offerUpload(0);
}

void ClipConversion::offerUpload(int result)
{
    if (!m_g.AudioUpload || result == 0)
        return;
    if (askYes && askYes(QStringLiteral("Upload to Live?"))) {
        QString description = askDescription ? askDescription() : QString();
        if (description.isEmpty() && askYes &&
            !askYes(QStringLiteral("Description not found. Cancel upload?"))) {
            description = askDescription ? askDescription() : QString();
            if (description.isEmpty() && inform)
                inform(QStringLiteral("Description must be included, upload cancelled."));
        }
        m_g.sAudioDescr = description;
        if (!description.isEmpty() && saveAudioToWeb)
            saveAudioToWeb(description);
    }
    endOfSave();
}

void ClipConversion::endOfSave()
{
    m_recorder.Timer2()->stop();
    if (m_recorder.RecordingNow())
        m_recorder.StopRecorder();
    if (uploadAudioStream)
        uploadAudioStream();
}

ClipPlayer::ClipPlayer(Globals &g, std::function<QMediaPlayer *()> player, QString audioFolder)
    : m_g(g), m_player(std::move(player)), m_folder(std::move(audioFolder))
{}

void ClipPlayer::play(double rate)
{
    QMediaPlayer *player = m_player ? m_player() : nullptr;
    if (!player) {
        const QString problem = platform::MediaPlaybackProblem();
        if (inform)
            inform(problem.isEmpty() ? QStringLiteral("No sound player can start.") : problem);
        return;
    }
    player->stop();
    player->setPlaybackRate(rate);
    // The recording itself is raw PCM: only the clip's MP3 can be played.
    const QString clip = m_folder + QStringLiteral("/output.mp3");
    if (QFile::exists(clip)) {
        player->setSource(QUrl::fromLocalFile(clip));
        player->play();
    }
}

void ClipPlayer::PlayClip()
{
    m_g.bClipAlternateMode = false;
    play(1.0);
}

void ClipPlayer::PlayClipAlternate()
{
    m_g.bClipAlternateMode = true;
    play(0.5);
}

void ClipPlayer::StopPlayback()
{
    m_g.AutoRecord = false;
    if (QMediaPlayer *player = m_player ? m_player() : nullptr) {
        player->stop();
        player->setPlaybackRate(1.0);
    }
    m_g.bClipAlternateMode = false;
}

} // namespace velorin::recorder
