/*
 * Builds a modal settings window whose tree picks one page from a stack, fills the pages from
 * local files and the station's site, and publishes changes when the operator presses OK. The
 * pages share one context with the site client, the status line, the progress bar and the playlist
 * database. Loading is a chain of callbacks: local set-up, the layout record, the album, then the
 * remaining fields, with a signal at the end. OK runs a second chain that asks about each changed
 * part and publishes it before the next question. Both chains can outlive a call, so their
 * callbacks check that the window still exists.
 */
#include "main/website/livesettings.h"

#include "main/core/globals.h"
#include "main/core/storedtables.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/core/workfiles.h"
#include "main/mainwindow/help/popuphelp.h"
#include "main/website/bannerpage.h"
#include "main/website/biographypage.h"
#include "main/website/clipspage.h"
#include "main/website/dialogcontrols.h"
#include "main/website/editingtools.h"
#include "main/website/htmleditor.h"
#include "main/website/logstats.h"
#include "main/website/optionpages.h"
#include "main/website/pagerecorder.h"
#include "main/website/photospage.h"
#include "main/website/playlistdatabase.h"
#include "main/website/recorderpages.h"
#include "main/website/siteclient.h"
#include "main/website/sitelayout.h"
#include "main/website/smeterpages.h"
#include "main/website/statschart.h"
#include "main/website/voippage.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <memory>

namespace velorin::website {

namespace {

// Holds a node's page key, which has to equal the caption of a frame for the node to show a page.
constexpr int KeyRole = Qt::UserRole;

// A child's key is the group text, a space and the child text, so renaming either one also means
// renaming the matching caption in kFrames.
struct TreeGroup
{
    const char *text;
    std::initializer_list<const char *> children;
};
// Groups such as "Audio" and "Google" have no frame under their own name; choosing one shows the
// blank page, and only their children lead to settings.
const TreeGroup kTree[] = {
    {"My Location", {}},
    {"Banner", {}},
    {"Log", {}},
    {"Audio", {"Preferences", "Recorder", "Clips", "Voice Keyer", "VoIP"}},
    {"S-Meter", {"Enable", "Appearance", "Calibration"}},
    {"Log Stats", {"Data", "Appearance"}},
    {"About", {}},
    {"Photos", {}},
    {"Google", {"Map", "Calendar"}},
    {"Sendora Message", {}},
    {"E-mail", {}},
    {"Privacy", {}},
    {"Twitter", {}},
};

// Pages and their frames.
const std::pair<const char *, int> kFrames[] = {
    {"My Location", 1},
    {"Banner", 13},
    {"Log", 3},
    {"Audio Preferences", 4},
    {"Audio Recorder", 5},
    {"Audio Clips", 6},
    {"Audio Voice Keyer", 7},
    {"Audio VoIP", 8},
    {"S-Meter Enable", 9},
    {"S-Meter Appearance", 10},
    {"S-Meter Calibration", 11},
    {"Log Stats Data", 12},
    {"Log Stats Appearance", 15},
    {"About", 14},
    {"Photos", 16},
    {"Google Map", 17},
    {"Google Calendar", 18},
    {"Sendora Message", 19},
    {"E-mail", 21},
    {"Privacy", 22},
    {"Twitter", 20},
};

// A file that cannot be opened gives an empty string, so callers see a missing file and an empty
// one alike.
QString ReadText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void TellStillTalking(const LiveSettingsContext &ctx)
{
    ctx.tell(QStringLiteral("Velorin is still talking to your site. Please wait until it is done."),
             QMessageBox::Information);
}

} // namespace

// The order of construction matters: the context comes first because every page takes it, then the
// stack with its group boxes, because the pages are built into those boxes, and then the pages
// themselves.
vlLiveSettings::vlLiveSettings(Globals &g, LiveSettingsServices &services, const SiteAccess &access,
                               QWidget *parent)
    : QDialog(parent), m_g(g), m_s(services), m_client(std::make_unique<SiteClient>(access))
{
    SiteClient &client = *m_client;
    setObjectName(QStringLiteral("vlLiveSettings"));
    setWindowTitle(QStringLiteral("Live Settings"));
    setModal(true);
    m_ctx = std::make_unique<LiveSettingsContext>(g, m_s, client, LivePaths{g.DataPath});
    m_ctx->window = this;

    m_tree = Named<QTreeWidget>(this, "TreeV");
    m_tree->setHeaderHidden(true);
    m_tree->setFixedWidth(137); // 2055 twips
    m_stack = new QStackedWidget(this);
    // This takes index 0, which ShowSettingsFrame falls back on when a key has no page.
    m_stack->addWidget(new QWidget(m_stack)); // nothing in view
    // The caption is the lookup key for page(); the number only goes into the object name, as in
    // "Frame13" for the banner.
    for (const auto &[caption, frame] : kFrames) {
        auto *box = new QGroupBox(QLatin1String(caption), m_stack);
        box->setObjectName(QStringLiteral("Frame%1").arg(frame));
        m_stack->addWidget(box);
        m_pages.insert(box->title(), box);
    }
    m_status = NamedChild<QLabel>("Label6", "Progress", this);
    m_progress = EmptyBar(this, "akProgressBar3");
    m_ctx->status = m_status;
    m_ctx->progress = m_progress;
    connect(&client, &SiteClient::progress, m_progress, &QProgressBar::setValue);

    // The tools and the editors need each other: the banner page takes the tools when it is built,
    // and the tools learn of both editors afterwards through setEditors.
    m_tools = new EditingTools(*m_ctx, *this, *this);
    m_banner = new BannerPage(*m_ctx, *m_tools, page(QStringLiteral("Banner")));
    m_bio = new BiographyPage(*m_ctx, page(QStringLiteral("About")));
    m_tools->setEditors(m_banner->editor(), m_bio->editor());
    m_options = new OptionPages(*m_ctx, [this](const QString &caption) { return page(caption); });
    m_photos = new PhotosPage(*m_ctx, page(QStringLiteral("Photos")));
    m_clips = new ClipsPage(*m_ctx, page(QStringLiteral("Audio Clips")));
    m_stats = new LogStatsPages(*m_ctx, page(QStringLiteral("Log Stats Data")),
                                page(QStringLiteral("Log Stats Appearance")));
    m_smeter = new SmeterPages(*m_ctx, page(QStringLiteral("S-Meter Enable")),
                               page(QStringLiteral("S-Meter Appearance")),
                               page(QStringLiteral("S-Meter Calibration")));
    m_recorder = new RecorderPages(*m_ctx, page(QStringLiteral("Audio Recorder")),
                                   page(QStringLiteral("Audio Voice Keyer")));
    m_voip = new VoipPage(*m_ctx, page(QStringLiteral("Audio VoIP")));
    connect(m_clips, &ClipsPage::descriptionClosed, this, [this] { activated(); });
    new WindowKeyPreview(this, *this);
    // The clips page has no hold on the recorder, so its request to stop recording is passed on
    // here.
    connect(m_clips, &ClipsPage::stopRecording, this, [this] { m_recorder->endRecording(); });

    auto *ok = Named<QPushButton>(this, "Button17", QStringLiteral("OK"));
    auto *cancel = Named<QPushButton>(this, "Button18", QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &vlLiveSettings::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A node reached with the arrow keys shows its page too; the other
    // buttons move no node.
    LeftButtonSelectsOnly(m_tree);
    // The key stored in the node picks the page. The statistics grid is repainted on each choice,
    // whichever page comes into view.
    OnItemChosen(m_tree, this, [this](QTreeWidgetItem *item) {
        ShowSettingsFrame(item->data(0, KeyRole).toString());
        m_stats->grid()->viewport()->update();
    });

    auto *tools = new QHBoxLayout;
    tools->addWidget(m_tools->toolbar(), 1);
    tools->addWidget(m_tools->styleBox());
    tools->addWidget(m_tools->fontBox());
    tools->addWidget(m_tools->sizeBox());
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_tree);
    middle->addWidget(m_stack, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_status);
    bottom->addWidget(m_progress, 1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    // 10430 x 5760 twips, or what the pages need with this desktop's fonts.
    resize(sizeHint().expandedTo(QSize(695, 384)));
    // The window has no default button: Enter in a page's box stays with
    // the box and never closes the window through OK; a button the focus is
    // on takes it.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    LetReturnPressButtons(this);
    PopupHelp::attach(this);
}

// The body runs before the members and child widgets are destroyed, so the client, the recorder
// and the context can still be used here. Requests are cancelled first, and a recording still
// running is stopped.
vlLiveSettings::~vlLiveSettings()
{
    m_ctx->client.cancel();
    if (m_recorder && m_recorder->rec().recording())
        m_recorder->rec().stop();
    m_ctx->end();
}

// An unknown caption gives null and adds nothing to the map.
QWidget *vlLiveSettings::page(const QString &caption) const
{
    return m_pages.value(caption);
}

void vlLiveSettings::PlaceSettingsFrames()
{
    // Every page shares the stack's one rectangle beside the tree.
    for (QGroupBox *box : m_pages)
        box->setMinimumSize(0, 0);
}

// Clearing first lets load() run again without doubling the nodes. "Audio" with the child "Clips"
// gets the key "Audio Clips", which is also the caption of its frame.
void vlLiveSettings::RefreshSettingsList()
{
    m_tree->clear();
    for (const TreeGroup &group : kTree) {
        const QString text = QLatin1String(group.text);
        auto *top = new QTreeWidgetItem(m_tree, {text});
        top->setData(0, KeyRole, text);
        top->setExpanded(false);
        for (const char *child : group.children) {
            auto *item = new QTreeWidgetItem(top, {QLatin1String(child)});
            item->setData(0, KeyRole, text + QLatin1Char(' ') + QLatin1String(child));
        }
    }
}

// The editing tools are enabled for the two pages with a text editor and disabled for the other
// pages. A key without a page returns before that, so the tools then keep the state they had.
void vlLiveSettings::ShowSettingsFrame(const QString &key)
{
    QGroupBox *box = m_pages.value(key);
    if (!box) {
        m_stack->setCurrentIndex(0);
        return;
    }
    m_stack->setCurrentWidget(box);
    m_tools->EnableEditingTools(key == QLatin1String("About") || key == QLatin1String("Banner"));
}

// The blank page is a plain widget and not a group box, so the cast fails there and the caption is
// empty.
QString vlLiveSettings::GetActiveFrameCaption() const
{
    const auto *box = qobject_cast<const QGroupBox *>(m_stack->currentWidget());
    return box ? box->title() : QString();
}

int vlLiveSettings::GetOption() const
{
    return m_voip->GetOption();
}

bool vlLiveSettings::albumChanged() const
{
    return m_photos->changed();
}

bool vlLiveSettings::playlistChanged() const
{
    return m_clips->changed();
}

bool vlLiveSettings::bioChanged() const
{
    return m_bio->changed();
}

// Drops the change marks of the photos and the clips, so OK does not ask about them until
// something changes again. The mark of the biography stays.
void vlLiveSettings::activated()
{
    m_photos->clearChanged();
    m_clips->clearChanged();
}

// The end of a sound does not say which page started it, so both pages that play sounds are told.
void vlLiveSettings::playbackEnded()
{
    m_recorder->playbackEnded();
    m_clips->playbackEnded();
    m_ctx->setStatus(QStringLiteral("Done"));
}

// The first value is the right channel and the second the left, in the order the player's signal
// sends them.
void vlLiveSettings::playerLevels(int a, int b)
{
    m_recorder->playerLevels(a, b);
}

// Sets up all that is local and then starts the site requests. It can return before the site has
// answered; loadFinished tells when the load is over and whether it succeeded. The begin() here is
// matched by an end() in stopLoad or in loadAfterAlbum, so a new way out of the chain needs one
// too.
void vlLiveSettings::load()
{
    m_loading = true;
    m_ctx->begin();
    const LivePaths &p = m_ctx->paths;
    // The folders first, so the chart templates are in place at once.
    for (const QString &folder : {p.bmps(), p.audio(), p.html()})
        QDir().mkpath(folder);
    // Only a missing template is copied, so one already in the station's folder keeps its
    // settings. loadAfterAlbum reads both files to fill the meter and chart pages.
    for (const QString &name : {QStringLiteral("stats_init.php"), QStringLiteral("subcharts.php")})
        if (!QFileInfo::exists(p.htmlFile(name)))
            CopyPrivate(m_s.programFolder() + QStringLiteral("/CleanDB/") + name, p.htmlFile(name));
    m_ctx->setProgress(0);
    m_options->loadSettings();
    m_banner->useHtmlText();
    PlaceSettingsFrames();
    RefreshSettingsList();
    ShowSettingsFrame(QStringLiteral("My Location"));
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(0, KeyRole).toString() == QLatin1String("My Location")) {
            m_tree->setCurrentItem(*it);
            break;
        }
    m_status->setText(QStringLiteral("Progress"));
    m_smeter->loadSettings();
    m_recorder->Timer1()->stop();

    m_db = std::make_unique<PlaylistDatabase>(
        QDir(p.databases()).filePath(QStringLiteral("playlist.db")));
    // The pages reach the database through the context, so this is set before the grids are bound.
    // It is null when the database did not open; the load goes on all the same.
    m_ctx->db = m_db->isOpen() ? m_db.get() : nullptr;
    if (!m_db->notice().isEmpty())
        m_ctx->tell(m_db->notice(), QMessageBox::Warning);
    m_clips->bindGrid();
    m_photos->bindGrid();

    const QString call = m_ctx->client.access().accountCall;
    const QString site = QStringLiteral("<p><center>https://") + m_ctx->client.access().host +
                         QLatin1Char('/') + call.toLower() + QStringLiteral("</center></p>");
    m_bio->setOpeningText(QStringLiteral("Hello ") + call.toUpper() + QStringLiteral("!") +
                          QStringLiteral("<p>To edit your Velorin Live biographical text, click "
                                         "'Get Bio Text'.") +
                          QStringLiteral("<p>Edit the text and add formatting using the toolbar "
                                         "above.") +
                          QStringLiteral("<p>When you are done, click 'Save Bio Text' and check "
                                         "it out on your site at") +
                          site);
    m_banner->setOpeningText(QStringLiteral("<p>To edit your Velorin Live Banner Call, click "
                                            "'Get Call'.") +
                             QStringLiteral("<p>Edit the text and add formatting using the "
                                            "toolbar above.") +
                             QStringLiteral("<p>When you are done, click 'Save Call' and check "
                                            "it out on your site at") +
                             site);
    m_tools->fillBoxes();
    m_stats->bindGrid();
    m_recorder->load();
    // This comes last because its callbacks write into pages that the steps above have prepared.
    loadFromSite();
}

// The busy state and m_loading are cleared before the message and the signal, so whoever reacts to
// either finds the window idle. What was loaded locally stays in the pages.
void vlLiveSettings::stopLoad(const QString &why)
{
    m_ctx->end();
    m_loading = false;
    m_ctx->setStatus(QStringLiteral("Error"));
    m_ctx->tell(QStringLiteral("Error at 10: ") + why, QMessageBox::NoIcon);
    emit loadFinished(false);
}

// First half of the site chain: the layout record, then the album. A failed fetch ends the load,
// while a missing record counts as a new site and the load goes on with defaults.
void vlLiveSettings::loadFromSite()
{
    // The pointer turns null when the window is destroyed, and the callbacks test it before they
    // touch a member, since an answer may come after that.
    QPointer<vlLiveSettings> self(this);
    m_ctx->setStatus(QStringLiteral("Downloading..."));
    FetchLayout(*m_ctx, [this, self](const LayoutFetch &fetched) {
        if (!self)
            return;
        if (fetched.kind == LayoutFetch::Failed) {
            stopLoad(fetched.error);
            return;
        }
        // A new station's site has no option record yet: its pages show
        // what the site starts with until a writer makes the record, and
        // there is no album on it to fetch.
        const bool missing = fetched.kind == LayoutFetch::Missing;
        if (missing)
            DebugTrace(QStringLiteral("Live Settings: the site has no templates/layout.txt yet"));
        m_ctx->setStatus(missing ? NoSiteOptionsText : QStringLiteral("Done"));
        // The default record goes through the same reader as a fetched one, so the pages are
        // filled in one way for new and existing sites.
        const LayoutBoxes boxes = ReadLayoutBoxes(
            missing ? DefaultLayoutRecord(m_ctx->client.access().accountCall) : fetched.text);
        m_options->showLayout(boxes);
        if (boxes.albumShown)
            m_photos->showAlbumOption(true);
        m_options->loadEmail();
        // Without a record the album request is skipped, and the chain is carried on directly.
        if (missing) {
            loadAfterAlbum();
            return;
        }
        m_photos->GetAlbumFromSite(
            [this, self] {
                if (self)
                    loadAfterAlbum();
            },
            false);
    });
}

// Second half of the site chain, reached with or without an album. The remaining pages are filled
// once the privacy field has been answered, and this is where a successful load ends.
void vlLiveSettings::loadAfterAlbum()
{
    m_options->loadNote();
    m_options->loadLocation();
    QPointer<vlLiveSettings> self(this);
    m_ctx->client.ReadSiteField(QStringLiteral("Privacy"), [this, self](const QString &answer) {
        if (!self)
            return;
        m_options->loadPrivacy(answer);
        const LivePaths &p = m_ctx->paths;
        m_smeter->showDesign(ReadText(p.htmlFile(QStringLiteral("subcharts.php"))));
        m_stats->showAppearance(ReadText(p.htmlFile(QStringLiteral("stats_init.php"))));
        // Lifts the busy state begun in load(). The steps below run without it, but m_loading
        // stays true until they are done.
        m_ctx->end();
        m_options->loadPrivacyImage();
        m_recorder->loadFormats();
        m_voip->FillVoIPPage();
        DebugTrace(QStringLiteral("FTP control: explicit TLS to ") +
                   m_ctx->client.access().ftp.host);
        m_voip->loadPort();
        m_loading = false;
        emit loadFinished(true);
    });
}

// Delete acts only on the grid of the page in view, so rows still selected on a hidden page are
// left alone. The result is false even after a deletion, so the key is not reported as used.
bool vlLiveSettings::windowKeyPressed(QKeyEvent &event)
{
    if (event.key() != Qt::Key_Delete)
        return false;
    const QString shown = GetActiveFrameCaption();
    // A table view has no selection model until a model is set on it, hence the null test before
    // the selection is asked for.
    const auto selected = [](QTableView *grid) {
        return grid->selectionModel() && grid->selectionModel()->hasSelection();
    };
    if (shown == QLatin1String("Audio Clips") && selected(m_clips->grid()))
        m_clips->DeleteSelectedClips();
    else if (shown == QLatin1String("Photos") && selected(m_photos->grid()))
        m_photos->DeleteSelectedPhotos();
    else if (shown == QLatin1String("Log Stats Data") && selected(m_stats->grid()))
        m_stats->DeleteSelectedStats();
    return false;
}

// Starts the chain of questions and publications. It can return while a publication is still
// running; okEnded is sent when the chain stops, after a Cancel as well as after the window is
// accepted.
void vlLiveSettings::ok()
{
    if (m_publishing || m_ctx->busy()) {
        TellStillTalking(*m_ctx);
        return;
    }
    using Publish = std::function<void(std::function<void()> next)>;
    // The pending flag is read once, when OK is pressed; a change made while the chain runs is not
    // picked up by it.
    struct Step
    {
        bool pending;
        const char *question;
        Publish publish;
    };
    QList<Step> steps = {
        {m_photos->changed(), "Save Slideshow changes to your site?",
         [this](std::function<void()> next) {
             // The result is dropped on purpose of the chain's flow: the next question follows a
             // failed publication as it does a successful one. The two steps below do the same.
             m_photos->SaveAlbumToSite([next](bool) { next(); });
         }},
        {m_clips->changed(), "Save Playlist changes to your site?",
         [this](std::function<void()> next) {
             m_clips->SavePlaylistToSite([next](bool) { next(); });
         }},
        {m_bio->changed(), "Save Bio changes to your site?",
         [this](std::function<void()> next) { m_bio->UploadBioPage([next](bool) { next(); }); }},
    };
    // Each question comes once the publication before it has ended, so a
    // failed one can still be answered with Cancel.
    m_publishing = true;
    QPointer<vlLiveSettings> self(this);
    // The function holds only a weak pointer to itself. A shared one would be a cycle that keeps
    // it alive for good; m_okChain is what owns it between calls.
    auto next = std::make_shared<std::function<void()>>();
    *next = [this, self, steps, weak = std::weak_ptr(next)]() mutable {
        if (!self)
            return;
        // The list is the lambda's own copy and shrinks across calls. With only the clips and the
        // biography changed, the first call skips the photos and asks about the playlist; Yes
        // starts that upload and returns, and its callback enters again with just the biography
        // left. No simply moves on to the next step in the same call.
        while (!steps.isEmpty()) {
            const Step step = steps.takeFirst();
            if (!step.pending)
                continue;
            const int answer = m_ctx->ask(QLatin1String(step.question),
                                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                          QMessageBox::Question);
            // Cancel keeps the window open and stores no options. What earlier steps have already
            // published stays on the site.
            if (answer == QMessageBox::Cancel) {
                m_publishing = false;
                emit okEnded();
                return;
            }
            if (answer == QMessageBox::Yes) {
                // The lock keeps the function alive while it runs; if the window has let go of it,
                // the callback does nothing.
                step.publish([weak] {
                    if (const auto n = weak.lock())
                        (*n)();
                });
                return;
            }
        }
        // Reached only when no step is left. The options are stored before tellSaved, so that
        // whoever it tells can read the new values.
        m_publishing = false;
        m_options->storeOptions();
        m_smeter->storeOptions();
        m_recorder->storeOptions();
        m_g.Tables->tellSaved(StoredTable::LiveOptions);
        accept();
        emit okEnded();
    };
    // The window keeps the chain while it runs.
    m_okChain = next;
    (*next)();
}

// The Cancel button, Escape and the window's close button all come through here, since QDialog
// turns a close into a reject. Returning early leaves the window visible. Only a running OK chain
// holds it back; a load in progress does not.
void vlLiveSettings::reject()
{
    // A publication OK started ends before the window does: closing now would
    // leave the site half written.
    if (m_publishing) {
        TellStillTalking(*m_ctx);
        return;
    }
    QDialog::reject();
}

// Called from done() for OK and Cancel alike, so what these two calls store is kept even when the
// operator cancels.
void vlLiveSettings::closeRequest()
{
    m_options->storeOnClose();
    m_voip->storeOnClose();
}

// accept() and reject() both end here. The flag makes the closing work happen once, even if done()
// is called again, and sound is stopped in both directions before the dialog goes: a running
// recording first, then the player.
void vlLiveSettings::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        closeRequest();
        if (m_recorder->rec().recording())
            m_recorder->stopRecorder();
        m_s.player().stop();
    }
    QDialog::done(result);
}

} // namespace velorin::website
