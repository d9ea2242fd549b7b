#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QModelIndex;
class QPushButton;
class QTableView;
class QWidget;

namespace velorin::website {

class AlbumPublisher;
class LiveSettingsContext;

// The transitions the photo list offers, in order.
QStringList SlideTransitions();

// "Photos": the album in table slideshow, its order and transitions,
// published as the site's slideshow and fetched back from it; and the
// album option of the site's option record. `changed()` is AlbumChanged.
class PhotosPage : public QObject
{
    Q_OBJECT
public:
    PhotosPage(LiveSettingsContext &ctx, QWidget *page);

    bool changed() const { return m_changed; }
    void clearChanged() { m_changed = false; }
    QTableView *grid() const { return m_grid; }
    // The load's ticking of "Show Album on my site".
    void showAlbumOption(bool shown);
    // The load binds the grid to the table.
    void bindGrid();

    void addPhoto();
    void DeleteSelectedPhotos();
    void moveUp();
    void moveDown();
    void showPhoto();
    void saveAlbum();
    // GetAlbumFromSite; `done` follows the fetch, whatever it brought. The
    // window's load runs it within its own action.
    void GetAlbumFromSite(std::function<void()> done = {}, bool ownAction = true);
    // SaveAlbumToSite; `done` hears whether it ran to its end.
    void SaveAlbumToSite(std::function<void(bool ranToEnd)> done = {});
    void saveOption();

private:
    int currentRow() const;
    void move(int step);
    void showTransitions(const QModelIndex &index);

    LiveSettingsContext &m_ctx;
    AlbumPublisher *m_publisher;
    QTableView *m_grid;
    QListWidget *m_transitions;
    QCheckBox *m_autoStart, *m_showAlbum;
    QLabel *m_preview;
    QPushButton *m_getAlbum;
    bool m_changed = false;
    bool m_filling = false;
};

} // namespace velorin::website
