#pragma once

#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;
class QUrl;

namespace velorin {

// Plays `source` on `player` from `startMs`. A player whose media cannot
// seek yet (still loading, or stopped) seeks as soon as it can: a position
// set before that is lost, and the file would play from its beginning.
void PlayFrom(QMediaPlayer &player, const QUrl &source, qint64 startMs);

// Plays a stretch of a sound file: from a start to an end position (ms),
// or the whole file. The media back end is made on first use, so a machine
// without sound never builds one.
class StretchPlayer : public QObject
{
    Q_OBJECT
public:
    explicit StretchPlayer(QObject *parent = nullptr);

    // An end of 0 or less plays to the end of the file.
    void play(const QString &file, qint64 start = 0, qint64 end = 0);
    void stop();

    // What was asked for last.
    QString file() const { return m_file; }
    qint64 start() const { return m_start; }
    qint64 end() const { return m_end; }

signals:
    void finished();

private:
    bool ready();

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    QString m_file;
    qint64 m_start = 0;
    qint64 m_end = 0;
};

} // namespace velorin
