/*
 * Builds the small dialogs in which a rule's actions are set: colours and map pin, sounds and
 * announcements, where to forward a spot, and the choice of a folder. On OK the choices go back
 * through a reference the caller passed in, so that object must outlive the dialog. What Cancel
 * does there differs: Form22 and Dialog7 write nothing, Form38 empties the text, and Form39 puts
 * back the text it was opened with. Choosers and sound go through replaceable function members,
 * which the handlers call instead of Qt directly.
 */
#include "main/spots/ruleeditor/actiondialogs.h"

#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/dbconnection.h"
#include "main/mainwindow/help/popuphelp.h"
#include "main/spots/ruleeditor/valueanswers.h"
#include "platform/freshsource.h"
#include "platform/mediaplayback.h"

#include <QAudioOutput>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velorin::spots::ruleeditor {

namespace {

void Inform(QWidget *parent, const QString &text)
{
    ShowProgramMessage(parent, QMessageBox::Information, text, QMessageBox::Ok);
}

// A pin choice: a left release on it ticks it and clears the other one;
// the keyboard toggles it alone. Another button, or a release dragged off
// the box, chooses nothing.
class PinBox : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;
    std::function<void()> released;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The base class goes first because it does the toggle. Clicking a box that is already
        // ticked unticks it here, and released() then ticks it again; in the other order the
        // choice would end up cleared.
        QCheckBox::mouseReleaseEvent(event);
        if (released && IsLeftReleaseIn(event, rect()))
            released();
    }
};

} // namespace

// Red sits in the lowest byte, then green, then blue: 255 is pure red and 16711680 (0xFF0000) pure
// blue. Bits above the lowest 24 are ignored.
QColor ColorFromNumber(qint32 number)
{
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

// Reverses ColorFromNumber and drops alpha: red 255, green 128, blue 0 gives 255 + 128 * 256 =
// 33023. The result fills 24 bits at most, so it is never negative.
qint32 NumberFromColor(const QColor &color)
{
    return qint32(color.red()) | (qint32(color.green()) << 8) | (qint32(color.blue()) << 16);
}

// Keeps two pairs of colours: the opened ones stay fixed as the chooser's start and fallback, and
// the working ones follow the picks until OK stores them. Two stored zeros count as no colours; a
// zero foreground with another background is taken as it stands.
Form22::Form22(RuleEditState &state, bool toolTips, QWidget *parent)
    : ValueDialog("Form22", QStringLiteral("Announce Style"), parent),
      m_openedBack(state.EditForeColorNumber == 0 && state.EditColorNumber == 0
                       ? 0xFFFFFF
                       : state.EditColorNumber),
      m_openedFore(state.EditForeColorNumber)
{
    // A rule without colours is black on white from here on, even after Cancel.
    state.EditColorNumber = m_openedBack;
    m_back = m_openedBack;
    m_fore = m_openedFore;
    chooseColor = [this](const QColor &initial, const QString &title) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(initial, this, title);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
    auto *layout = new QVBoxLayout(this);
    auto *sampleFrame = Named(new QGroupBox(QStringLiteral("Spot List"), this), "Frame2");
    auto *sampleLayout = new QVBoxLayout(sampleFrame);
    m_sample = Named(new QLineEdit(QStringLiteral("Velorin Sample Text"), sampleFrame), "Text1");
    m_sample->setReadOnly(true);
    sampleLayout->addWidget(m_sample);
    layout->addWidget(sampleFrame);

    auto *pinFrame = Named(new QGroupBox(QStringLiteral("Map Pin"), this), "Frame1");
    auto *pins = new QGridLayout(pinFrame);
    auto *square = Named(new PinBox(QStringLiteral("S&quare"), pinFrame), "Check1");
    auto *round = Named(new PinBox(QStringLiteral("&Round"), pinFrame), "Check2");
    m_square = Named(new QFrame(pinFrame), "Shape2");
    m_round = Named(new QFrame(pinFrame), "Shape1");
    for (QFrame *shape : {m_square, m_round})
        shape->setFixedSize(14, 14);
    pins->addWidget(square, 0, 0);
    pins->addWidget(m_square, 0, 1);
    pins->addWidget(round, 1, 0);
    pins->addWidget(m_round, 1, 1);
    layout->addWidget(pinFrame);

    auto *colours = new QHBoxLayout;
    auto *back = Named(new QPushButton(QStringLiteral("Background Color"), this), "Button3");
    auto *fore = Named(new QPushButton(QStringLiteral("Foreground Color"), this), "Button4");
    colours->addWidget(back);
    colours->addWidget(fore);
    layout->addLayout(colours);
    addButtons(layout, true, "Button2", "Button1");
    setEscapeButton(cancelButton());

    Tip(back, toolTips, "Spot background color");
    Tip(fore, toolTips, "Spot foreground color");
    Tip(square, toolTips, "Show spot as square pin on map");
    Tip(round, toolTips, "Show spot as round pin on map");
    square->setChecked(state.EditPinStyle != 0);
    round->setChecked(state.EditPinStyle == 0);
    paintSample();

    // The chooser starts on the colour the dialog was opened with; its Cancel
    // gives that colour back.
    auto pick = [this](qint32 opened, qint32 &working, const QString &title) {
        const std::optional<QColor> c =
            chooseColor ? chooseColor(ColorFromNumber(opened), title) : std::nullopt;
        // An earlier pick is dropped too: opened on 255, changed to 65280, then cancelled on a
        // second try gives 255 again.
        working = c ? NumberFromColor(*c) : opened;
        paintSample();
    };
    connect(back, &QPushButton::clicked, this,
            [this, pick] { pick(m_openedBack, m_back, QStringLiteral("Background Color")); });
    connect(fore, &QPushButton::clicked, this,
            [this, pick] { pick(m_openedFore, m_fore, QStringLiteral("Foreground Color")); });
    square->released = [square, round] {
        square->setChecked(true);
        round->setChecked(false);
    };
    round->released = [square, round] {
        round->setChecked(true);
        square->setChecked(false);
    };
    connect(okButton(), &QPushButton::clicked, this, [this, &state, square] {
        state.EditColorNumber = m_back;
        state.EditForeColorNumber = m_fore;
        // The square box alone decides. The keyboard can leave both boxes ticked, which stores 1
        // for square, or neither, which stores 0 for round.
        state.EditPinStyle = square->isChecked() ? 1 : 0;
        accept();
    });
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
}

// Repaints from the working colours, so it has to run after a change to them. The pin shapes take
// just the background colour; the foreground shows in the sample text alone.
void Form22::paintSample()
{
    const QString back = ColorFromNumber(m_back).name();
    m_sample->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background-color: %2; }")
                                .arg(ColorFromNumber(m_fore).name(), back));
    m_square->setStyleSheet(QStringLiteral("background-color: %1;").arg(back));
    // A 7px radius is half the fixed 14 pixel side, which makes the shape a circle.
    m_round->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 7px;").arg(back));
}

Dialog7::Dialog7(RuleEditState &state, const QString &audioFolder, QWidget *parent)
    : ValueDialog("Dialog7", QStringLiteral("Announce Options"), parent), m_audioFolder(audioFolder)
{
    chooseFile = [this](const QString &folder) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Audio File"), folder,
                                            QStringLiteral("Audio (*.wav)"));
    };
    message = [this](const QString &text) { Inform(this, text); };
    play = [this](const QString &path) {
        if (const QString problem = platform::MediaPlaybackProblem(); !problem.isEmpty())
            return message(problem);
        // Made at the first test and reused after that. The dialog is the parent of both objects,
        // so they go when it is destroyed. In Qt 6 a player without an audio output makes no
        // sound.
        if (!m_player) {
            m_player = new QMediaPlayer(this);
            m_output = new QAudioOutput(this);
            m_player->setAudioOutput(m_output);
        }
        m_player->stop();
        // A file saved again since the last test is read afresh.
        platform::SetSourceAfresh(*m_player, QUrl::fromLocalFile(path));
        m_player->play();
    };

    // Close set, to hold in the window's own size.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);
    auto frame = [this](const char *name, const char *caption, QBoxLayout *into) {
        auto *box = Named(new QGroupBox(QLatin1String(caption), this), name);
        auto *inner = new QVBoxLayout(box);
        inner->setContentsMargins(6, 2, 6, 4);
        inner->setSpacing(0);
        into->addWidget(box);
        return inner;
    };
    auto check = [this](const char *name, const char *caption, QBoxLayout *into) {
        auto *b = Named(new QCheckBox(QLatin1String(caption), this), name);
        into->addWidget(b);
        return b;
    };
    QVBoxLayout *alert = frame("Frame1", "Alert", top);
    QCheckBox *alertOn = check("Check1", "On", alert);
    QCheckBox *tone = check("Check6", "Tone", alert);
    QCheckBox *newDx = check("Check7", "\"New DX\"", alert);
    QCheckBox *popup = check("Check9", "Popup", alert);
    QVBoxLayout *callFrame = frame("Frame2", "DX Call", top);
    QCheckBox *callOn = check("Check2", "On", callFrame);
    callFrame->addStretch();
    QVBoxLayout *freqFrame = frame("Frame3", "DX Frequency", top);
    QCheckBox *freqOn = check("Check3", "On", freqFrame);
    QCheckBox *frequency = check("Check4", "Frequency", freqFrame);
    QCheckBox *band = check("Check5", "Band", freqFrame);

    QVBoxLayout *wav = frame("Frame4", "External WAV", layout);
    auto *wavRow = new QHBoxLayout;
    QCheckBox *wavOn = check("Check8", "On", wavRow);
    wavRow->addSpacing(12);
    wavRow->addWidget(Named(new QLabel(QStringLiteral("Path to File"), this), "Label1"));
    wavRow->addStretch();
    wav->addLayout(wavRow);
    auto *pathRow = new QHBoxLayout;
    m_path = Named(new QLineEdit(this), "Text1");
    m_path->setMinimumWidth(200);
    auto *browseButton = Named(new QPushButton(this), "Command1");
    browseButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    // A picture alone: named for screen readers; this dialog gives no tooltips.
    browseButton->setAccessibleName(QStringLiteral("Browse"));
    auto *testButton = Named(new QPushButton(QStringLiteral("Test"), this), "Command2");
    pathRow->addWidget(m_path);
    pathRow->addWidget(browseButton);
    pathRow->addWidget(testButton);
    wav->addLayout(pathRow);

    // The destination beside OK and Cancel.
    auto *bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    QVBoxLayout *destination = frame("Frame100", "Destination", bottom);
    // No button group is needed: radio buttons with one parent exclude each other, and both end up
    // in the Destination box through its layout.
    auto *local = Named(new QRadioButton(QStringLiteral("Local"), this), "Option1");
    auto *voip = Named(new QRadioButton(QStringLiteral("VoIP"), this), "Option2");
    auto *destRow = new QHBoxLayout;
    destRow->addWidget(local);
    destRow->addWidget(voip);
    destination->addLayout(destRow);
    addButtons(bottom, true, "OKButton", "CancelButton");
    setEscapeButton(cancelButton());
    fixSizeTwips(6240, 4050);

    // A group's "On" enables its boxes; clearing it clears them too.
    auto group = [](QCheckBox *on, QList<QCheckBox *> members) {
        auto follow = [members](bool ticked) {
            for (QCheckBox *m : members) {
                m->setEnabled(ticked);
                if (!ticked)
                    m->setChecked(false);
            }
        };
        QObject::connect(on, &QCheckBox::toggled, on, follow);
        // The toggled signal fires on a change alone, so the starting state has to be applied by
        // hand; otherwise the boxes would be enabled under an unticked On.
        follow(on->isChecked());
    };
    group(alertOn, {tone, newDx, popup});
    group(freqOn, {frequency, band});
    // Loading ticks the group's On before its members.
    if (state.EditAnnounceFrequency || state.EditAnnounceBand) {
        // On has no field of its own in the state, here or for Alert; it is worked out from the
        // members. A group accepted with On ticked but no member ticked therefore opens with On
        // clear.
        freqOn->setChecked(true);
        frequency->setChecked(state.EditAnnounceFrequency);
        band->setChecked(state.EditAnnounceBand);
    }
    if (state.EditAnnounceTone || state.EditAnnounceNewDX || state.EditAnnouncePopup) {
        alertOn->setChecked(true);
        tone->setChecked(state.EditAnnounceTone);
        newDx->setChecked(state.EditAnnounceNewDX);
        popup->setChecked(state.EditAnnouncePopup);
    }
    callOn->setChecked(state.EditAnnounceCall);
    // The file name doubles as the On flag. A path entered with On cleared is not kept: OK stores
    // an empty string, and the box opens blank from that state.
    if (!state.EditAudioFile.isEmpty()) {
        m_path->setText(state.EditAudioFile);
        wavOn->setChecked(true);
    }
    (state.EditAnnounceDestination != 0 ? voip : local)->setChecked(true);

    connect(browseButton, &QPushButton::clicked, this, &Dialog7::browse);
    connect(testButton, &QPushButton::clicked, this, &Dialog7::test);
    // The check boxes of the announcement carry texts of their own.
    PopupHelp::attach(this);
    connect(okButton(), &QPushButton::clicked, this, [=, this, &state] {
        state.EditAnnounceCall = callOn->isChecked();
        const bool freq = freqOn->isChecked();
        state.EditAnnounceFrequency = freq && frequency->isChecked();
        state.EditAnnounceBand = freq && band->isChecked();
        const bool alerts = alertOn->isChecked();
        state.EditAnnounceTone = alerts && tone->isChecked();
        state.EditAnnounceNewDX = alerts && newDx->isChecked();
        state.EditAnnouncePopup = alerts && popup->isChecked();
        state.EditAudioFile =
            !m_path->text().isEmpty() && wavOn->isChecked() ? m_path->text() : QString();
        // Loading takes any non-zero destination as VoIP, and saving writes it as 1.
        state.EditAnnounceDestination = local->isChecked() ? 0 : 1;
        accept();
    });
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
}

// Changes the path box alone. On stays as it was, so a file picked here is stored only if On is
// ticked when OK is pressed.
void Dialog7::browse()
{
    // Cancelling the chooser keeps what the path box held.
    const QString chosen = chooseFile ? chooseFile(m_audioFolder) : QString();
    if (!chosen.isEmpty())
        m_path->setText(chosen);
}

void Dialog7::test()
{
    const QString path = m_path->text();
    if (path.isEmpty()) {
        message(QStringLiteral("Nothing found to play."));
        return;
    }
    // isFile() also refuses a folder, which a plain test for existence would let through.
    if (!QFileInfo(path).isFile()) {
        message(QStringLiteral("File ") + path + QStringLiteral(" not found."));
        return;
    }
    if (play)
        play(path);
}

// The radio buttons' group ids are the numbers stored as text, so they must not be renumbered to
// match the display order: Sendora is 4 and stands above External Program, which is 3.
Form38::Form38(QString &dialogValueText, QWidget *parent)
    : ValueDialog("Form38", QStringLiteral("Forward Spot"), parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *frame = Named(new QGroupBox(QStringLiteral("Forward To"), this), "Frame1");
    auto *inner = new QVBoxLayout(frame);
    auto *group = new QButtonGroup(this);
    auto option = [&](const char *name, const char *caption, int id) {
        auto *b = Named(new QRadioButton(QLatin1String(caption), frame), name);
        group->addButton(b, id);
        inner->addWidget(b);
    };
    auto note = [&](const char *name, const char *text) {
        auto *l = Named(new QLabel(QLatin1String(text), frame), name);
        l->setWordWrap(true);
        l->setMaximumWidth(320);
        inner->addWidget(l);
    };
    option("Option1", "Packet", 1);
    note("Label1",
         "Do NOT forward a Spot from the Web to a Packet Cluster that also feeds the Web.");
    option("Option2", "Web", 2);
    note("D", "Do NOT forward a Spot from a Packet Cluster to the Web that already feeds its "
              "spots to the Web.");
    option("Option4", "Sendora", 4);
    option("Option3", "External Program", 3);
    layout->addWidget(frame);
    addButtons(layout, true);
    setEscapeButton(cancelButton());
    // button() returns null for an id that no option carries, so ForwardOptionForValue has to
    // answer with 1 to 4 whatever the text holds.
    group->button(ForwardOptionForValue(dialogValueText))->setChecked(true);
    connect(okButton(), &QPushButton::clicked, this, [this, group, &dialogValueText] {
        const int id = group->checkedId();
        // Anything but 1, 2 or 4 is stored as 3, including the -1 that checkedId() gives when
        // nothing is checked.
        dialogValueText = QString::number(id == 1 || id == 2 || id == 4 ? id : 3);
        accept();
    });
    connect(cancelButton(), &QPushButton::clicked, this, [this, &dialogValueText] {
        dialogValueText.clear();
        reject();
    });
}

Form39::Form39(QString &dialogValueText, const QString &spotListPath, const QString &shownFolder,
               QWidget *parent)
    : ValueDialog("Form39", QStringLiteral("Select Folder"), parent), m_shownFolder(shownFolder)
{
    message = [this](const QString &text) {
        ShowProgramMessage(this, QMessageBox::Warning, text, QMessageBox::Ok);
    };
    auto *layout = new QVBoxLayout(this);
    m_tree = Named(new QTreeWidget(this), "TreeV");
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumSize(260, 300);
    layout->addWidget(m_tree);
    addButtons(layout, true);

    // The folders in table order, nested as the Folders panel nests them: an
    // empty parent is the top even beside a folder without a name, a name met
    // twice keeps its first node, and a parent not met before puts its folder
    // at the top rather than losing it.
    QHash<QString, QTreeWidgetItem *> nodes;
    // Parent lookups see just the rows already read. With A at the top, B under A and C under Z, B
    // nests below A, while C goes to the top and stays there even if Z is read later.
    ForEachRow(
        spotListPath,
        QStringLiteral("SELECT foldername, parent, fresh, count FROM folders ORDER BY rowid"), {},
        [&](const QSqlQuery &q) {
            const QString name = q.value(0).toString();
            const QString parent = q.value(1).toString();
            QTreeWidgetItem *parentNode = parent.isEmpty() ? nullptr : nodes.value(parent);
            auto *item = parentNode ? new QTreeWidgetItem(parentNode, {name})
                                    : new QTreeWidgetItem(m_tree, {name});
            item->setExpanded(q.value(2).toInt() != 0);
            // A folder with a count above zero opens its direct parent so that it shows there. The
            // parent's own row was read earlier, so its fresh value cannot close it again;
            // ancestors further up are left alone.
            if (parentNode && q.value(3).toInt() > 0)
                parentNode->setExpanded(true);
            if (!nodes.contains(name))
                nodes.insert(name, item);
        });
    // "Spot Folders" only holds folders: choosing it by mouse or by key greys
    // OK; the choice made on opening leaves OK as it is.
    const auto chosen = [this](QTreeWidgetItem *item) {
        // currentItemChanged can pass null, hence the first test. m_activated and m_opening keep
        // out changes made before or during the first selection.
        if (item && m_activated && !m_opening)
            okButton()->setEnabled(item->text(0) != QLatin1String("Spot Folders"));
    };
    LeftButtonSelectsOnly(m_tree);
    // Both signals are needed: the keyboard sends no click, and clicking the item that is already
    // current changes nothing. If the tree opens on Spot Folders, a click on it is what greys OK.
    connect(m_tree, &QTreeWidget::itemClicked, this, chosen);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, chosen);
    const QString received = dialogValueText;
    connect(okButton(), &QPushButton::clicked, this, [this, &dialogValueText] {
        const QTreeWidgetItem *item = m_tree->currentItem();
        // An empty tree has no current item, and a folder may have no name. Either way the dialog
        // stays open, since accept() is not reached.
        if (!item || item->text(0).isEmpty()) {
            message(QStringLiteral("Please select folder."));
            return;
        }
        dialogValueText = item->text(0);
        accept();
    });
    connect(cancelButton(), &QPushButton::clicked, this, [this, received, &dialogValueText] {
        dialogValueText = received;
        reject();
    });
}

// Makes the opening selection on the first show and leaves later shows alone, so a folder picked
// before the dialog was hidden stays picked.
void Form39::showEvent(QShowEvent *event)
{
    ValueDialog::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    // Opens on the folder the spot manager shows, else on the first one.
    const QString wanted = m_shownFolder.isEmpty() ? QStringLiteral("Inbox") : m_shownFolder;
    QTreeWidgetItem *item = nullptr;
    // The recursive flag finds nested folders, and with a repeated name the first match is taken.
    // An unknown folder falls back to the first top item, which is null for an empty tree.
    const auto found = m_tree->findItems(wanted, Qt::MatchExactly | Qt::MatchRecursive);
    item = found.isEmpty() ? m_tree->topLevelItem(0) : found.first();
    if (item) {
        // setCurrentItem emits currentItemChanged before it returns, so the flag must be up around
        // it; otherwise opening on Spot Folders would grey OK at once.
        m_opening = true;
        m_tree->setCurrentItem(item);
        m_opening = false;
        m_tree->scrollToItem(item);
    }
    m_tree->setFocus();
}

} // namespace velorin::spots::ruleeditor
