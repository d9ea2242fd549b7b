/*
 * Runs the small window that logs a contact from a call, time, date, band, mode and two reports.
 * The controls are built in the constructor from a table and scaled to the font, but lists, layout
 * and timer wait for the first show. The timer then copies the radio, the clock and the focus call
 * into the boxes, using the Shown values to tell what has changed. A save checks the boxes, may
 * wait for a callbook answer, and then stores the row and tells the rest of the program. While it
 * waits, m_savePending holds the contact steady against the timer, incoming spots and a second
 * save.
 */
#include "main/logcompanions/quicklog/quicklog.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/core/focuscall.h"
#include "main/core/focuscallstate.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/typedlist.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/contactinsert.h"
#include "main/logbook/createlogrecord.h"
#include "main/logbook/mainlogdates.h"
#include "main/logbook/modetable.h"
#include "main/logcompanions/quicklog/quicklogrules.h"
#include "main/logwindow/entitychoice.h"
#include "main/logwindow/entryrules.h"
#include "main/radio/virtualkeys.h"
#include "main/spots/sendspot.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTimer>
#include <cmath>
#include <limits>
#include <utility>

namespace velorin::quicklog {

namespace {

// The timer recognises the saved state by the word "saved" in the caption, so the plain caption
// must not contain it and the other one must.
const QString kCaption = QStringLiteral("Quick Log");
const QString kSavedCaption = QStringLiteral("Quick Log Saved");
// An edited call is white; a call just logged shows in the scroll-bar grey.
const QColor kEditedColour(0xFF, 0xFF, 0xFF);
const QColor kLoggedColour(0xD4, 0xD0, 0xC8);

int Px(int twips)
{
    return int(std::lround(double(twips) / TwipsPerPixel));
}

int Twips(int pixels)
{
    return pixels * TwipsPerPixel;
}

QStringList ItemsOf(const QComboBox &box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

// The size a box needs to show `text` whole, in its font and style.
QSize BoxSizeFor(const QWidget &box, const QString &text)
{
    // The sample text gets 6 pixels of spare width before the style adds its own frame.
    const QFontMetrics fm = box.fontMetrics();
    const QSize content(fm.horizontalAdvance(text) + 6, fm.height());
    if (qobject_cast<const QPushButton *>(&box)) {
        // The caption and the button's margins; the style's least dialog
        // button width is no need of the caption.
        const int margin = box.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &box);
        return content + QSize(2 * margin, margin);
    }
    // The style has to know that the list is editable, since that decides how much room it adds
    // around the text.
    if (const auto *combo = qobject_cast<const QComboBox *>(&box)) {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, content, combo);
    }
    QStyleOptionFrame opt;
    opt.initFrom(&box);
    opt.lineWidth = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &box);
    return box.style()
        ->sizeFromContents(QStyle::CT_LineEdit, &opt, content, &box)
        .expandedTo({0, box.minimumSizeHint().height()});
}

} // namespace

// The services must not be null, as later code calls them without a test. The controls are built
// first because the timer and the focus handler both work on them. The timer is created here but
// started by Form_Load.
Form65::Form65(Globals &g, std::unique_ptr<QuickLogServices> services, QWidget *parent)
    : QWidget(parent), m_g(g), m_s(std::move(services))
{
    Q_ASSERT(m_s);
    setObjectName(QStringLiteral("Form65"));
    setWindowTitle(kCaption);
    buildControls();
    m_timer = NamedChild<QTimer>("Timer1", this);
    m_timer->setInterval(200);
    connect(m_timer, &QTimer::timeout, this, &Form65::Timer1_Timer);
    // A spot's call comes into the box unless the settings say never.
    connect(&m_g.focus(), &FocusCallState::handedOver, this,
            [this](const QString &call, FocusHandOver from) {
                // A setting of 2 or more shuts out focus calls. With 1 they arrive through this
                // signal alone, while with 0 Timer1_Timer follows the focus as well.
                if (from == FocusHandOver::Window || m_g.LogUseFocusCall >= 2)
                    return;
                // The contact being stored keeps its call: the spot's comes after.
                if (m_savePending)
                    m_focusAfterSave = call;
                else
                    showFocusCall(call);
            });
}

Form65::~Form65() = default;

void Form65::buildControls()
{
    // The name of the box in the table decides what is built. Box and label are both entered in
    // m_controls under their names, which is how the layouts find them later.
    for (const QuickLogControl &c : QuickLogControls()) {
        auto *label = new QLabel(QString::fromLatin1(c.caption), this);
        label->setObjectName(QLatin1String(c.label));
        QWidget *box = nullptr;
        const QString name = QLatin1String(c.box);
        if (name == QLatin1String("BandCombo") || name == QLatin1String("Modetext")) {
            auto *combo = new QComboBox(this);
            combo->setEditable(true);
            KeepTypedText(combo);
            // A band or mode typed in is no pick from the list.
            ChoiceOnlyFromList(combo);
            connect(combo, &QComboBox::activated, this, [this, combo](int index) {
                setCaption(kCaption);
                combo->setEditText(combo->itemText(index));
            });
            (name == QLatin1String("BandCombo") ? m_band : m_mode) = combo;
            box = combo;
        } else {
            auto *edit = new QLineEdit(this);
            // The last branch takes any name not listed before it, so a new edit box in the table
            // needs a branch of its own or it would replace m_myRst.
            if (name == QLatin1String("Calltext"))
                m_call = edit;
            else if (name == QLatin1String("Text2"))
                m_time = edit;
            else if (name == QLatin1String("Text3"))
                m_date = edit;
            else if (name == QLatin1String("His_RSTtext"))
                m_hisRst = edit;
            else
                m_myRst = edit;
            box = edit;
        }
        box->setObjectName(name);
        label->setBuddy(box);
        m_controls.insert(name, box);
        m_controls.insert(QLatin1String(c.label), label);
    }
    m_save = NamedChild<QPushButton>("Command1", "Save", this);
    m_save->setDefault(true);
    m_controls.insert(QStringLiteral("Command1"), m_save);
    connect(m_save, &QPushButton::clicked, this, &Form65::Command1_Click);

    // The smallest growth that lets every caption and box show whole.
    const auto grow = [this](const QSize &needed, const QSize &design) {
        if (design.width() > 0)
            m_scaleX = std::max(m_scaleX, double(needed.width()) / design.width());
        if (design.height() > 0)
            m_scaleY = std::max(m_scaleY, double(needed.height()) / design.height());
    };
    for (const QuickLogControl &c : QuickLogControls()) {
        const QWidget *label = m_controls.value(QLatin1String(c.label));
        const QWidget *box = m_controls.value(QLatin1String(c.box));
        grow(label->sizeHint(), {Px(c.labelWidthTwips), Px(LabelHeightTwips)});
        grow(BoxSizeFor(*box, QLatin1String(c.sample)),
             {Px(c.boxTwips.width()), Px(c.boxTwips.height())});
    }
    grow(BoxSizeFor(*m_save, m_save->text()),
         {Px(SaveButtonTwips.width()), Px(SaveButtonTwips.height())});
    // The cap keeps one very long caption or a huge font from blowing up the whole window.
    m_scaleX = std::min(m_scaleX, 3.0);
    m_scaleY = std::min(m_scaleY, 3.0);
    // The sizes are set in a second pass because px() uses the scales, which are final only after
    // all controls have been measured.
    for (const QuickLogControl &c : QuickLogControls()) {
        m_controls.value(QLatin1String(c.label))
            ->resize(px(QSize(c.labelWidthTwips, LabelHeightTwips)));
        m_controls.value(QLatin1String(c.box))->resize(px(c.boxTwips));
    }
    m_save->resize(px(SaveButtonTwips));

    m_call->setAutoFillBackground(true);
    connect(m_call, &QLineEdit::textChanged, this, &Form65::Calltext_Change);
    // The clock writes the time box through the same signal, so a new minute also removes the
    // saved caption.
    for (QLineEdit *e : {m_time, m_date, m_hisRst, m_myRst})
        connect(e, &QLineEdit::textChanged, this, [this] { setCaption(kCaption); });

    // The layout menu, shown on a right click.
    m_format = NamedChild<QMenu>("puFormat", this);
    // The object names serve twice: the menu finds its actions by them, and layoutToolClicked
    // passes them on as the tool chosen.
    for (const auto &[name, text] :
         {std::pair{"mnuHorizontal", "Horizontal"}, std::pair{"mnuLabels", "Labels"},
          std::pair{"mnuVertical", "Vertical"}}) {
        QAction *a = m_format->addAction(QString::fromLatin1(text));
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this,
                [this, tool = QString::fromLatin1(name)] { layoutToolClicked(tool); });
    }
    connect(m_format, &QMenu::aboutToShow, this, [this] {
        // A checkable action flips its own mark when clicked, so the marks are set from the layout
        // again each time the menu opens. An unknown layout leaves them as they are.
        const std::optional<LayoutMarks> marks = MarksFor(LayoutStyle);
        if (!marks)
            return;
        m_format->findChild<QAction *>(QStringLiteral("mnuHorizontal"))
            ->setChecked(marks->horizontal);
        m_format->findChild<QAction *>(QStringLiteral("mnuLabels"))->setChecked(marks->labels);
        m_format->findChild<QAction *>(QStringLiteral("mnuVertical"))->setChecked(marks->vertical);
    });

    connect(new ActivationWatch(this), &ActivationWatch::activated, this, &Form65::Form_Activate);

    // The window sees the keys before its boxes, wherever the focus is.
    new WindowKeyPreview(this, *this);
    MarkPassesItsOwnKeyReleases(*this);
    m_call->installEventFilter(this);
}

QSize Form65::px(const QSize &twips) const
{
    // The division is done in floating point and rounded once, after scaling, so fractions of a
    // pixel are not lost before the scale is applied.
    return {int(std::lround(twips.width() / double(TwipsPerPixel) * m_scaleX)),
            int(std::lround(twips.height() / double(TwipsPerPixel) * m_scaleY))};
}

QPoint Form65::px(const QPoint &twips) const
{
    // Going through the size version gives positions the same scales as sizes, so boxes do not run
    // into each other as they grow.
    const QSize s = px(QSize(twips.x(), twips.y()));
    return {s.width(), s.height()};
}

// True whenever the direct parent is not an MDI frame, which includes having no parent at all. The
// answer can change when the window is given a new parent, so it is asked for each time and not
// stored.
bool Form65::outsideTwin() const
{
    return !qobject_cast<QMdiSubWindow *>(parentWidget());
}

QWidget *Form65::hostWindow() const
{
    // The result may be this widget itself when it stands alone. Callers that change the host as
    // well as the form compare it with this first.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub;
    return window();
}

// --- Load, placement and close ------------------------------------------

void Form65::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    // Set before loading, so that a further show event during Form_Load cannot load the window a
    // second time.
    m_loaded = true;
    Form_Load();
}

// Fills the lists and the first values, then arranges and places the window. It runs at the first
// show, when the parent is in place; the band list, the tab order and the layout depend on that
// parent. The timer starts last, so no tick meets a half-filled window.
void Form65::Form_Load()
{
    FillModeList();
    // A saved mode table: the list is filled anew, the mode shown stays.
    connect(m_g.Tables.get(), &StoredTables::saved, this, [this](StoredTable table) {
        if (table != StoredTable::Modes)
            return;
        // Clearing the list would lose the text in the box, so it is kept aside. The search
        // ignores case and yields -1 for a mode that is gone; the text is then still put back as
        // it was.
        const QString shown = m_mode->currentText();
        m_mode->clear();
        FillModeList();
        m_mode->setCurrentIndex(m_mode->findText(shown, Qt::MatchFixedString));
        if (m_mode->isEditable())
            m_mode->setEditText(shown);
    });
    m_band->addItems(QuickLogBands(outsideTwin()));
    LayoutStyle = m_g.Companions.miniLogStyle();
    // The layout replaces the width; an unknown layout keeps it.
    setFixedSize(px(QSize(2000, 4545)));
    // With these empty, the first tick takes any radio mode, band or focus call that is not empty
    // as new and shows it.
    ShownFocusCall.clear();
    ShownMode.clear();
    ShownBand.clear();
    ShowToolTips(m_g.DisplayToolTips, {{m_call, "Callsign"},
                                       {m_time, "Time"},
                                       {m_date, "Date"},
                                       {m_mode, "Mode"},
                                       {m_myRst, "My RST"},
                                       {m_hisRst, "His RST"},
                                       {m_save, "Save this log entry"}});
    // Command1_Click compares the boxes with exactly these two words, so the texts must be changed
    // in both places together.
    if (m_g.DisplayToolTips) {
        // Placeholders the save takes as empty.
        m_band->setEditText(QStringLiteral("Band"));
        m_mode->setEditText(QStringLiteral("Mode"));
    } else {
        m_band->setEditText(QString());
        m_mode->setEditText(QString());
    }
    // Layout 1 must stay defined, because its arrangement is used here without a test.
    if (!ArrangementFor(LayoutStyle)) {
        // Nothing is arranged: the boxes stand where the first layout has them.
        const QuickLogArrangement design = *ArrangementFor(1);
        for (auto it = design.places.cbegin(); it != design.places.cend(); ++it)
            m_controls.value(it.key())->move(px(*it));
    }
    ArrangeQuickLog();
    applyTabOrder();
    placeHost();
    m_timer->start();
}

void Form65::FillModeList()
{
    // An empty band plan path is no failure and leaves no trace message; one that is set but
    // cannot be read does. Either way "UNK" is added, so the list is not empty.
    bool ok = false;
    const QStringList modes =
        m_g.BandPlanDb.isEmpty() ? QStringList() : ModeShortNames(m_g.BandPlanDb, &ok);
    if (!m_g.BandPlanDb.isEmpty() && !ok)
        DebugTrace(QStringLiteral("Quick Log: the modes of the band plan cannot be read"));
    m_mode->addItems(modes);
    m_mode->addItem(QStringLiteral("UNK"));
}

void Form65::applyTabOrder()
{
    // Outside an MDI frame the same chain runs backwards, from the Save button to the call box.
    QList<QWidget *> order{m_call, m_time, m_date, m_band, m_mode, m_hisRst, m_myRst, m_save};
    if (outsideTwin())
        std::reverse(order.begin(), order.end());
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void Form65::placeHost()
{
    QWidget *host = hostWindow();
    if (!host)
        return;
    // The corner is kept in twips, and 0 counts as not stored. A missing left edge becomes half
    // the main window's width and a missing top 1000 twips, each replaced on its own.
    const WindowPlace &kept = m_g.places().of(PlacedWindow::MiniLog);
    const int left = kept.left != 0 ? kept.left : m_g.MainWindowWidth / 2;
    const int top = kept.top != 0 ? kept.top : 1000;
    host->move(Px(left), Px(top));
}

void Form65::closeEvent(QCloseEvent *event)
{
    // A contact whose look-up is still out is stored as typed: the answer
    // would find no window.
    if (m_savePending)
        finishPendingSave(std::nullopt);
    // A second close event skips this part, so the corner and layout from the first close are not
    // overwritten.
    if (!m_closed) {
        m_closed = true;
        m_timer->stop();
        m_g.Companions.keepMiniLogStyle(LayoutStyle);
        if (const QWidget *host = hostWindow())
            m_g.places().keepCorner(PlacedWindow::MiniLog, Twips(host->pos().x()),
                                    Twips(host->pos().y()));
    }
    QWidget::closeEvent(event);
}

void Form65::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Frame flags are changed only before the first show; a later change of parent leaves the
    // frame alone.
    if (event->type() == QEvent::ParentChange && !m_loaded) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
            // A fixed dialog border without minimise and maximise buttons,
            // set while the frame is still hidden.
            sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        }
    }
}

void Form65::Form_Activate()
{
    setCaption(kCaption);
}

void Form65::setCaption(const QString &text)
{
    // The title is set on the form and, if there is one, on its frame. A lone window is its own
    // host and is not set twice.
    setWindowTitle(text);
    if (QWidget *host = hostWindow(); host && host != this)
        host->setWindowTitle(text);
}

int Form65::message(const QString &text, int icon, int buttons)
{
    return m_s->messageBox(this, text, icon, buttons);
}

void Form65::mousePressEvent(QMouseEvent *event)
{
    setCaption(kCaption);
    QWidget::mousePressEvent(event);
}

void Form65::mouseReleaseEvent(QMouseEvent *event)
{
    // popup() returns at once, so the timer goes on running while the menu is open.
    if (event->button() == Qt::RightButton)
        m_format->popup(event->globalPosition().toPoint());
    QWidget::mouseReleaseEvent(event);
}

// --- Layouts --------------------------------------------------------------

void Form65::ArrangeQuickLog()
{
    // An unknown layout changes nothing, neither labels nor positions nor size.
    const std::optional<QuickLogArrangement> a = ArrangementFor(LayoutStyle);
    if (!a)
        return;
    for (const QuickLogControl &c : QuickLogControls())
        m_controls.value(QLatin1String(c.label))->setVisible(a->labels);
    for (auto it = a->places.cbegin(); it != a->places.cend(); ++it)
        m_controls.value(it.key())->move(px(*it));
    const QSize size = px(QSize(a->widthTwips, a->baseHeightTwips));
    QWidget *host = hostWindow();
    // Unlike the fixed MDI frame below, this host may be made larger by the user, so the upper
    // limit is removed and the layout serves as the minimum.
    if (outsideTwin() && host != this) {
        // The twin's border is sizable: the layout is its least size.
        setMinimumSize(size);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(size);
        host->resize(host->sizeHint());
        return;
    }
    setFixedSize(size);
    if (host && host != this) {
        host->setMinimumSize(0, 0); // the old layout's bounds go first
        host->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        host->resize(host->sizeHint());
        // The frame first takes the size that its new content asks for and is then locked to it.
        host->setFixedSize(host->size());
    }
}

void Form65::layoutToolClicked(const QString &tool)
{
    QAction *labels = m_format->findChild<QAction *>(QStringLiteral("mnuLabels"));
    // The action has already flipped its mark when this runs, so isChecked() gives the wanted
    // label state, not the old one.
    LayoutStyle = LayoutAfterTool(LayoutStyle, tool, labels->isChecked());
    ArrangeQuickLog();
}

// --- Clock ----------------------------------------------------------------

void Form65::Timer1_Timer()
{
    // The contact being stored keeps its call, band, mode and reports: the
    // radio and the focus are followed again once it is stored.
    const QString radioMode = m_savePending ? ShownMode : m_g.Rig().sMode.toUpper();
    const QString &radioBand = m_savePending ? ShownBand : m_g.Rig().sBand;
    const QString focus = m_savePending ? ShownFocusCall : m_g.focus().call();
    // Worked out before the blocks below, because they overwrite the Shown values it compares. A
    // change of mode or band alone is enough to put the focus call back into the box, replacing
    // what was typed there.
    const bool radioOrFocusMoved =
        radioMode != ShownMode || radioBand != ShownBand || focus != ShownFocusCall;
    if (radioOrFocusMoved && m_g.LogUseFocusCall == 0)
        showFocusCall(focus);
    if (radioMode != ShownMode) {
        ShownMode = radioMode;
        m_mode->setEditText(ShownMode);
        // Both reports are emptied first, since ApplyDefaultRst does nothing while either of them
        // holds text.
        m_hisRst->clear();
        m_myRst->clear();
        ApplyDefaultRst();
    }
    const QString digits = ClockDigits(m_g.UtcTimeNumber);
    // Time and date are written when the clock digits change, not on each tick, so a time typed by
    // hand stays until the next change.
    if (digits != ShownTime) {
        ShownTime = digits;
        const ClockFace face = ClockFaceFor(m_g.UtcDateText, m_g.UtcTimeNumber, m_g.UseLocalTime,
                                            m_g.TimeZone.utcOffsetHours());
        m_time->setText(face.time);
        ShownDate = face.date;
        m_date->setText(ShownDate.trimmed());
    }
    if (radioBand != ShownBand) {
        ShownBand = radioBand;
        m_band->setEditText(radioBand);
    }
    // The elapsed timer is not valid before the first save. After that the saved caption stays for
    // a little over two seconds, unless something else resets it earlier.
    if (m_sinceSave.isValid() && m_sinceSave.elapsed() > 2000 &&
        caption().toLower().contains(QLatin1String("saved")))
        setCaption(kCaption);
}

void Form65::showFocusCall(const QString &call)
{
    // Emptied first so that the change handling runs for the same call too.
    m_call->clear();
    m_call->setText(call);
    // Remembering the call keeps the next tick from taking it as a new focus call and writing it
    // again.
    ShownFocusCall = call;
}

void Form65::ApplyDefaultRst()
{
    // One filled report is enough to leave both alone, so a report typed by the user is not
    // overwritten.
    if (!m_hisRst->text().isEmpty() || !m_myRst->text().isEmpty())
        return;
    // The report sent goes into the box for the other station and the report received into the
    // user's own.
    const auto [sent, received] = QuickLogDefaultReports(m_g, ShownMode);
    m_myRst->setText(received);
    m_hisRst->setText(sent);
}

// --- Call box -------------------------------------------------------------

void Form65::setCallLogged(bool logged)
{
    // Changes the flag and the colour together. The flag is what later makes SaveQuickLogEntry ask
    // before a second entry.
    m_callLogged = logged;
    QPalette p = m_call->palette();
    p.setColor(QPalette::Base, logged ? kLoggedColour : kEditedColour);
    m_call->setPalette(p);
}

void Form65::Calltext_Change()
{
    // Runs for changes made by the program too, not just for typing. Code that wants the call to
    // count as logged must therefore call setCallLogged(true) after setting the text.
    setCallLogged(false);
    CallEdited = true;
    // Outside an MDI frame the call is marked as edited, but the Worked Before window is not told
    // about it.
    if (outsideTwin())
        return;
    const QString text = m_call->text();
    // "::" matches no contact: an open Worked Before window empties its list.
    m_g.focus().showWorkedBefore(
        m_g.focus().workedBeforeOpen() && text.isEmpty() ? QStringLiteral("::") : text);
}

void Form65::callSpaceReleased()
{
    // The space has already been typed when its key is released, so trimming removes it: "W1AW "
    // becomes "W1AW" and is made the focus call.
    const QString call = m_call->text().trimmed().toUpper();
    m_call->setText(call);
    m_call->setCursorPosition(int(call.size()));
    SetFocusCallSign(m_g, call);
}

// Fixes the start of the contact at the current minute. It is kept as log text, which
// startOfContact parses back when the contact is saved.
void Form65::CaptureStartTime()
{
    QDateTime t = ClockMinute(m_g.UtcDateText, m_g.UtcTimeNumber);
    if (!t.isValid()) {
        // A clock date that cannot be read: the minute of the system clock.
        t = QDateTime::currentDateTimeUtc();
        // Building the time from hour and minute drops the seconds: 14:30:59 becomes 14:30:00.
        t.setTime(QTime(t.time().hour(), t.time().minute()));
    }
    StartTimeText = MainLogDateTimeText(t);
}

// --- Keys -----------------------------------------------------------------

bool Form65::eventFilter(QObject *watched, QEvent *event)
{
    // A menu popping up over the call box, or another window taking the
    // activation, does not leave the call.
    if (watched != m_call || IsPopupFocusChange(event) || m_switchFocus.follow(m_call, event).skip)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        setCaption(kCaption);
        // Selects up to 20 characters, so the next key typed replaces the old call.
        m_call->setSelection(0, 20);
        break;
    case QEvent::FocusOut:
        // "Call loses focus": the contact starts when the call is left.
        if (CallEdited && m_g.LogStartTimeType == 1) {
            CallEdited = false;
            CaptureStartTime();
        }
        break;
    case QEvent::KeyPress: {
        // Letters typed into the call box come out in capitals.
        const auto *k = static_cast<QKeyEvent *>(event);
        const QString t = k->text();
        // The capital is inserted here and the event is consumed, otherwise the edit box would add
        // the small letter as well. Ctrl and Alt combinations pass through, so shortcuts still
        // work.
        if (t.size() == 1 && t.at(0) >= QLatin1Char('a') && t.at(0) <= QLatin1Char('z') &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            m_call->insert(t.toUpper());
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        const auto *k = static_cast<QKeyEvent *>(event);
        // Repeats from a held space bar are ignored, so the focus call is set once, on the real
        // release.
        if (k->key() == Qt::Key_Space && !k->isAutoRepeat())
            callSpaceReleased();
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Gets the keys ahead of the boxes; returning true takes a key away from them. Enter is taken even
// as a repeat, so that it does not reach the default button by another way. A key without a
// virtual code skips the program's handlers.
bool Form65::windowKeyPressed(QKeyEvent &event)
{
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        // Held down, it saves once: a repeat would ask for a second entry
        // and the next one press that question's OK.
        if (!event.isAutoRepeat())
            m_save->click();
        return true;
    }
    const radio::VirtualKey vk = radio::ToVirtualKey(event);
    return (vk.code != 0 && keyDown(vk.code, vk.shift)) || IsAltCharacter(event);
}

bool Form65::windowKeyReleased(QKeyEvent &event)
{
    const radio::VirtualKey vk = radio::ToVirtualKey(event);
    return vk.code != 0 && keyUp(vk.code, vk.shift);
}

bool Form65::keyDown(qint16 code, qint16 shift)
{
    // The split keys have first refusal, and only a result above 0 passes the key on to the
    // function keys. A result of 0 or a key set to 0 both mean that it was used up.
    qint16 key = code;
    qint16 result = m_s->handleSplitKey(key, shift);
    if (result > 0)
        result = m_s->handleFunctionKey(key, shift);
    return result == 0 || key == 0;
}

bool Form65::keyUp(qint16 code, qint16 shift)
{
    // The release of C stops here with any modifier and does not reach the global keys. With Alt
    // alone it also moves to the call box and selects its text.
    if (code == radio::VK::letter('C')) {
        if (shift == radio::ShiftMask::Alt) {
            m_call->setFocus(Qt::ShortcutFocusReason);
            m_call->setSelection(0, 20);
        }
        return true;
    }
    qint16 key = code;
    const qint16 result = m_s->handleGlobalKey(key, shift);
    return result == 0 || key == 0;
}

// --- Save -----------------------------------------------------------------

void Form65::Command1_Click()
{
    // A save waits for its look-up: the same command again does nothing.
    if (m_savePending)
        return;
    const QString call = m_call->text().trimmed();
    if (call.isEmpty()) {
        message(QStringLiteral("Please enter callsign."), QMessageBox::Warning, QMessageBox::Ok);
        m_call->setFocus();
        return;
    }
    const QString band = m_band->currentText();
    if (band.isEmpty() || band == QLatin1String("Band")) {
        message(QStringLiteral("Please enter band."), QMessageBox::Warning, QMessageBox::Ok);
        m_band->setFocus();
        return;
    }
    const QString mode = m_mode->currentText();
    if (mode.isEmpty() || mode == QLatin1String("Mode")) {
        message(QStringLiteral("Please enter mode"), QMessageBox::Warning, QMessageBox::Ok);
        m_mode->setFocus();
        return;
    }
    // Blanks inside, "*" or other signs: no call to log.
    if (const QString problem = CallProblem(call); !problem.isEmpty()) {
        message(problem, QMessageBox::Warning, QMessageBox::Ok);
        m_call->setFocus();
        return;
    }
    // Band and mode as the log window takes them: from the band plan and the
    // mode list, never as typed.
    QString problem;
    // Only the success of the conversion matters here. SaveQuickLogEntry converts band and mode
    // again when it builds the row.
    if (QuickLogStoredBand(band, &problem).isEmpty()) {
        message(problem, QMessageBox::Warning, QMessageBox::Ok);
        m_band->setFocus();
        return;
    }
    if (QuickLogStoredMode(mode, ItemsOf(*m_mode), {}, &problem).isEmpty()) {
        message(problem, QMessageBox::Warning, QMessageBox::Ok);
        m_mode->setFocus();
        return;
    }
    // The caption says saved before the row is written; finishSave takes it back if the save fails
    // or is cancelled.
    m_save->setEnabled(false);
    setCaption(kSavedCaption);
    // The look-up on logging may ask the web: the save goes on when the
    // callbook has answered, the call box held meanwhile.
    if (m_g.LogLookupType == 4) {
        // Set before the request goes out, so that an answer is accepted however early it comes.
        m_savePending = true;
        m_call->setEnabled(false);
        m_s->callbook(call.toUpper(),
                      [self = QPointer<Form65>(this)](std::optional<CallbookRecord> callbook) {
                          // A close before the answer stored the contact already.
                          if (self && self->m_savePending)
                              self->finishPendingSave(callbook);
                      });
        return;
    }
    finishSave(std::nullopt);
}

void Form65::finishPendingSave(const std::optional<CallbookRecord> &callbook)
{
    // The pending state ends first, so a late callbook answer finds nothing to finish. A spot call
    // that came in meanwhile is shown last, because finishSave may empty the box and the save
    // itself writes the stored call there.
    m_savePending = false;
    m_call->setEnabled(true);
    finishSave(callbook);
    if (const std::optional<QString> call = std::exchange(m_focusAfterSave, std::nullopt))
        showFocusCall(*call);
}

void Form65::finishSave(const std::optional<CallbookRecord> &callbook)
{
    SaveResult result;
    {
        // The inner block ends the busy pointer before the controls are given back to the user.
        const BusyPointer busy;
        result = SaveQuickLogEntry(callbook);
    }
    m_save->setEnabled(true);
    m_call->setFocus();
    if (result == SaveResult::Failed) {
        // The contact stays in the boxes for another try.
        setCaption(kCaption);
        return;
    }
    if (result == SaveResult::Cancelled)
        setCaption(kCaption);
    // ShownFocusCall still holds the stored call, so an unchanged focus does not by itself bring
    // it back into the emptied box.
    if (m_g.LogUseFocusCall == 0 && !outsideTwin())
        m_call->clear();
    // Started after a cancelled save as well, but not after a failed one, which has returned by
    // now.
    m_sinceSave.start();
}

// Uses the captured time if the setting asks for one and it can be read, otherwise the program
// clock's minute, and the system clock in UTC as a last resort. The time and date boxes are not
// read.
QDateTime Form65::startOfContact()
{
    // A contact saved without leaving the call box starts now.
    if (m_g.LogStartTimeType == 1 && CallEdited) {
        CallEdited = false;
        CaptureStartTime();
    }
    if (!StartTimeText.isEmpty() && m_g.LogStartTimeType == 1) {
        const QDateTime captured = ParseMainLogDateTime(StartTimeText);
        if (captured.isValid())
            return captured;
    }
    QDateTime t = ClockMinute(m_g.UtcDateText, m_g.UtcTimeNumber);
    if (!t.isValid()) {
        t = QDateTime::currentDateTimeUtc();
        t.setTime(QTime(t.time().hour(), t.time().minute()));
    }
    return t;
}

std::optional<qint16> Form65::bearingTo(const QString &call)
{
    // Gives no value without a call control or when the bearing is not a finite number. The finite
    // test must come before the cast, since NaN has no integer value. Fractions are cut downwards:
    // 45.9 becomes 45.
    if (!m_s->pellum())
        return std::nullopt;
    calldata::PellumControl &p = *m_s->pellum();
    p.ClearQuickCheckCall();
    const double lat = SignedLeadingNumber(p.GetQuickPrefixLatitude(call));
    const double lon = SignedLeadingNumber(p.GetQuickPrefixLongitude(call));
    bool ok = false;
    const double b =
        p.GetBearingFromLatLon(m_g.MyLatitude, m_g.MyLongitude, lat, lon).toDouble(&ok);
    if (!ok || !std::isfinite(b))
        return std::nullopt;
    return qint16(std::floor(b));
}

// Looks up zones, prefix and country for the call and lets the user choose when several entities
// fit. The pointer must not be null; it receives the prefix country even if no entity is chosen,
// and is left untouched without a call control.
QuickLogEntity Form65::resolveEntity(const QString &call, QString *prefixCountry)
{
    QuickLogEntity e;
    if (!m_s->pellum())
        return e;
    const PrefixFacts facts = PellumPrefixFacts(*m_s->pellum(), call);
    *prefixCountry = facts.country;
    const EntityResolution r =
        ResolveEntityChoice(*m_s->pellum(), call, m_g.BandPlanDb,
                            [this, &call](const QList<EntityCandidate> &candidates) {
                                return m_s->chooseEntity(call, candidates);
                            });
    if (r.ambiguous && !r.chosen)
        return e; // several entities and none to pick: the row keeps no entity
    // Zones and prefix come from the call's own facts even when the user has picked the entity;
    // the pick decides country, continent and number.
    e.cqZone = facts.cqZone;
    e.ituZone = facts.ituZone;
    e.wpxPrefix = facts.wpxPrefix;
    if (r.chosen) {
        e.country = r.chosen->country;
        e.continent = r.chosen->continent;
        e.dxcc = r.chosen->dxcc;
    } else {
        e.country = facts.country;
        e.continent = facts.continent;
        e.dxcc = facts.dxcc;
    }
    // Keeps what stands before the first colon, so "US: CT" becomes "US". A name without a colon
    // stays whole.
    e.country = e.country.section(QLatin1Char(':'), 0, 0);
    return e;
}

// Builds the row from the boxes and looked-up facts, inserts it, and then updates the shared
// state. Everything after the insert depends on its success, so a failed save leaves the last
// saved call, the focus and the backup count as they were.
Form65::SaveResult Form65::SaveQuickLogEntry(const std::optional<CallbookRecord> &callbook)
{
    const QString typed = m_call->text();
    // The question comes up if the call has not been touched since its save and still matches it,
    // ignoring case. Any edit clears the flag, so retyping the same call logs it again without
    // asking.
    if (m_callLogged && typed.compare(LastSavedCall, Qt::CaseInsensitive) == 0 &&
        message(QStringLiteral("Create a second log entry for ") + typed.trimmed() +
                    QStringLiteral("?"),
                QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return SaveResult::Cancelled;
    // Taken before the call is tidied: that is no edit of the call.
    const QDateTime start = startOfContact();
    const QString call = typed.trimmed().toUpper();
    m_call->setText(call);

    const QString bandPlan = m_g.BandPlanDb;
    // Without a band plan there is nothing to convert by, and the mode passes through unchanged.
    const auto logForm = [bandPlan](const QString &m) {
        return bandPlan.isEmpty() ? m : ConvertModeToLog(bandPlan, m);
    };
    QuickLogEntry entry{
        call,
        QuickLogStoredBand(m_band->currentText(), nullptr),
        QuickLogStoredMode(m_mode->currentText(), ItemsOf(*m_mode), logForm, nullptr),
        m_hisRst->text(),
        m_myRst->text(),
        start};
    QuickLogRowContext c;
    const std::optional<qint16> bearing = bearingTo(call);
    // A call without a bearing of its own gets the one held by the focus. The optional is kept, so
    // that this borrowed value is not written back as a new bearing further down.
    c.bearing = bearing.value_or(m_g.focus().bearingDegrees());
    c.entity = resolveEntity(call, &c.prefixCountry);
    c.cqZoneSize = MainLogTextSize(m_g.Log.path(), QStringLiteral("cqzone"));
    c.ituZoneSize = MainLogTextSize(m_g.Log.path(), QStringLiteral("ituzone"));
    if (m_g.LogLookupType == 4)
        c.callbook = callbook;
    const InsertResult stored =
        InsertContact(m_g.Log.path(), QuickLogRow(m_g, entry, c), QuickLogUncutColumns());
    if (!stored.ok()) {
        DebugTrace(QStringLiteral("Quick Log save: ") + stored.error);
        message(QStringLiteral("The contact with %1 was not stored.\n\n%2").arg(call, stored.error),
                QMessageBox::Warning, QMessageBox::Ok);
        return SaveResult::Failed;
    }
    m_lastSavedId = stored.id;
    SetFocusCallSign(m_g, call);
    // Read back from the focus after it was set, so the next comparison uses the call in the form
    // the focus holds. The bearing follows, once the focus belongs to this call.
    LastSavedCall = m_g.focus().call();
    if (bearing) {
        m_g.focus().setBearing(*bearing);
    }
    addLocalSpot();
    countForBackup();
    m_g.Log.tellLogbookChanged();
    m_g.Log.markChanged();
    // An open log window lists the new contact.
    m_g.Log.tellContactsChanged();
    // Stops the timer from treating the call just stored as a new focus call.
    ShownFocusCall = call;
    m_call->setText(call);
    // This has to follow setText, whose change signal would mark the call as edited again.
    setCallLogged(true);
    m_call->setSelection(0, 30);
    m_s->refreshLatestContacts();
    // Sent last, when boxes, focus and log are up to date, so a receiver sees the finished state.
    emit contactSaved(stored.id);
    return SaveResult::Stored;
}

void Form65::addLocalSpot()
{
    // The setting is text and counts as on when it begins with a capital "Y"; an empty one counts
    // as off.
    if (!m_g.LogAddLocalSpot.startsWith(QLatin1Char('Y')))
        return;
    // The local spots table alone, whatever the destinations are otherwise.
    if (m_g.LogFromRadio)
        m_s->sendSpot(true, 0, spots::ToLocalList);
}

void Form65::countForBackup()
{
    // Each stored contact is counted, and the backup is offered when the count reports that one is
    // due for the chosen type.
    if (m_g.Backups.countContact(m_g.BackupAutoType))
        m_s->offerBackup();
}

} // namespace velorin::quicklog
