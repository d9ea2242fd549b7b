#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QPushButton;
class QTableView;
class QWidget;

namespace velorin::website {

class LiveSettingsContext;

// The size limit of a clip file.
constexpr qint64 kClipMaximum = 2048000;
// True when the file holds MP3 frames.
bool IsMp3File(const QString &path);
// The request that deletes a clip of the station's from the site.
QString DeleteClipAddress(const QString &host, const QString &audioUrl, const QString &accountCall);

// "Audio Clips": the clip list in table MainPlaylist, published as the
// site's audio player files with the new clips, and fetched back from it.
// `changed()` is PlaylistChanged.
class ClipsPage : public QObject
{
    Q_OBJECT
public:
    ClipsPage(LiveSettingsContext &ctx, QWidget *page);

    bool changed() const { return m_changed; }
    void clearChanged() { m_changed = false; }
    QTableView *grid() const { return m_grid; }
    // The site paths of clips deleted since the last fetch ("DeletedClipList").
    QStringList deletedClips() const { return m_deleted; }
    void bindGrid();

    void addClip();
    void play();
    void stop();
    // The player's end of playback.
    void playbackEnded();
    void DeleteSelectedClips();
    void GetPlaylistFromSite(std::function<void()> done = {});
    // `done` hears whether the save ran to its end.
    void SavePlaylistToSite(std::function<void(bool ranToEnd)> done = {});

signals:
    // The clip description window has closed (the window's activation);
    // Play asks a running recording to stop.
    void descriptionClosed();
    void stopRecording();

private:
    void uploadPlayerFiles(QStringList files, std::function<void(bool)> finish);
    void uploadNewClips(QList<qint64> ids, std::function<void(bool)> finish);

    LiveSettingsContext &m_ctx;
    QTableView *m_grid;
    QPushButton *m_play, *m_stop;
    QStringList m_deleted;
    bool m_changed = false;
};

} // namespace velorin::website
