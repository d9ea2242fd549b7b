#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/core/storedtables.h"
#include "main/core/tests/tracecapture.h"
#include "main/core/widgets/itemchoice.h"
#include "main/mainwindow/help/contexthelp.h"
#include "main/mainwindow/help/popuptexts.h"
#include "main/mainwindow/help/tests/popupcoverage.h"
#include "main/mainwindow/recorder/cardinput.h"
#include "main/website/htmleditor.h"
#include "main/website/liveplayer.h"
#include "main/website/livesettings.h"
#include "main/website/pagerecorder.h"
#include "main/website/playlistdatabase.h"
#include "main/website/siteclient.h"
#include "main/website/sitelayout.h"
#include "main/website/tests/sitetests.h"
#include "platform/mediaplayback.h"
#include "testsupport/combolist.h"
#include "testsupport/doubleclick.h"
#include "testsupport/focusedkey.h"
#include "testsupport/openfiles.h"
#include "testsupport/tonesource.h"
#include "testsupport/waitfor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QSqlTableModel>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QtEndian>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <lame/lame.h>
#include <optional>
#include <utility>
#include <vector>

using namespace velorin;
using namespace velorin::website;
using namespace velorin::website::sitetests;

namespace {

// What an MP3 decodes to: channels, rate and the loudest sample.
struct Decoded
{
    int channels = 0, rate = 0, peak = 0;
    qint64 samples = 0;
};
Decoded DecodeMp3(const QByteArray &mp3)
{
    Decoded d;
    hip_t hip = hip_decode_init();
    std::vector<short> left(1152 * 4), right(1152 * 4);
    QByteArray input = mp3;
    mp3data_struct info{};
    for (qsizetype at = 0; at < input.size(); at += 1024) {
        QByteArray chunk = input.mid(at, 1024);
        int n = hip_decode1_headers(hip, reinterpret_cast<unsigned char *>(chunk.data()),
                                    size_t(chunk.size()), left.data(), right.data(), &info);
        while (n >= 0) {
            if (info.header_parsed) {
                d.channels = info.stereo;
                d.rate = info.samplerate;
            }
            for (int i = 0; i < n; ++i)
                d.peak = qMax(d.peak, std::abs(int(left[size_t(i)])));
            d.samples += n;
            if (n == 0)
                break;
            n = hip_decode1_headers(hip, nullptr, 0, left.data(), right.data(), &info);
        }
    }
    hip_decode_exit(hip);
    return d;
}

QByteArray JpegOfSize(qint64 size)
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    // Padding after the picture's end marker keeps it a JPEG.
    jpeg.append(QByteArray(qMax<qint64>(0, size - jpeg.size()), '\0'));
    return jpeg;
}

// The player as the test sets it.
struct TestLivePlayer final : LivePlayer
{
    struct
    {
        std::function<void(const QUrl &source)> play;
        std::function<void()> stop;
    } on;
    void play(const QUrl &source) override
    {
        if (on.play)
            on.play(source);
    }
    void stop() override
    {
        if (on.stop)
            on.stop();
    }
};

// The services as the test sets them; an unset one answers nothing (a
// question: No), and an internet error goes to `tell`.
struct TestLiveSettingsServices final : LiveSettingsServices
{
    struct
    {
        std::function<int(const QString &text, int buttons, int icon)> ask;
        std::function<void(const QString &text, int icon)> tell;
        std::function<void(const QString &what, QLabel *status)> internetError;
        std::function<QString(const QString &title, const QString &filter, const QString &folder)>
            openFile;
        std::function<std::optional<QColor>(const QColor &start)> chooseColor;
        std::function<std::optional<QString>(const QString &prompt, const QString &start)>
            inputText;
        std::function<QString()> describeClip;
        std::function<void(const QString &address)> openWeb;
        std::function<void()> help;
        std::function<QString(const QString &call)> dxccOf;
        std::function<void(const QString &address)> postMessage;
        std::function<void(qint16 raw)> feedSMeter;
        std::function<void()> updateVoIPLevels;
        std::function<bool()> clipRecorderBusy;
        std::function<void(const QString &text, std::function<void(const QString &error)> done)>
            putTwitter;
        std::function<QList<AudioInput>()> soundCards;
        std::function<QIODevice *(int input, QObject *owner, QString *error)> openSoundCard;
        std::function<QStringList()> voipInputs;
        std::function<QStringList()> voipOutputs;
        TestLivePlayer player;
        std::function<QString()> programFolder;
    } on;
    int ask(const QString &text, int buttons, int icon) override
    {
        return on.ask ? on.ask(text, buttons, icon) : int(QMessageBox::No);
    }
    void tell(const QString &text, int icon) override
    {
        if (on.tell)
            on.tell(text, icon);
    }
    void internetError(const QString &what, QLabel *status) override
    {
        if (on.internetError) {
            on.internetError(what, status);
            return;
        }
        tell(InternetErrorText(what), QMessageBox::NoIcon);
        if (status)
            status->setText(QStringLiteral("VelorinLive Error"));
    }
    QString openFile(const QString &title, const QString &filter, const QString &folder) override
    {
        return on.openFile ? on.openFile(title, filter, folder) : QString();
    }
    std::optional<QColor> chooseColor(const QColor &start) override
    {
        return on.chooseColor ? on.chooseColor(start) : std::nullopt;
    }
    std::optional<QString> inputText(const QString &prompt, const QString &start) override
    {
        return on.inputText ? on.inputText(prompt, start) : std::nullopt;
    }
    QString describeClip() override { return on.describeClip ? on.describeClip() : QString(); }
    void openWeb(const QString &address) override
    {
        if (on.openWeb)
            on.openWeb(address);
    }
    void help() override
    {
        if (on.help)
            on.help();
    }
    QString dxccOf(const QString &call) override { return on.dxccOf ? on.dxccOf(call) : QString(); }
    void postMessage(const QString &address) override
    {
        if (on.postMessage)
            on.postMessage(address);
    }
    void feedSMeter(qint16 raw) override
    {
        if (on.feedSMeter)
            on.feedSMeter(raw);
    }
    void updateVoIPLevels() override
    {
        if (on.updateVoIPLevels)
            on.updateVoIPLevels();
    }
    bool clipRecorderBusy() override { return on.clipRecorderBusy && on.clipRecorderBusy(); }
    void putTwitter(const QString &text, std::function<void(const QString &error)> done) override
    {
        if (on.putTwitter)
            on.putTwitter(text, std::move(done));
    }
    QList<AudioInput> soundCards() override
    {
        return on.soundCards ? on.soundCards() : QList<AudioInput>();
    }
    QIODevice *openSoundCard(int input, QObject *owner, QString *error) override
    {
        return on.openSoundCard ? on.openSoundCard(input, owner, error) : nullptr;
    }
    QStringList voipInputs() override { return on.voipInputs ? on.voipInputs() : QStringList(); }
    QStringList voipOutputs() override { return on.voipOutputs ? on.voipOutputs() : QStringList(); }
    LivePlayer &player() override { return ownPlayer ? *ownPlayer : on.player; }
    LivePlayer *ownPlayer = nullptr; // the program's player, when a test sets it
    QString programFolder() override { return on.programFolder ? on.programFolder() : QString(); }
};

// The Live Settings window against a station web site on 127.0.0.1.
struct Live
{
    SitePeer site;
    TempFolder home;
    Globals before = std::exchange(globals(), Globals{});
    SiteAccess access;
    TestLiveSettingsServices sv;
    QStringList told, asked, prompts;
    QList<int> toldIcons;
    QList<int> answers;
    QStringList files;            // the file dialog's answers in turn
    QString description;          // the clip description window's result
    std::optional<QString> typed; // the input box's answer
    QStringList opened;
    QList<qint16> fed;
    int levelUpdates = 0;
    QList<QUrl> played;
    bool clipRecording = false;
    QPointer<velorin::testing::ToneSource> tone; // the sound card opened last
    std::unique_ptr<vlLiveSettings> w;

    // Waits until the open sound card has made `ms` of tone: a busy machine
    // runs the card's timer late, so a fixed wait may record less.
    bool toneFor(int ms)
    {
        return QTest::qWaitFor([&] { return tone && tone->produced() >= 22050LL * ms / 1000; },
                               kWaitMs);
    }

    Live()
    {
        // As the program's start sets them.
        ComboBoxesPickOnlyOnPurpose(QCoreApplication::instance());
        Globals &g = globals();
        g = Globals{};
        g.DataPath = home.path();
        g.Settings =
            std::make_shared<SettingsStore>(home.file(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
        g.MyCall = QStringLiteral("W1AW");
        g.MyCity = QStringLiteral("Newington");
        g.MyLatitude = 41.714;
        g.MyLongitude = -72.727;
        g.MyGridSquare = QStringLiteral("FN31pr");
        g.MailMyAddress = QStringLiteral("w1aw@example.org");
        g.SMeter.calibrate(QStringLiteral("128|212"));
        g.Recorder.setKeyerLabels(QStringLiteral("A|B|C|D|E|F|G|H|I|"));
        g.Recorder.setLevel(100);
        g.VoIPInLevelA = g.VoIPOutLevelA = g.VoIPInLevelB = g.VoIPOutLevelB = 127;
        WritableRig(g).sRadioLetter = QStringLiteral("Z");
        site.setSiteMode(true);
        access = W1awAccess(site.webHost(), QStringLiteral("id"), 8000);
        access.ftp = PeerFtps(site);
        access.textTimeoutMs = 4000;
        writeSite(QStringLiteral("templates/layout.txt"),
                  "W1AW|B|A|A|A|A|A|A|0|-122.8|7|Y|w1aw@example.org|||\r\n");
        site.setAnswers({{QStringLiteral("/programs/orlimbgetdata.php"), {QStringLiteral("Y")}},
                         {QStringLiteral("/programs/orlimbupdate.php"), {QStringLiteral("OK")}}});
        sv.on.ask = [this](const QString &text, int, int) {
            asked << text;
            return answers.isEmpty() ? int(QMessageBox::No) : answers.takeFirst();
        };
        sv.on.tell = [this](const QString &text, int icon) {
            told << text;
            toldIcons << icon;
        };
        sv.on.openFile = [this](const QString &, const QString &, const QString &) {
            return files.isEmpty() ? QString() : files.takeFirst();
        };
        sv.on.chooseColor = [](const QColor &) -> std::optional<QColor> { return std::nullopt; };
        sv.on.inputText = [this](const QString &prompt, const QString &start) {
            prompts << prompt + QLatin1Char('/') + start;
            return typed;
        };
        sv.on.describeClip = [this] { return description; };
        sv.on.openWeb = [this](const QString &a) { opened << a; };
        sv.on.dxccOf = [](const QString &) { return QStringLiteral("291"); };
        sv.on.postMessage = [this](const QString &a) { opened << a; };
        sv.on.feedSMeter = [this](qint16 raw) { fed << raw; };
        sv.on.updateVoIPLevels = [this] { ++levelUpdates; };
        sv.on.clipRecorderBusy = [this] { return clipRecording; };
        sv.on.soundCards = [] {
            return QList<AudioInput>{{QStringLiteral("tone.mono"), QStringLiteral("Tone card")}};
        };
        sv.on.openSoundCard = [this](int, QObject *owner, QString *) {
            tone = new velorin::testing::ToneSource(owner);
            return tone.data();
        };
        sv.on.voipInputs = [] {
            return QStringList{QStringLiteral("Mic"), QStringLiteral("Line")};
        };
        sv.on.voipOutputs = [] { return QStringList{QStringLiteral("Speaker")}; };
        sv.on.player.on.play = [this](const QUrl &u) { played << u; };
        sv.on.player.on.stop = [] {};
        sv.on.programFolder = [] { return QStringLiteral(VELORIN_BINARY_DIR "/main"); };
    }
    ~Live()
    {
        w.reset();
        globals() = std::move(before);
    }

    void writeSite(const QString &relative, const QByteArray &bytes)
    {
        const QString path = site.siteFile(QStringLiteral("w1aw"), relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QByteArray readSite(const QString &relative) const
    {
        QFile f(site.siteFile(QStringLiteral("w1aw"), relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The Banner page in GIF mode, the window open on a running site.
    bool openOnGifBanner()
    {
        if (!site.up() || !open())
            return false;
        show(QStringLiteral("Banner"));
        QTest::mouseClick(get<QRadioButton>("Option11"), Qt::LeftButton);
        return true;
    }
    // A banner-sized picture in the home folder, the file dialog's next answer.
    bool chooseGif(const QString &name)
    {
        QImage gif(395, 60, QImage::Format_RGB32);
        gif.fill(Qt::blue);
        const QString path = home.file(name);
        files = {path};
        return gif.save(path, "GIF") || gif.save(path, "PNG");
    }

    bool open()
    {
        w = std::make_unique<vlLiveSettings>(globals(), sv, access);
        QSignalSpy done(w.get(), &vlLiveSettings::loadFinished);
        w->load();
        w->show();
        return done.wait(kWaitMs) && done.constFirst().at(0).toBool();
    }
    template <typename T = QWidget> T *get(const char *name) const
    {
        T *found = w->findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    void show(const QString &page) const { w->ShowSettingsFrame(page); }
    // Types `text` over what a page's box holds, as the operator does, and
    // leaves the box; false when the box did not take the keyboard or the text.
    bool typeInto(const char *page, const char *name, const QString &text)
    {
        show(QLatin1String(page));
        auto *box = get<QLineEdit>(name);
        if (!box)
            return false;
        box->setFocus();
        if (!QTest::qWaitFor([box] { return box->hasFocus(); }, kWaitMs))
            return false;
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
        return box->text() == text;
    }
    // Clicks a button and waits until the site action it started ends.
    bool click(const char *name)
    {
        QPushButton *b = get<QPushButton>(name);
        if (!b)
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        return QTest::qWaitFor([this] { return !w->context().busy(); }, kWaitMs);
    }
    // The status line's texts, one by one, from a click until the site
    // action it started ends.
    QStringList statusWhileClicking(const char *button)
    {
        auto *status = get<QLabel>("Label6");
        status->setText(QStringLiteral("(before)"));
        QStringList shown;
        const auto record = [&] {
            if (status->text() != QLatin1String("(before)") &&
                (shown.isEmpty() || shown.last() != status->text()))
                shown << status->text();
        };
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, record);
        watch.start(0);
        EXPECT_TRUE(click(button)) << button;
        record();
        return shown;
    }
    QString setting(const char *key) const
    {
        return GetSettingValue(QStringLiteral("Velorin"), QStringLiteral("Settings"),
                               QLatin1String(key), QStringLiteral("(none)"));
    }
    // OK keeps the typed e-mail, note and VoIP port and the second recorder
    // format, as the typing tests leave them.
    void expectOkKeepsWhatWasTyped()
    {
        QTest::mouseClick(get<QPushButton>("Button17"), Qt::LeftButton);
        EXPECT_EQ(w->result(), QDialog::Accepted);
        EXPECT_EQ(globals().Recorder.format(), 1);
        EXPECT_EQ(globals().MailMyAddress, QStringLiteral("k1zz@example.org"));
        EXPECT_EQ(setting("UserNote"), QStringLiteral("QRV 40m"));
        EXPECT_EQ(setting("VoIPPort"), QStringLiteral("5080"));
    }
};

// One radio's VoIP devices and levels (radio 0 to 3 for A to D), as the
// settings store leaves them at the start.
void SetVoipRadio(Globals &g, int radio, qint32 in, qint32 out, qint32 inLevel, qint32 outLevel)
{
    struct Fields
    {
        qint32 Globals::*in, Globals::*out, Globals::*inLevel, Globals::*outLevel;
    };
    static const Fields radios[] = {
        {&Globals::pVoIPInA, &Globals::pVoIPOutA, &Globals::VoIPInLevelA, &Globals::VoIPOutLevelA},
        {&Globals::pVoIPInB, &Globals::pVoIPOutB, &Globals::VoIPInLevelB, &Globals::VoIPOutLevelB},
        {&Globals::pVoIPInC, &Globals::pVoIPOutC, &Globals::VoIPInLevelC, &Globals::VoIPOutLevelC},
        {&Globals::pVoIPInD, &Globals::pVoIPOutD, &Globals::VoIPInLevelD, &Globals::VoIPOutLevelD},
    };
    const Fields &f = radios[radio];
    g.*f.in = in;
    g.*f.out = out;
    g.*f.inLevel = inLevel;
    g.*f.outLevel = outLevel;
}

} // namespace

// With tracing on, the album the load reads back leaves the count of its
// slides' children visited; an album that cannot be read leaves why, the client's
// error, the text and the count.
TEST(LiveSettings, TheAlbumReadIsTraced)
{
    const struct
    {
        const char *name;
        QByteArray document; // empty: no pix.xml on the site
        QStringList lines;   // the album's trace lines, before their values
    } cases[] = {
        {"read",
         "<slideshow><slide><image url='photos/a.jpg' duration='6' /><draw_text><text>1</text>"
         "<text>Mast</text></draw_text></slide><control /></slideshow>",
         {QStringLiteral("Live settings, GetAlbum count: 1")}},
        {"no slide",
         "<slideshow><control /></slideshow>",
         {QStringLiteral("Get Album error: the album holds no slide with a photo"),
          QStringLiteral("Get Album: "),
          QStringLiteral("Get Album xml: <slideshow><control /></slideshow>"),
          QStringLiteral("Get Album xml count: 0")}},
        {"missing",
         {},
         {QStringLiteral("Get Album error: "), QStringLiteral("Get Album: "),
          QStringLiteral("Get Album xml: "), QStringLiteral("Get Album xml count: ")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Live t;
        ASSERT_TRUE(t.site.up());
        if (!c.document.isEmpty())
            t.writeSite(QStringLiteral("templates/pix.xml"), c.document);
        const velorin::testing::TraceCapture trace;
        const auto albumLines = [&] {
            return trace.linesStartingWith(
                {QLatin1String("Get Album"), QLatin1String("Live settings, GetAlbum")});
        };
        t.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return albumLines().size() == c.lines.size(); }, kWaitMs))
            << albumLines().join('\n').toStdString();
        const QStringList lines = albumLines();
        for (int i = 0; i < lines.size(); ++i) {
            if (c.document.isEmpty())
                EXPECT_TRUE(lines.at(i).startsWith(c.lines.at(i))) << lines.at(i).toStdString();
            else
                EXPECT_EQ(lines.at(i), c.lines.at(i));
        }
        if (c.document.isEmpty()) {
            EXPECT_GT(lines.at(0).size(), c.lines.at(0).size()) << "the reason is named";
            EXPECT_GT(lines.at(1).size(), c.lines.at(1).size()) << "the client's error is named";
        }
    }
}

// An album of many photos, as the save writes it, comes back whole when
// the window opens: one visit for each photo, not for each element, and at
// most 1,000 of them.
TEST(LiveSettings, ALargeAlbumIsReadBackWhole)
{
    const struct
    {
        int saved, read;
    } cases[] = {{150, 150}, {1005, 1000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saved);
        QList<SlideRow> album;
        for (int i = 0; i < c.saved; ++i)
            album << SlideRow{QStringLiteral("photos/p%1.jpg").arg(i),
                              QStringLiteral("Photo %1").arg(i), QStringLiteral("Fade to black")};
        const std::optional<QByteArray> xml = SlideshowXml(album, false);
        ASSERT_TRUE(xml);
        Live t;
        ASSERT_TRUE(t.site.up());
        t.writeSite(QStringLiteral("templates/pix.xml"), *xml);
        const velorin::testing::TraceCapture trace;
        const auto counted = [&] {
            return trace.linesStartingWith({QLatin1String("Live settings, GetAlbum")});
        };
        ASSERT_TRUE(t.open());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !counted().isEmpty(); }, kWaitMs));
        EXPECT_EQ(counted(),
                  QStringList{QStringLiteral("Live settings, GetAlbum count: %1").arg(c.read)});
        QList<SlideRow> rows;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                rows = t.w->database()->slideRows();
                return rows.size() == c.read;
            },
            kWaitMs))
            << rows.size();
        ASSERT_EQ(rows.size(), c.read);
        const int last = c.read - 1;
        EXPECT_EQ(rows.last().imageUrl, QStringLiteral("photos/p%1.jpg").arg(last));
        EXPECT_EQ(rows.last().description, QStringLiteral("Photo %1").arg(last));
        EXPECT_EQ(rows.last().transition, QStringLiteral("fade to black"));
        EXPECT_EQ(rows.last().photoOrder, last);
    }
}

// Submit on the Twitter page posts the test message as typed and shows how
// it went; an empty message is refused before anything is posted.
TEST(LiveSettings, SubmitPostsTheTestMessageAndShowsTheReply)
{
    const struct
    {
        const char *name;
        QString typed;
        std::optional<QString> error; // none: nothing is posted
        QString told;
    } cases[] = {
        {"empty", QString(), std::nullopt, QStringLiteral("Please enter a test message.")},
        {"posted", QStringLiteral("W1AW test Tweet from Velorin."), QString(),
         QStringLiteral("Test message posted.")},
        {"refused", QStringLiteral("  a long test \"message\" & more  "),
         QStringLiteral("401<hr/>Unauthorized"),
         QStringLiteral("Test message not posted: 401 Unauthorized")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Live t;
        ASSERT_TRUE(t.site.up());
        QStringList posted;
        t.sv.on.putTwitter = [&](const QString &text, std::function<void(const QString &)> done) {
            posted << text;
            done(c.error.value_or(QString()));
        };
        ASSERT_TRUE(t.open());
        t.show(QStringLiteral("Twitter"));
        EXPECT_EQ(t.get<QLineEdit>("FlatEdit3")->text(),
                  globals().MyCall + QStringLiteral(" test Tweet from Velorin."));
        t.get<QLineEdit>("FlatEdit3")->setText(c.typed);
        t.told.clear();
        QTest::mouseClick(t.get<QPushButton>("PushButton2"), Qt::LeftButton);
        EXPECT_EQ(posted, c.error ? QStringList{c.typed} : QStringList());
        EXPECT_EQ(t.told, QStringList{c.told});
    }
}

// The load fills every page from the settings, the local files and the
// site: the option record, the album and the privacy field.
TEST(LiveSettings, LoadFillsEveryPage)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    t.writeSite(
        QStringLiteral("templates/pix.xml"),
        "<slideshow><slide><image url='photos/a.jpg' duration='6' /><transition "
        "type='fade_to_black' duration='2' /><navigation next='0' backward='0' /><draw_text>"
        "<text>1</text><text>Antenna farm</text></draw_text></slide><control /></slideshow>");
    SaveSettingValue(QStringLiteral("Velorin"), QStringLiteral("Settings"),
                     QStringLiteral("UserNote"), QStringLiteral("QRV 20m"));
    SaveSettingValue(QStringLiteral("Velorin"), QStringLiteral("Settings"),
                     QStringLiteral("VoIPPort"), 5070);
    globals().Recorder.chooseLine(7);
    ASSERT_TRUE(t.open()) << t.told.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(t.w->GetActiveFrameCaption(), QStringLiteral("My Location"));
    EXPECT_EQ(t.get<QTreeWidget>("TreeV")->currentItem()->text(0), QStringLiteral("My Location"));
    EXPECT_EQ(t.get<QLineEdit>("Text2")->text(), QStringLiteral("Newington"));
    EXPECT_EQ(t.get<QLineEdit>("Text10")->text(), QStringLiteral("291"));
    EXPECT_EQ(t.get<QLineEdit>("Text11")->text(), QStringLiteral("FN31pr"));
    EXPECT_EQ(t.get<QLineEdit>("Text4")->text(), QStringLiteral("7"));
    EXPECT_TRUE(t.get<QCheckBox>("Check8")->isChecked());
    EXPECT_TRUE(t.get<QCheckBox>("Check9")->isChecked());
    EXPECT_TRUE(t.get<QCheckBox>("Check4")->isChecked());
    EXPECT_TRUE(t.get<QCheckBox>("Check12")->isChecked()); // Privacy "Y"
    EXPECT_EQ(t.get<QLineEdit>("Text5")->text(), QStringLiteral("w1aw@example.org"));
    EXPECT_EQ(t.get<QLineEdit>("Text3")->text(), QStringLiteral("QRV 20m"));
    EXPECT_EQ(t.get<QLabel>("Label26")->text(), QStringLiteral("23 chars left"));
    EXPECT_EQ(t.get<QLineEdit>("Text2000")->text(), QStringLiteral("5070"));
    EXPECT_EQ(t.get<QLineEdit>("FlatEdit3")->text(),
              QStringLiteral("W1AW test Tweet from Velorin."));
    EXPECT_EQ(t.get<QComboBox>("Combo1")->currentText(), QStringLiteral("Tone card"));
    EXPECT_EQ(t.get<QComboBox>("Combo2")->count(), 1);
    EXPECT_EQ(globals().Recorder.line(), 0); // beyond the card's lines
    EXPECT_EQ(t.get<QComboBox>("Combo10")->currentText(), QStringLiteral("MP3"));
    EXPECT_EQ(t.get<QComboBox>("Combo9")->count(), 3);
    EXPECT_EQ(t.get<QLabel>("Label1_2")->text(), QStringLiteral("C"));
    EXPECT_EQ(t.get<QComboBox>("ComboAudioIn")->count(), 3);
    EXPECT_EQ(t.get<QComboBox>("ComboAudioIn")->currentIndex(), 1); // device 0
    EXPECT_TRUE(t.get<QRadioButton>("RadioButton7_0")->isChecked());
    // The chart style of the template's styles record.
    EXPECT_EQ(t.get<QComboBox>("ComboBox1")->currentText(), QStringLiteral("column"));
    // The album as the site holds it.
    const QList<SlideRow> slides = t.w->database()->slideRows();
    ASSERT_EQ(slides.size(), 1);
    EXPECT_EQ(slides.first().imageUrl, QStringLiteral("photos/a.jpg"));
    EXPECT_EQ(slides.first().transition, QStringLiteral("fade to black"));
    EXPECT_EQ(slides.first().description, QStringLiteral("Antenna farm"));
    // The chart templates were copied beside the site files.
    EXPECT_TRUE(QFile::exists(t.home.file(QStringLiteral("html/stats_init.php"))));
    EXPECT_TRUE(QFile::exists(t.home.file(QStringLiteral("Databases/playlist.db"))));
}

// The site does not answer for the option record; the note, the port and
// the format are stored where the load does not reach.
void SilenceTheOptionRecord(Live &t)
{
    t.site.setReplies(
        {{QStringLiteral("/w1aw/templates/layout.txt"), {Reply{200, "", -1, 0, true}}}});
    SaveSettingValue(QStringLiteral("Velorin"), QStringLiteral("Settings"),
                     QStringLiteral("UserNote"), QStringLiteral("QRV 20m"));
    SaveSettingValue(QStringLiteral("Velorin"), QStringLiteral("Settings"),
                     QStringLiteral("VoIPPort"), 5070);
    globals().Recorder.chooseFormat(2);
}

// A site that does not answer stops the load at the option record; the
// controls it did not fill leave their settings alone at OK and at the close.
TEST(LiveSettings, SilentSiteStopsAtTheOptionRecord)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    SilenceTheOptionRecord(t);
    EXPECT_FALSE(t.open());
    ASSERT_FALSE(t.told.isEmpty());
    EXPECT_TRUE(t.told.last().startsWith(QStringLiteral("Error at 10: ")))
        << t.told.last().toStdString();
    EXPECT_EQ(t.get<QLineEdit>("Text3")->text(), QStringLiteral("Note that is added by default"));
    EXPECT_EQ(t.get<QLineEdit>("Text5")->text(), QString());
    EXPECT_FALSE(t.get<QCheckBox>("Check12")->isChecked());
    // What the load filled before the stop is there.
    EXPECT_EQ(t.get<QLineEdit>("Text2")->text(), QStringLiteral("Newington"));
    QTest::mouseClick(t.get<QPushButton>("Button17"), Qt::LeftButton);
    EXPECT_EQ(t.w->result(), QDialog::Accepted);
    EXPECT_EQ(globals().MailMyAddress, QStringLiteral("w1aw@example.org"));
    EXPECT_EQ(globals().Recorder.format(), 2);
    EXPECT_EQ(t.setting("UserNote"), QStringLiteral("QRV 20m"));
    EXPECT_EQ(t.setting("VoIPPort"), QStringLiteral("5070"));
}

// After a stopped load what the operator enters himself in a box the load
// did not fill is what OK keeps: the format, the address, the note, the port.
TEST(LiveSettings, WhatTheOperatorEntersAfterAStoppedLoadIsKeptByOk)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    SilenceTheOptionRecord(t);
    EXPECT_FALSE(t.open());
    const auto focus = [&t](QWidget *box) {
        box->setFocus();
        return QTest::qWaitFor([box] { return box->hasFocus(); }, kWaitMs);
    };
    t.show(QStringLiteral("Audio Recorder"));
    auto *format = t.get<QComboBox>("Combo9");
    ASSERT_GE(format->count(), 2);
    ASSERT_EQ(format->currentIndex(), 0);
    ASSERT_TRUE(focus(format));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(format->currentIndex(), 1);
    const struct
    {
        const char *box;
        const char *page;
        const char *typed;
    } boxes[] = {{"Text5", "E-mail", "k1zz@example.org"},
                 {"Text3", "Sendora Message", "QRV 40m"},
                 {"Text2000", "Audio VoIP", "5080"}};
    for (const auto &b : boxes)
        ASSERT_TRUE(t.typeInto(b.page, b.box, QLatin1String(b.typed))) << b.box;
    t.expectOkKeepsWhatWasTyped();
}

// The window opens while the option record comes late, as from a slow site.
void OpenWithALateOptionRecord(Live &t)
{
    t.site.setReplies(
        {{QStringLiteral("/w1aw/templates/layout.txt"),
          {SitePeer::Reply{200, "W1AW|B|A|A|A|A|A|A|0|-122.8|7|Y|w1aw@example.org|||\r\n", -1,
                           2500}}},
         {QStringLiteral("/programs/orlimbgetdata.php"), {SitePeer::Reply{200, "Y"}}}});
    t.w = std::make_unique<vlLiveSettings>(globals(), t.sv, t.access);
    t.w->load();
    t.w->show();
}

// The window is open while its load still talks to the site: a box the
// operator types into meanwhile keeps what he typed when the load comes to
// fill it, and that is what OK and the close keep.
TEST(LiveSettings, WhatTheOperatorTypesWhileTheLoadRunsIsKept)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    SaveSettingValue(QStringLiteral("Velorin"), QStringLiteral("Settings"),
                     QStringLiteral("UserNote"), QStringLiteral("old note"));
    SaveSettingValue(QStringLiteral("Velorin"), QStringLiteral("Settings"),
                     QStringLiteral("VoIPPort"), 5070);
    OpenWithALateOptionRecord(t);
    QSignalSpy loaded(t.w.get(), &vlLiveSettings::loadFinished);
    const struct
    {
        const char *box;
        const char *page;
        const char *typed;
    } boxes[] = {{"Text3", "Sendora Message", "QRV 40m"}, {"Text5", "E-mail", "k1zz@example.org"},
                 {"Text9", "My Location", "42.5"},        {"Text8", "My Location", "-71.25"},
                 {"Text10", "My Location", "110"},        {"Text11", "My Location", "FN42"},
                 {"Text2000", "Audio VoIP", "5080"}};
    for (const auto &b : boxes)
        ASSERT_TRUE(t.typeInto(b.page, b.box, QLatin1String(b.typed))) << b.box;
    // Boxes the load would tick (the map with its place, visitor zoom, the
    // privacy answer "Y", the album shown), ticked and cleared again by the
    // operator.
    const struct
    {
        const char *box;
        const char *page;
    } checks[] = {{"Check8", "Google Map"},
                  {"Check9", "Google Map"},
                  {"Check12", "Privacy"},
                  {"Check4", "Photos"}};
    for (const auto &c : checks) {
        t.show(QLatin1String(c.page));
        auto *box = t.get<QCheckBox>(c.box);
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }, kWaitMs)) << c.box;
        QTest::keyClick(box, Qt::Key_Space);
        ASSERT_TRUE(box->isChecked()) << c.box;
        QTest::keyClick(box, Qt::Key_Space);
        ASSERT_FALSE(box->isChecked()) << c.box;
    }
    // The initial zoom stepped up from 5 by its arrows.
    t.show(QStringLiteral("Google Map"));
    auto *zoomStep = t.get<QSpinBox>("UpDown1");
    zoomStep->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([zoomStep] { return zoomStep->hasFocus(); }, kWaitMs));
    QTest::keyClick(zoomStep, Qt::Key_Up);
    ASSERT_EQ(t.get<QLineEdit>("Text4")->text(), QStringLiteral("6"));
    t.show(QStringLiteral("Audio Recorder"));
    auto *format = t.get<QComboBox>("Combo9");
    ASSERT_GE(format->count(), 2);
    ASSERT_EQ(format->currentIndex(), 0);
    format->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([format] { return format->hasFocus(); }, kWaitMs));
    QTest::keyClick(format, Qt::Key_Down);
    ASSERT_EQ(format->currentIndex(), 1);
    ASSERT_TRUE(loaded.isEmpty()) << "typed before the site answered";
    ASSERT_TRUE(loaded.wait(kWaitMs));
    ASSERT_TRUE(loaded.constFirst().at(0).toBool());
    for (const auto &b : boxes)
        EXPECT_EQ(t.get<QLineEdit>(b.box)->text(), QLatin1String(b.typed)) << b.box;
    EXPECT_EQ(t.get<QLineEdit>("Text4")->text(), QStringLiteral("6"));
    EXPECT_EQ(zoomStep->value(), 6);
    for (const auto &c : checks)
        EXPECT_FALSE(t.get<QCheckBox>(c.box)->isChecked()) << c.box;
    EXPECT_EQ(format->currentIndex(), 1);
    t.expectOkKeepsWhatWasTyped();
}

// A file type picked while the load still talks to the site stays picked:
// the load's late fill of the MP3 formats neither lists them under it nor
// records in MP3.
TEST(LiveSettings, AFileTypePickedWhileTheLoadRunsIsKept)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    OpenWithALateOptionRecord(t);
    QSignalSpy loaded(t.w.get(), &vlLiveSettings::loadFinished);
    t.show(QStringLiteral("Audio Recorder"));
    auto *type = t.get<QComboBox>("Combo10");
    auto *format = t.get<QComboBox>("Combo9");
    ASSERT_EQ(type->currentIndex(), 1);
    type->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([type] { return type->hasFocus(); }, kWaitMs));
    QTest::keyClick(type, Qt::Key_Up);
    ASSERT_EQ(type->currentText(), QStringLiteral("WAV"));
    const QStringList wavFormats = RecorderFormats(0);
    ASSERT_EQ(format->count(), wavFormats.size());
    ASSERT_TRUE(loaded.isEmpty()) << "picked before the site answered";
    ASSERT_TRUE(loaded.wait(kWaitMs));
    EXPECT_EQ(type->currentText(), QStringLiteral("WAV"));
    QStringList listed;
    for (int i = 0; i < format->count(); ++i)
        listed << format->itemText(i);
    EXPECT_EQ(listed, wavFormats);
    EXPECT_EQ(format->currentIndex(), 0);
    QTest::mouseClick(t.get<QPushButton>("Button1"), Qt::LeftButton);
    ASSERT_TRUE(t.toneFor(300));
    QTest::mouseClick(t.get<QPushButton>("Button3"), Qt::LeftButton);
    EXPECT_TRUE(t.home.readFile(QStringLiteral("audio/temprec.mp3")).startsWith("RIFF"));
}

// The appearance pages are open while the load still talks to the site: a
// colour picked, a style or transition typed, an option or box clicked
// meanwhile stay when the load comes to show the chart files.
TEST(LiveSettings, AppearanceChosenWhileTheLoadRunsIsKept)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    t.sv.on.chooseColor = [](const QColor &) -> std::optional<QColor> {
        return QColor(0x12, 0x34, 0x56);
    };
    OpenWithALateOptionRecord(t);
    QSignalSpy loaded(t.w.get(), &vlLiveSettings::loadFinished);
    const auto colour = [&](const char *name) {
        const QRegularExpression hex(QStringLiteral("#[0-9a-fA-F]{6}"));
        return hex.match(t.get<QWidget>(name)->styleSheet()).captured(0).toLower();
    };
    const struct
    {
        const char *page, *option, *box, *picker, *text, *typed;
    } pages[] = {
        {"S-Meter Appearance", "RadioButton2", "Picture7", "ColorPicker1", "ComboBox1", "Zigzag"},
        {"Log Stats Appearance", "RadioButton6_4", "Picture11_4", "ColorPicker2", "Combo3",
         "Zigzag"}};
    for (const auto &p : pages) {
        t.show(QLatin1String(p.page));
        // On the indicator: the button takes clicks on its indicator and caption only.
        auto *option = t.get<QRadioButton>(p.option);
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        ASSERT_TRUE(option->isChecked()) << p.page;
        QTest::mouseClick(t.get<QPushButton>(p.picker), Qt::LeftButton);
        ASSERT_EQ(colour(p.box), QStringLiteral("#123456")) << p.page;
        auto *text = t.get<QComboBox>(p.text);
        text->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([text] { return text->hasFocus(); }, kWaitMs)) << p.page;
        text->lineEdit()->selectAll();
        QTest::keyClicks(text->lineEdit(), QLatin1String(p.typed));
        ASSERT_EQ(text->currentText(), QLatin1String(p.typed)) << p.page;
    }
    t.show(QStringLiteral("Log Stats Appearance"));
    auto *pie3d = t.get<QCheckBox>("Check3");
    const bool pie3dChosen = !pie3d->isChecked();
    QTest::mouseClick(pie3d, Qt::LeftButton, {}, QPoint(6, pie3d->height() / 2));
    ASSERT_EQ(pie3d->isChecked(), pie3dChosen);
    ASSERT_TRUE(loaded.isEmpty()) << "chosen before the site answered";
    ASSERT_TRUE(loaded.wait(kWaitMs));
    for (const auto &p : pages) {
        EXPECT_TRUE(t.get<QRadioButton>(p.option)->isChecked()) << p.page;
        EXPECT_EQ(colour(p.box), QStringLiteral("#123456")) << p.page;
        EXPECT_EQ(colour(p.picker), QStringLiteral("#123456")) << p.page;
        EXPECT_EQ(t.get<QComboBox>(p.text)->currentText(), QLatin1String(p.typed)) << p.page;
        EXPECT_GE(t.get<QComboBox>(p.text)->count(), 3) << p.page << ": its list to pick from";
    }
    EXPECT_EQ(pie3d->isChecked(), pie3dChosen);
}

// A button the keyboard reached takes Enter as it takes Space; Enter in a
// page's box presses none.
TEST(LiveSettings, EnterPressesTheFocusedButtonOnly)
{
    for (const char *button : {"Button18", "Button17"}) {
        Live t;
        ASSERT_TRUE(t.site.up());
        ASSERT_TRUE(t.open());
        t.w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(t.w.get()));
        t.show(QStringLiteral("E-mail"));
        EXPECT_TRUE(velorin::testing::PressAtFocus(t.get<QLineEdit>("Text5")));
        EXPECT_TRUE(t.w->isVisible()) << "Enter in a box";
        EXPECT_TRUE(velorin::testing::PressAtFocus(t.get<QPushButton>(button)));
        EXPECT_FALSE(t.w->isVisible()) << button;
        EXPECT_EQ(t.w->result(),
                  int(QLatin1String(button) == "Button17" ? QDialog::Accepted : QDialog::Rejected))
            << button;
    }
}

// A new station's site holds no option record yet: the load goes on with
// the record the site starts with, says so in the status, and Save Option
// makes the record.
TEST(LiveSettings, NewStationWithoutOptionRecordLoadsWithDefaults)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    const QString record = QStringLiteral("templates/layout.txt");
    ASSERT_TRUE(QFile::remove(t.site.siteFile(QStringLiteral("w1aw"), record)));
    SaveSettingValue(QStringLiteral("Velorin"), QStringLiteral("Settings"),
                     QStringLiteral("UserNote"), QStringLiteral("QRV 20m"));
    SaveSettingValue(QStringLiteral("Velorin"), QStringLiteral("Settings"),
                     QStringLiteral("VoIPPort"), 5070);
    ASSERT_TRUE(t.open()) << t.told.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(t.told.isEmpty()) << t.told.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(t.get<QLabel>("Label6")->text(), NoSiteOptionsText);
    // The default record's boxes.
    EXPECT_EQ(t.get<QLineEdit>("Text4")->text(), QStringLiteral("5"));
    EXPECT_TRUE(t.get<QCheckBox>("Check8")->isChecked());
    EXPECT_TRUE(t.get<QCheckBox>("Check4")->isChecked());
    // The steps after the record ran.
    EXPECT_EQ(t.get<QLineEdit>("Text5")->text(), QStringLiteral("w1aw@example.org"));
    EXPECT_EQ(t.get<QLineEdit>("Text3")->text(), QStringLiteral("QRV 20m"));
    EXPECT_EQ(t.get<QLineEdit>("Text11")->text(), QStringLiteral("FN31pr"));
    EXPECT_EQ(t.get<QLineEdit>("Text2000")->text(), QStringLiteral("5070"));
    EXPECT_EQ(t.get<QComboBox>("Combo9")->count(), 3);
    ASSERT_TRUE(t.click("Button15"));
    EXPECT_EQ(t.readSite(record), QByteArray("W1AW|B|A|A|A|A|A|A||||||||\r\n"));
}

// The Audio Preferences page: the editor choice rules the player box, the
// picked editor replaces the path, and Save Options keeps the path even
// when the record cannot be written.
TEST(LiveSettings, AudioPreferencesPageByTheOperatorsClicks)
{
    Live t;
    globals().UseExternalAudioEditor = 1;
    globals().AudioSpectrum = true;
    globals().ExternalAudioEditorPath = QStringLiteral("/usr/bin/audacity");
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Audio Preferences"));
    auto *spectrum = t.get<QCheckBox>("Check11");
    auto *none = t.get<QRadioButton>("Option6");
    ASSERT_TRUE(spectrum && none);
    EXPECT_TRUE(t.get<QRadioButton>("Option7")->isChecked());
    EXPECT_TRUE(spectrum->isEnabled());
    // A choice is clicked on its mark: a wide button takes no press beside its caption.
    const auto choose = [](QRadioButton *b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    };
    choose(none);
    EXPECT_TRUE(none->isChecked());
    EXPECT_FALSE(spectrum->isEnabled());
    EXPECT_TRUE(spectrum->isChecked());
    choose(t.get<QRadioButton>("Option12"));
    EXPECT_TRUE(spectrum->isEnabled());

    const QString editor = t.home.file(QStringLiteral("wavosaur"));
    t.files = {editor};
    QTest::mouseClick(t.get<QPushButton>("Button50"), Qt::LeftButton);
    EXPECT_EQ(t.get<QLineEdit>("Text12")->text(), editor);
    // Cancelled, the dialog leaves the path as it is.
    QTest::mouseClick(t.get<QPushButton>("Button50"), Qt::LeftButton);
    EXPECT_EQ(t.get<QLineEdit>("Text12")->text(), editor);
    EXPECT_EQ(globals().ExternalAudioEditorPath, QStringLiteral("/usr/bin/audacity"));

    ASSERT_TRUE(t.click("Button47"));
    EXPECT_EQ(t.readSite(QStringLiteral("templates/layout.txt")),
              QByteArray("W1AW|B|A|B|A|A|A|A|0|-122.8|7|Y|w1aw@example.org|||\r\n"));
    EXPECT_EQ(globals().ExternalAudioEditorPath, editor);

    // No record: nothing goes up, the path is kept all the same.
    QFile::remove(t.site.siteFile(QStringLiteral("w1aw"), QStringLiteral("templates/layout.txt")));
    t.get<QLineEdit>("Text12")->setText(QStringLiteral("/opt/editor"));
    ASSERT_TRUE(t.click("Button47"));
    EXPECT_EQ(t.get<QLabel>("Label6")->text(), QStringLiteral("Error"));
    EXPECT_FALSE(QFile::exists(
        t.site.siteFile(QStringLiteral("w1aw"), QStringLiteral("templates/layout.txt"))));
    EXPECT_EQ(globals().ExternalAudioEditorPath, QStringLiteral("/opt/editor"));
}

// Tree: 13 groups with 12 children; a group node shows no page; the
// editing tools follow the Banner and About pages.
TEST(LiveSettings, TreeAndPages)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    auto *tree = t.get<QTreeWidget>("TreeV");
    int nodes = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++nodes;
    EXPECT_EQ(tree->topLevelItemCount(), 13);
    EXPECT_EQ(nodes, 25);
    // The pages as the window stacks them.
    int pages = 0;
    for (const QGroupBox *box : t.w->findChildren<QGroupBox *>())
        pages += qobject_cast<QStackedWidget *>(box->parentWidget()) ? 1 : 0;
    EXPECT_EQ(pages, 21);
    t.w->ShowSettingsFrame(QStringLiteral("Audio"));
    EXPECT_EQ(t.w->GetActiveFrameCaption(), QString());
    t.w->ShowSettingsFrame(QStringLiteral("Banner"));
    EXPECT_TRUE(t.get<QComboBox>("FontCombo")->isEnabled());
    t.w->ShowSettingsFrame(QStringLiteral("Audio Clips"));
    EXPECT_EQ(t.w->GetActiveFrameCaption(), QStringLiteral("Audio Clips"));
    EXPECT_FALSE(t.get<QComboBox>("FontCombo")->isEnabled());
}

// The page follows a node chosen with the keys as it follows a click.
TEST(LiveSettings, PageFollowsTheNodeChosenWithTheArrowKeys)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    auto *tree = t.get<QTreeWidget>("TreeV");
    t.w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t.w.get()));
    tree->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(t.w->GetActiveFrameCaption(), QStringLiteral("My Location"));
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Banner"));
    EXPECT_EQ(t.w->GetActiveFrameCaption(), QStringLiteral("Banner"));
    EXPECT_TRUE(t.get<QComboBox>("FontCombo")->isEnabled());
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_EQ(tree->currentItem()->text(0), QStringLiteral("Audio"));
    EXPECT_EQ(t.w->GetActiveFrameCaption(), QString()) << "a group shows no page";
    QTest::keyClick(tree, Qt::Key_Right);
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_EQ(tree->currentItem()->text(0), QStringLiteral("Clips"));
    EXPECT_EQ(t.w->GetActiveFrameCaption(), QStringLiteral("Audio Clips"));
    EXPECT_FALSE(t.get<QComboBox>("FontCombo")->isEnabled());
}

// Help on the VoIP page opens the window's topic; What's This? over its
// controls shows their texts of the program's topic file, before and after.
TEST(LiveSettings, HelpAndThePopupTexts)
{
    Live t;
    int helps = 0;
    t.sv.on.help = [&] { ++helps; };
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    const PopupTexts texts =
        PopupTexts::fromFile(PopupTextPath(FindHelpFolder(QCoreApplication::applicationDirPath())));
    t.w->ShowSettingsFrame(QStringLiteral("Audio VoIP"));
    auto *help = t.get<QPushButton>("Button60");
    const QString text = texts.text(QStringLiteral("vlLiveSettings"), QStringLiteral("Button60"));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(help->whatsThis(), text);
    help->click();
    EXPECT_EQ(helps, 1);
    EXPECT_EQ(help->whatsThis(), text);
    EXPECT_EQ(t.get<QCheckBox>("EnableVoIP")->whatsThis(),
              texts.text(QStringLiteral("vlLiveSettings"), QStringLiteral("EnableVoIP")));
    EXPECT_EQ(t.get<QSlider>("SliderIn")->whatsThis(),
              texts.text(QStringLiteral("vlLiveSettings"), QStringLiteral("SliderIn")));
    // A control without a text of its own (the status line) shows none.
    EXPECT_TRUE(t.get<QLabel>("Label6")->whatsThis().isEmpty());
}

// Every control of the window the operator sets has its pop-up text.
TEST(LiveSettings, EveryControlHasItsPopupText)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    const QStringList missing = velorin::testing::ControlsWithoutPopupText(
        *t.w, PopupTexts::fromFile(PopupTextPath(QString())));
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
    QFile file(QStringLiteral(":/help/VelorinText.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(velorin::testing::PopupTopicsWithoutControl(*t.w, QString::fromUtf8(file.readAll())),
              QStringList());
}

// The option record's writers: a missing record becomes the default one
// with the writer's field; a record that could not be read is never
// replaced; a "|" in a value is refused.
TEST(LiveSettings, LayoutWriters)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    const QString record = QStringLiteral("templates/layout.txt");

    // Save Maps changes fields 8 to 11 only, and saving again never grows it.
    t.get<QCheckBox>("Check8")->setChecked(false);
    t.get<QLineEdit>("Text4")->setText(QStringLiteral("9"));
    ASSERT_TRUE(t.click("Button43"));
    EXPECT_EQ(t.readSite(record), QByteArray("W1AW|B|A|A|A|A|A|A|0|0|9|Y|w1aw@example.org|||\r\n"));
    ASSERT_TRUE(t.click("Button43"));
    EXPECT_EQ(t.readSite(record), QByteArray("W1AW|B|A|A|A|A|A|A|0|0|9|Y|w1aw@example.org|||\r\n"));
    t.get<QLineEdit>("Text4")->setText(QStringLiteral("9|x"));
    ASSERT_TRUE(t.click("Button43"));
    EXPECT_TRUE(t.told.last().contains(QStringLiteral("\"|\"")));
    EXPECT_TRUE(t.readSite(record).contains("|9|Y|"));

    // Save E-mail: an address without "@" is refused while the box is ticked.
    t.get<QCheckBox>("Check10")->setChecked(true);
    t.get<QLineEdit>("Text5")->setText(QStringLiteral("none"));
    ASSERT_TRUE(t.click("Button46"));
    EXPECT_EQ(t.told.last(), QStringLiteral("Your Email address not found."));

    // No record on the site: Save Option writes the default with its field.
    QFile::remove(t.site.siteFile(QStringLiteral("w1aw"), record));
    t.get<QCheckBox>("Check4")->setChecked(false);
    ASSERT_TRUE(t.click("Button15"));
    EXPECT_EQ(t.readSite(record), QByteArray("W1AW|B|B|A|A|A|A|A||||||||\r\n"));
    // An error page is no missing record: nothing is written over it.
    QFile::remove(t.site.siteFile(QStringLiteral("w1aw"), record));
    t.site.setReplies({{QStringLiteral("/w1aw/templates/layout.txt"),
                        {Reply{500, "<html><body>Internal error</body></html>"}}}});
    ASSERT_TRUE(t.click("Button15"));
    EXPECT_FALSE(QFile::exists(t.site.siteFile(QStringLiteral("w1aw"), record)));
    // Save Options needs a record as well.
    ASSERT_TRUE(t.click("Button47"));
    EXPECT_FALSE(QFile::exists(t.site.siteFile(QStringLiteral("w1aw"), record)));
}

// Location fields go in order, each encoded; the privacy picture's limit.
TEST(LiveSettings, LocationAndPrivacy)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.get<QLineEdit>("Text2")->setText(QStringLiteral("New Town & Co"));
    const qsizetype before = t.site.requestsTo(QStringLiteral("/programs/orlimbupdate.php")).size();
    ASSERT_TRUE(t.click("Button49"));
    const QStringList sent =
        t.site.requestsTo(QStringLiteral("/programs/orlimbupdate.php")).mid(before);
    ASSERT_EQ(sent.size(), 8);
    QStringList fields;
    for (const QString &r : sent)
        fields << SitePeer::values(r).value(QStringLiteral("Field"));
    EXPECT_EQ(fields, (QStringList{"City", "County", "State", "Country", "Longitude", "Latitude",
                                   "Entity", "Grid"}));
    EXPECT_EQ(SitePeer::values(sent.at(0)).value(QStringLiteral("Data")),
              QStringLiteral("New Town & Co"));
    EXPECT_EQ(SitePeer::values(sent.at(4)).value(QStringLiteral("Data")),
              QStringLiteral("-72.727"));
    EXPECT_TRUE(sent.at(4).contains(QStringLiteral("%2D72%2E727")) ||
                sent.at(4).contains(QStringLiteral("-72.727")));

    // A picture that is no JPEG is refused; 200,000 bytes go up, 200,001 do not.
    t.home.writeFile(QStringLiteral("not.jpg"), "GIF89a not a jpeg at all");
    t.files = {t.home.file(QStringLiteral("not.jpg"))};
    ASSERT_TRUE(t.click("PushButton1"));
    EXPECT_TRUE(t.told.last().contains(QStringLiteral("no JPG")));
    EXPECT_FALSE(QFile::exists(t.home.file(QStringLiteral("html/privacyimage.jpg"))));
    for (const qint64 size : {qint64(200000), qint64(200001)}) {
        t.home.writeFile(QStringLiteral("p.jpg"), JpegOfSize(size));
        t.files = {t.home.file(QStringLiteral("p.jpg"))};
        t.told.clear();
        ASSERT_TRUE(t.click("PushButton1"));
        QFile::remove(
            t.site.siteFile(QStringLiteral("w1aw"), QStringLiteral("images/privacyimage.jpg")));
        t.get<QCheckBox>("Check12")->setChecked(true);
        ASSERT_TRUE(t.click("Button54"));
        const bool sentUp = QFile::exists(
            t.site.siteFile(QStringLiteral("w1aw"), QStringLiteral("images/privacyimage.jpg")));
        EXPECT_EQ(sentUp, size == 200000) << size;
        if (size > 200000)
            EXPECT_TRUE(t.told.contains(
                QStringLiteral("The Privacy Image file is too large to be uploaded (200K max).")));
    }
}

// Each upload of the Live Settings window says so in the status line:
// "Uploading..." while the file goes and "Done" once it went, before the
// next step of the road says what it does.
TEST(LiveSettings, EveryUploadShowsUploadingAndDone)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    auto *status = t.get<QLabel>("Label6");
    QImage gif(395, 60, QImage::Format_RGB32);
    gif.fill(Qt::blue);
    ASSERT_TRUE(gif.save(t.home.file(QStringLiteral("call.png")), "PNG"));
    t.home.writeFile(QStringLiteral("p.jpg"), JpegOfSize(5000));
    struct Road
    {
        const char *name;
        std::function<void()> prepare;
        const char *button;
    } roads[] = {
        {"privacy image",
         [&t] {
             t.files = {t.home.file(QStringLiteral("p.jpg"))};
             ASSERT_TRUE(t.click("PushButton1"));
             t.get<QCheckBox>("Check12")->setChecked(true);
         },
         "Button54"},
        {"text banner",
         [&t] {
             t.show(QStringLiteral("Banner"));
             t.get<HtmlEditor>("HtmlEditor2")
                 ->setDocumentHtml(QStringLiteral("<P align=center><B>W1AW</B></P>"));
         },
         "Button13"},
        {"picture banner",
         [&t] {
             QTest::mouseClick(t.get<QRadioButton>("Option11"), Qt::LeftButton);
             t.files = {t.home.file(QStringLiteral("call.png"))};
             ASSERT_TRUE(t.click("Button12"));
         },
         "Button13"},
    };
    for (const Road &r : roads) {
        SCOPED_TRACE(r.name);
        r.prepare();
        const QStringList shown = t.statusWhileClicking(r.button);
        EXPECT_EQ(shown.value(0), QStringLiteral("Uploading...")) << shown.join('|').toStdString();
        EXPECT_EQ(shown.value(shown.size() - 1), QStringLiteral("Done"))
            << shown.join('|').toStdString();
    }
    // Each upload says "Done" as it ends, before the road's next step (the
    // next upload, the layout's download) writes over it.
    QString atTheEnd;
    t.w->context().uploadFile(t.home.file(QStringLiteral("p.jpg")), QStringLiteral("images"),
                              [&](int result) {
                                  EXPECT_EQ(result, 0);
                                  atTheEnd = status->text();
                              });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !atTheEnd.isEmpty(); }, kWaitMs));
    EXPECT_EQ(atTheEnd, QStringLiteral("Done"));
    EXPECT_FALSE(t.readSite(QStringLiteral("images/privacyimage.jpg")).isEmpty());
    EXPECT_FALSE(t.readSite(QStringLiteral("images/call.png")).isEmpty());
}

// The option record's writers each name the record's upload in the status
// line their own way, and end with "Done".
TEST(LiveSettings, EachLayoutWriterNamesItsUpload)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    const struct
    {
        const char *button;
        const char *sending;
    } writers[] = {{"Button43", "Uploading"}, {"Button47", "Uploading..."}};
    for (const auto &writer : writers) {
        SCOPED_TRACE(writer.button);
        const QStringList shown = t.statusWhileClicking(writer.button);
        ASSERT_GE(shown.size(), 2) << shown.join('|').toStdString();
        EXPECT_EQ(shown.value(shown.size() - 2), QLatin1String(writer.sending))
            << shown.join('|').toStdString();
        EXPECT_EQ(shown.last(), QStringLiteral("Done"));
    }
}

// A text banner whose option record cannot be read: the page went up, the
// failure is reported and traced like the banner's other failures.
TEST(LiveSettings, ABannerWithoutItsRecordIsTraced)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Banner"));
    t.get<HtmlEditor>("HtmlEditor2")
        ->setDocumentHtml(QStringLiteral("<P align=center><B>W1AW</B></P>"));
    QFile::remove(t.site.siteFile(QStringLiteral("w1aw"), QStringLiteral("templates/layout.txt")));
    const velorin::testing::TraceCapture trace;
    ASSERT_TRUE(t.click("Button13"));
    EXPECT_FALSE(t.readSite(QStringLiteral("templates/call.htm")).isEmpty());
    EXPECT_EQ(trace.linesStartingWith({QLatin1String("Upload image error: ")}),
              QStringList{QStringLiteral("Upload image error: Get template failed")});
}

// Each download and read ends with the window's bar at nought, whatever the
// transfer showed on it.
TEST(LiveSettings, EveryDownloadLeavesTheBarAtNought)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    auto *bar = t.get<QProgressBar>("akProgressBar3");
    const QByteArray page = "<html><body>" + QByteArray(300000, 'x') + "</body></html>";
    t.writeSite(QStringLiteral("templates/call.htm"), page);
    t.writeSite(QStringLiteral("templates/bio.htm"), page);
    const struct
    {
        const char *page;
        const char *button;
    } roads[] = {{"Banner", "Button12"}, {"About", "Button5"}};
    for (const auto &r : roads) {
        SCOPED_TRACE(r.button);
        t.show(QLatin1String(r.page));
        int highest = 0;
        const QMetaObject::Connection seen = QObject::connect(
            bar, &QProgressBar::valueChanged, [&](int v) { highest = qMax(highest, v); });
        ASSERT_TRUE(t.click(r.button));
        QObject::disconnect(seen);
        EXPECT_GT(highest, 0) << "the transfer showed on the bar";
        EXPECT_EQ(bar->value(), 0);
    }
}

// Get Call and Get Bio Text bring the site's page into the editor; what the
// operator types there while the page comes stays, the page does not
// replace it.
TEST(LiveSettings, TextTypedWhileTheSitePageComesStays)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    const struct
    {
        const char *page;
        const char *button;
        const char *editor;
        const char *path;
        QByteArray body;
    } roads[] = {{"Banner", "Button12", "HtmlEditor2", "/w1aw/templates/call.htm",
                  "<html><head><style type=\"text/css\"> body {background-color: #FFFFFF; "
                  "font-family: \"DejaVu Sans\"; font-style: normal; font-size: 40px; "
                  "text-align: center; color: #000000; }</style></head><body><p>SITEPAGE</p></body>"
                  "</html>"},
                 {"About", "Button5", "HtmlEditor1", "/w1aw/templates/bio.htm", "<p>SITEPAGE</p>"}};
    for (const auto &r : roads) {
        SCOPED_TRACE(r.button);
        t.show(QLatin1String(r.page));
        t.site.setReplies({{QLatin1String(r.path), {SitePeer::Reply{200, r.body, -1, 2500}}}});
        auto *editor = t.get<HtmlEditor>(r.editor);
        editor->setDocumentHtml(QStringLiteral("<p>before</p>"));
        QTest::mouseClick(t.get<QPushButton>(r.button), Qt::LeftButton);
        ASSERT_TRUE(t.w->context().busy());
        editor->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([editor] { return editor->hasFocus(); }, kWaitMs));
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral(" K1ZZ"));
        ASSERT_TRUE(t.w->context().busy()) << "typed while the page came";
        ASSERT_TRUE(QTest::qWaitFor([&t] { return !t.w->context().busy(); }, kWaitMs));
        EXPECT_TRUE(editor->toPlainText().contains(QStringLiteral("K1ZZ")))
            << editor->toPlainText().toStdString();
        EXPECT_FALSE(editor->toPlainText().contains(QStringLiteral("SITEPAGE")));
    }
}

// Download Background brings the chosen background into the html folder and
// says so; a background the service does not have is an internet error.
TEST(LiveSettings, DownloadBackgroundTellsWhereTheFileWent)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Banner"));
    const struct
    {
        const char *option;
        const char *file;
        int status;
        const char *told;
    } cases[] = {
        {"Option2", "callbackground.jpg", 200,
         "The file callbackground.jpg has been downloaded to the Velorin html folder."},
        {"Option1", "callbackground.psd", 200,
         "The file callbackground.psd has been downloaded to the Velorin html folder."},
        {"Option2", "callbackground.jpg", 404, "Velorin Internet error: Download file failed."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        QFile::remove(t.home.file(QStringLiteral("html/") + QLatin1String(c.file)));
        t.site.setReplies({{QStringLiteral("/images/") + QLatin1String(c.file),
                            {SitePeer::Reply{c.status, "background bytes"}}}});
        QTest::mouseClick(t.get<QRadioButton>(c.option), Qt::LeftButton);
        t.told.clear();
        ASSERT_TRUE(t.click("Button21"));
        ASSERT_TRUE(QTest::qWaitFor([&t] { return !t.told.isEmpty(); }, kWaitMs));
        EXPECT_EQ(t.told.first(), QLatin1String(c.told));
        EXPECT_EQ(QFile::exists(t.home.file(QStringLiteral("html/") + QLatin1String(c.file))),
                  c.status == 200);
    }
}

// Save Call that cannot go: no GIF chosen in GIF mode, or an FTP server that
// refuses the page or the picture; the site's layout stays as it was.
TEST(LiveSettings, SaveCallTellsWhyNothingWent)
{
    const struct
    {
        bool gif;
        bool chooseGif;
        bool ftpDown;
        const char *told;
        int icon;
    } cases[] = {{true, false, false, "Call image file not specified.", int(QMessageBox::Warning)},
                 {true, true, true, "Velorin Internet error: Upload call.gif failed.", -1},
                 {false, false, true, "Velorin Internet error: Upload call failed.", -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.told);
        Live t;
        ASSERT_TRUE(c.gif ? t.openOnGifBanner() : (t.site.up() && t.open()));
        const QByteArray layout = t.readSite(QStringLiteral("templates/layout.txt"));
        if (!c.gif) {
            t.show(QStringLiteral("Banner"));
            t.get<HtmlEditor>("HtmlEditor2")
                ->setDocumentHtml(QStringLiteral("<P align=left><FONT face=\"DejaVu Sans\" "
                                                 "color=#000000 size=5>W1AW</FONT></P>"));
        }
        if (c.chooseGif) {
            ASSERT_TRUE(t.chooseGif(QStringLiteral("call.gif")));
            ASSERT_TRUE(t.click("Button12"));
        }
        if (c.ftpDown) {
            SiteAccess broken = t.w->client().access();
            broken.ftp.host = QStringLiteral("127.0.0.1:1");
            t.w->client().setAccess(broken);
        }
        t.told.clear();
        t.toldIcons.clear();
        ASSERT_TRUE(t.click("Button13"));
        ASSERT_TRUE(QTest::qWaitFor([&t] { return !t.told.isEmpty(); }, kWaitMs));
        EXPECT_EQ(t.told.first(), QLatin1String(c.told));
        if (c.icon >= 0)
            EXPECT_EQ(t.toldIcons.value(0), c.icon);
        EXPECT_EQ(t.readSite(QStringLiteral("templates/layout.txt")), layout);
    }
}

// Save Stats: with no statistics the plain box says so and a damaged working
// copy is the template again; a failed upload is told with the information
// icon.
TEST(LiveSettings, SaveStatsTellsItsOutcomeInItsOwnBox)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Log Stats Appearance"));
    const QString copy = t.home.file(QStringLiteral("html/stats_init.php"));
    t.home.writeFile(QStringLiteral("html/stats_init.php"), "damaged");
    QFile shipped(QStringLiteral(VELORIN_BINARY_DIR "/main/CleanDB/stats_init.php"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray original = shipped.readAll();
    t.told.clear();
    t.toldIcons.clear();
    ASSERT_TRUE(t.click("Button37"));
    EXPECT_EQ(t.told.value(0),
              QStringLiteral("Log stats not found.  Please open Stats Data and Make Stats."));
    EXPECT_EQ(t.toldIcons.value(0), int(QMessageBox::NoIcon));
    QFile working(copy);
    ASSERT_TRUE(working.open(QIODevice::ReadOnly));
    EXPECT_EQ(working.readAll(), original) << "the damaged copy is the template again";
    working.close();

    for (int kind = 3; kind <= 5; ++kind)
        ASSERT_TRUE(t.w->context().db->addStat(
            LogStatRow{0, QStringLiteral("20M"), StatsRow{QStringLiteral("20M"), 100, 0, kind}}));
    SiteAccess broken = t.w->client().access();
    broken.ftp.host = QStringLiteral("127.0.0.1:1");
    t.w->client().setAccess(broken);
    t.told.clear();
    t.toldIcons.clear();
    ASSERT_TRUE(t.click("Button37"));
    EXPECT_EQ(t.told, QStringList{QStringLiteral("Upload Log Stats failed, error 1")});
    EXPECT_EQ(t.toldIcons.value(0), int(QMessageBox::Information));
}

// Banner: Save Call puts the page and the banner kind on the site; Get Call
// brings it back into the editor; a GIF that is no picture is refused.
TEST(LiveSettings, BannerSavedAndFetched)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Banner"));
    ASSERT_TRUE(t.click("Button13"));
    EXPECT_EQ(t.told.last(), QStringLiteral("Please use Get Call first."));
    auto *editor = t.get<HtmlEditor>("HtmlEditor2");
    editor->setDocumentHtml(QStringLiteral("<P align=center><FONT face=\"DejaVu Sans\" "
                                           "color=#000000 size=5><B>W1AW</B></FONT></P>"));
    t.get<QCheckBox>("Check1")->setChecked(true);
    ASSERT_TRUE(t.click("Button13"));
    const QByteArray page = t.readSite(QStringLiteral("templates/call.htm"));
    EXPECT_TRUE(page.contains("text-align: center; ")) << page.constData();
    EXPECT_TRUE(page.contains("font-weight: bold; "));
    EXPECT_TRUE(page.contains("font-size: 40px; "));
    EXPECT_TRUE(page.contains("background-color: transparent; "));
    EXPECT_TRUE(t.readSite(QStringLiteral("templates/layout.txt")).startsWith("W1AW|A|"));

    editor->setDocumentHtml(QStringLiteral("nothing"));
    t.get<QCheckBox>("Check1")->setChecked(false);
    ASSERT_TRUE(t.click("Button12"));
    EXPECT_TRUE(t.get<QCheckBox>("Check1")->isChecked());
    EXPECT_TRUE(editor->documentHtml().contains(QStringLiteral("<STRONG>W1AW</STRONG>")))
        << editor->documentHtml().toStdString();
    EXPECT_TRUE(editor->documentHtml().startsWith(QStringLiteral("<P align=center>")));

    // GIF mode: the picture goes to images/ and the record says "B".
    QTest::mouseClick(t.get<QRadioButton>("Option11"), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(t.home.file(QStringLiteral("html/msg.htm"))));
    t.home.writeFile(QStringLiteral("fake.gif"), "this is text, no picture");
    t.files = {t.home.file(QStringLiteral("fake.gif"))};
    ASSERT_TRUE(t.click("Button12"));
    ASSERT_TRUE(t.click("Button13"));
    EXPECT_TRUE(t.told.last().contains(QStringLiteral("no picture")));
    QImage gif(395, 60, QImage::Format_RGB32);
    gif.fill(Qt::blue);
    ASSERT_TRUE(gif.save(t.home.file(QStringLiteral("call.png")), "PNG"));
    t.files = {t.home.file(QStringLiteral("call.png"))};
    ASSERT_TRUE(t.click("Button12"));
    ASSERT_TRUE(t.click("Button13"));
    EXPECT_FALSE(t.readSite(QStringLiteral("images/call.png")).isEmpty());
    EXPECT_TRUE(t.readSite(QStringLiteral("templates/layout.txt")).startsWith("W1AW|B|"));
}

// Get Call of a banner page written by another hand: the colour is its
// first seven characters even when no ";" follows it.
TEST(LiveSettings, GetCallReadsAColourThatEndsThePage)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Banner"));
    t.writeSite(QStringLiteral("templates/call.htm"),
                "<html><head><style type=\"text/css\"> body {background-color: #FFFFFF; "
                "font-family: \"DejaVu Sans\"; font-size: 40px; text-align: center; "
                "color: #FF0000}</style></head><body><p>W1AW</p></body></html>");
    t.told.clear();
    ASSERT_TRUE(t.click("Button12"));
    EXPECT_TRUE(t.told.isEmpty()) << t.told.join('\n').toStdString();
    const QString html = t.get<HtmlEditor>("HtmlEditor2")->documentHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("#ff0000"), Qt::CaseInsensitive))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("W1AW")));
}

// Get Call in GIF mode shows each GIF chosen, the second one too: call.htm
// is written again under the same name.
TEST(LiveSettings, EachGifChosenIsPreviewed)
{
    Live t;
    ASSERT_TRUE(t.openOnGifBanner());
    auto *preview = t.get<QTextBrowser>("WebBrowser2");
    for (const char *name : {"first.gif", "second.gif", "first.gif"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(t.chooseGif(QLatin1String(name)));
        ASSERT_TRUE(t.click("Button12"));
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return preview->toHtml().contains(QLatin1String(name));
        })) << preview->toHtml().toStdString();
    }
}

// Get Call in GIF mode whose preview page cannot be written says so.
TEST(LiveSettings, AGifPreviewThatCannotBeWrittenIsTold)
{
    Live t;
    ASSERT_TRUE(t.openOnGifBanner());
    // A folder where the page goes: no file can take its name.
    ASSERT_TRUE(QDir().mkpath(t.home.file(QStringLiteral("html/call.htm/x"))));
    ASSERT_TRUE(t.chooseGif(QStringLiteral("call.gif")));
    t.told.clear();
    t.toldIcons.clear();
    const velorin::testing::TraceCapture trace;
    ASSERT_TRUE(t.click("Button12"));
    EXPECT_EQ(t.told,
              QStringList{QStringLiteral(
                  "Velorin has encountered an error.  Please contact Velorin tech support.")});
    EXPECT_EQ(t.toldIcons.value(0), int(QMessageBox::Warning));
    EXPECT_EQ(trace.linesStartingWith({QLatin1String("Get Call: the preview page")}).size(), 1);
}

// Biography: the BODY wrapper, the picture's source rewritten and the
// picture sent; a failed upload keeps the change pending.
TEST(LiveSettings, BiographyWithAPicture)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("About"));
    QImage photo(32, 32, QImage::Format_RGB32);
    photo.fill(Qt::red);
    ASSERT_TRUE(photo.save(t.home.file(QStringLiteral("my dog.jpg")), "JPG"));
    auto *editor = t.get<HtmlEditor>("HtmlEditor1");
    EXPECT_FALSE(t.w->bioChanged());
    // Words of the text that look like a background colour stay words.
    editor->setDocumentHtml(QStringLiteral(
        "<p>BACKGROUND-COLOR: #1 Hello <span style=\"background-color:#ffff00\">x</span></p>"));
    // A cancelled colour dialog paints nothing.
    editor->selectAll();
    const QString plain = editor->documentHtml();
    t.w->findChild<QAction *>(QStringLiteral("ForeColor"))->trigger();
    EXPECT_EQ(editor->documentHtml(), plain);
    editor->moveCursor(QTextCursor::Start);
    editor->insertImageFile(t.home.file(QStringLiteral("my dog.jpg")));
    EXPECT_TRUE(t.w->bioChanged());
    t.get<QCheckBox>("Check2")->setChecked(true);
    // The page, then its picture: the status line says "Uploading..." while
    // the picture goes, once the page is on the site.
    auto *status = t.get<QLabel>("Label6");
    const QString page =
        t.site.siteFile(QStringLiteral("w1aw"), QStringLiteral("templates/bio.htm"));
    const QString picture =
        t.site.siteFile(QStringLiteral("w1aw"), QStringLiteral("images/my dog.jpg"));
    QStringList whilePictureGoes;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QFileInfo::exists(page) && !QFileInfo::exists(picture) &&
            (whilePictureGoes.isEmpty() || whilePictureGoes.last() != status->text()))
            whilePictureGoes << status->text();
    });
    watch.start(0);
    ASSERT_TRUE(t.click("Button6"));
    watch.stop();
    EXPECT_EQ(whilePictureGoes, QStringList{QStringLiteral("Uploading...")});
    EXPECT_EQ(status->text(), QStringLiteral("Done"));
    const QByteArray bio = t.readSite(QStringLiteral("templates/bio.htm"));
    EXPECT_TRUE(bio.startsWith("<BODY style=\"BACKGROUND-COLOR: transparent\">\r\n"))
        << bio.constData();
    EXPECT_TRUE(bio.endsWith("</BODY>\r\n"));
    EXPECT_TRUE(bio.contains("BACKGROUND-COLOR: #1 Hello")) << bio.constData();
    EXPECT_FALSE(bio.contains("#FFFF00")) << bio.constData();
    EXPECT_TRUE(bio.contains(
        ("src=\"https://" + t.site.webHost() + "/w1aw/images/my%20dog.jpg\"").toUtf8()))
        << bio.constData();
    EXPECT_FALSE(t.readSite(QStringLiteral("images/my dog.jpg")).isEmpty());
    EXPECT_FALSE(t.w->bioChanged());

    // Get Bio Text brings the page back with the box ticked.
    t.get<QCheckBox>("Check2")->setChecked(false);
    ASSERT_TRUE(t.click("Button5"));
    EXPECT_TRUE(t.get<QCheckBox>("Check2")->isChecked());
    EXPECT_FALSE(t.w->bioChanged());

    // A failed upload leaves BioChanged set, so OK asks.
    editor->setDocumentHtml(QStringLiteral("<p>Changed</p>"));
    SiteAccess broken = t.w->client().access();
    broken.ftp.host = QStringLiteral("127.0.0.1:1");
    t.w->client().setAccess(broken);
    ASSERT_TRUE(t.click("Button6"));
    EXPECT_TRUE(t.w->bioChanged());
    EXPECT_TRUE(t.told.last().contains(QStringLiteral("Upload to host failed")));
}

namespace {

// Each photo added to the album through the page's Add button.
void AddPhotos(Live &t, std::initializer_list<const char *> names)
{
    QImage photo(32, 24, QImage::Format_RGB32);
    photo.fill(Qt::green);
    for (const char *name : names) {
        ASSERT_TRUE(photo.save(t.home.file(QLatin1String(name)), "JPG"));
        t.files = {t.home.file(QLatin1String(name))};
        ASSERT_TRUE(t.click("Button31"));
    }
}

// The Photos page over an album of `count` photos written to the table.
void OpenAlbumOf(Live &t, int count)
{
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Photos"));
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(t.w->database()->addSlide(
            {QStringLiteral("/p/%1.jpg").arg(i), QStringLiteral("photo %1").arg(i), QString(), i}));
}

} // namespace

// Photos: add, move, delete, renumber, save to the site and read back.
TEST(LiveSettings, PhotoAlbum)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Photos"));
    AddPhotos(t, {"a.jpg", "b.jpg", "c.jpg"});
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(t.w->albumChanged());
    const auto order = [&] {
        QStringList out;
        for (const SlideRow &r : t.w->database()->slideRows())
            out << r.description + QLatin1Char('@') + QString::number(r.photoOrder);
        return out;
    };
    EXPECT_EQ(order(), (QStringList{"a.jpg@0", "b.jpg@1", "c.jpg@2"}));
    auto *grid = t.get<QTableView>("TDBGrid2");
    grid->selectRow(2);
    ASSERT_TRUE(t.click("Button33"));
    EXPECT_EQ(order(), (QStringList{"a.jpg@0", "c.jpg@1", "b.jpg@2"}));
    grid->selectRow(0);
    ASSERT_TRUE(t.click("Button33")); // the first moves nowhere
    EXPECT_EQ(order(), (QStringList{"a.jpg@0", "c.jpg@1", "b.jpg@2"}));
    grid->selectRow(0);
    t.answers = {QMessageBox::Ok};
    QTest::keyClick(t.w.get(), Qt::Key_Delete);
    EXPECT_EQ(t.asked.last(), QStringLiteral("Delete selected photo?"));
    EXPECT_EQ(order(), (QStringList{"c.jpg@0", "b.jpg@1"}));

    t.answers = {QMessageBox::Yes};
    ASSERT_TRUE(t.click("Button29"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t.w->context().busy(); }, kWaitMs));
    EXPECT_FALSE(t.w->albumChanged());
    EXPECT_FALSE(t.readSite(QStringLiteral("photos/c.jpg")).isEmpty());
    EXPECT_TRUE(t.readSite(QStringLiteral("templates/pix.xml")).contains("photos/b.jpg"));
    // Read back from the site: site paths, in album order.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<SlideRow> rows = t.w->database()->slideRows();
            return rows.size() == 2 && rows.first().imageUrl == QLatin1String("photos/c.jpg");
        },
        kWaitMs));
}

// The transition list opens under the clicked Transition cell; a
// double-click stores the name as listed and is a change of the album.
TEST(LiveSettings, TheTransitionListWritesTheCellUnderIt)
{
    Live t;
    OpenAlbumOf(t, 2);
    if (HasFatalFailure())
        return;
    PlaylistDatabase &db = *t.w->database();
    ASSERT_FALSE(t.w->albumChanged());
    auto *grid = t.get<QTableView>("TDBGrid2");
    auto *list = t.get<QListWidget>("List1");
    QSqlTableModel *m = db.slides();
    const int column = m->fieldIndex(QStringLiteral("Transition"));
    const QModelIndex cell = m->index(1, column);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, kWaitMs));
    const QPoint cellBelow =
        grid->viewport()->mapTo(list->parentWidget(), grid->visualRect(cell).bottomLeft());
    EXPECT_EQ(list->pos(), cellBelow);
    QListWidgetItem *fade = list->findItems(QStringLiteral("Fade to black"), Qt::MatchExactly)[0];
    const QPoint item = list->visualItemRect(fade).center();
    velorin::testing::DoubleClick(list->viewport(), Qt::LeftButton, item);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }, kWaitMs));
    EXPECT_EQ(db.slideRows().at(1).transition, QStringLiteral("Fade to black"));
    EXPECT_EQ(db.slideRows().at(0).transition, QString());
    EXPECT_TRUE(t.w->albumChanged());
}

// A middle button's double click on a transition writes no cell.
TEST(LiveSettings, AMiddleDoubleClickOnATransitionWritesNothing)
{
    Live t;
    OpenAlbumOf(t, 2);
    if (HasFatalFailure())
        return;
    PlaylistDatabase &db = *t.w->database();
    auto *grid = t.get<QTableView>("TDBGrid2");
    auto *list = t.get<QListWidget>("List1");
    const QModelIndex cell = db.slides()->index(1, db.slides()->fieldIndex("Transition"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, kWaitMs));
    QListWidgetItem *fade = list->findItems(QStringLiteral("Fade to black"), Qt::MatchExactly)[0];
    const QPoint item = list->visualItemRect(fade).center();
    velorin::testing::DoubleClick(list->viewport(), Qt::MiddleButton, item);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(db.slideRows().at(1).transition, QString());
    EXPECT_FALSE(t.w->albumChanged());
}

// A save that ran to its end leaves the grid on its first photo, also when
// the album cannot be read back from the site afterwards.
TEST(LiveSettings, ASavedAlbumStandsOnItsFirstPhoto)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Photos"));
    // Photos already on the site: only the album file goes up.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(t.w->database()->addSlide({QStringLiteral("photos/%1.jpg").arg(i),
                                               QStringLiteral("photo %1").arg(i), QString(), i}));
    auto *grid = t.get<QTableView>("TDBGrid2");
    grid->selectRow(2);
    t.site.setReplies({{QStringLiteral("/w1aw/templates/pix.xml"), {SitePeer::Reply{500}}}});
    QString reported;
    t.sv.on.internetError = [&](const QString &what, QLabel *) { reported = what; };
    t.answers = {QMessageBox::No};
    ASSERT_TRUE(t.click("Button29"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reported.isEmpty(); }, kWaitMs));
    EXPECT_EQ(reported, QStringLiteral("Couldn't download pix.xml from site"));
    EXPECT_TRUE(t.readSite(QStringLiteral("templates/pix.xml")).contains("photos/2.jpg"));
    EXPECT_EQ(grid->currentIndex().row(), 0);
}

// A failed album upload ends as every upload does, "Done" with the bar at
// 0, before the internet-error report.
TEST(LiveSettings, AFailedAlbumUploadEndsAsEveryUploadDoes)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Photos"));
    AddPhotos(t, {"a.jpg"});
    if (HasFatalFailure())
        return;
    SiteAccess broken = t.w->client().access();
    broken.ftp.host = QStringLiteral("127.0.0.1:1");
    t.w->client().setAccess(broken);
    QString reported, statusThen;
    int barThen = -1;
    t.sv.on.internetError = [&](const QString &what, QLabel *status) {
        reported = what;
        statusThen = status ? status->text() : QString();
        barThen = t.get<QProgressBar>("akProgressBar3")->value();
    };
    t.answers = {QMessageBox::Yes};
    ASSERT_TRUE(t.click("Button29"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reported.isEmpty(); }, kWaitMs));
    EXPECT_EQ(reported, QStringLiteral("upload xml album to host failed"));
    EXPECT_EQ(statusThen, QStringLiteral("Done"));
    EXPECT_EQ(barThen, 0);
}

// The program's own internet-error report: "VelorinLive Error" once its box
// is closed, unless the failed action wrote its own ending after the report.
TEST(LiveSettings, TheInternetErrorBoxLeavesTheFailedActionsOwnEnding)
{
    const struct
    {
        const char *what;
        std::function<void(Live &)> setUp;
        const char *button;
        const char *status;
    } cases[] = {
        {"playlist error page",
         [](Live &t) {
             t.show(QStringLiteral("Audio Clips"));
             t.site.setReplies({{QStringLiteral("/w1aw/audioPlayer.xml"),
                                 {SitePeer::Reply{200, "<html><body>Maintenance</body></html>"}}}});
         },
         "Button22", "Error"},
        {"album upload fails",
         [](Live &t) {
             t.show(QStringLiteral("Photos"));
             AddPhotos(t, {"a.jpg"});
             SiteAccess broken = t.w->client().access();
             broken.ftp.host = QStringLiteral("127.0.0.1:1");
             t.w->client().setAccess(broken);
             t.answers = {QMessageBox::Yes};
         },
         "Button29", "VelorinLive Error"},
    };
    for (const auto &c : cases) {
        Live t;
        ASSERT_TRUE(t.site.up());
        ASSERT_TRUE(t.open());
        t.w->show();
        t.sv.on.internetError = [&t](const QString &what, QLabel *status) {
            ReportInternetError(t.w.get(), status, what);
        };
        c.setUp(t);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(t.click(c.button)) << c.what;
        QPointer<QMessageBox> box;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                box = t.w->findChild<QMessageBox *>(QStringLiteral("InternetError"));
                return box && box->isVisible();
            },
            kWaitMs))
            << c.what;
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !box || !box->isVisible(); }, kWaitMs));
        EXPECT_EQ(t.get<QLabel>("Label6")->text(), QLatin1String(c.status)) << c.what;
    }
}

namespace {

// Whether the busy pointer is up each time the grid is read again.
// An album longer than the grid reads at once: the photo added, and the
// photo moved, stay the selected ones.
TEST(LiveSettings, LongAlbumKeepsTheSelectedPhoto)
{
    Live t;
    OpenAlbumOf(t, 320);
    if (HasFatalFailure())
        return;
    PlaylistDatabase &db = *t.w->database();
    auto *grid = t.get<QTableView>("TDBGrid2");
    const auto selected = [&] {
        const QModelIndexList rows = grid->selectionModel()->selectedRows();
        return rows.size() == 1
                   ? db.slides()->record(rows.first().row()).value("Description").toString()
                   : QStringLiteral("(%1 rows)").arg(rows.size());
    };
    AddPhotos(t, {"new.jpg"});
    if (HasFatalFailure())
        return;
    EXPECT_EQ(selected(), QStringLiteral("new.jpg"));
    ASSERT_TRUE(t.click("Button33"));
    EXPECT_EQ(selected(), QStringLiteral("new.jpg"));
    EXPECT_EQ(db.slideRows().at(319).description, QStringLiteral("new.jpg"));
    EXPECT_EQ(db.slideRows().at(320).description, QStringLiteral("photo 319"));
}

// Delete acts by the page in view wherever the focus is on the window: the
// grid the operator picked the row in, a button beside it, a cell being
// edited.
TEST(LiveSettings, DeleteActsWhereverTheFocusIs)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Photos"));
    AddPhotos(t, {"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    if (HasFatalFailure())
        return;
    QApplication::setActiveWindow(t.w.get());
    auto *grid = t.get<QTableView>("TDBGrid2");
    const std::pair<const char *, std::function<QWidget *()>> cases[] = {
        {"grid", [&]() -> QWidget * { return grid; }},
        {"button", [&] { return t.get("Button31"); }},
        {"cell editor",
         [&]() -> QWidget * {
             const int description = t.w->database()->slides()->fieldIndex("Description");
             grid->edit(grid->model()->index(0, description));
             return grid->findChild<QLineEdit *>();
         }},
    };
    for (const auto &[what, focus] : cases) {
        SCOPED_TRACE(what);
        const qsizetype before = t.w->database()->slideRows().size();
        grid->selectRow(0);
        QWidget *at = focus();
        ASSERT_TRUE(at);
        at->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return at->hasFocus(); }, kWaitMs));
        t.asked.clear();
        t.answers = {QMessageBox::Ok};
        QTest::keyClick(at, Qt::Key_Delete);
        EXPECT_EQ(t.asked, QStringList{QStringLiteral("Delete selected photo?")});
        EXPECT_EQ(t.w->database()->slideRows().size(), before - 1);
    }
}

// The load (also one stopped at the option record or without one), a
// playlist read and a save move the clip, photo and statistics grids to
// their first row without selecting it: Delete then asks about no row the
// operator did not pick, and the page's own Delete says none is selected.
TEST(LiveSettings, GridsOpenOnTheirFirstRowWithNothingSelected)
{
    // How the load ends: the album read from the site, the stop at a site
    // that does not answer, or a new station's site without option record
    // (the last two show the album kept on this machine).
    enum class Load { Site, Stopped, NewSite };
    const struct
    {
        const char *name, *page, *grid, *button, *none;
        bool saveFirst; // Save Playlist first: its end and the read after it
        Load load;
    } cases[] = {
        {"photos of the load", "Photos", "TDBGrid2", "Button32", "No photos selected.", false,
         Load::Site},
        {"photos of a stopped load", "Photos", "TDBGrid2", "Button32", "No photos selected.", false,
         Load::Stopped},
        {"photos of a new station's load", "Photos", "TDBGrid2", "Button32", "No photos selected.",
         false, Load::NewSite},
        {"clips of the load", "Audio Clips", "TDBGrid1", "Button25", "No clips selected.", false,
         Load::Site},
        {"clips read back after a save", "Audio Clips", "TDBGrid1", "Button25",
         "No clips selected.", true, Load::Site},
        {"statistics of the load", "Log Stats Data", "TDBGrid3", "Button38", "No stats selected.",
         false, Load::Site},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Live t;
        ASSERT_TRUE(t.site.up());
        t.writeSite(QStringLiteral("templates/pix.xml"),
                    "<slideshow><slide><image url='photos/a.jpg' duration='6' /><draw_text>"
                    "<text>1</text><text>Mast</text></draw_text></slide><slide><image "
                    "url='photos/b.jpg' duration='6' /><draw_text><text>2</text><text>Shack"
                    "</text></draw_text></slide><control /></slideshow>");
        {
            PlaylistDatabase db(t.home.file(QStringLiteral("Databases/playlist.db")));
            ASSERT_TRUE(db.replaceClips(
                {{QStringLiteral("DL1X"), QStringLiteral("W1AW"), QStringLiteral("Pileup"),
                  t.site.webHost(), QStringLiteral("audio/old.mp3")},
                 {QStringLiteral("K1ABC"), QStringLiteral("W1AW"), QStringLiteral("Contest"),
                  t.site.webHost(), QStringLiteral("audio/new.mp3")}}));
            ASSERT_TRUE(db.replaceSlides(
                {{QStringLiteral("photos/a.jpg"), QStringLiteral("Mast"), QString(), 0},
                 {QStringLiteral("photos/b.jpg"), QStringLiteral("Shack"), QString(), 1}}));
            ASSERT_TRUE(db.replaceStats(
                {LogStatRow{0, QStringLiteral("20M"), StatsRow{QStringLiteral("20M"), 50, 0, 3}},
                 LogStatRow{0, QStringLiteral("40M"), StatsRow{QStringLiteral("40M"), 50, 0, 3}}}));
        }
        if (c.load == Load::Stopped) {
            SilenceTheOptionRecord(t);
            ASSERT_FALSE(t.open());
        } else {
            if (c.load == Load::NewSite)
                ASSERT_TRUE(QFile::remove(t.site.siteFile(QStringLiteral("w1aw"),
                                                          QStringLiteral("templates/layout.txt"))));
            ASSERT_TRUE(t.open());
        }
        QApplication::setActiveWindow(t.w.get());
        t.show(QLatin1String(c.page));
        auto *grid = t.get<QTableView>(c.grid);
        ASSERT_TRUE(grid);
        const auto rows = [&] { return grid->model()->rowCount(); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return rows() == 2; }, kWaitMs)) << rows();
        if (c.saveFirst) {
            ASSERT_TRUE(t.click("Button23"));
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return !t.w->context().busy() && t.get<QLabel>("Label6")->text() == "Done"; },
                kWaitMs));
            ASSERT_EQ(rows(), 2);
        }
        EXPECT_EQ(grid->currentIndex().row(), 0);
        EXPECT_TRUE(grid->selectionModel()->selectedRows().isEmpty());

        grid->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, kWaitMs));
        t.asked.clear();
        t.told.clear();
        t.answers = {QMessageBox::Ok};
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_TRUE(t.asked.isEmpty()) << t.asked.join('|').toStdString();
        EXPECT_TRUE(t.told.isEmpty()) << t.told.join('|').toStdString();
        EXPECT_EQ(rows(), 2);

        ASSERT_TRUE(t.click(c.button));
        EXPECT_TRUE(t.asked.isEmpty()) << t.asked.join('|').toStdString();
        EXPECT_EQ(t.told, QStringList{QLatin1String(c.none)});
        EXPECT_EQ(rows(), 2);
    }
}

struct BusyAtGridReset
{
    explicit BusyAtGridReset(QTableView *grid)
        : watch(QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid, [this] {
              seen << (QApplication::overrideCursor() &&
                       QApplication::overrideCursor()->shape() == Qt::WaitCursor);
          }))
    {}
    // The grid outlives the watch: later resets must not reach a gone list.
    ~BusyAtGridReset() { QObject::disconnect(watch); }
    BusyAtGridReset(const BusyAtGridReset &) = delete;
    BusyAtGridReset &operator=(const BusyAtGridReset &) = delete;
    bool allBusy() const { return !seen.isEmpty() && !seen.contains(false); }
    QList<bool> seen;
    QMetaObject::Connection watch;
};

} // namespace

// Moving and deleting photos and deleting clips show the busy pointer
// until the grid is read again, and give the pointer back after.
TEST(LiveSettings, RowCommandsShowTheBusyPointer)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Photos"));
    AddPhotos(t, {"a.jpg", "b.jpg"});
    if (HasFatalFailure())
        return;
    auto *photos = t.get<QTableView>("TDBGrid2");
    {
        const BusyAtGridReset busy(photos);
        photos->selectRow(1);
        ASSERT_TRUE(t.click("Button33"));
        EXPECT_TRUE(busy.allBusy()) << "move";
    }
    EXPECT_FALSE(QApplication::overrideCursor());
    {
        const BusyAtGridReset busy(photos);
        photos->selectRow(0);
        t.answers = {QMessageBox::Ok};
        QTest::keyClick(t.w.get(), Qt::Key_Delete);
        ASSERT_EQ(t.w->database()->slideRows().size(), 1);
        EXPECT_TRUE(busy.allBusy()) << "photo deletion";
    }
    EXPECT_FALSE(QApplication::overrideCursor());

    t.show(QStringLiteral("Audio Clips"));
    t.w->database()->replaceClips(
        {{QStringLiteral("DL1X"), QStringLiteral("W1AW"), QStringLiteral("old"), t.site.webHost(),
          QStringLiteral("audio/old.mp3")}});
    auto *clips = t.get<QTableView>("TDBGrid1");
    {
        const BusyAtGridReset busy(clips);
        clips->selectRow(0);
        t.answers = {QMessageBox::Ok};
        ASSERT_TRUE(t.click("Button25"));
        ASSERT_TRUE(t.w->database()->clipRows().isEmpty());
        EXPECT_TRUE(busy.allBusy()) << "clip deletion";
    }
    EXPECT_FALSE(QApplication::overrideCursor());
}

// A deletion answered OK by the Delete button leaves the focus in the grid,
// so the Delete key goes on from there; Cancel leaves it on the button.
TEST(LiveSettings, ClipPhotoAndStatDeletionGiveTheGridTheFocus)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    QApplication::setActiveWindow(t.w.get());
    const auto fill = [&](const char *page) {
        if (QLatin1String(page) == QLatin1String("Audio Clips"))
            t.w->database()->replaceClips(
                {{QStringLiteral("DL1X"), QStringLiteral("W1AW"), QStringLiteral("old"),
                  t.site.webHost(), QStringLiteral("audio/old.mp3")}});
        else if (QLatin1String(page) == QLatin1String("Photos"))
            t.w->database()->replaceSlides(
                {SlideRow{QStringLiteral("photos/a.jpg"), QStringLiteral("a"), QString(), 0},
                 SlideRow{QStringLiteral("photos/b.jpg"), QStringLiteral("b"), QString(), 1}});
        else
            t.w->database()->replaceStats(
                {LogStatRow{0, QStringLiteral("20M"), StatsRow{QStringLiteral("20M"), 50, 0, 3}}});
    };
    const struct
    {
        const char *page, *grid, *button;
        int answer;
        bool gridFocused;
    } cases[] = {
        {"Audio Clips", "TDBGrid1", "Button25", QMessageBox::Ok, true},
        {"Audio Clips", "TDBGrid1", "Button25", QMessageBox::Cancel, false},
        {"Photos", "TDBGrid2", "Button32", QMessageBox::Ok, true},
        {"Photos", "TDBGrid2", "Button32", QMessageBox::Cancel, false},
        {"Log Stats Data", "TDBGrid3", "Button38", QMessageBox::Ok, true},
        {"Log Stats Data", "TDBGrid3", "Button38", QMessageBox::Cancel, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.page) + (c.answer == QMessageBox::Ok ? " OK" : " Cancel"));
        t.show(QString::fromLatin1(c.page));
        fill(c.page);
        auto *grid = t.get<QTableView>(c.grid);
        auto *button = t.get<QPushButton>(c.button);
        ASSERT_TRUE(grid && button);
        grid->selectRow(0);
        button->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }, kWaitMs));
        t.asked.clear();
        t.answers = {c.answer};
        ASSERT_TRUE(t.click(c.button));
        EXPECT_EQ(t.asked.size(), 1);
        EXPECT_EQ(grid->hasFocus(), c.gridFocused);
        EXPECT_EQ(button->hasFocus(), !c.gridFocused);
    }
}

// Only the left button picks a row of the clip, photo and statistics grids:
// a middle, back or forward press on another row leaves the row picked, so
// the page's Delete takes that one.
TEST(LiveSettings, OnlyTheLeftButtonPicksAGridRow)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    const auto names = [](const QStringList &all) { return all.join(QLatin1Char(',')); };
    const struct
    {
        const char *page, *grid, *button, *noun;
        std::function<void()> fill;
        std::function<QStringList()> rows;
    } pages[] = {
        {"Audio Clips", "TDBGrid1", "Button25", "clip",
         [&] {
             QList<PlaylistRow> clips;
             for (const char *c : {"a", "b", "c"})
                 clips << PlaylistRow{QStringLiteral("DL1X"), QStringLiteral("W1AW"),
                                      QLatin1String(c), t.site.webHost(),
                                      QStringLiteral("audio/%1.mp3").arg(QLatin1String(c))};
             t.w->database()->replaceClips(clips);
         },
         [&] {
             QStringList out;
             for (const PlaylistRow &r : t.w->database()->clipRows())
                 out << r.description;
             return out;
         }},
        {"Photos", "TDBGrid2", "Button32", "photo",
         [&] {
             QList<SlideRow> slides;
             int order = 0;
             for (const char *c : {"a", "b", "c"})
                 slides << SlideRow{QStringLiteral("photos/%1.jpg").arg(QLatin1String(c)),
                                    QLatin1String(c), QString(), order++};
             t.w->database()->replaceSlides(slides);
         },
         [&] {
             QStringList out;
             for (const SlideRow &r : t.w->database()->slideRows())
                 out << r.description;
             return out;
         }},
        {"Log Stats Data", "TDBGrid3", "Button38", "stat",
         [&] {
             QList<LogStatRow> stats;
             for (const char *c : {"a", "b", "c"})
                 stats << LogStatRow{0, QLatin1String(c), StatsRow{QLatin1String(c), 50, 0, 3}};
             t.w->database()->replaceStats(stats);
         },
         [&] {
             QStringList out;
             for (const LogStatRow &r : t.w->database()->statRows())
                 out << r.row.description;
             return out;
         }},
    };
    for (const auto &p : pages) {
        for (const Qt::MouseButton other : {Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton}) {
            SCOPED_TRACE(std::string(p.page) + " button " + std::to_string(int(other)));
            t.show(QString::fromLatin1(p.page));
            p.fill();
            auto *grid = t.get<QTableView>(p.grid);
            ASSERT_TRUE(grid);
            const auto cell = [&](int row) {
                const int column = grid->horizontalHeader()->logicalIndexAt(0);
                return grid->visualRect(grid->model()->index(row, column)).center();
            };
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(0));
            ASSERT_EQ(grid->currentIndex().row(), 0);
            QTest::mouseClick(grid->viewport(), other, {}, cell(2));
            EXPECT_EQ(grid->currentIndex().row(), 0);
            t.asked.clear();
            t.answers = {QMessageBox::Ok};
            ASSERT_TRUE(t.click(p.button));
            EXPECT_EQ(t.asked, QStringList{QStringLiteral("Delete selected %1?").arg(p.noun)});
            EXPECT_EQ(names(p.rows()), QStringLiteral("b,c"));
        }
    }
}

// Clips: the size limit, MP3 only, deletions of uploaded clips queued with
// encoded names, new clips sent and their paths rewritten, and an error
// page that leaves the list.
TEST(LiveSettings, AudioClips)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Audio Clips"));
    // A real MP3: a second of the tone through the page recorder.
    PageRecorder rec(t.sv);
    rec.setOutputFile(t.home.file(QStringLiteral("audio/k1abc.mp3")));
    ASSERT_TRUE(rec.start(2, 11025).isEmpty());
    ASSERT_TRUE(t.toneFor(600));
    ASSERT_TRUE(rec.stop().isEmpty());
    const QString mp3 = t.home.file(QStringLiteral("audio/k1abc.mp3"));

    t.home.writeFile(QStringLiteral("big.mp3"), QByteArray(2048001, 'x'));
    t.home.writeFile(QStringLiteral("text.mp3"), "no sound in here");
    t.files = {t.home.file(QStringLiteral("big.mp3")), t.home.file(QStringLiteral("text.mp3"))};
    ASSERT_TRUE(t.click("Button40"));
    EXPECT_EQ(t.told.last(), QStringLiteral("Audio clip file size is limited to 2MB."));
    ASSERT_TRUE(t.click("Button40"));
    EXPECT_TRUE(t.told.last().contains(QStringLiteral("no MP3")));
    EXPECT_TRUE(t.w->database()->clipRows().isEmpty());

    t.w->database()->replaceClips(
        {{QStringLiteral("DL1X"), QStringLiteral("W1AW"), QStringLiteral("old"), t.site.webHost(),
          QStringLiteral("audio/old clip&1.mp3")}});
    t.description = QStringLiteral("K1ABC|Pileup on 20m|Recorded by W1AW");
    t.files = {mp3};
    ASSERT_TRUE(t.click("Button40"));
    ASSERT_EQ(t.w->database()->clipRows().size(), 2);
    EXPECT_EQ(t.w->database()->clipRows().last().audioUrl, mp3);
    // The new clip is the grid's current row, not a selected one: Delete
    // Clip then deletes nothing the operator did not pick.
    auto *grid = t.get<QTableView>("TDBGrid1");
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_TRUE(grid->selectionModel()->selectedRows().isEmpty());
    t.asked.clear();
    ASSERT_TRUE(t.click("Button25"));
    EXPECT_TRUE(t.asked.isEmpty()) << t.asked.join('|').toStdString();
    EXPECT_EQ(t.told.last(), QStringLiteral("No clips selected."));
    ASSERT_EQ(t.w->database()->clipRows().size(), 2);

    grid->selectRow(0);
    t.answers = {QMessageBox::Ok};
    ASSERT_TRUE(t.click("Button25"));
    EXPECT_TRUE(t.w->playlistChanged());
    ASSERT_TRUE(t.click("Button23"));
    EXPECT_TRUE(
        t.opened.contains(QStringLiteral("https://") + t.site.webHost() +
                          QStringLiteral("/programs/deletedxclip.php?Fname=old%20clip%261.mp3"
                                         "&Owner=W1AW")))
        << t.opened.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(t.readSite(QStringLiteral("audio/k1abc.mp3")).isEmpty());
    EXPECT_TRUE(t.readSite(QStringLiteral("audioPlayer.xml")).contains("K1ABC"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<PlaylistRow> rows = t.w->database()->clipRows();
            return rows.size() == 1 && rows.first().audioUrl == QLatin1String("audio/k1abc.mp3");
        },
        kWaitMs));

    // An error page for the playlist leaves the list as it is.
    t.site.setReplies({{QStringLiteral("/w1aw/audioPlayer.xml"),
                        {Reply{200, "<html><body>Maintenance</body></html>"}}}});
    ASSERT_TRUE(t.click("Button22"));
    EXPECT_EQ(t.w->database()->clipRows().size(), 1);
    EXPECT_TRUE(t.told.last().contains(QStringLiteral("Error downloading")));
}

// While a site action waits, the list pages refuse their own changes: the
// action would publish or replace the list without them.
TEST(LiveSettings, ClipAndPhotoChangesWaitForTheTransferUnderWay)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    QApplication::setActiveWindow(t.w.get());
    const QList<PlaylistRow> clips = {{QStringLiteral("DL1X"), QStringLiteral("W1AW"),
                                       QStringLiteral("old"), t.site.webHost(),
                                       QStringLiteral("audio/old.mp3")}};
    ASSERT_TRUE(t.w->database()->replaceClips(clips));
    ASSERT_TRUE(t.w->database()->replaceSlides(
        {SlideRow{QStringLiteral("photos/a.jpg"), QStringLiteral("a"), QString(), 0},
         SlideRow{QStringLiteral("photos/b.jpg"), QStringLiteral("b"), QString(), 1}}));
    t.site.setReplies({{QStringLiteral("/w1aw/audioPlayer.xml"),
                        {Reply{200, "<playlist></playlist>", -1, 2500}}}});
    t.show(QStringLiteral("Audio Clips"));
    QTest::mouseClick(t.get<QPushButton>("Button22"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.w->context().busy(); }, kWaitMs));

    const struct
    {
        const char *page, *grid, *button;
    } cases[] = {
        {"Audio Clips", "TDBGrid1", "Button40"}, {"Audio Clips", "TDBGrid1", "Button25"},
        {"Photos", "TDBGrid2", "Button31"},      {"Photos", "TDBGrid2", "Button32"},
        {"Photos", "TDBGrid2", "Button34"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        t.show(QString::fromLatin1(c.page));
        auto *grid = t.get<QTableView>(c.grid);
        ASSERT_TRUE(grid);
        grid->selectRow(0);
        t.get<QLabel>("Label6")->clear();
        t.asked.clear();
        t.answers = {QMessageBox::Ok};
        t.files = {t.home.file(QStringLiteral("audio/new.mp3"))};
        QTest::mouseClick(t.get<QPushButton>(c.button), Qt::LeftButton);
        ASSERT_TRUE(t.w->context().busy()) << "the transfer ended before the case ran";
        EXPECT_EQ(t.get<QLabel>("Label6")->text(), QStringLiteral("Busy..."));
        EXPECT_TRUE(t.asked.isEmpty()) << t.asked.join('|').toStdString();
        EXPECT_EQ(t.files.size(), 1) << "no file was asked for";
        EXPECT_EQ(t.w->database()->clipRows().size(), 1);
        const QList<SlideRow> slides = t.w->database()->slideRows();
        ASSERT_EQ(slides.size(), 2);
        EXPECT_EQ(slides.first().imageUrl, QStringLiteral("photos/a.jpg"));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t.w->context().busy(); }, kWaitMs));
}

// A description typed into the clip grid's cell editor is a change of the
// list: it reaches the table, and OK then offers to publish it.
TEST(LiveSettings, ClipDescriptionTypedInTheGridAsksToSave)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    {
        PlaylistDatabase db(t.home.file(QStringLiteral("Databases/playlist.db")));
        ASSERT_TRUE(
            db.replaceClips({{QStringLiteral("DL1X"), QStringLiteral("W1AW"), QStringLiteral("old"),
                              t.site.webHost(), QStringLiteral("audio/old.mp3")}}));
    }
    ASSERT_TRUE(t.open());
    QApplication::setActiveWindow(t.w.get());
    t.show(QStringLiteral("Audio Clips"));
    t.w->activated();
    ASSERT_FALSE(t.w->playlistChanged());
    auto *grid = t.get<QTableView>("TDBGrid1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->model()->rowCount() == 1; }, kWaitMs));
    const int column =
        static_cast<QSqlTableModel *>(grid->model())->fieldIndex(QStringLiteral("Description"));
    grid->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, kWaitMs));
    grid->setCurrentIndex(grid->model()->index(0, column));
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget *editor = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            editor = QApplication::focusWidget();
            return editor && editor != grid && grid->isAncestorOf(editor);
        },
        kWaitMs));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Pileup"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(t.w->playlistChanged());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<PlaylistRow> rows = t.w->database()->clipRows();
            return rows.size() == 1 && rows.first().description == QLatin1String("Pileup");
        },
        kWaitMs));

    t.answers = {QMessageBox::No};
    QSignalSpy ended(t.w.get(), &vlLiveSettings::okEnded);
    QTest::mouseClick(t.get<QPushButton>("Button17"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, kWaitMs));
    EXPECT_EQ(t.asked, QStringList{QStringLiteral("Save Playlist changes to your site?")});
}

// A card with two channels: the recorder page's bars show each of them,
// the left on akProgressBar1, the right on akProgressBar2.
// A sound card of two channels hearing the tone.
void HearStereoTone(Live &t)
{
    t.sv.on.openSoundCard = [&t](int, QObject *owner, QString *) -> QIODevice * {
        auto *tone = new velorin::testing::ToneSource(nullptr, 2);
        auto *card = new recorder::CardInput(tone, 2, owner);
        tone->setParent(card);
        t.tone = tone;
        return card;
    };
}

// A wheel turned over the record level on the way to another control
// leaves the level; in the level's focus it moves it.
TEST(LiveSettings, TheWheelMovesTheRecordLevelOnlyInItsFocus)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Audio Recorder"));
    auto *level = t.get<QScrollBar>("HScroll1");
    ASSERT_TRUE(QTest::qWaitFor([level] { return level->isVisible(); }, kWaitMs));
    level->setValue(50);
    auto *format = t.get<QComboBox>("Combo9");
    format->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([format] { return format->hasFocus(); }, kWaitMs));
    velorin::testing::TurnTheWheelOver(level);
    EXPECT_EQ(level->value(), 50);
    // A click on the bar gives it the focus; the wheel then moves it.
    QTest::mouseClick(level, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([level] { return level->hasFocus(); }, kWaitMs));
    const int clicked = level->value();
    velorin::testing::TurnTheWheelOver(level);
    EXPECT_NE(level->value(), clicked);
}

TEST(LiveSettings, RecorderLevelsOfBothChannels)
{
    Live t;
    HearStereoTone(t);
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Audio Recorder"));
    QTest::mouseClick(t.get<QPushButton>("Button1"), Qt::LeftButton);
    ASSERT_TRUE(t.toneFor(400));
    // 16384 and 4096 of 32768
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return t.get<QProgressBar>("akProgressBar1")->value() == 50 &&
                   t.get<QProgressBar>("akProgressBar2")->value() == 12;
        },
        kWaitMs))
        << t.get<QProgressBar>("akProgressBar1")->value() << " "
        << t.get<QProgressBar>("akProgressBar2")->value();
    QTest::mouseClick(t.get<QPushButton>("Button3"), Qt::LeftButton);
}

// The window open on a two-channel card, playing on the program's own player.
bool OpenWithOwnPlayer(Live &t, MediaLivePlayer &player)
{
    HearStereoTone(t);
    t.sv.ownPlayer = &player;
    if (!t.site.up() || !t.open())
        return false;
    player.reportTo(*t.w);
    return true;
}

// The program's own player: a voice keyer message and the test recording
// played back move the Left and Right bars of both pages with their
// channels, and the window's progress bar with the mean of the two.
TEST(LiveSettings, PlaybackMovesTheLevelBars)
{
    if (const QString problem = platform::MediaPlaybackProblem(); !problem.isEmpty())
        GTEST_SKIP() << problem.toStdString();
    Live t;
    MediaLivePlayer player;
    ASSERT_TRUE(OpenWithOwnPlayer(t, player));
    const auto bars = [&t] {
        return QList<int>{t.get<QProgressBar>("akProgressBar1")->value(),
                          t.get<QProgressBar>("akProgressBar5")->value(),
                          t.get<QProgressBar>("akProgressBar2")->value(),
                          t.get<QProgressBar>("akProgressBar4")->value(),
                          t.get<QProgressBar>("akProgressBar3")->value()};
    };
    // Left, left, right, right and the mean, each within two of the wanted.
    const auto near = [&bars](const QList<int> &wanted) {
        const QList<int> seen = bars();
        for (int i = 0; i < wanted.size(); ++i)
            if (std::abs(seen[i] - wanted[i]) > 2)
                return false;
        return true;
    };
    const auto shown = [&bars] {
        QStringList out;
        for (const int v : bars())
            out << QString::number(v);
        return out.join(' ').toStdString();
    };
    // The levels of a playback stand on the bars only while it plays: each
    // change of a bar is looked at as it comes, so a late look at a loaded
    // machine cannot miss them.
    QList<int> playing;
    bool reached = false;
    QObject watch;
    for (const char *name :
         {"akProgressBar1", "akProgressBar5", "akProgressBar2", "akProgressBar4", "akProgressBar3"})
        QObject::connect(t.get<QProgressBar>(name), &QProgressBar::valueChanged, &watch,
                         [&] { reached = reached || (!playing.isEmpty() && near(playing)); });
    const auto play = [&](QPushButton *button, const QList<int> &wanted) {
        playing = wanted;
        reached = false;
        QTest::mouseClick(button, Qt::LeftButton);
        return QTest::qWaitFor([&] { return reached; }, kWaitMs);
    };
    // The message of F1, recorded at full level: the page records the card's
    // two channels mixed, (16384 + 4096) / 2 of 32768 in each.
    t.show(QStringLiteral("Audio Voice Keyer"));
    QTest::mouseClick(t.get<QPushButton>("Button8_0"), Qt::LeftButton);
    QTest::mouseClick(t.get<QPushButton>("Button44"), Qt::LeftButton);
    ASSERT_TRUE(t.toneFor(1500));
    QTest::mouseClick(t.get<QPushButton>("Button11"), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(t.home.file(QStringLiteral("audio/F1.mp3"))));
    // The recording's own bars stand at the card's levels.
    ASSERT_TRUE(near({50, 50, 12, 12, 0})) << shown();
    EXPECT_TRUE(play(t.get<QPushButton>("Button10"), {31, 31, 31, 31, 31})) << shown();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !t.get<QPushButton>("Button10")->isChecked(); }, kWaitMs))
        << "the message's end releases Play";

    // The test recording as a two-channel WAV file (the recorder's WAV
    // type): each channel on its own bars.
    {
        QFile wav(t.home.file(QStringLiteral("audio/temprec.mp3")));
        ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
        wav.write(velorin::testing::StereoToneWav(1.5));
    }
    t.show(QStringLiteral("Audio Recorder"));
    EXPECT_TRUE(play(t.get<QPushButton>("Button4"), {50, 50, 12, 12, 31})) << shown();
    player.stop();
}

// A keyer message recorded again is what Play plays next, not the old
// recording the player still held open.
TEST(LiveSettings, KeyerPlayPlaysTheMessageRecordedSince)
{
    if (const QString problem = platform::MediaPlaybackProblem(); !problem.isEmpty())
        GTEST_SKIP() << problem.toStdString();
    Live t;
    MediaLivePlayer player;
    ASSERT_TRUE(OpenWithOwnPlayer(t, player));
    t.show(QStringLiteral("Audio Voice Keyer"));
    QTest::mouseClick(t.get<QPushButton>("Button8_0"), Qt::LeftButton);
    const QString f1 = QFileInfo(t.home.file(QStringLiteral("audio/F1.mp3"))).absoluteFilePath();
    const auto playsTheSavedMessage = [&f1] {
        const QStringList open = velorin::testing::OpenFilesUnder(f1);
        return open.contains(f1) && !open.join(u',').contains(QLatin1String("(deleted)"));
    };
    for (const int ms : {600, 1200}) {
        SCOPED_TRACE(ms);
        QTest::mouseClick(t.get<QPushButton>("Button44"), Qt::LeftButton);
        ASSERT_TRUE(t.toneFor(ms));
        QTest::mouseClick(t.get<QPushButton>("Button11"), Qt::LeftButton);
        ASSERT_TRUE(QFile::exists(f1));
        QTest::mouseClick(t.get<QPushButton>("Button10"), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor(playsTheSavedMessage, kWaitMs))
            << velorin::testing::OpenFilesUnder(f1).join(u',').toStdString();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !t.get<QPushButton>("Button10")->isChecked(); }, kWaitMs));
    }
    player.stop();
}

// The keyer's Play on a key without a message plays nothing and stays
// released: no end of playback would come to release it. A key with a
// message plays it, Play pressed meanwhile.
TEST(LiveSettings, KeyerPlayOfAKeyWithoutMessageStaysReleased)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Audio Voice Keyer"));
    auto *play = t.get<QPushButton>("Button10");
    ASSERT_TRUE(t.get<QPushButton>("Button8_0")->isChecked());
    ASSERT_TRUE(play->isEnabled());
    ASSERT_FALSE(QFile::exists(t.home.file(QStringLiteral("audio/F1.mp3"))));
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_FALSE(play->isChecked());
    EXPECT_TRUE(t.played.isEmpty());

    const QString f2 = t.home.file(QStringLiteral("audio/F2.mp3"));
    {
        QFile message(f2);
        ASSERT_TRUE(message.open(QIODevice::WriteOnly));
        message.write("ID3");
    }
    QTest::mouseClick(t.get<QPushButton>("Button8_1"), Qt::LeftButton);
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_TRUE(play->isChecked());
    ASSERT_EQ(t.played.size(), 1);
    EXPECT_EQ(t.played.last().toLocalFile(), f2);
}

// Recorder and keyer on a tone: temprec.mp3 decodes as stereo at 11025 Hz;
// the keyer's copies and deletion; the level display.
// Only the left button's double click on a keyer caption asks for its text.
// The middle and right buttons leave the page tree on the page shown.
TEST(LiveSettings, OnlyTheLeftButtonMovesThePageTree)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    auto *tree = t.get<QTreeWidget>("TreeV");
    auto *stack = t.w->findChild<QStackedWidget *>();
    ASSERT_TRUE(tree && stack);
    QTreeWidgetItem *first = tree->topLevelItem(0);
    ASSERT_TRUE(first && tree->topLevelItemCount() > 1);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(first).center());
    ASSERT_EQ(tree->currentItem(), first);
    QWidget *shown = stack->currentWidget();
    QTreeWidgetItem *other = tree->topLevelItem(tree->topLevelItemCount() - 1);
    tree->scrollToItem(other);
    const QPoint at = tree->visualItemRect(other).center();
    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        velorin::testing::DoubleClick(tree->viewport(), button, at);
        EXPECT_EQ(tree->currentItem(), first) << button;
        EXPECT_EQ(stack->currentWidget(), shown) << button;
    }
}

TEST(LiveSettings, OnlyTheLeftButtonsDoubleClickEditsAKeyerCaption)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Audio Recorder"));
    auto *caption = t.get<QLabel>("Label1_2");
    const QString before = caption->text();
    t.typed = QStringLiteral("Contest CQ");
    for (const auto &[button, text] : {std::pair{Qt::MiddleButton, before},
                                       std::pair{Qt::LeftButton, QStringLiteral("Contest CQ")}}) {
        velorin::testing::DoubleClick(caption, button, caption->rect().center());
        EXPECT_EQ(caption->text(), text) << button;
    }
}

TEST(LiveSettings, RecorderAndKeyer)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Audio Recorder"));
    t.clipRecording = true;
    QTest::mouseClick(t.get<QPushButton>("Button1"), Qt::LeftButton);
    EXPECT_TRUE(t.told.last().contains(QStringLiteral("clip recorder")));
    t.clipRecording = false;
    QTest::mouseClick(t.get<QPushButton>("Button1"), Qt::LeftButton);
    EXPECT_TRUE(t.get<QTimer>("Timer1")->isActive());
    ASSERT_TRUE(t.toneFor(700));
    // 16384 of 32768
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return t.get<QProgressBar>("akProgressBar1")->value() == 50; }, kWaitMs))
        << t.get<QProgressBar>("akProgressBar1")->value();
    QTest::mouseClick(t.get<QPushButton>("Button3"), Qt::LeftButton);
    const QByteArray mp3 = t.home.readFile(QStringLiteral("audio/temprec.mp3"));
    const Decoded d = DecodeMp3(mp3);
    EXPECT_EQ(d.channels, 2);
    EXPECT_EQ(d.rate, 11025);
    EXPECT_GT(d.samples, 4000);
    EXPECT_GT(d.peak, 8000);
    EXPECT_TRUE(t.get<QPushButton>("Button9")->isEnabled());

    // The record level scales the input: 12.5 percent shows 12.
    t.get<QScrollBar>("HScroll1")->setValue(25);
    QTest::mouseClick(t.get<QPushButton>("Button1"), Qt::LeftButton);
    ASSERT_TRUE(t.toneFor(400));
    // 4096 of 32768
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return t.get<QProgressBar>("akProgressBar1")->value() == 12; }, kWaitMs))
        << t.get<QProgressBar>("akProgressBar1")->value();
    QTest::mouseClick(t.get<QPushButton>("Button3"), Qt::LeftButton);

    t.show(QStringLiteral("Audio Voice Keyer"));
    QTest::mouseClick(t.get<QPushButton>("Button8_2"), Qt::LeftButton);
    QTest::mouseClick(t.get<QPushButton>("Button44"), Qt::LeftButton);
    // A third of a second of the tone is recorded.
    const qint64 recordedFrom = t.tone ? t.tone->produced() : 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return t.tone && t.tone->produced() >= recordedFrom + 22050 * 300 / 1000; },
        kWaitMs));
    QTest::mouseClick(t.get<QPushButton>("Button11"), Qt::LeftButton);
    const QString f3 = t.home.file(QStringLiteral("audio/F3.mp3"));
    EXPECT_EQ(t.home.readFile(QStringLiteral("audio/F3.mp3")),
              t.home.readFile(QStringLiteral("audio/temprec.mp3")));
    QTest::mouseClick(t.get<QPushButton>("Button10"), Qt::LeftButton);
    ASSERT_FALSE(t.played.isEmpty());
    EXPECT_EQ(t.played.last().toLocalFile(), f3);
    t.answers = {QMessageBox::Yes};
    QTest::mouseClick(t.get<QPushButton>("Button20"), Qt::LeftButton);
    EXPECT_EQ(t.asked.last(), QStringLiteral("Delete the recording for F3?"));
    EXPECT_FALSE(QFile::exists(f3));
    // F10 records and saves but has no caption, play or delete.
    QTest::mouseClick(t.get<QPushButton>("Button8_9"), Qt::LeftButton);
    QTest::mouseClick(t.get<QPushButton>("Button9"), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(t.home.file(QStringLiteral("audio/F10.mp3"))));
    t.typed = QStringLiteral("CQ contest");
    QTest::mouseClick(t.get<QPushButton>("Button19"), Qt::LeftButton);
    EXPECT_EQ(t.prompts.last(), QStringLiteral("Enter short description:/"));
    QTest::mouseClick(t.get<QPushButton>("Button8_1"), Qt::LeftButton);
    QTest::mouseClick(t.get<QPushButton>("Button19"), Qt::LeftButton);
    EXPECT_EQ(t.get<QLabel>("Label1_1")->text(), QStringLiteral("CQ contest"));
    QTest::mouseClick(t.get<QPushButton>("Button17"), Qt::LeftButton);
    EXPECT_EQ(globals().Recorder.keyerLabels(), QStringLiteral("A|CQ contest|C|D|E|F|G|H|I|"));
    EXPECT_EQ(globals().Recorder.level(), 25);
    EXPECT_EQ(globals().Recorder.card(), 0);
}

// A keyer message that cannot be written to its key, or deleted from it,
// does not pass silently.
TEST(LiveSettings, KeyerMessageFileFailuresAreTold)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    QFile temp(t.home.file(QStringLiteral("audio/temprec.mp3")));
    ASSERT_TRUE(temp.open(QIODevice::WriteOnly));
    temp.write("ID3 recording");
    temp.close();
    // Something that is no file stands where F2's message goes.
    ASSERT_TRUE(QDir().mkpath(t.home.file(QStringLiteral("audio/F2.mp3"))));
    t.show(QStringLiteral("Audio Voice Keyer"));
    QTest::mouseClick(t.get<QPushButton>("Button8_1"), Qt::LeftButton);
    t.told.clear();
    for (const char *button : {"Button9", "Button11"}) {
        SCOPED_TRACE(button);
        QTest::mouseClick(t.get<QPushButton>(button), Qt::LeftButton);
        if (QLatin1String(button) == QLatin1String("Button9")) {
            ASSERT_EQ(t.told.size(), 1);
            EXPECT_TRUE(t.told.first().startsWith(QStringLiteral("Velorin cannot write ")));
            EXPECT_TRUE(t.told.first().contains(QStringLiteral("F2.mp3")));
        } else {
            EXPECT_EQ(t.told.size(), 1); // Stop without a recording copies nothing
        }
    }
    // Nor is a message deleted silently that stays where it was.
    ASSERT_TRUE(QDir().mkpath(t.home.file(QStringLiteral("audio/F3.mp3/kept"))));
    QTest::mouseClick(t.get<QPushButton>("Button8_2"), Qt::LeftButton);
    const QString keyed = t.get<QPushButton>("Button8_2")->styleSheet();
    ASSERT_FALSE(keyed.isEmpty());
    t.told.clear();
    t.answers = {QMessageBox::Yes};
    QTest::mouseClick(t.get<QPushButton>("Button20"), Qt::LeftButton);
    ASSERT_EQ(t.told.size(), 1);
    EXPECT_TRUE(t.told.first().endsWith(QStringLiteral("F3.mp3 cannot be deleted.")));
    EXPECT_EQ(t.get<QPushButton>("Button8_2")->styleSheet(), keyed);
}

// A keyer recording that could not be kept is told by Stop and by Save,
// and leaves the key's message as it was.
TEST(LiveSettings, KeyerRecordingNotKeptLeavesTheKey)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Audio Voice Keyer"));
    const QString temp = t.home.file(QStringLiteral("audio/temprec.mp3"));
    const QString f1 = t.home.file(QStringLiteral("audio/F1.mp3"));
    for (const char *ending : {"Button11", "Button9"}) {
        SCOPED_TRACE(ending);
        // An earlier recording is there, so Save is offered.
        QDir(temp).removeRecursively();
        QFile earlier(temp);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier recording");
        earlier.close();
        QTest::mouseClick(t.get<QPushButton>("Button8_0"), Qt::LeftButton);
        ASSERT_TRUE(t.get<QPushButton>(ending)->isEnabled());
        QTest::mouseClick(t.get<QPushButton>("Button44"), Qt::LeftButton);
        ASSERT_TRUE(t.toneFor(200));
        // The finished recording cannot take the place of temprec.mp3.
        QFile::remove(temp);
        ASSERT_TRUE(QDir().mkpath(temp + QStringLiteral("/in the way")));
        t.told.clear();
        QTest::mouseClick(t.get<QPushButton>(ending), Qt::LeftButton);
        ASSERT_EQ(t.told.size(), 1) << t.told.join(QLatin1Char('/')).toStdString();
        EXPECT_TRUE(t.told.first().startsWith(QStringLiteral("The recording was not kept: ")));
        EXPECT_FALSE(QFileInfo::exists(f1));
    }
}

// OK tells the holders of the site's options once they are copied, so an
// open station web site window shows the new calendar; Cancel tells none.
TEST(LiveSettings, OkTellsTheHoldersOfTheOptions)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    QStringList told;
    QObject::connect(globals().Tables.get(), &StoredTables::saved, [&](StoredTable table) {
        if (table == StoredTable::LiveOptions)
            told << (globals().CalendarEnabled ? QStringLiteral("on ") : QStringLiteral("off ")) +
                        globals().GmailAddress;
    });
    for (const char *button : {"Button18", "Button17"}) {
        ASSERT_TRUE(t.open());
        t.get<QCheckBox>("Check18")->setChecked(true);
        t.get<QLineEdit>("Text38")->setText(QStringLiteral("https://calendar.example/w1aw"));
        QTest::mouseClick(t.get<QPushButton>(button), Qt::LeftButton);
    }
    EXPECT_EQ(told, QStringList{QStringLiteral("on https://calendar.example/w1aw")});
}

namespace {

// The window open with a photo added and the biography edited, both not yet
// on the site.
void OpenWithAlbumAndBioChanged(Live &t)
{
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    AddPhotos(t, {"a.jpg"});
    t.get<HtmlEditor>("HtmlEditor1")->setDocumentHtml(QStringLiteral("<p>Bio</p>"));
}

} // namespace

// OK asks per pending change; Cancel at a question keeps the window with
// the publication chosen before done; every close stores the note, the
// port and the Twitter switch.
TEST(LiveSettings, OkCancelAndTheClose)
{
    Live t;
    OpenWithAlbumAndBioChanged(t);
    if (HasFatalFailure())
        return;
    t.get<QCheckBox>("Check13")->setChecked(!globals().MirrorLog);
    ASSERT_TRUE(t.w->albumChanged() && t.w->bioChanged());
    t.answers = {QMessageBox::Yes, QMessageBox::Cancel};
    QSignalSpy ended(t.w.get(), &vlLiveSettings::okEnded);
    QTest::mouseClick(t.get<QPushButton>("Button17"), Qt::LeftButton);
    ASSERT_TRUE(ended.wait(kWaitMs));
    EXPECT_EQ(t.asked, (QStringList{"Save Slideshow changes to your site?",
                                    "Save Bio changes to your site?"}));
    EXPECT_TRUE(t.w->isVisible() || t.w->result() != QDialog::Accepted);
    EXPECT_FALSE(t.w->albumChanged());
    EXPECT_TRUE(t.w->bioChanged());
    EXPECT_TRUE(t.readSite(QStringLiteral("templates/pix.xml")).contains("photos/a.jpg"));
    EXPECT_NE(globals().MirrorLog, t.get<QCheckBox>("Check13")->isChecked());

    // The close box stores the note, the port and Twitter, not the options.
    t.get<QLineEdit>("Text3")->setText(QStringLiteral("On 40m tonight"));
    t.get<QLineEdit>("Text2000")->setText(QStringLiteral("5080"));
    t.get<QCheckBox>("CheckBox1")->setChecked(true);
    t.w->close();
    EXPECT_EQ(t.setting("UserNote"), QStringLiteral("On 40m tonight"));
    EXPECT_EQ(t.setting("VoIPPort"), QStringLiteral("5080"));
    EXPECT_TRUE(globals().TwitterEnable);
    EXPECT_NE(globals().MirrorLog, t.get<QCheckBox>("Check13")->isChecked());
}

// OK asks each question once the publication chosen before it has ended:
// the Bio question finds the album already on the site.
TEST(LiveSettings, OkAsksAfterThePublicationBeforeIt)
{
    Live t;
    OpenWithAlbumAndBioChanged(t);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(t.w->albumChanged() && t.w->bioChanged());
    QStringList albumOnSite;
    t.sv.on.ask = [&](const QString &text, int, int) {
        t.asked << text;
        albumOnSite << (t.readSite(QStringLiteral("templates/pix.xml")).contains("photos/a.jpg")
                            ? QStringLiteral("album on site")
                            : QStringLiteral("no album"));
        return int(QMessageBox::Yes);
    };
    QSignalSpy ended(t.w.get(), &vlLiveSettings::okEnded);
    QTest::mouseClick(t.get<QPushButton>("Button17"), Qt::LeftButton);
    ASSERT_TRUE(ended.wait(kWaitMs));
    EXPECT_EQ(t.asked, (QStringList{"Save Slideshow changes to your site?",
                                    "Save Bio changes to your site?"}));
    EXPECT_EQ(albumOnSite, (QStringList{"no album", "album on site"}));
    EXPECT_EQ(t.w->result(), QDialog::Accepted);
    EXPECT_FALSE(t.w->bioChanged());
}

// While OK publishes, Cancel, Escape and the close box wait for it: the
// window closes once the publication and the options are done.
TEST(LiveSettings, AWindowPublishingForOkStaysOpenUntilItIsDone)
{
    Live t;
    OpenWithAlbumAndBioChanged(t);
    if (HasFatalFailure())
        return;
    t.answers = {QMessageBox::Yes, QMessageBox::No};
    QSignalSpy ended(t.w.get(), &vlLiveSettings::okEnded);
    QTest::mouseClick(t.get<QPushButton>("Button17"), Qt::LeftButton);
    ASSERT_EQ(ended.count(), 0) << "the album is still going up";
    QTest::keyClick(t.w.get(), Qt::Key_Escape);
    QTest::mouseClick(t.get<QPushButton>("Button18"), Qt::LeftButton);
    t.w->close();
    EXPECT_TRUE(t.w->isVisible());
    EXPECT_EQ(t.told.count(QStringLiteral(
                  "Velorin is still talking to your site. Please wait until it is done.")),
              3);
    ASSERT_TRUE(ended.wait(kWaitMs));
    EXPECT_EQ(t.w->result(), QDialog::Accepted);
    EXPECT_FALSE(t.w->isVisible());
    EXPECT_TRUE(t.readSite(QStringLiteral("templates/pix.xml")).contains("photos/a.jpg"));
}

// S-meter: the test feeds three readings; Set refuses a missing reading and
// an S9+40 point not above S9. VoIP: devices and levels stored at once; a
// port outside 1 to 65535 refused.
TEST(LiveSettings, SmeterAndVoip)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    QTest::mouseClick(t.get<QPushButton>("Button48"), Qt::LeftButton);
    EXPECT_EQ(t.told.last(), QStringLiteral("Velorin is not connected to the Live server"));
    globals().Live.switchOn(true);
    QTest::mouseClick(t.get<QCheckBox>("Check6"), Qt::LeftButton);
    EXPECT_TRUE(globals().SMeter.included());
    QTest::mouseClick(t.get<QPushButton>("Button48"), Qt::LeftButton);
    EXPECT_EQ(t.fed, (QList<qint16>{200, 140, 70}));

    QTest::mouseClick(t.get<QPushButton>("Button41"), Qt::LeftButton);
    EXPECT_TRUE(t.told.last().contains(QStringLiteral("No S-meter reading")));
    EXPECT_EQ(globals().SMeter.calibration(), QStringLiteral("128|212"));
    globals().RadioServer->setWebMeter(120);
    QTest::mouseClick(t.get<QPushButton>("Button41"), Qt::LeftButton);
    EXPECT_EQ(globals().SMeter.calibration(), QStringLiteral("120|212"));
    EXPECT_TRUE(t.get<QRadioButton>("Option9")->isChecked());
    globals().RadioServer->setWebMeter(100);
    QTest::mouseClick(t.get<QPushButton>("Button41"), Qt::LeftButton);
    EXPECT_EQ(globals().SMeter.calibration(), QStringLiteral("120|212"));
    globals().RadioServer->setWebMeter(205);
    QTest::mouseClick(t.get<QPushButton>("Button41"), Qt::LeftButton);
    EXPECT_EQ(globals().SMeter.calibration(), QStringLiteral("120|205"));
    QTest::mouseClick(t.get<QPushButton>("Button42"), Qt::LeftButton);
    EXPECT_EQ(globals().SMeter.calibration(), QStringLiteral("128|212"));

    t.show(QStringLiteral("Audio VoIP"));
    QTest::mouseClick(t.get<QRadioButton>("RadioButton7_1"), Qt::LeftButton);
    auto *in = t.get<QComboBox>("ComboAudioIn");
    in->setCurrentIndex(0);
    emit in->activated(0);
    EXPECT_EQ(globals().pVoIPInB, -1);
    EXPECT_EQ(t.setting("VoIPInDeviceB"), QStringLiteral("-1"));
    t.get<QSlider>("SliderOut")->setValue(200);
    EXPECT_EQ(t.setting("VoIPOutLevelB"), QStringLiteral("200"));
    EXPECT_EQ(globals().VoIPOutLevelB, 200);
    EXPECT_EQ(t.levelUpdates, 1);
    QTest::mouseClick(t.get<QCheckBox>("EnableVoIP"), Qt::LeftButton);
    EXPECT_EQ(t.setting("VoIPEnabled"), QStringLiteral("True"));

    auto *port = t.get<QLineEdit>("Text2000");
    port->setText(QStringLiteral("70000"));
    emit port->editingFinished();
    EXPECT_TRUE(t.told.last().contains(QStringLiteral("1 to 65535")));
    EXPECT_EQ(port->text(), QStringLiteral("5060"));
    QTest::mouseClick(t.get<QPushButton>("Button18"), Qt::LeftButton);
    EXPECT_EQ(t.setting("VoIPPort"), QStringLiteral("5060"));
    EXPECT_EQ(t.setting("VoIPEnabled"), QStringLiteral("True")); // Cancel undoes nothing here
}

// The VoIP page opens on the current radio, radio A when none is current,
// with that radio's stored devices and levels; a level moved for the radio
// shown is stored under its letter.
TEST(LiveSettings, VoipPageOpensOnTheCurrentRadio)
{
    const struct
    {
        const char *letter;
        int option;
        const char *levelKey;
    } cases[] = {{"C", 2, "VoIPOutLevelC"}, {"Z", 0, "VoIPOutLevelA"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.letter);
        Live t;
        ASSERT_TRUE(t.site.up());
        Globals &g = globals();
        SetVoipRadio(g, 2, 1, -1, 40, 50);
        WritableRig(g).sRadioLetter = QLatin1String(c.letter);
        ASSERT_TRUE(t.open());
        t.show(QStringLiteral("Audio VoIP"));
        const bool onC = c.option == 2;
        EXPECT_TRUE(t.get<QRadioButton>(
                         QStringLiteral("RadioButton7_%1").arg(c.option).toLatin1().constData())
                        ->isChecked());
        EXPECT_EQ(t.get<QComboBox>("ComboAudioIn")->currentIndex(), onC ? 2 : 1);
        EXPECT_EQ(t.get<QComboBox>("ComboAudioOut")->currentIndex(), onC ? 0 : 1);
        EXPECT_EQ(t.get<QSlider>("SliderIn")->value(), onC ? 40 : 127);
        EXPECT_EQ(t.get<QSlider>("SliderOut")->value(), onC ? 50 : 127);
        EXPECT_EQ(t.setting(c.levelKey), QStringLiteral("(none)")); // opening stores nothing
        t.get<QSlider>("SliderOut")->setFocus();
        QTest::keyClick(t.get<QSlider>("SliderOut"), Qt::Key_Right);
        EXPECT_EQ(t.setting(c.levelKey), QString::number((onC ? 50 : 127) + 1));
        EXPECT_EQ(t.levelUpdates, 1);
    }
}

// The style box: a style typed in goes to the editor in view, Enter
// included; one chosen from the list goes to the biography.
TEST(LiveSettings, StyleBoxTypedAndChosen)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.w->activateWindow();
    t.show(QStringLiteral("Banner"));
    auto *banner = t.get<HtmlEditor>("HtmlEditor2");
    auto *bio = t.get<HtmlEditor>("HtmlEditor1");
    banner->setDocumentHtml(QStringLiteral("<p>abc</p>"));
    bio->setDocumentHtml(QStringLiteral("<p>def</p>"));
    const auto level = [](HtmlEditor *e) { return e->textCursor().blockFormat().headingLevel(); };

    auto *style = t.get<QComboBox>("StyleCombo");
    style->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), style);
    style->lineEdit()->selectAll();
    QTest::keyClicks(style, QStringLiteral("Heading 2"));
    QTest::keyClick(style, Qt::Key_Return);
    banner->setFocus(); // the box's text is finished once more
    EXPECT_EQ(level(banner), 2);
    EXPECT_EQ(level(bio), 0);

    style->setFocus();
    style->showPopup();
    QAbstractItemView *list = style->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, kWaitMs));
    const QModelIndex heading3 = list->model()->index(style->findText("Heading 3"), 0);
    list->scrollTo(heading3);
    const QPoint at = list->visualRect(heading3).center();
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return level(bio) == 3; }, kWaitMs));
    EXPECT_EQ(level(banner), 2);
}

// A style is chosen from the list by the left button alone: any other
// button on an entry leaves the list open and the biography as it was.
TEST(LiveSettings, OnlyTheLeftButtonChoosesAStyle)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.w->activateWindow();
    t.show(QStringLiteral("Banner"));
    auto *bio = t.get<HtmlEditor>("HtmlEditor1");
    bio->setDocumentHtml(QStringLiteral("<p>def</p>"));
    const auto level = [bio] { return bio->textCursor().blockFormat().headingLevel(); };

    auto *style = t.get<QComboBox>("StyleCombo");
    style->setFocus();
    ASSERT_TRUE(velorin::testing::OpenComboList(style));
    const int heading3 = style->findText(QStringLiteral("Heading 3"));
    ASSERT_GE(heading3, 0);
    for (const Qt::MouseButton button : velorin::testing::kOtherMouseButtons) {
        SCOPED_TRACE(button);
        velorin::testing::ClickComboListEntry(style, heading3, button);
        ASSERT_TRUE(velorin::testing::DrainPostedEvents());
        EXPECT_TRUE(velorin::testing::ComboListShown(style));
        EXPECT_EQ(level(), 0);
    }
    velorin::testing::ClickComboListEntry(style, heading3, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return level() == 3; }, kWaitMs));
}

// Enter in a box of any page stays with the box: the window has no default
// button, so OK runs only when it is pressed.
TEST(LiveSettings, EnterInABoxKeepsTheWindowOpen)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.w->activateWindow();
    QSignalSpy ended(t.w.get(), &vlLiveSettings::okEnded);
    const std::pair<const char *, const char *> boxes[] = {{"Sendora Message", "Text3"},
                                                           {"Google Map", "Text4"},
                                                           {"Google Calendar", "Text38"},
                                                           {"My Location", "Text2"},
                                                           {"Audio VoIP", "Text2000"}};
    for (const auto &[page, name] : boxes) {
        SCOPED_TRACE(name);
        t.show(QLatin1String(page));
        auto *box = t.get<QLineEdit>(name);
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, kWaitMs));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        velorin::testing::DrainPostedEvents();
        EXPECT_TRUE(t.w->isVisible());
        EXPECT_EQ(ended.count(), 0);
    }
    for (QPushButton *b : t.w->findChildren<QPushButton *>())
        EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->objectName().toStdString();
}

// Save Design while the load still talks to the site: nothing is written,
// so the working copy keeps what the site holds; afterwards it saves.
TEST(LiveSettings, SaveDesignWaitsForTheSiteAction)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    t.w = std::make_unique<vlLiveSettings>(globals(), t.sv, t.access);
    QSignalSpy loaded(t.w.get(), &vlLiveSettings::loadFinished);
    t.w->load();
    t.w->show();
    ASSERT_TRUE(t.w->context().busy());
    const QString copy = t.home.file(QStringLiteral("html/subcharts.php"));
    QFile before(copy);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray original = before.readAll();
    before.close();
    ASSERT_FALSE(original.contains("//styles>:Column"));
    t.show(QStringLiteral("S-Meter Appearance"));
    t.get<QComboBox>("ComboBox1")->setEditText(QStringLiteral("Column"));
    QTest::mouseClick(t.get<QPushButton>("Button57"), Qt::LeftButton);
    QFile during(copy);
    ASSERT_TRUE(during.open(QIODevice::ReadOnly));
    EXPECT_EQ(during.readAll(), original);
    during.close();
    EXPECT_EQ(t.get<QLabel>("Label6")->text(), QStringLiteral("Busy..."));

    ASSERT_TRUE(loaded.wait(kWaitMs));
    t.get<QComboBox>("ComboBox1")->setEditText(QStringLiteral("Column"));
    ASSERT_TRUE(t.click("Button57"));
    QFile after(copy);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_TRUE(after.readAll().contains("//styles>:Column"));
    EXPECT_TRUE(t.readSite(QStringLiteral("subcharts.php")).contains("//styles>:Column"));
}

// A page's colour picker holds the colour of the box being edited: the
// first box's when the window opens, the chosen box's after its radio button
// or its box is clicked, and the new colour once picked.
TEST(LiveSettings, ColorPickersShowTheColourBeingEdited)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    t.sv.on.chooseColor = [](const QColor &) -> std::optional<QColor> {
        return QColor(0x12, 0x34, 0x56);
    };
    ASSERT_TRUE(t.open());
    const auto colour = [&](const QString &name) {
        const QRegularExpression hex(QStringLiteral("#[0-9a-fA-F]{6}"));
        return hex.match(t.get<QWidget>(name.toLatin1().constData())->styleSheet())
            .captured(0)
            .toLower();
    };
    const struct Page
    {
        QString caption, picker;
        std::vector<std::pair<QString, QString>> options; // radio button, its box
    } pages[] = {{QStringLiteral("S-Meter Appearance"),
                  QStringLiteral("ColorPicker1"),
                  {{"RadioButton2", "Picture7"},
                   {"RadioButton3", "Picture8"},
                   {"RadioButton5", "Picture10"},
                   {"RadioButton1", "Picture6"}}},
                 {QStringLiteral("Log Stats Appearance"),
                  QStringLiteral("ColorPicker2"),
                  {{"RadioButton6_4", "Picture11_4"},
                   {"RadioButton6_12", "Picture11_12"},
                   {"RadioButton6_0", "Picture11_0"}}}};
    for (const Page &page : pages) {
        SCOPED_TRACE(page.caption.toStdString());
        t.show(page.caption);
        const QString first = page.options.back().second;
        ASSERT_FALSE(colour(first).isEmpty());
        EXPECT_EQ(colour(page.picker), colour(first));
        for (const auto &[radio, box] : page.options) {
            SCOPED_TRACE(radio.toStdString());
            // On the indicator: the button takes clicks on its indicator and caption only.
            auto *option = t.get<QRadioButton>(radio.toLatin1().constData());
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
            ASSERT_TRUE(option->isChecked());
            EXPECT_EQ(colour(page.picker), colour(box));
            QTest::mouseClick(t.get<QPushButton>(page.picker.toLatin1().constData()),
                              Qt::LeftButton);
            EXPECT_EQ(colour(box), QStringLiteral("#123456"));
            EXPECT_EQ(colour(page.picker), QStringLiteral("#123456"));
        }
    }
    // A click on a box selects it for the picker as its radio button does.
    QTest::mouseClick(t.get<QToolButton>("Picture11_7"), Qt::LeftButton);
    EXPECT_TRUE(t.get<QRadioButton>("RadioButton6_7")->isChecked());
    EXPECT_EQ(colour(QStringLiteral("ColorPicker2")), colour(QStringLiteral("Picture11_7")));
}

// The S-meter page's records in subcharts.php end at their closing marker,
// whether or not the last value is followed by ":".
TEST(LiveSettings, SmeterRecordsEndAtTheirClosingMarker)
{
    const struct Case
    {
        const char *records, *back, *style2;
    } cases[] = {
        {"//colors>:52224:204:13395456:52479:16777215//<colors\r\n"
         "//styles>:Area:Column//<styles\r\n",
         "#ffffff", "Column"},
        {"//colors>:52224:204:13395456:52479:16777215://<colors\r\n"
         "//styles>:Line://<styles\r\n",
         "#ffffff", ""},
        {"//colors>:52224:204:13395456:52479:255//<colors\r\n", "#ff0000", "Area"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.records);
        Live t;
        ASSERT_TRUE(t.site.up());
        const QString page = t.home.file(QStringLiteral("html/subcharts.php"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(page).absolutePath()));
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("<?php\r\n") + c.records + "?>\r\n");
        f.close();
        ASSERT_TRUE(t.open());
        t.show(QStringLiteral("S-Meter Appearance"));
        const QRegularExpression hex(QStringLiteral("#[0-9a-fA-F]{6}"));
        EXPECT_EQ(hex.match(t.get<QWidget>("Picture10")->styleSheet()).captured(0).toLower(),
                  QLatin1String(c.back));
        EXPECT_EQ(t.get<QComboBox>("ComboBox2")->currentText(), QLatin1String(c.style2));
    }
}

// The station note goes out whole from the page, by the button and by its
// access key, once per press; a refused note is tried again and told nothing.
TEST(LiveSettings, UpdateSiteSendsTheWholeNoteOncePerPress)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Sendora Message"));
    QApplication::setActiveWindow(t.w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(t.w.get()));
    const QString path = QStringLiteral("/programs/orlimbupdate.php");
    const QString note = QStringLiteral("QRV 20m and 40m CW every evening");
    ASSERT_EQ(note.size(), 32);
    auto *box = t.get<QLineEdit>("Text3");
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, note);
    EXPECT_EQ(t.get<QLabel>("Label26")->text(), QStringLiteral("-2 chars left"));
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Alt+U" : "the button");
        const qsizetype before = t.site.requestsTo(path).size();
        if (byKey) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return t.site.requestsTo(path).size() > before; }, kWaitMs));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !t.w->context().busy(); }, kWaitMs));
        } else {
            ASSERT_TRUE(t.click("UpdateSite1"));
        }
        const QStringList sent = t.site.requestsTo(path).mid(before);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(SitePeer::values(sent.first()).value("Field"), QStringLiteral("Note"));
        EXPECT_EQ(SitePeer::values(sent.first()).value("Data"), note);
        EXPECT_TRUE(sent.first().contains(QStringLiteral("QRV+20m+and+40m")));
        EXPECT_FALSE(QApplication::overrideCursor());
    }
    t.site.setAnswers({{path, {QStringLiteral("ERROR")}}});
    const qsizetype before = t.site.requestsTo(path).size();
    const qsizetype toldBefore = t.told.size();
    ASSERT_TRUE(t.click("UpdateSite1"));
    EXPECT_EQ(t.site.requestsTo(path).size() - before, 2);
    EXPECT_EQ(t.told.size(), toldBefore);
    EXPECT_FALSE(QApplication::overrideCursor());

    ASSERT_TRUE(t.click("Button52"));
    ASSERT_FALSE(t.opened.isEmpty());
    EXPECT_EQ(t.opened.last(),
              QStringLiteral("https://") + t.access.host + QStringLiteral("/vllactivity.php"));
}

// The VoIP page by the keyboard: an arrow key moves to the next radio and
// shows its values without storing them; a device chosen with an arrow key
// and the switch ticked with the space bar are stored at once, under the
// shown radio's letter.
TEST(LiveSettings, VoipPageByTheKeyboard)
{
    Live t;
    ASSERT_TRUE(t.site.up());
    Globals &g = globals();
    SetVoipRadio(g, 1, 0, -1, 60, 70);
    ASSERT_TRUE(t.open());
    t.show(QStringLiteral("Audio VoIP"));
    t.w->activateWindow();
    auto *radioA = t.get<QRadioButton>("RadioButton7_0");
    ASSERT_TRUE(radioA->isChecked());
    radioA->setFocus();
    QTest::keyClick(radioA, Qt::Key_Right);
    EXPECT_TRUE(t.get<QRadioButton>("RadioButton7_1")->isChecked());
    EXPECT_EQ(t.get<QSlider>("SliderIn")->value(), 60);
    EXPECT_EQ(t.get<QSlider>("SliderOut")->value(), 70);
    EXPECT_EQ(t.get<QComboBox>("ComboAudioIn")->currentIndex(), 1);
    EXPECT_EQ(t.get<QComboBox>("ComboAudioOut")->currentIndex(), 0);
    EXPECT_EQ(t.setting("VoIPInLevelB"), QStringLiteral("(none)"));
    EXPECT_EQ(t.levelUpdates, 0);

    auto *in = t.get<QComboBox>("ComboAudioIn");
    in->setFocus();
    QTest::keyClick(in, Qt::Key_Down);
    EXPECT_EQ(in->currentIndex(), 2);
    EXPECT_EQ(g.pVoIPInB, 1);
    EXPECT_EQ(t.setting("VoIPInDeviceB"), QStringLiteral("1"));
    EXPECT_EQ(t.setting("VoIPInDeviceA"), QStringLiteral("(none)"));

    auto *enable = t.get<QCheckBox>("EnableVoIP");
    enable->setFocus();
    QTest::keyClick(enable, Qt::Key_Space);
    EXPECT_TRUE(g.Live.voipEnabled());
    EXPECT_EQ(t.setting("VoIPEnabled"), QStringLiteral("True"));
}

// A picture whose name holds a character the page writes as a reference
// ("&" as "&amp;") is found on the disk and goes up under its own name, from
// the biography and from the banner alike.
TEST(LiveSettings, PicturesGoUpWhateverTheirNames)
{
    const struct
    {
        const char *page, *editor, *save;
    } roads[] = {{"About", "HtmlEditor1", "Button6"}, {"Banner", "HtmlEditor2", "Button13"}};
    for (const auto &road : roads) {
        for (const char *name : {"me & my dog.jpg", "o'brien.jpg", "caf\xc3\xa9 <1>.jpg"}) {
            SCOPED_TRACE(road.page);
            SCOPED_TRACE(name);
            Live t;
            ASSERT_TRUE(t.site.up());
            ASSERT_TRUE(t.open());
            t.show(QLatin1String(road.page));
            const QString file = QString::fromUtf8(name);
            QImage photo(32, 32, QImage::Format_RGB32);
            photo.fill(Qt::red);
            ASSERT_TRUE(photo.save(t.home.file(file), "JPG"));
            auto *editor = t.get<HtmlEditor>(road.editor);
            // Text that names a source before the picture stays text.
            editor->setDocumentHtml(QStringLiteral("<p>W1AW src=here</p>"));
            if (QLatin1String(road.page) == QLatin1String("About")) {
                // Insert Image on the toolbar, as the operator clicks it.
                t.files = {t.home.file(file)};
                editor->moveCursor(QTextCursor::End);
                auto *bar = t.get<QToolBar>("Toolbar2");
                QWidget *button =
                    bar->widgetForAction(bar->findChild<QAction *>(QStringLiteral("Image")));
                ASSERT_NE(button, nullptr);
                QTest::mouseClick(button, Qt::LeftButton);
            } else {
                // A picture dropped into the banner.
                editor->setDocumentHtml(QStringLiteral("<p><img src=\"") +
                                        QUrl::fromLocalFile(t.home.file(file))
                                            .toString(QUrl::FullyEncoded)
                                            .toHtmlEscaped() +
                                        QStringLiteral("\"></p>"));
            }
            ASSERT_TRUE(editor->documentHtml().contains(QLatin1String("<IMG")));
            ASSERT_TRUE(t.click(road.save));
            EXPECT_FALSE(t.readSite(QStringLiteral("images/") + file).isEmpty());
            if (QLatin1String(road.page) == QLatin1String("About"))
                EXPECT_TRUE(
                    t.readSite(QStringLiteral("templates/bio.htm")).contains("W1AW src=here"));
            for (const QString &said : std::as_const(t.told))
                EXPECT_FALSE(said.contains(QLatin1String("no picture"))) << said.toStdString();
        }
    }
}
