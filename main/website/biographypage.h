#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QWidget;

namespace velorin::website {

class HtmlEditor;
class LiveSettingsContext;

// What the biography upload sends: the page and the pictures of the
// operator's disk it names, in order.
struct BioUpload
{
    QString html;
    QStringList pictures;
};
// The page for templates/bio.htm: a transparent background when asked,
// each local picture's source turned into its place in the site's images
// folder (`imagesAddress` ends with "/").
BioUpload BioUploadText(QString html, bool transparent, const QString &imagesAddress);
// The opening of a page written with a transparent background.
QString TransparentBodyOpening();

// "About": the biography, fetched from the site, edited, and sent back with
// its pictures. `changed()` is BioChanged.
class BiographyPage : public QObject
{
    Q_OBJECT
public:
    BiographyPage(LiveSettingsContext &ctx, QWidget *page);

    HtmlEditor *editor() const { return m_editor; }
    bool changed() const { return m_changed; }
    // The load's opening text; it leaves BioChanged clear.
    void setOpeningText(const QString &html);

    void getBioText();
    // UploadBioPage: `done` hears whether bio.htm went up. BioChanged is
    // cleared only then.
    void UploadBioPage(std::function<void(bool sent)> done = {});

private:
    void sendPictures(QStringList pictures, QStringList skipped, std::function<void(bool)> finish);

    LiveSettingsContext &m_ctx;
    HtmlEditor *m_editor;
    QCheckBox *m_transparent;
    bool m_changed = false;
    bool m_loading = false;
};

} // namespace velorin::website
