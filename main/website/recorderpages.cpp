/*
 * Runs two settings pages, one that records a clip and one that records messages for the F-keys,
 * over one shared PageRecorder and one temporary recording file. Both Record buttons go through
 * record, and a running recording is ended through endRecording, whose result decides whether the
 * keyer copies the temporary file to the selected key. load fills the controls from the stored
 * settings, loadFormats fills the format list again, and storeOptions writes the choices back. The
 * level bars are shared too: the timer feeds them while recording, playerLevels with the player's
 * values.
 */
#include "main/website/recorderpages.h"

#include "main/core/filecopy.h"
#include "main/core/globals.h"
#include "main/website/dialogcontrols.h"
#include "main/website/livesettingscontext.h"
#include "main/website/pagerecorder.h"
#include "main/website/recordermeter.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

namespace velorin::website {

namespace {

const QString kSoundcard =
    QStringLiteral("Velorin encountered an error connecting to your Soundcard.");

} // namespace

// Each caption is followed by a bar, the last one too: CQ and 73 give CQ|73|. When load splits the
// text again it gets one empty part at the end, which its limit of nine captions leaves out.
QString KeyerLabelsText(const QStringList &captions)
{
    QString out;
    for (const QString &c : captions)
        out += c + QLatin1Char('|');
    return out;
}

// The object is a child of the clip page, and the recorder and timer are children of the object,
// so all three are deleted with that page.
RecorderPages::RecorderPages(LiveSettingsContext &ctx, QWidget *page, QWidget *keyer)
    : QObject(page), m_ctx(ctx), m_rec(new PageRecorder(ctx.s, this)), m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("Timer1"));
    connect(m_timer, &QTimer::timeout, this, &RecorderPages::Timer1_Timer);

    // Audio Recorder
    m_card = Named<QComboBox>(page, "Combo1");
    m_line = Named<QComboBox>(page, "Combo2");
    m_format = Named<QComboBox>(page, "Combo9");
    m_fileType = Named<QComboBox>(page, "Combo10");
    // chooseFileType hands the list's index to the recorder, so the order of these names has to
    // match the recorder's own numbering of file types.
    m_fileType->addItems(RecorderFileTypes());
    m_level = new QScrollBar(Qt::Horizontal, page);
    m_level->setObjectName(QStringLiteral("HScroll1"));
    m_level->setRange(0, 100);
    m_left = EmptyBar(page, "akProgressBar1");
    m_right = EmptyBar(page, "akProgressBar2");
    m_record = Named<QPushButton>(page, "Button1", QStringLiteral("Record"));
    m_pause = Named<QPushButton>(page, "Button2", QStringLiteral("Pause"));
    m_stop = Named<QPushButton>(page, "Button3", QStringLiteral("Stop"));
    m_play = Named<QPushButton>(page, "Button4", QStringLiteral("Play"));
    auto *g = new QGridLayout(page);
    AddLabelledRow(g, 0, QStringLiteral("Sound Card"), m_card);
    AddLabelledRow(g, 1, QStringLiteral("Mixer"), m_line);
    g->addWidget(AddLabel(page, nullptr, QStringLiteral("Format")), 2, 0);
    g->addWidget(m_fileType, 2, 1);
    g->addWidget(m_format, 2, 2, 1, 2);
    AddLabelledRow(g, 3, QStringLiteral("Record Level"), m_level);
    AddLabelledRow(g, 4, QStringLiteral("Left Level"), m_left);
    AddLabelledRow(g, 5, QStringLiteral("Right Level"), m_right);
    g->addWidget(m_record, 6, 0);
    g->addWidget(m_pause, 6, 1);
    g->addWidget(m_stop, 6, 2);
    g->addWidget(m_play, 6, 3);
    g->setRowStretch(7, 1);
    connect(m_record, &QPushButton::clicked, this, [this] { record(false); });
    connect(m_pause, &QPushButton::clicked, this, &RecorderPages::pauseRecorder);
    connect(m_stop, &QPushButton::clicked, this, &RecorderPages::stopRecorder);
    connect(m_play, &QPushButton::clicked, this, &RecorderPages::playRecorder);
    // activated comes only from the operator's picks, not from setCurrentIndex, which is why load
    // calls chooseCard and chooseFileType itself.
    connect(m_card, &QComboBox::activated, this, &RecorderPages::chooseCard);
    connect(m_fileType, &QComboBox::activated, this, &RecorderPages::chooseFileType);
    // The operator's own choice is one OK keeps, also after a stopped load.
    connect(m_format, &QComboBox::activated, this, [this] { m_formatsLoaded = true; });
    // loadFormats asks OperatorChose about these two lists to tell a pick of the operator's from
    // an index set by the program.
    KeepOperatorChoice(m_format);
    KeepOperatorChoice(m_fileType);
    connect(m_level, &QScrollBar::valueChanged, this, [this](int v) { m_rec->setLevel(v); });

    // Audio Voice Keyer
    auto *k = new QGridLayout(keyer);
    k->addWidget(AddLabel(keyer, nullptr, QStringLiteral("1. Select F-key")), 0, 0, 1, 2);
    // There are ten keys but only nine captions, so index 9 (F10) has none. Indexes start at 0,
    // while the button texts and message files count from 1.
    for (int i = 0; i < 10; ++i) {
        auto *key =
            Named<QPushButton>(keyer, QStringLiteral("Button8_%1").arg(i).toLatin1().constData(),
                               QStringLiteral("F%1").arg(i + 1));
        // The checked button is the only record of which key is selected; selectedKey reads it
        // back, and chooseKey keeps it to one button.
        key->setCheckable(true);
        m_key[size_t(i)] = key;
        k->addWidget(key, i + 1, 0);
        connect(key, &QPushButton::clicked, this, [this, i] { chooseKey(i); });
        if (i < 9) {
            QLabel *caption =
                AddLabel(keyer, QStringLiteral("Label1_%1").arg(i).toLatin1().constData(),
                         QStringLiteral("Caption %1").arg(i + 1));
            m_caption[size_t(i)] = caption;
            WatchEvent(caption, QEvent::MouseButtonDblClick, [this, i] { EditKeyCaption(i); });
            k->addWidget(caption, i + 1, 1);
        }
    }
    m_keyerRecord = Named<QPushButton>(keyer, "Button44", QStringLiteral("Record"));
    m_keyerStop = Named<QPushButton>(keyer, "Button11", QStringLiteral("Stop"));
    m_keyerPlay = Named<QPushButton>(keyer, "Button10", QStringLiteral("Play"));
    // Checkable so that it stays down while a message plays; playbackEnded and the methods that
    // stop the player release it.
    m_keyerPlay->setCheckable(true);
    m_keyerSave = Named<QPushButton>(keyer, "Button9", QStringLiteral("Save"));
    QPushButton *remove = Named<QPushButton>(keyer, "Button20", QStringLiteral("Delete"));
    QPushButton *caption = Named<QPushButton>(keyer, "Button19", QStringLiteral("Caption"));
    m_keyerLeft = EmptyBar(keyer, "akProgressBar5");
    m_keyerRight = EmptyBar(keyer, "akProgressBar4");
    k->addWidget(AddLabel(keyer, nullptr, QStringLiteral("2. Click Record")), 0, 2);
    k->addWidget(m_keyerRecord, 1, 2);
    k->addWidget(m_keyerStop, 2, 2);
    k->addWidget(m_keyerPlay, 3, 2);
    k->addWidget(m_keyerSave, 4, 2);
    k->addWidget(remove, 5, 2);
    k->addWidget(caption, 6, 2);
    k->addWidget(AddLabel(keyer, nullptr, QStringLiteral("3. Record, then click Stop")), 7, 2);
    k->addWidget(m_keyerLeft, 8, 2);
    k->addWidget(m_keyerRight, 9, 2);
    k->setColumnStretch(1, 1);
    connect(m_keyerRecord, &QPushButton::clicked, this, [this] { record(true); });
    connect(m_keyerStop, &QPushButton::clicked, this, &RecorderPages::stopKeyer);
    connect(m_keyerPlay, &QPushButton::clicked, this, &RecorderPages::playKeyer);
    connect(m_keyerSave, &QPushButton::clicked, this, &RecorderPages::saveKeyer);
    connect(remove, &QPushButton::clicked, this, &RecorderPages::deleteKeyer);
    connect(caption, &QPushButton::clicked, this, [this] {
        // Asks for the first nine keys only, since F10 has no caption to edit.
        const int key = selectedKey(9);
        if (key >= 0) {
            EditKeyCaption(key);
        } else {
            // Without a captioned key the answer has nowhere to go.
            (void)m_ctx.s.inputText(QStringLiteral("Enter short description:"), QString());
        }
    });
}

// Fills the controls in the order the settings depend on each other: the card first, then its
// lines, then the level and the formats.
void RecorderPages::load()
{
    Globals &g = m_ctx.g;
    m_card->clear();
    int position = 0;
    for (int i = 0; i < m_rec->deviceCount(); ++i) {
        // A card that cannot be selected is left out, so a list position need not equal the device
        // number, which is kept as the item's data. If device 1 fails, device 2 stands at position
        // 1 with data 2.
        if (!m_rec->selectDevice(i))
            continue;
        m_card->addItem(m_rec->deviceName(i), i);
        if (i == g.Recorder.card())
            position = m_card->count() - 1;
    }
    if (m_card->count() > 0) {
        m_card->setCurrentIndex(position);
        // The loop above may have left the recorder on another card, so the shown one is selected
        // again before its lines are read.
        chooseCard();
    }
    m_line->clear();
    for (int k = 0; k < m_rec->lineCount(); ++k)
        m_line->addItem(m_rec->lineName(k));
    // The stored line is fitted to this card's line count before it is read back, and the list
    // then shows the line the recorder reports, not the stored number.
    g.Recorder.fitLineTo(m_rec->lineCount());
    m_rec->selectLine(qMax(0, g.Recorder.line()));
    m_line->setCurrentIndex(m_rec->line());
    m_level->setValue(g.Recorder.level());
    // Needed besides the line above: a scroll bar that already stands at this value sends no
    // valueChanged, and the recorder would not be told.
    m_rec->setLevel(g.Recorder.level());
    // The same file type that loadFormats selects; the two must stay equal, or the list would show
    // one type and hold the formats of another.
    m_fileType->setCurrentIndex(1);
    chooseFileType();

    enableSave();
    for (int i = 0; i < 10; ++i)
        colourKey(i);
    // Has to follow the loop, because colourKey also unchecks the key it colours.
    m_key[0]->setChecked(true);
    const QStringList labels = g.Recorder.keyerLabels().split(QLatin1Char('|'));
    // With fewer stored labels than captions, the remaining captions keep the text they have.
    for (int i = 0; i < 9 && i < labels.size(); ++i)
        m_caption[size_t(i)]->setText(labels.at(i));
}

void RecorderPages::loadFormats()
{
    // A file type picked meanwhile has its own formats listed already.
    if (OperatorChose(m_fileType)) {
        m_formatsLoaded = true;
        return;
    }
    // The list is filled anew with the same formats: a pick made meanwhile stays.
    const int chosen =
        OperatorChose(m_format) ? m_format->currentIndex() : m_ctx.g.Recorder.format();
    m_format->clear();
    m_rec->selectFileType(1);
    for (int i = 0; i < m_rec->formatCount(); ++i) {
        m_rec->selectFormat(i);
        m_format->addItem(m_rec->formatName());
    }
    // Reading the names moved the recorder through all its formats, so it goes back to the first.
    // The list may show another one; record selects the shown format before it starts.
    m_rec->selectFormat(0);
    m_format->setCurrentIndex(chosen);
    m_formatsLoaded = true;
}

void RecorderPages::storeOptions() const
{
    Globals &g = m_ctx.g;
    g.Recorder.setLevel(m_level->value());
    g.Recorder.chooseLine(m_line->currentIndex());
    // A format list the load did not fill and the operator did not use says
    // nothing of his choice.
    if (m_formatsLoaded)
        g.Recorder.chooseFormat(m_format->currentIndex());
    // Stores the device number from the item's data, not the list position, and 0 when no card is
    // listed.
    g.Recorder.chooseCard(m_card->currentIndex() >= 0 ? m_card->currentData().toInt() : 0);
    QStringList captions;
    for (const QLabel *c : m_caption)
        captions << c->text();
    g.Recorder.setKeyerLabels(KeyerLabelsText(captions));
}

void RecorderPages::Timer1_Timer()
{
    // Ticks outside a recording leave the bars alone, so they do not overwrite the player's levels
    // from playerLevels.
    if (!m_rec->recording())
        return;
    const int left = LevelPercent(m_rec->left());
    const int right = LevelPercent(m_rec->right());
    m_left->setValue(left);
    m_keyerLeft->setValue(left);
    m_right->setValue(right);
    m_keyerRight->setValue(right);
}

// setChecked does not send clicked, so releasing the button here does not run playKeyer again.
void RecorderPages::playbackEnded()
{
    m_keyerPlay->setChecked(false);
}

// The first value goes to the right bars and the second to the left ones. The progress shows their
// mean with the fraction cut off: 5 and 8 give 6.
void RecorderPages::playerLevels(int a, int b)
{
    m_ctx.setProgress(int((a + b) / 2.0));
    m_right->setValue(a);
    m_keyerRight->setValue(a);
    m_left->setValue(b);
    m_keyerLeft->setValue(b);
}

bool RecorderPages::report(const QString &line)
{
    m_ctx.tell(line + QStringLiteral("\r\n\r\nPlease check your Soundcard in Live settings."),
               QMessageBox::Information);
    return false;
}

// Both pages record into the same temporary file, so a new recording takes the place of the last
// one, whichever page made it. The format, line, level and output file are set before the start,
// and `keyer` only decides which page's buttons change.
void RecorderPages::record(bool keyer)
{
    if (m_ctx.s.clipRecorderBusy()) {
        m_ctx.tell(QStringLiteral("The clip recorder of the main window is recording. Stop it "
                                  "before you record here."),
                   QMessageBox::Information);
        return;
    }
    // Started ahead of the checks without harm to the bars: Timer1_Timer returns until the
    // recorder really records.
    m_timer->start(100);
    if (!m_rec->selectFormat(m_format->currentIndex())) {
        report(kSoundcard);
        return;
    }
    if (!m_rec->selectLine(m_line->currentIndex())) {
        report(QStringLiteral("Velorin encountered an error connecting to your mixer."));
        return;
    }
    m_rec->setLevel(m_level->value());
    m_rec->setOutputFile(m_ctx.paths.tempRecording());
    const QString error = m_rec->start(2, 11025);
    if (!error.isEmpty()) {
        // An error text that begins with the program's name is already a full message and is shown
        // as it is; any other is replaced by a general one.
        report(error.startsWith(QLatin1String("Velorin"))
                   ? error
                   : QStringLiteral("Velorin encountered an creating the record file."));
        return;
    }
    // Reached only after a successful start, so a failed one leaves the buttons as they were.
    if (keyer) {
        m_keyerPlay->setEnabled(false);
        m_keyerStop->setEnabled(true);
    } else {
        m_record->setEnabled(false);
        m_pause->setEnabled(true);
        m_stop->setEnabled(true);
        m_play->setEnabled(false);
    }
}

// True also when nothing was being recorded: the result says that no recording was lost, not that
// a new one was made. On failure the operator has already been told, so callers need no message of
// their own.
bool RecorderPages::endRecording()
{
    if (!m_rec->recording())
        return true;
    const QString failure = m_rec->stop();
    if (failure.isEmpty())
        return true;
    m_ctx.tell(QStringLiteral("The recording was not kept: ") + failure, QMessageBox::Warning);
    return false;
}

// Serves both recording and playback, as playRecorder enables Stop too. The result of endRecording
// is not needed here because no key's message depends on it.
void RecorderPages::stopRecorder()
{
    endRecording();
    m_ctx.s.player().stop();
    m_keyerPlay->setChecked(false);
    m_pause->setEnabled(false);
    m_record->setEnabled(true);
    m_stop->setEnabled(false);
    // pauseRecorder takes its state from this text; left at Resume, the first press in the next
    // recording would resume instead of pause.
    m_pause->setText(QStringLiteral("Pause"));
    m_play->setEnabled(true);
    enableSave();
}

// The button's text is the state itself, so the text compared here and the ones set here and in
// stopRecorder must stay the same.
void RecorderPages::pauseRecorder()
{
    if (m_pause->text() == QLatin1String("Pause")) {
        m_rec->pause();
        m_pause->setText(QStringLiteral("Resume"));
    } else {
        m_rec->resume();
        m_pause->setText(QStringLiteral("Pause"));
    }
}

void RecorderPages::playRecorder()
{
    m_ctx.setProgress(0);
    m_ctx.s.player().play(QUrl::fromLocalFile(m_ctx.paths.tempRecording()));
    m_record->setEnabled(true);
    m_pause->setEnabled(false);
    m_stop->setEnabled(true);
}

void RecorderPages::chooseCard()
{
    const int device = m_card->currentData().toInt();
    // An empty list gives device 0 from its missing data, so the index is tested as well. Picking
    // the current card again changes nothing and keeps the chosen line, but a list without lines
    // is still filled.
    if (m_card->currentIndex() < 0 || (device == m_rec->device() && m_line->count() > 0))
        return;
    m_rec->selectDevice(device);
    m_line->clear();
    for (int k = 0; k < m_rec->lineCount(); ++k)
        m_line->addItem(m_rec->lineName(k));
    m_line->setCurrentIndex(m_rec->line());
}

// Shows the recorder's first format after a change of type, unlike loadFormats, which brings back
// the stored or picked one. A type without formats leaves nothing selected.
void RecorderPages::chooseFileType()
{
    m_format->clear();
    m_rec->selectFileType(m_fileType->currentIndex());
    for (int i = 0; i < m_rec->formatCount(); ++i) {
        m_rec->selectFormat(i);
        m_format->addItem(m_rec->formatName());
    }
    m_rec->selectFormat(0);
    m_format->setCurrentIndex(m_rec->formatCount() > 0 ? m_rec->format() : -1);
}

// Looks at the keys below index `last`: 10 takes in every key, 9 leaves out F10. Gives -1 when
// none of them is checked.
int RecorderPages::selectedKey(int last) const
{
    for (int i = 0; i < last; ++i)
        if (m_key[size_t(i)]->isChecked())
            return i;
    return -1;
}

// The colour marks a key whose message file exists. The key is unchecked as well, so callers that
// want a selection must set it afterwards.
void RecorderPages::colourKey(int i)
{
    m_key[size_t(i)]->setChecked(false);
    m_key[size_t(i)]->setStyleSheet(QFileInfo::exists(m_ctx.paths.keyerFile(i + 1))
                                        ? QStringLiteral("background-color: rgb(100, 255, 255);")
                                        : QString());
}

// Goes by the file alone, so a recording left from earlier, or one made on the clip page, can be
// saved to a key too.
void RecorderPages::enableSave()
{
    m_keyerSave->setEnabled(QFileInfo::exists(m_ctx.paths.tempRecording()));
}

void RecorderPages::chooseKey(int index)
{
    m_ctx.s.player().stop();
    m_keyerPlay->setChecked(false);
    // A click toggles a checkable button, so pressing the selected key again would unselect it;
    // clearing all ten and then checking this one keeps exactly one selected.
    for (int i = 0; i < 10; ++i)
        colourKey(i);
    m_key[size_t(index)]->setChecked(true);
    m_keyerPlay->setEnabled(QFileInfo::exists(m_ctx.paths.keyerFile(index + 1)));
    enableSave();
}

// Writes to the key selected now, which need not be the one selected when the recording began.
// Without a key or a temporary file it does nothing.
void RecorderPages::copyToKey()
{
    const int key = selectedKey(10);
    const QString temp = m_ctx.paths.tempRecording();
    if (key < 0 || !QFileInfo::exists(temp))
        return;
    // A message that did not reach its key is not kept: say so.
    if (const QString message = m_ctx.paths.keyerFile(key + 1); !CopyFileOver(temp, message))
        m_ctx.cannotWrite(message, QMessageBox::Warning);
}

void RecorderPages::stopKeyer()
{
    // Only a recording that was running is copied to the key. Stop pressed during playback must
    // not overwrite the key's message with an older temporary file.
    if (m_rec->recording()) {
        // A recording that was not kept leaves the key's message as it was.
        const bool kept = endRecording();
        m_ctx.s.player().stop();
        m_keyerPlay->setChecked(false);
        if (kept)
            copyToKey();
    }
    m_ctx.s.player().stop();
    m_keyerPlay->setChecked(false);
    // record disabled Play when the recording began, so it is released here.
    m_keyerPlay->setEnabled(true);
    enableSave();
}

void RecorderPages::playKeyer()
{
    // A recording still running is ended but not copied, so what plays is the message the key
    // already had.
    endRecording();
    m_ctx.s.player().stop();
    const int key = selectedKey(9);
    const QString message = key >= 0 ? m_ctx.paths.keyerFile(key + 1) : QString();
    // A key without a message plays nothing; no end of playback would come
    // to release Play.
    if (key < 0 || !QFileInfo::exists(message)) {
        m_keyerPlay->setChecked(false);
        return;
    }
    // Pressed while the message plays; the end of playback releases it.
    m_keyerPlay->setChecked(true);
    m_ctx.s.player().play(QUrl::fromLocalFile(message));
}

// Unlike stopKeyer this also copies when nothing is being recorded, so the last recording can be
// put on another key by selecting it and pressing Save.
void RecorderPages::saveKeyer()
{
    const bool kept = endRecording();
    m_ctx.s.player().stop();
    m_keyerPlay->setChecked(false);
    if (kept)
        copyToKey();
}

void RecorderPages::deleteKeyer()
{
    // Playback ends before the file is removed, as the message to delete may be the one playing.
    m_ctx.s.player().stop();
    m_keyerPlay->setChecked(false);
    const int key = selectedKey(9);
    if (key < 0)
        return;
    if (m_ctx.ask(QStringLiteral("Delete the recording for F%1?").arg(key + 1),
                  QMessageBox::Yes | QMessageBox::No, QMessageBox::NoIcon) != QMessageBox::Yes)
        return;
    const QString message = m_ctx.paths.keyerFile(key + 1);
    // A message still there is still sent by the key: its colour stays.
    if (QFileInfo::exists(message) && !QFile::remove(message)) {
        m_ctx.tellFile(message, QStringLiteral(" cannot be deleted."), QMessageBox::Warning);
        return;
    }
    // Reached also when the key had no file; only the colour goes, and the key stays selected.
    m_key[size_t(key)]->setStyleSheet(QString());
}

// Takes indexes 0 to 8, the keys that have a caption. An answer without a value leaves the caption
// as it is, and a new text lives only in the label until storeOptions stores it.
void RecorderPages::EditKeyCaption(int index)
{
    if (index < 0 || index > 8)
        return;
    QLabel *caption = m_caption[size_t(index)];
    if (const std::optional<QString> text =
            m_ctx.s.inputText(QStringLiteral("Enter short description:"), caption->text()))
        caption->setText(*text);
}

} // namespace velorin::website
