/*
 * Builds a four-tab rich-text window, fills three pages from the current log's row and the fourth
 * from the note of the focus call, and writes them back. A timer notices a new focus call, saves
 * the fourth page under the old call and loads the new one; the other three pages are stored only
 * at closing. Menu tools and dropped grid rows add text through appendToPage, while Tune and
 * Ctrl-click hand a line to ApplyNoteLine, which sets focus call, mode and frequency from it. An
 * event filter on the pages offers keys to the radio's handlers before the page edits with them.
 */
#include "main/logwindow/notepad/notepad.h"

#include "main/core/focuscall.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/notepad/notepadstore.h"
#include "main/logwindow/panels/notehtml.h"
#include "main/radio/rigdesk.h"
#include "main/radio/virtualkeys.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QSet>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace velorin {

namespace {

// Only the three log pages have default labels; the fourth tab is titled with the focus call.
const char *const DefaultLabels[3] = {"Notes A", "Notes B", "Notes C"};

QIcon Lamp(const QColor &colour)
{
    // A new pixmap holds undefined pixels, hence the transparent fill; the circle is inset by one
    // pixel so that its smoothed outline is not cut at the edge.
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker());
    painter.drawEllipse(1, 1, 10, 10);
    return QIcon(p);
}

// Whether every character of the selection (or the caret's format) has a
// property.
template <typename Pred> bool SelectionThroughout(const QTextEdit &e, Pred has)
{
    const QTextCursor c = e.textCursor();
    // Without a selection the caret's format decides, which is the format the next typed character
    // gets.
    if (!c.hasSelection())
        return has(c.charFormat());
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    // Starts at the paragraph holding the selection's first character and walks on to its end. A
    // selection of paragraph breaks alone meets no fragment and so counts as having the property.
    for (QTextBlock b = e.document()->findBlock(start); b.isValid() && b.position() < end;
         b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Fragments that merely touch the selection are skipped. For a selection from 5 to 9,
            // a fragment at 0 of length 5 ends where it starts (0 + 5 <= 5) and one at 9 begins
            // where it ends; one at 5 of length 4 is tested.
            if (f.position() + f.length() <= start || f.position() >= end)
                continue;
            if (!has(f.charFormat()))
                return false;
        }
    return true;
}

bool IsBold(const QTextCharFormat &f)
{
    // Weights heavier than Bold count as bold too.
    return f.fontWeight() >= QFont::Bold;
}

bool IsItalic(const QTextCharFormat &f)
{
    return f.fontItalic();
}

bool IsUnderlined(const QTextCharFormat &f)
{
    return f.fontUnderline();
}

} // namespace

Form74::Form74(Globals &g, std::unique_ptr<NotepadServices> services, QWidget *parent)
    : QWidget(parent), m_g(g), m_s(std::move(services)), m_ownKeys(new OwnKeyPresses(this))
{
    Q_ASSERT(m_s);
    setObjectName(QStringLiteral("Form74"));
    MarkPassesItsOwnKeyReleases(*this);
    setWindowTitle(QStringLiteral("Notepad"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    layout->addWidget(m_tabs);
    QFont font(QStringLiteral("Arial"), 10);
    for (int i = 0; i < 4; ++i) {
        auto *page = new QTextEdit(m_tabs);
        page->setObjectName(QStringLiteral("RichTextBox%1").arg(i + 1));
        page->setAcceptRichText(true);
        page->document()->setDefaultFont(font);
        page->setContextMenuPolicy(Qt::CustomContextMenu);
        // Drag, drop and mouse events reach a text edit's viewport while key events reach the edit
        // itself, so the filter has to sit on both.
        page->viewport()->installEventFilter(this);
        page->installEventFilter(this);
        connect(page, &QTextEdit::customContextMenuRequested, this, [this, page](const QPoint &at) {
            // The states must be fresh before the menu opens, and this also stores the line that
            // Tune will use. A menu dismissed without a choice returns null and nothing happens.
            prepareMenu();
            if (QAction *chosen = m_menu->exec(page->viewport()->mapToGlobal(at)))
                toolClicked(chosen->objectName());
        });
        m_pages[size_t(i)] = page;
        m_tabs->addTab(page, i < 3 ? QString::fromLatin1(DefaultLabels[i]) : QString());
    }
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) { ShowNotePage(tab); });

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("puRightMouse"));
    // The object name is the tool's key: prepareMenu looks actions up by it and toolClicked
    // branches on it. A new tool therefore needs an entry here, its name in knowsTool and a branch
    // in toolClicked.
    const auto add = [this](const char *name, const char *caption, bool checkable = false) {
        QAction *a = m_menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
    };
    add("puTimeAndDate", "Time and Date");
    add("puCurrentFrequency", "Current Frequency");
    add("puCall", "Call");
    add("puTune", "Tune");
    add("puCurrentSpot", "Current Spot");
    add("puMode", "Mode");
    add("puBold", "Bold", true);
    add("puItalic", "Italic", true);
    add("puUnderline", "Underline", true);
    add("puEditTabLabel", "Edit Tab Label");
    add("puCurrentLog", "Current Log");

    m_pages[FocusTab]->setReadOnly(false);
    loadPages();
    // Without a settings store the placement kept in memory for this run is used; closeEvent
    // chooses its source the same way.
    const QString stored = m_g.Settings
                               ? StoredSetting(*m_g.Settings, QStringLiteral("NotepadParms"))
                               : m_g.Notepad.notepadParms();
    m_placement = ParseNotepadParms(stored);
    ShowNotePage(m_placement.tab);
    // Loaded here and not left to the first tick: with an empty focus call the timer would see no
    // difference from the empty sFocusPageCall and the tab would get no lamp.
    loadFocusNote(m_g.focus().call());

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &Form74::Timer1_Timer);
    m_timer->start();
}

Form74::~Form74() = default;

// Inside an MDI area the subwindow carries position, size and window state, so placing, closing
// and state checks must go to it; elsewhere the form is its own frame.
QWidget *Form74::frameWidget() const
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub;
    return const_cast<Form74 *>(this);
}

// Gives nullptr for an unknown name. prepareMenu uses the result unchecked, so its names must
// match those given to the actions in the constructor.
QAction *Form74::tool(const QString &name) const
{
    return m_menu->findChild<QAction *>(name);
}

void Form74::report(const QString &text) const
{
    DebugTrace(QStringLiteral("Notepad: ") + text);
    m_s->message(text);
}

void Form74::loadPages()
{
    // A logbook switched before the window closes keeps its own pages.
    m_pagesLogbook = m_g.Log.path();
    m_logName = m_g.Log.logName();
    // With no logbook m_logFound keeps its initial false, and closeEvent then writes no log pages.
    if (m_pagesLogbook.isEmpty())
        return;
    const LogNotePages p = ReadLogNotePages(m_pagesLogbook, m_logName);
    m_logFound = p.found;
    for (int i = 0; i < 3; ++i) {
        SetNoteHtml(*m_pages[size_t(i)], p.text[size_t(i)]);
        // Null and empty labels differ: a null one shows the default, such as "Notes A", while a
        // stored empty label leaves the tab without text.
        m_labels[size_t(i)] = p.label[size_t(i)].isNull() ? QString::fromLatin1(DefaultLabels[i])
                                                          : p.label[size_t(i)];
        m_tabs->setTabText(i, m_labels[size_t(i)]);
    }
}

void Form74::showLamp(bool note)
{
    m_focusHasNote = note;
    m_tabs->setTabIcon(FocusTab, Lamp(note ? QColor(0, 170, 0) : QColor(200, 0, 0)));
}

// Call and logbook are remembered together, so that a later save goes back to where this note was
// read, even if the focus or the logbook has changed by then.
void Form74::loadFocusNote(const QString &call)
{
    sFocusPageCall = call;
    m_focusLogbook = m_g.Log.path();
    m_tabs->setTabText(FocusTab, QStringLiteral("  ") + call);
    const std::optional<QString> note =
        m_focusLogbook.isEmpty() ? std::nullopt : ReadCallNote(m_focusLogbook, call);
    QTextEdit *page = m_pages[FocusTab];
    if (note) {
        SetNoteHtml(*page, *note);
        // A stored note whose markup holds no visible text lights the lamp as if there were no
        // note.
        showLamp(!page->toPlainText().isEmpty());
    } else {
        page->clear();
        showLamp(false);
    }
    // The baseline is the page's own HTML, not the stored text: the document rewrites the markup
    // it is given, and a comparison with the original could report a change nobody made.
    sFocusPageSaved = page->toHtml();
}

// Comparing HTML and not plain text makes a change of formatting alone, such as one word set bold,
// count as an edit.
bool Form74::focusPageChanged() const
{
    return m_pages[FocusTab]->toHtml() != sFocusPageSaved;
}

void Form74::saveFocusPage()
{
    QTextEdit *page = m_pages[FocusTab];
    sFocusPageSaved = page->toHtml();
    if (m_focusLogbook.isEmpty())
        return;
    // A page without text is passed as empty, which makes StoreCallNote delete the call's note and
    // insert nothing.
    const bool empty = page->toPlainText().isEmpty();
    const QString failure =
        StoreCallNote(m_focusLogbook, sFocusPageCall, m_g.Log.logName(), NoteHtml(*page), empty);
    if (!failure.isEmpty())
        report(
            QStringLiteral("The note for %1 could not be saved: %2").arg(sFocusPageCall, failure));
}

void Form74::Timer1_Timer()
{
    // The focus call as last set outside a contact: a call picked while a
    // contact is being logged does not take the page from that contact.
    const QString focus = m_g.focus().call();
    if (focus == sFocusPageCall)
        return;
    // Saving must come before loading, because loadFocusNote replaces the page's text as well as
    // sFocusPageCall, the key the old note is stored under.
    if (focusPageChanged())
        saveFocusPage();
    loadFocusNote(focus);
}

void Form74::ShowNotePage(int tab)
{
    // A tab number outside 0 to 3, as stored parameters might hold, falls back to the first page:
    // -1 and 4 both give 0.
    if (tab < 0 || tab > 3)
        tab = 0;
    // This is also called from currentChanged, when the index already matches; the check ends the
    // round there.
    if (m_tabs->currentIndex() != tab)
        m_tabs->setCurrentIndex(tab);
}

void Form74::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing applies the stored placement; hiding and showing again leaves the
    // window where the user moved it.
    if (m_placed)
        return;
    m_placed = true;
    QWidget *frame = frameWidget();
    const QRect r = m_placement.twips;
    // Opened while another window of the area is maximised, the frame comes
    // up maximised as well: its place is the one it takes when restored, so
    // it keeps its title bar then and can be moved.
    const bool maximized = frame != this && (frame->windowState() & Qt::WindowMaximized);
    if (maximized)
        frame->showNormal();
    // closeEvent multiplies pixels by the same factor, so a place it stored divides back to the
    // same pixels.
    frame->setGeometry(r.left() / TwipsPerPixel, r.top() / TwipsPerPixel, r.width() / TwipsPerPixel,
                       r.height() / TwipsPerPixel);
    if (maximized)
        frame->showMaximized();
}

void Form74::closeEvent(QCloseEvent *event)
{
    // The close is never refused: what cannot be stored is reported.
    if (m_logFound) {
        LogNotePages p;
        for (int i = 0; i < 3; ++i) {
            p.text[size_t(i)] = NoteHtml(*m_pages[size_t(i)]);
            // Read from the tab and not from m_labels, because Edit Tab Label changes only the
            // tab's text.
            p.label[size_t(i)] = m_tabs->tabText(i);
        }
        const QString failure = StoreLogNotePages(m_pagesLogbook, m_logName, p);
        if (!failure.isEmpty())
            report(QStringLiteral("The notes of the log \"%1\" could not be saved: %2")
                       .arg(m_logName, failure));
    }
    if (focusPageChanged())
        saveFocusPage();
    QWidget *frame = frameWidget();
    // A Notepad loaded unseen never took its place: the stored one stands.
    if (m_placed && !(frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        NotepadPlacement p;
        const QRect g = frame->geometry();
        p.twips = QRect(g.x() * TwipsPerPixel, g.y() * TwipsPerPixel, g.width() * TwipsPerPixel,
                        g.height() * TwipsPerPixel);
        p.tab = m_tabs->currentIndex();
        const QString old = m_g.Settings
                                ? StoredSetting(*m_g.Settings, QStringLiteral("NotepadParms"))
                                : m_g.Notepad.notepadParms();
        // The copy in memory is updated even without a settings store, so a Notepad opened later
        // in the same run can still find its place.
        m_g.Notepad.keep(NotepadParmsText(p, old));
        if (m_g.Settings)
            StoreSetting(*m_g.Settings, QStringLiteral("NotepadParms"), m_g.Notepad.notepadParms());
    }
    // Stopped so that no later tick swaps the focus page after its last save.
    m_timer->stop();
    event->accept();
}

// --- The context menu ---------------------------------------------------------

void Form74::prepareMenu()
{
    QTextEdit *page = m_pages[size_t(m_tabs->currentIndex())];
    tool(QStringLiteral("puBold"))->setChecked(SelectionThroughout(*page, IsBold));
    tool(QStringLiteral("puItalic"))->setChecked(SelectionThroughout(*page, IsItalic));
    tool(QStringLiteral("puUnderline"))->setChecked(SelectionThroughout(*page, IsUnderlined));
    // The focus page's title is the call itself and is set anew with each call, so it cannot be
    // edited.
    tool(QStringLiteral("puEditTabLabel"))->setEnabled(m_tabs->currentIndex() != FocusTab);
    tool(QStringLiteral("puCurrentFrequency"))->setEnabled(m_g.Rig().lFrequency > 0);
    // The paragraph holding the caret is kept as it reads now; Tune applies this copy after the
    // menu has closed. Its frequency is parsed at once, and a line without one disables Tune.
    sMenuLine = page->textCursor().block().text();
    lLineFrequency = NoteLineFrequency(sMenuLine);
    tool(QStringLiteral("puTune"))->setEnabled(lLineFrequency > 0);
    tool(QStringLiteral("puCurrentSpot"))->setEnabled(m_s->spotManagerOpen());
    Form23 *log = m_s->logWindow();
    tool(QStringLiteral("puCurrentLog"))
        ->setEnabled(log && log->grid() && log->grid()->model().rowCount() > 0);
}

void Form74::appendToPage(int tab, const QString &text)
{
    QTextEdit *page = m_pages[size_t(tab)];
    // A fresh cursor carries no selection, so making it the page's cursor both moves the caret to
    // the end and keeps insertPlainText from replacing text the user had selected.
    QTextCursor c(page->document());
    c.movePosition(QTextCursor::End);
    page->setTextCursor(c);
    page->insertPlainText(text);
}

void Form74::appendSummary(int tab, const QString &summary)
{
    if (summary.isEmpty())
        return;
    QTextEdit *page = m_pages[size_t(tab)];
    // Each summary starts its own line: the first on an empty page goes in as it is, the next gets
    // a line break before it.
    appendToPage(tab, page->toPlainText().isEmpty() ? summary : QStringLiteral("\n") + summary);
}

QString Form74::contactSummary() const
{
    Form23 *log = m_s->logWindow();
    if (!log || !log->grid())
        return {};
    // With no current row the summary is empty, and appendSummary then leaves the page untouched.
    const std::optional<DraggedRow> row = log->grid()->currentDraggedRow();
    if (!row)
        return {};
    QStringList values;
    for (const char *c : {"Call", "Frequency R", "Time", "Date"})
        values << row->cells.value(QString::fromLatin1(c));
    return JoinSummary(QStringLiteral("Log: "), values);
}

QString Form74::spotSummary() const
{
    const std::optional<QStringList> spot = m_s->currentSpot();
    return spot ? JoinSummary(QStringLiteral("DX: "), *spot) : QString();
}

bool Form74::knowsTool(const QString &name) const
{
    // Must list the same names as the constructor's menu entries, since toolClicked turns away a
    // name that is not known.
    static const QSet<QString> names{"puTimeAndDate",  "puCurrentFrequency", "puCall",
                                     "puTune",         "puCurrentSpot",      "puMode",
                                     "puBold",         "puItalic",           "puUnderline",
                                     "puEditTabLabel", "puCurrentLog"};
    return names.contains(name);
}

void Form74::toolClicked(const QString &name)
{
    if (!KnowsOrReportsTool(*this, *this, name))
        return;
    const int tab = m_tabs->currentIndex();
    QTextEdit *page = m_pages[size_t(tab)];
    if (name == QLatin1String("puTimeAndDate")) {
        appendToPage(tab, NoteDateTimeText(QLocale(), QDateTime::currentDateTime()));
    } else if (name == QLatin1String("puCurrentFrequency")) {
        // Checked again although the menu greys the item out, because toolClicked is public and
        // can be called without prepareMenu.
        if (m_g.Rig().lFrequency > 0)
            appendToPage(tab, FormatFrequency(m_g.Rig().lFrequency, m_g.FrequencyFormat));
    } else if (name == QLatin1String("puCall")) {
        appendToPage(tab, m_g.focus().call());
    } else if (name == QLatin1String("puTune")) {
        ApplyNoteLine(sMenuLine);
        // The line serves once; another Tune needs prepareMenu to fill it again.
        sMenuLine.clear();
    } else if (name == QLatin1String("puCurrentSpot")) {
        appendSummary(tab, spotSummary());
    } else if (name == QLatin1String("puMode")) {
        appendToPage(tab, m_g.Rig().sMode);
    } else if (name == QLatin1String("puBold") || name == QLatin1String("puItalic") ||
               name == QLatin1String("puUnderline")) {
        // The opposite of what the menu showed, which is the selection's state:
        // the check mark itself has already flipped when the item was chosen.
        const bool bold = name == QLatin1String("puBold");
        const bool italic = name == QLatin1String("puItalic");
        // A mixed selection counts as not having the property, so the first choice sets it
        // throughout and the second removes it. With half the text bold the test is false and
        // everything becomes bold; then it is true and the weight returns to Normal.
        const bool on = !SelectionThroughout(*page, bold     ? IsBold
                                                    : italic ? IsItalic
                                                             : IsUnderlined);
        QTextCharFormat f;
        if (bold)
            f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        else if (italic)
            f.setFontItalic(on);
        else
            f.setFontUnderline(on);
        // Merging touches only the property set in f, so switching bold leaves italic, underline
        // and font as they were. Without a selection it applies to what is typed next.
        page->mergeCurrentCharFormat(f);
    } else if (name == QLatin1String("puEditTabLabel")) {
        if (tab == FocusTab)
            return;
        const std::optional<QString> answer =
            m_s->askText(this, QStringLiteral("Enter new tab label:"), m_tabs->tabText(tab));
        m_tabs->setTabText(tab, answer.value_or(QString()));
    } else if (name == QLatin1String("puCurrentLog")) {
        appendSummary(tab, contactSummary());
    }
}

// Each part of the line is optional and acts on its own: a line with only a call moves the focus
// call, and one with no frequency leaves the radio's frequency alone. The mode has to be given
// before the frequency, which uses it.
void Form74::ApplyNoteLine(const QString &line)
{
    lLineFrequency = 0;
    const NoteLineAction a = ParseNoteLine(line);
    if (!a.call.isEmpty())
        SetFocusCallSign(m_g, a.call);
    lLineFrequency = a.frequency;
    if (!a.mode.isEmpty()) {
        // The next direct frequency change uses this mode, not the band plan's.
        radio::RigDesk(m_g).commandMode(a.mode);
    }
    if (lLineFrequency > 0)
        m_s->setFrequencyDirect(lLineFrequency);
}

void Form74::pasteText(const QString &text)
{
    QTextEdit *page = m_pages[size_t(m_tabs->currentIndex())];
    page->insertPlainText(text);
    page->setFocus();
}

void Form74::appendToFirstPage(const QString &text)
{
    // The text is copied first because replace works in place and the argument is const.
    appendToPage(0, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

bool Form74::dropRow(int tab, const QMimeData *mime)
{
    const std::optional<DraggedRow> row = ReadGridRow(mime);
    // False tells eventFilter that this is no grid row, so the page handles the drop as ordinary
    // text.
    if (!row)
        return false;
    const bool spot = row->source == DraggedRow::Source::Spot;
    QStringList values;
    const QList<const char *> columns =
        spot ? QList<const char *>{"DX Call", "Frequency", "Note", "Time", "Date"}
             : QList<const char *>{"Call", "Frequency R", "Time", "Date"};
    for (const char *c : columns)
        values << row->cells.value(QString::fromLatin1(c));
    appendSummary(tab,
                  JoinSummary(spot ? QStringLiteral("DX: ") : QStringLiteral("Log: "), values));
    return true;
}

void Form74::keyPressEvent(QKeyEvent *event)
{
    // Esc closes the window, wherever the caret is.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        frameWidget()->close();
        return;
    }
    // Keys typed in a page were already offered by eventFilter; only those arriving with the focus
    // elsewhere, such as on the tab bar, are passed here.
    if (!pageHasFocus() && passKeyDown(*event))
        return;
    QWidget::keyPressEvent(event);
}

void Form74::keyReleaseEvent(QKeyEvent *event)
{
    if (!pageHasFocus())
        passKeyUp(*event);
    QWidget::keyReleaseEvent(event);
}

// The pages' keys reach the radio through the window's filter; a key a page
// leaves to the window is not handed on twice.
bool Form74::pageHasFocus() const
{
    return std::find(m_pages.begin(), m_pages.end(), focusWidget()) != m_pages.end();
}

bool Form74::passKeyDown(const QKeyEvent &key)
{
    const radio::VirtualKey vk = radio::ToVirtualKey(key);
    // Escape is held back from the radio because it closes this window; code 0 is a key without a
    // virtual key, and the handler may be unset.
    if (vk.code == 0 || vk.code == radio::VK::Escape || !m_s->keys().function)
        return false;
    qint16 code = vk.code;
    // An answer of 0 means the handler used the key, and the caller then stops it from reaching
    // the page.
    return m_s->keys().function(code, vk.shift) == 0;
}

void Form74::passKeyUp(const QKeyEvent &key)
{
    // A key that closed a dialog over the window comes up here alone.
    if (!m_ownKeys->cameUpHere(key))
        return;
    radio::VirtualKey vk = radio::ToVirtualKey(key);
    // A held key sends a release with every repeat; only the real one is passed on.
    if (vk.code != 0 && vk.code != radio::VK::Escape && !key.isAutoRepeat() && m_s->keys().global)
        m_s->keys().global(vk.code, vk.shift);
}

bool Form74::eventFilter(QObject *watched, QEvent *event)
{
    const bool page = std::find(m_pages.begin(), m_pages.end(), watched) != m_pages.end();
    if (page && event->type() == QEvent::KeyPress && passKeyDown(*static_cast<QKeyEvent *>(event)))
        return true;
    // Unlike a key press, a release is never swallowed: the page gets it as well.
    if (page && event->type() == QEvent::KeyRelease)
        passKeyUp(*static_cast<QKeyEvent *>(event));
    for (int tab = 0; tab < 4; ++tab) {
        QTextEdit *page = m_pages[size_t(tab)];
        // The filters are installed before the page is entered in m_pages, so an event during
        // construction can meet a slot that is still null.
        if (!page || watched != page->viewport())
            continue;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both. Other data
            // falls through to the page's own drag handling.
            auto *e = static_cast<QDragMoveEvent *>(event);
            if (ReadGridRow(e->mimeData())) {
                e->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto *e = static_cast<QDropEvent *>(event);
            if (dropRow(tab, e->mimeData())) {
                e->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            // Ctrl alone with a release: the line under the caret tunes.
            const auto *m = static_cast<QMouseEvent *>(event);
            if ((m->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
                Qt::ControlModifier) {
                // Takes the paragraph at the pointer, which need not be the one prepareMenu would
                // take from the caret. The event still goes on to the page.
                const QTextCursor c = page->cursorForPosition(m->position().toPoint());
                ApplyNoteLine(c.block().text());
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// This default always returns a value: cancelling gives an empty string and not nullopt, so only
// an override can report nullopt.
std::optional<QString> NotepadServices::askText(QWidget *parent, const QString &prompt,
                                                const QString &preset)
{
    // Cancel leaves the label empty, as the input box answers it.
    return QInputDialog::getText(parent, QStringLiteral("Velorin"), prompt, QLineEdit::Normal,
                                 preset);
}

} // namespace velorin
