/*
 * Builds the option pages of the live site window, fills their boxes and sends the operator's
 * choices to the site or keeps them in the globals and settings. The load methods fill the boxes
 * from the globals, the settings and the site's answers; except for loadSettings(), they respect
 * what the operator has already typed or chosen. Actions that write to the site run between
 * m_ctx.begin() and m_ctx.end(): a refused begin() stops the action, and after an accepted one
 * each path has to reach end() once, usually in the last callback. storeOptions() and
 * storeOnClose() take the boxes back into the globals and settings.
 */
#include "main/website/optionpages.h"

#include "main/core/filecopy.h"
#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/website/livesettingscontext.h"
#include "main/website/siteclient.h"
#include "main/website/sitelayout.h"
#include "main/website/stationnote.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace velorin::website {

namespace {

// Gives "0" for a value that was never set. A value that is set but empty stays an empty text.
QString SettingText(const QVariant &v)
{
    return v.isValid() ? v.toString() : QStringLiteral("0");
}

} // namespace

// Judges by the first three bytes, FF D8 FF, and not by the file name. A file that cannot be
// opened or is shorter than three bytes is no JPEG; the rest of the picture is not examined.
bool IsJpegFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(3);
    // The casts matter where char is signed: there the byte FF reads as -1 and would never equal
    // 0xFF.
    return head.size() == 3 && quint8(head[0]) == 0xFF && quint8(head[1]) == 0xD8 &&
           quint8(head[2]) == 0xFF;
}

// Pairs each value with the site's field name, in the order sendFields() sends them. Latitude
// comes before longitude in the parameters but after it in the list, so mind the order when
// changing either.
QList<std::pair<QString, QString>> LocationFields(const QString &city, const QString &county,
                                                  const QString &state, const QString &country,
                                                  const QString &latitude, const QString &longitude,
                                                  const QString &entity, const QString &grid)
{
    return {{QStringLiteral("City"), city},           {QStringLiteral("County"), county},
            {QStringLiteral("State"), state},         {QStringLiteral("Country"), country},
            {QStringLiteral("Longitude"), longitude}, {QStringLiteral("Latitude"), latitude},
            {QStringLiteral("Entity"), entity},       {QStringLiteral("Grid"), grid}};
}

// Asks `pages` for each page by its name and fills it with controls and a layout. The object is a
// child of the window and keeps a reference to the context, which has to live as long. The
// variables p and g are reused from page to page, so a control has to be created before p moves
// on.
OptionPages::OptionPages(LiveSettingsContext &ctx,
                         const std::function<QWidget *(const QString &)> &pages)
    : QObject(ctx.window), m_ctx(ctx)
{
    // Log
    QWidget *p = pages(QStringLiteral("Log"));
    m_mirror = Named<QCheckBox>(p, "Check13", QStringLiteral("Mirror log on Sendora Site"));
    m_latest =
        Named<QCheckBox>(p, "Check23", QStringLiteral("Show the 4 latest contacts from my log"));
    m_askUpload =
        Named<QCheckBox>(p, "Check7",
                         QStringLiteral("Ask permission to upload Logbook ZIP when I back up "
                                        "my log"));
    auto *v = new QVBoxLayout(p);
    for (QWidget *w : {static_cast<QWidget *>(m_mirror), static_cast<QWidget *>(m_latest),
                       static_cast<QWidget *>(m_askUpload)})
        v->addWidget(w);
    v->addStretch();

    // Google Map
    p = pages(QStringLiteral("Google Map"));
    m_map = Named<QCheckBox>(p, "Check8",
                             QStringLiteral("Include Google map on my VelorinLive About page"));
    m_zoom = Named<QLineEdit>(p, "Text4", QStringLiteral("5"));
    m_zoomStep = Named<QSpinBox>(p, "UpDown1");
    // Range and start value are set before valueChanged is connected. Afterwards, the step from 0
    // to 5 would run the handler and mark the zoom as the operator's own.
    m_zoomStep->setRange(0, 21);
    m_zoomStep->setValue(5);
    m_visitorZoom =
        Named<QCheckBox>(p, "Check9", QStringLiteral("Allow visitor to  zoom in on my location"));
    QPushButton *saveMaps = Named<QPushButton>(p, "Button43", QStringLiteral("Save Maps"));
    QPushButton *viewAbout = Named<QPushButton>(p, "Button16", QStringLiteral("View My Site"));
    auto *g = new QGridLayout(p);
    g->addWidget(m_map, 0, 0, 1, 3);
    g->addWidget(AddLabel(p, nullptr, QStringLiteral("Initial Zoom")), 1, 0);
    g->addWidget(m_zoom, 1, 1);
    g->addWidget(m_zoomStep, 1, 2);
    g->addWidget(m_visitorZoom, 2, 0, 1, 3);
    g->addWidget(saveMaps, 3, 0);
    g->addWidget(viewAbout, 3, 1);
    g->addWidget(AddLabel(p, nullptr,
                          QStringLiteral("The position of map pins on the Activity Map and the "
                                         "center of the Map on your About page are set in My "
                                         "Locatrion settings.")),
                 4, 0, 1, 3);
    g->setRowStretch(5, 1);
    connect(m_zoomStep, &QSpinBox::valueChanged, this, [this](int n) {
        // setText() clears the modified flag, so the flag has to be set after it and not before.
        m_zoom->setText(QString::number(n));
        // The operator's step: the load leaves it as he set it.
        m_zoom->setModified(true);
    });
    // The counterpart of OperatorChose() in showLayout(), which leaves a box alone once the
    // operator has decided it.
    KeepOperatorChoice(m_map);
    KeepOperatorChoice(m_visitorZoom);
    // textEdited comes only from typing, not from setText(), so the spin box handler above does
    // not call this one back. Text that is no number leaves the spin box where it was.
    connect(m_zoom, &QLineEdit::textEdited, this, [this](const QString &t) {
        bool ok = false;
        const int n = t.toInt(&ok);
        if (ok) {
            // Without the blocker the spin box would write its number back while the operator
            // types: "07" sets 7, and the text would turn into "7" under the cursor.
            const QSignalBlocker block(m_zoomStep);
            m_zoomStep->setValue(n);
        }
    });
    connect(saveMaps, &QPushButton::clicked, this, &OptionPages::saveMaps);
    connect(viewAbout, &QPushButton::clicked, this, [this] {
        m_ctx.openWeb(m_ctx.siteAddress(QLatin1Char('/') + m_ctx.client.access().folder() +
                                        QStringLiteral("/subabout.php")));
    });
    // Shared by the e-mail, location and privacy pages. The folder is read at the click, not when
    // the page is built.
    const auto viewSite = [this] {
        m_ctx.openWeb(m_ctx.siteAddress(QLatin1Char('/') + m_ctx.client.access().folder()));
    };

    // Google Calendar
    p = pages(QStringLiteral("Google Calendar"));
    m_calendar =
        Named<QCheckBox>(p, "Check18", QStringLiteral("Enable Calendar in VelorinLive window"));
    m_calendarAddress = Named<QLineEdit>(p, "Text38");
    auto *f = new QFormLayout(p);
    f->addRow(m_calendar);
    f->addRow(QStringLiteral("Calendar URL from Google"), m_calendarAddress);

    // E-mail
    p = pages(QStringLiteral("E-mail"));
    m_email = Named<QCheckBox>(p, "Check10", QStringLiteral("Enable VelorinLive E-mail"));
    m_address = Named<QLineEdit>(p, "Text5");
    QPushButton *saveEmail = Named<QPushButton>(p, "Button46", QStringLiteral("Save E-mail"));
    QPushButton *viewEmail = Named<QPushButton>(p, "Button45", QStringLiteral("View My Site"));
    g = new QGridLayout(p);
    g->addWidget(m_email, 0, 0, 1, 2);
    g->addWidget(
        AddLabel(p, nullptr, QStringLiteral("My E-mail Address (VelorinLive e-mail comes here)")),
        1, 0, 1, 2);
    g->addWidget(m_address, 2, 0, 1, 2);
    g->addWidget(saveEmail, 3, 0);
    g->addWidget(viewEmail, 3, 1);
    g->setRowStretch(4, 1);
    connect(saveEmail, &QPushButton::clicked, this, &OptionPages::saveEmail);
    connect(viewEmail, &QPushButton::clicked, this, viewSite);

    // Audio Preferences
    p = pages(QStringLiteral("Audio Preferences"));
    m_clipUpload = Named<QCheckBox>(p, "Check19", QStringLiteral("Enable audio clip upload"));
    m_noEditor = Named<QRadioButton>(p, "Option6", QStringLiteral("Upload clip without edit"));
    m_audacity = Named<QRadioButton>(p, "Option7", QStringLiteral("Edit first with Audacity"));
    m_wavosaur = Named<QRadioButton>(p, "Option12", QStringLiteral(" Edit first with Wavosaur"));
    // Checked before toggled is connected further down, so the handler does not run for it; the
    // spectrum box is therefore disabled by hand to match.
    m_noEditor->setChecked(true);
    m_spectrum = Named<QCheckBox>(p, "Check11", QStringLiteral("Show Spectrum, not MiniPlayer"));
    m_spectrum->setEnabled(false);
    m_editorPath = Named<QLineEdit>(p, "Text12");
    QPushButton *pick = Named<QPushButton>(p, "Button50", QStringLiteral("..."));
    QPushButton *saveOptions = Named<QPushButton>(p, "Button47", QStringLiteral("Save Options"));
    g = new QGridLayout(p);
    g->addWidget(m_clipUpload, 0, 0, 1, 2);
    g->addWidget(m_noEditor, 1, 0, 1, 2);
    g->addWidget(m_audacity, 2, 0, 1, 2);
    g->addWidget(m_wavosaur, 3, 0, 1, 2);
    g->addWidget(m_spectrum, 4, 0, 1, 2);
    g->addWidget(AddLabel(p, nullptr, QStringLiteral("External Audio Editor Path")), 5, 0, 1, 2);
    g->addWidget(m_editorPath, 6, 0);
    g->addWidget(pick, 6, 1);
    g->addWidget(saveOptions, 7, 0);
    g->setRowStretch(8, 1);
    // The spectrum choice is open only with an external editor. loadSettings() relies on this too:
    // checking Audacity or Wavosaur there unchecks this button and enables the box.
    connect(m_noEditor, &QRadioButton::toggled, this,
            [this](bool on) { m_spectrum->setEnabled(!on); });
    connect(pick, &QPushButton::clicked, this, [this] {
        const QString path =
            m_ctx.s.openFile(QStringLiteral("External Audio Editor"), QStringLiteral("Editor (*)"),
                             QStringLiteral("/usr/bin"));
        // An empty path means that nothing was picked, and the old path stays.
        if (!path.isEmpty())
            m_editorPath->setText(path);
    });
    connect(saveOptions, &QPushButton::clicked, this, &OptionPages::saveAudioOptions);

    // Twitter
    p = pages(QStringLiteral("Twitter"));
    QLineEdit *user = m_twitterUser = Named<QLineEdit>(p, "FlatEdit1");
    QLineEdit *password = m_twitterToken = Named<QLineEdit>(p, "FlatEdit2");
    password->setEchoMode(QLineEdit::Password);
    password->setToolTip(QStringLiteral("The account's access token of the Twitter API"));
    m_twitter = Named<QCheckBox>(p, "CheckBox1", QStringLiteral("Send QSO Info to Twitter"));
    m_testMessage = Named<QLineEdit>(p, "FlatEdit3");
    QPushButton *submit = Named<QPushButton>(p, "PushButton2", QStringLiteral("Submit"));
    g = new QGridLayout(p);
    g->addWidget(AddLabel(p, "Label45", QStringLiteral("Username")), 0, 0);
    g->addWidget(user, 0, 1);
    g->addWidget(AddLabel(p, "Label46", QStringLiteral("Password")), 1, 0);
    g->addWidget(password, 1, 1);
    g->addWidget(m_twitter, 2, 0, 1, 2);
    g->addWidget(AddLabel(p, "Label47", QStringLiteral("Test Message")), 3, 0);
    g->addWidget(m_testMessage, 3, 1);
    g->addWidget(submit, 4, 1);
    g->setRowStretch(5, 1);
    connect(submit, &QPushButton::clicked, this, &OptionPages::submitTwitter);

    // Sendora Message
    p = pages(QStringLiteral("Sendora Message"));
    m_note = Named<QLineEdit>(p, "Text3", QStringLiteral("Note that is added by default"));
    m_noteCounter = AddLabel(p, "Label26", QStringLiteral("30 chars left"));
    QPushButton *updateNote = Named<QPushButton>(p, "UpdateSite1", QStringLiteral("&Update Site"));
    QPushButton *viewMap = Named<QPushButton>(p, "Button52", QStringLiteral("View Map"));
    g = new QGridLayout(p);
    g->addWidget(m_note, 0, 0, 1, 2);
    g->addWidget(AddLabel(p, "Label27", QStringLiteral("30 Characters Max")), 1, 0);
    g->addWidget(m_noteCounter, 1, 1);
    g->addWidget(updateNote, 2, 0);
    g->addWidget(viewMap, 2, 1);
    g->setRowStretch(3, 1);
    // textChanged also fires when the load fills the box, so the counter is right then too; the
    // flag below listens to textEdited, which only typing sends.
    connect(m_note, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_noteCounter->setText(NoteCounterText(t)); });
    // What the operator types is his, also where the load did not fill it.
    connect(m_note, &QLineEdit::textEdited, this, [this] { m_noteLoaded = true; });
    // Lets storeOptions() keep an address typed before loadEmail() has run.
    connect(m_address, &QLineEdit::textEdited, this, [this] { m_addressLoaded = true; });
    connect(updateNote, &QPushButton::clicked, this, &OptionPages::updateNote);
    connect(viewMap, &QPushButton::clicked, this,
            [this] { m_ctx.openWeb(ActivityMapUrl(m_ctx.client.access().host)); });

    // My Location
    p = pages(QStringLiteral("My Location"));
    m_city = Named<QLineEdit>(p, "Text2");
    m_county = Named<QLineEdit>(p, "Text1");
    m_state = Named<QLineEdit>(p, "Text6");
    m_country = Named<QLineEdit>(p, "Text7");
    m_latitude = Named<QLineEdit>(p, "Text9");
    m_longitude = Named<QLineEdit>(p, "Text8");
    m_entity = Named<QLineEdit>(p, "Text10");
    m_grid = Named<QLineEdit>(p, "Text11");
    QPushButton *updateLocation = Named<QPushButton>(p, "Button49", QStringLiteral("&Update Site"));
    QPushButton *viewLocation = Named<QPushButton>(p, "Button51", QStringLiteral("View My Site"));
    g = new QGridLayout(p);
    // The order decides the place in the grid: the first four stand in the upper row, the others
    // in the lower one.
    const std::pair<const char *, QLineEdit *> boxes[] = {{"City", m_city},
                                                          {"County", m_county},
                                                          {"State", m_state},
                                                          {"Country", m_country},
                                                          {"Latitude (South is -)", m_latitude},
                                                          {"Longitude (West is -)", m_longitude},
                                                          {"DXCC Entity Code", m_entity},
                                                          {"Grid Square", m_grid}};
    int i = 0;
    for (const auto &[label, box] : boxes) {
        // Four columns, each label directly above its box. Longitude has i = 5, so its label goes
        // to row 2 and its box to row 3, both in column 1. Eight entries fill rows 0 to 3, which
        // is why the buttons start at row 4; a ninth entry would collide with them.
        g->addWidget(AddLabel(p, nullptr, QLatin1String(label)), (i / 4) * 2, i % 4);
        g->addWidget(box, (i / 4) * 2 + 1, i % 4);
        ++i;
    }
    g->addWidget(updateLocation, 4, 0);
    g->addWidget(viewLocation, 4, 1);
    g->addWidget(AddLabel(p, nullptr,
                          QStringLiteral("These values are taken from your Station settings.  "
                                         "You can change them here and update your site, but "
                                         "the settings above will revert to the Station "
                                         "settings the next time you open this window.")),
                 5, 0, 1, 4);
    g->setRowStretch(6, 1);
    connect(updateLocation, &QPushButton::clicked, this, &OptionPages::updateLocation);
    connect(viewLocation, &QPushButton::clicked, this, viewSite);

    // Privacy
    p = pages(QStringLiteral("Privacy"));
    m_privacy = Named<QCheckBox>(
        p, "Check12", QStringLiteral("Don't show Last Active time and Log when inactive"));
    KeepOperatorChoice(m_privacy);
    QPushButton *addPhoto = Named<QPushButton>(p, "PushButton1", QStringLiteral("Add Photo"));
    m_privacyImage = AddLabel(p, "Image2", QString());
    // 180 by 120 is the 6 to 4 ratio asked for below. The contents are scaled to this size, so a
    // picture of another ratio appears stretched.
    m_privacyImage->setFixedSize(180, 120);
    m_privacyImage->setScaledContents(true);
    m_privacyImage->setFrameShape(QFrame::Box);
    QPushButton *updatePrivacy = Named<QPushButton>(p, "Button54", QStringLiteral("&Update Site"));
    QPushButton *viewPrivacy = Named<QPushButton>(p, "Button55", QStringLiteral("View My Site"));
    g = new QGridLayout(p);
    g->addWidget(m_privacy, 0, 0, 1, 2);
    g->addWidget(AddLabel(p, nullptr,
                          QStringLiteral("To show a picture when your log is hidden, click Add "
                                         "Photo.")),
                 1, 0);
    g->addWidget(addPhoto, 1, 1);
    g->addWidget(AddLabel(p, nullptr,
                          QStringLiteral("The picture must use JPG format, with a 4 x 6 aspect "
                                         "ratio, 200K bytes max.")),
                 2, 0, 1, 2);
    g->addWidget(m_privacyImage, 3, 0);
    g->addWidget(updatePrivacy, 4, 0);
    g->addWidget(viewPrivacy, 4, 1);
    g->setRowStretch(5, 1);
    connect(addPhoto, &QPushButton::clicked, this, &OptionPages::addPrivacyPhoto);
    connect(updatePrivacy, &QPushButton::clicked, this, &OptionPages::updatePrivacy);
    connect(viewPrivacy, &QPushButton::clicked, this, viewSite);
}

// Copies the globals into the boxes without asking whether the operator has typed there, unlike
// the other loads, so it belongs before his first edit. Latitude, longitude, entity and grid are
// left to loadLocation().
void OptionPages::loadSettings()
{
    const Globals &g = m_ctx.g;
    m_testMessage->setText(g.MyCall + QStringLiteral(" test Tweet from Velorin."));
    m_twitter->setChecked(g.TwitterEnable);
    // The settings pointer may be null; the two account boxes then keep what they hold.
    if (g.Settings) {
        m_twitterUser->setText(StoredSetting(*g.Settings, QStringLiteral("TwitterUser")));
        m_twitterToken->setText(StoredSetting(*g.Settings, QStringLiteral("TwitterToken")));
    }
    m_city->setText(g.MyCity);
    m_county->setText(g.MyCounty);
    m_state->setText(g.MyState);
    m_country->setText(g.MyCountry);
    m_editorPath->setText(g.ExternalAudioEditorPath);
    // 1 is Audacity and 2 is Wavosaur, the numbers storeOptions() writes. Any other value, or one
    // that is no number, leaves the constructor's choice of no editor.
    const int editor = g.UseExternalAudioEditor.toInt();
    if (editor == 1)
        m_audacity->setChecked(true);
    else if (editor == 2)
        m_wavosaur->setChecked(true);
    m_askUpload->setChecked(g.AskToUploadLogbook);
    m_mirror->setChecked(g.MirrorLog);
    m_email->setChecked(g.VelorinLiveEmail);
    m_clipUpload->setChecked(g.AudioUpload);
    m_spectrum->setChecked(g.AudioSpectrum);
    m_calendar->setChecked(g.CalendarEnabled);
    m_calendarAddress->setText(g.GmailAddress);
    m_latest->setChecked(g.IncludeLatestLogged);
}

// Shows what the site's layout holds. A value the layout does not carry leaves its box unchanged,
// and so does a box the operator has already decided.
void OptionPages::showLayout(const LayoutBoxes &b)
{
    if (b.zoom && FillUnlessTyped(m_zoom, *b.zoom)) {
        // The spin box follows only a zoom that the text box took over. The blocker keeps its
        // handler from marking the loaded text as modified, which would make it look typed by the
        // operator.
        const QSignalBlocker block(m_zoomStep);
        m_zoomStep->setValue(b.zoom->toInt());
    }
    if (b.map && !OperatorChose(m_map))
        m_map->setChecked(*b.map);
    if (b.visitorZoom && !OperatorChose(m_visitorZoom))
        m_visitorZoom->setChecked(true);
}

// An address without "@" is shown as an empty box. Setting the flag allows storeOptions() to write
// the box back from now on.
void OptionPages::loadEmail()
{
    FillUnlessTyped(m_address, m_ctx.g.MailMyAddress.contains(QLatin1Char('@'))
                                   ? m_ctx.g.MailMyAddress
                                   : QString());
    m_addressLoaded = true;
}

void OptionPages::loadNote()
{
    FillUnlessTyped(m_note, GetSetting(QStringLiteral("UserNote"), QString()));
    // Until this is set, by the load or by typing, storeOnClose() leaves the stored note alone; a
    // window closed early would otherwise replace it with the box's starting text.
    m_noteLoaded = true;
}

// A latitude or longitude that was never set shows as "0". The entity code is looked up from the
// call instead of being read from a setting.
void OptionPages::loadLocation()
{
    const Globals &g = m_ctx.g;
    FillUnlessTyped(m_latitude, SettingText(g.MyLatitude));
    FillUnlessTyped(m_longitude, SettingText(g.MyLongitude));
    FillUnlessTyped(m_entity, m_ctx.s.dxccOf(g.MyCall));
    FillUnlessTyped(m_grid, g.MyGridSquare);
}

// Only the exact answer "Y" ticks the box; an empty answer, "N" or a lower case "y" clears it.
void OptionPages::loadPrivacy(const QString &answer)
{
    if (!OperatorChose(m_privacy))
        m_privacy->setChecked(answer == QLatin1String("Y"));
}

void OptionPages::loadPrivacyImage()
{
    // The local copy that addPrivacyPhoto() writes and uploadPrivacyImage() sends. With no such
    // file the frame stays as it is.
    const QString file = m_ctx.paths.htmlFile(QStringLiteral("privacyimage.jpg"));
    if (QFileInfo::exists(file))
        m_privacyImage->setPixmap(QPixmap(file));
}

// Takes the boxes back into the globals and sends nothing. The method can be const because it
// writes through the context reference. The Twitter boxes and the note wait for storeOnClose(),
// the editor path for saveAudioOptions().
void OptionPages::storeOptions() const
{
    Globals &g = m_ctx.g;
    g.AskToUploadLogbook = m_askUpload->isChecked();
    g.MirrorLog = m_mirror->isChecked();
    // The reverse of the choice in loadSettings(): Audacity gives 1, Wavosaur 2, and no editor 0.
    g.UseExternalAudioEditor = m_audacity->isChecked() ? 1 : m_wavosaur->isChecked() ? 2 : 0;
    g.IncludeLatestLogged = m_latest->isChecked();
    g.VelorinLiveEmail = m_email->isChecked();
    g.AudioUpload = m_clipUpload->isChecked();
    g.AudioSpectrum = m_spectrum->isChecked();
    g.CalendarEnabled = m_calendar->isChecked();
    g.GmailAddress = m_calendarAddress->text();
    // A box neither the load nor the operator filled holds no address of his.
    if (m_addressLoaded)
        g.MailMyAddress = m_address->text();
}

void OptionPages::storeOnClose() const
{
    if (m_noteLoaded)
        SaveSetting(QStringLiteral("UserNote"), m_note->text());
    m_ctx.g.TwitterEnable = m_twitter->isChecked();
    storeTwitterAccount();
}

// Called on close and before a test message. Blanks around the name and the token are cut, so one
// pasted with a trailing space is stored without it.
void OptionPages::storeTwitterAccount() const
{
    // The token goes to the secret store (a protected key), never the INI file.
    if (!m_ctx.g.Settings)
        return;
    StoreSetting(*m_ctx.g.Settings, QStringLiteral("TwitterUser"), m_twitterUser->text().trimmed());
    StoreSetting(*m_ctx.g.Settings, QStringLiteral("TwitterToken"),
                 m_twitterToken->text().trimmed());
}

// Returns true for a text that can go into the layout; otherwise it tells the operator, naming the
// box by `what`, and returns false. Callers ask it before begin(), so a refused text opens no
// action that would need an end().
bool OptionPages::keepsLayout(const QString &text, const QString &what) const
{
    if (!BreaksLayout(text))
        return true;
    m_ctx.tell(QStringLiteral("The ") + what +
                   QStringLiteral(" may not hold \"|\" or a line break."),
               QMessageBox::Warning);
    return false;
}

void OptionPages::saveMaps()
{
    // The order of the two tests matters: begin() is reached only with a usable zoom, and after it
    // the callback below has to call end().
    if (!keepsLayout(m_zoom->text(), QStringLiteral("initial zoom")) || !m_ctx.begin())
        return;
    LayoutWrite w;
    const bool map = m_map->isChecked();
    // With the map switched off both coordinates go out as "0", whatever position is set; the zoom
    // and the visitor choice are sent in either case.
    w.fields.insert(layout::MapLatitude,
                    map ? SettingText(m_ctx.g.MyLatitude) : QStringLiteral("0"));
    w.fields.insert(layout::MapLongitude,
                    map ? SettingText(m_ctx.g.MyLongitude) : QStringLiteral("0"));
    w.fields.insert(layout::MapZoom, m_zoom->text());
    w.fields.insert(layout::VisitorZoom,
                    m_visitorZoom->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    w.sending = QStringLiteral("Uploading");
    UpdateSiteLayout(m_ctx, w, [this](LayoutResult) { m_ctx.end(); });
}

// Switching e-mail on needs a text with an "@" in it. Switching it off sends an empty address and
// skips both checks, so a half typed address does not stand in the way.
void OptionPages::saveEmail()
{
    const bool on = m_email->isChecked();
    if (on && !m_address->text().contains(QLatin1Char('@'))) {
        m_ctx.tell(QStringLiteral("Your Email address not found."), QMessageBox::Warning);
        return;
    }
    // The `on` test comes first because the typed text is not sent when e-mail is off, so it needs
    // no check.
    if ((on && !keepsLayout(m_address->text(), QStringLiteral("e-mail address"))) || !m_ctx.begin())
        return;
    LayoutWrite w;
    w.fields.insert(layout::Email, on ? m_address->text().trimmed() : QString());
    UpdateSiteLayout(m_ctx, w, [this](LayoutResult) { m_ctx.end(); });
}

void OptionPages::saveAudioOptions()
{
    // Kept before begin(), so the path is remembered even when the site cannot be written now.
    m_ctx.g.ExternalAudioEditorPath = m_editorPath->text();
    if (!m_ctx.begin())
        return;
    LayoutWrite w;
    // "B" asks for the spectrum and "A" for the MiniPlayer, the two choices of the check box.
    w.fields.insert(layout::Player,
                    m_spectrum->isChecked() ? QStringLiteral("B") : QStringLiteral("A"));
    UpdateSiteLayout(m_ctx, w, [this](LayoutResult) { m_ctx.end(); });
}

// Sends the first field and passes the rest to itself from the answer, so the fields go out one by
// one in list order. The answer's text is not looked at, and `done` runs once, when the list is
// empty. With the eight location fields that is the ninth call.
void OptionPages::sendFields(QList<std::pair<QString, QString>> fields, std::function<void()> done)
{
    if (fields.isEmpty()) {
        done();
        return;
    }
    // takeFirst() shortens this call's own list before the lambda copies it. If the copy were made
    // first, the same field would be sent without end.
    const auto [field, value] = fields.takeFirst();
    m_ctx.client.SendSiteField(field, value, stationweb::FieldValue::Text,
                               [this, fields, done](const QString &) { sendFields(fields, done); });
}

// Sends the boxes as they stand, without storing them in the globals; end() waits for the answer
// to the last field.
void OptionPages::updateLocation()
{
    if (!m_ctx.begin())
        return;
    sendFields(LocationFields(m_city->text(), m_county->text(), m_state->text(), m_country->text(),
                              m_latitude->text(), m_longitude->text(), m_entity->text(),
                              m_grid->text()),
               [this] { m_ctx.end(); });
}

// Checks, shows and copies the chosen picture, but sends nothing: the upload belongs to
// updatePrivacy(). A file that is no JPEG is turned away before the present picture is touched.
void OptionPages::addPrivacyPhoto()
{
    const QString chosen =
        m_ctx.s.openFile(QStringLiteral("Photo"), QStringLiteral("Image (*.jpg *.jpeg)"),
                         QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    if (chosen.isEmpty())
        return;
    if (!IsJpegFile(chosen)) {
        m_ctx.tellFile(chosen,
                       QStringLiteral(" is no JPG picture. The privacy picture must use JPG "
                                      "format."),
                       QMessageBox::Warning);
        return;
    }
    m_privacyImage->setPixmap(QPixmap(chosen));
    const QString target = m_ctx.paths.htmlFile(QStringLiteral("privacyimage.jpg"));
    if (!CopyFileOver(chosen, target)) {
        m_ctx.tell(QStringLiteral("Velorin cannot copy the picture to ") +
                       QDir::toNativeSeparators(target) + QLatin1Char('.'),
                   QMessageBox::Warning);
        return;
    }
    // The size only brings a notice here: the picture stays as the local copy, and
    // uploadPrivacyImage() refuses it by the same limit. A file of exactly the maximum passes
    // both.
    if (QFileInfo(chosen).size() > kPrivacyImageMaximum)
        m_ctx.tell(QStringLiteral("This file is too large to be uploaded (200K max)."),
                   QMessageBox::Information);
}

// The privacy field goes first and the picture follows from its answer, only when the box is
// ticked. `on` is captured, so a click on the box while the field is under way does not change the
// course.
void OptionPages::updatePrivacy()
{
    if (!m_ctx.begin())
        return;
    const bool on = m_privacy->isChecked();
    m_ctx.client.SendSiteField(QStringLiteral("Privacy"),
                               on ? QStringLiteral("Y") : QStringLiteral("N"),
                               stationweb::FieldValue::Text, [this, on](const QString &) {
                                   if (on)
                                       uploadPrivacyImage();
                                   else
                                       m_ctx.end();
                               });
}

// Runs inside the action updatePrivacy() began and therefore has to end it on both paths. The file
// is checked again because addPrivacyPhoto() may have kept one that is too large, or none may have
// been chosen.
void OptionPages::uploadPrivacyImage()
{
    const QString file = m_ctx.paths.htmlFile(QStringLiteral("privacyimage.jpg"));
    QString refusal;
    if (!QFileInfo::exists(file))
        refusal = QStringLiteral("There is no privacy picture yet: choose one with Add Photo.");
    else if (QFileInfo(file).size() > kPrivacyImageMaximum)
        refusal = QStringLiteral("The Privacy Image file is too large to be uploaded (200K max).");
    else if (!IsJpegFile(file))
        refusal = QStringLiteral("The Privacy Image file is no JPG picture and was not uploaded.");
    if (!refusal.isEmpty()) {
        // The action is closed before the message, so it is already over when the operator reads
        // why nothing was uploaded.
        m_ctx.end();
        m_ctx.tell(refusal, QMessageBox::Information);
        return;
    }
    m_ctx.uploadFile(file, QStringLiteral("images"), [this](int) { m_ctx.end(); });
}

void OptionPages::submitTwitter()
{
    const QString text = m_testMessage->text();
    if (text.isEmpty()) {
        m_ctx.tell(QStringLiteral("Please enter a test message."), QMessageBox::Information);
        return;
    }
    // putTwitter() is handed only the text, so the name and token in the boxes are stored before
    // the post.
    storeTwitterAccount();
    // The answer comes after the post: the box follows the operator's own Submit.
    m_ctx.s.putTwitter(text, [page = QPointer<OptionPages>(this)](const QString &error) {
        // The page may be gone by the time the answer comes. The guarded pointer is then null and
        // the reply is dropped, where a captured `this` would dangle.
        if (!page)
            return;
        QString reply = error.isEmpty() ? QStringLiteral("Test message posted.")
                                        : QStringLiteral("Test message not posted: ") + error;
        // The reply goes into a message box, so a rule in the error text becomes a blank:
        // "a<hr/>b" reads "a b".
        reply.replace(QLatin1String("<hr/>"), QLatin1String(" "));
        page->m_ctx.tell(reply, QMessageBox::Information);
    });
}

// Sends the note to the site only; the stored copy is written by storeOnClose(). Whatever the
// answer says, it closes the action.
void OptionPages::updateNote()
{
    if (!m_ctx.begin())
        return;
    SendStationNote(m_ctx.client, m_note->text(), [this](const QString &) { m_ctx.end(); });
}

} // namespace velorin::website
