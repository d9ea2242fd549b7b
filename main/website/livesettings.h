#pragma once

#include <QDialog>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>

#include "main/core/widgets/activationwatch.h"
#include "main/website/editingtools.h"
#include "main/website/livesettingscontext.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class QStackedWidget;
class QTreeWidget;

namespace velorin {
struct Globals;
}

namespace velorin::website {

class BannerPage;
class BiographyPage;
class ClipsPage;
class EditingTools;
class LogStatsPages;
class OptionPages;
class PhotosPage;
class PlaylistDatabase;
class RecorderPages;
class SiteClient;
struct SiteAccess;
class SmeterPages;
class VoipPage;

// "Live Settings": the station's site on the VelorinLive service, 21 pages
// chosen in the tree TreeV. load() fills the pages from the settings, the
// local files, playlist.db and the site; OK offers to publish the pending
// album, clip list and biography, then copies the options into the
// settings; every close stores the note, the VoIP port and the Twitter
// switch.
class vlLiveSettings : public QDialog, public PageInView, private WindowKeys
{
    Q_OBJECT
public:
    // The window's own site client: its transfers end with the window.
    // `services` outlive the window.
    vlLiveSettings(Globals &g, LiveSettingsServices &services, const SiteAccess &access,
                   QWidget *parent = nullptr);
    ~vlLiveSettings() override;

    // The load; its site steps finish later (loadFinished).
    void load();
    bool loading() const { return m_loading; }

    void PlaceSettingsFrames();
    void RefreshSettingsList();
    void ShowSettingsFrame(const QString &key);
    QString GetActiveFrameCaption() const override;
    int GetOption() const;

    // The pending changes (AlbumChanged, PlaylistChanged, BioChanged).
    bool albumChanged() const;
    bool playlistChanged() const;
    bool bioChanged() const;
    // The window became the program's active window again.
    void activated();

    // The player's events.
    void playbackEnded();
    void playerLevels(int a, int b);

    LiveSettingsContext &context() { return *m_ctx; }
    SiteClient &client() { return *m_client; }
    PlaylistDatabase *database() const { return m_db.get(); }

signals:
    // The load has run; `complete` is false when it stopped at the site's
    // option record.
    void loadFinished(bool complete);
    // OK has finished publishing and closed, or stayed open after a Cancel.
    void okEnded();

public slots:
    void done(int result) override;
    // Cancel, Escape and the close box wait while OK publishes.
    void reject() override;

private:
    // Delete acts by the page in view wherever the focus is; the key goes on
    // to the control.
    bool windowKeyPressed(QKeyEvent &event) override;
    bool windowKeyReleased(QKeyEvent &) override { return false; }
    void ok();
    void loadFromSite();
    void loadAfterAlbum();
    void stopLoad(const QString &why);
    void closeRequest();
    QWidget *page(const QString &caption) const;

    Globals &m_g;
    LiveSettingsServices &m_s;
    std::unique_ptr<SiteClient> m_client;
    std::unique_ptr<LiveSettingsContext> m_ctx;
    std::unique_ptr<PlaylistDatabase> m_db;
    QTreeWidget *m_tree;
    QStackedWidget *m_stack;
    QMap<QString, QGroupBox *> m_pages;
    QLabel *m_status;
    QProgressBar *m_progress;
    EditingTools *m_tools = nullptr;
    BannerPage *m_banner = nullptr;
    BiographyPage *m_bio = nullptr;
    OptionPages *m_options = nullptr;
    PhotosPage *m_photos = nullptr;
    ClipsPage *m_clips = nullptr;
    LogStatsPages *m_stats = nullptr;
    SmeterPages *m_smeter = nullptr;
    RecorderPages *m_recorder = nullptr;
    VoipPage *m_voip = nullptr;
    std::shared_ptr<std::function<void()>> m_okChain;
    bool m_loading = false;
    bool m_publishing = false;
    bool m_closed = false;
};

} // namespace velorin::website
