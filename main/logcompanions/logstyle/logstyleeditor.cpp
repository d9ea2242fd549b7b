/*
 * Edits the log style in effect: a table of field rows with grid, entry and default columns, plus
 * colours, label place and viewer ticks. Form_Load and LoadStyleTable copy the style's row and the
 * log window's look into the widgets, the edits stay there, and SaveStyle writes them back and
 * passes the colours to the log window. Two names steer everything: m_rowName is the row being
 * edited and m_g.Log.style() the style in effect, and they differ while a new style is being made.
 * ShowLogStyleWindow is the way in and must call Form_Load before exec().
 */
#include "main/logcompanions/logstyle/logstyleeditor.h"

#include "main/canvas/canvasattributes.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/namedlayouts.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/logcompanions/logstyle/stylefieldmodel.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/grid/logstyles.h"
#include "main/logwindow/logstyleview.h"
#include "main/logwindow/logwindowport.h"
#include "main/mainwindow/help/popuphelp.h"
#include "main/mainwindow/windowopener.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace velorin {

namespace {

QColor ColourOf(qint32 n)
{
    return canvas::ColourFromNumber(n);
}

// Found by object name, so the result is null when the log window has no such child;
// LoadStyleTable tests for that.
QWidget *EntryAreaOf(LogWindowPort &w)
{
    return w.portWidget().findChild<QWidget *>(QStringLiteral("EntryArea"));
}

// The target keeps a reference to the log window, which must outlive it. The layout is read when
// the lambda is called, not when the target is made, so a save takes the grid as it stands at that
// moment.
StyleLayoutTarget TargetOf(LogWindowPort &w)
{
    return {&w.layoutStore(), [&w] { return w.grid()->currentLayout(); }, w.grid()->styleChooser()};
}

// One menu entry. Tools with the same menu text share a menu, and id is both the action's object
// name and the key of its command.
struct Tool
{
    const char *menu, *id, *caption, *description;
};

// The order here is the order on the bar: a menu appears where its text first occurs. Each id
// needs an entry in StyleCommands, otherwise a click on it is only reported.
const Tool kTools[] = {
    {"Style", "open", "&Open Log Style", "Opens or finds a file"},
    {"Style", "new", "&New Log Style", "Creates a new, blank file"},
    {"Style", "save", "&Save Log Style", "Saves current active file"},
    {"Style", "saveas", "Save Log Style &As...", "Saves current file with a new name"},
    {"Style", "deletestyle", "Delete Log Style...", ""},
    {"Style", "exit", "E&xit", "Close all documents and exit"},
    {"Grid", "gShow", "Show All Grid Fields", ""},
    {"Grid", "gHide", "Hide All Grid Fields", ""},
    {"Edit", "eShow", "Show All Entry Fields", ""},
    {"Edit", "eHide", "Hide All Entry Fields", ""},
    {"Defaults", "dClear", "Clear Defaults", ""},
    {"Defaults", "dProgram", "Velorin Defaults", ""},
};

} // namespace

// The editor's questions and dialogs go through this object, so the constructor can be given
// another source of answers.
StyleMessage StyleEditorPrompts::message(QWidget *parent)
{
    return StyleMessageBox(parent);
}

// The result of exec() is dropped; saveStyleAsNamed learns the outcome from the log's style name
// afterwards.
void StyleEditorPrompts::saveAs(Dialog1 &dialog)
{
    dialog.exec();
}

void StyleEditorPrompts::open(Dialog9 &dialog)
{
    dialog.exec();
}

// A cancelled colour dialog returns an invalid QColor, which becomes nullopt here so that pick can
// tell "no choice" from a real colour.
std::optional<QColor> StyleEditorPrompts::pickColour(QWidget *parent, const QColor &start)
{
    const QColor c = QColorDialog::getColor(start, parent);
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
}

// Builds the widgets and connects them but reads no style; Form_Load does that. Null prompts are
// replaced by the standard ones. m_message is made from m_prompts, so m_prompts must be declared
// first in the class, since members are initialised in the order of declaration.
Form35::Form35(Globals &g, LogWindowPort &logWindow, std::unique_ptr<StyleEditorPrompts> prompts,
               QWidget *parent)
    : QDialog(parent), m_g(g), m_log(logWindow), m_logAlive(&logWindow.portWidget()),
      m_prompts(prompts ? std::move(prompts) : std::make_unique<StyleEditorPrompts>()),
      m_message(m_prompts->message(this))
{
    setObjectName(QStringLiteral("Form35"));
    setWindowTitle(QStringLiteral("Log Style Editor"));

    auto *layout = new QVBoxLayout(this);
    // Creates m_bar, so it has to run before the layout takes the bar as its menu bar.
    buildBars();
    layout->setMenuBar(m_bar);
    m_model = new StyleFieldModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("TDBGrid1"));
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    // A middle or right press leaves the row being edited where it is.
    LeftButtonSelectsOnly(m_table);
    m_table->horizontalHeader()->setSectionResizeMode(StyleFieldModel::Default,
                                                      QHeaderView::Stretch);
    layout->addWidget(m_table, 1);

    // Adds a button and its colour swatch to a frame, stores the swatch through the reference and
    // returns the button for connecting. The frame must already have a QVBoxLayout, because the
    // cast below does not check.
    const auto colourRow = [this](QGroupBox *frame, const char *button, const QString &text,
                                  const char *swatchName, QLabel *&swatch) {
        auto *b = new QPushButton(text, frame);
        b->setObjectName(QLatin1String(button));
        swatch = new QLabel(frame);
        swatch->setObjectName(QLatin1String(swatchName));
        swatch->setFixedSize(24, 16);
        // Without this the label would not paint its palette's window colour, which is how
        // showSwatch shows the colour.
        swatch->setAutoFillBackground(true);
        auto *row = new QHBoxLayout;
        row->addWidget(b);
        row->addWidget(swatch);
        static_cast<QVBoxLayout *>(frame->layout())->addLayout(row);
        return b;
    };
    auto *frames = new QHBoxLayout;
    auto *frame1 = new QGroupBox(QStringLiteral("Edit Area"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *f1 = new QVBoxLayout(frame1);
    auto *command3 = new QPushButton(QStringLiteral("Background Color..."), frame1);
    command3->setObjectName(QStringLiteral("Command3"));
    m_above = new QRadioButton(QStringLiteral("Labels Above"), frame1);
    m_above->setObjectName(QStringLiteral("Option1"));
    m_left = new QRadioButton(QStringLiteral("Labels to Left"), frame1);
    m_left->setObjectName(QStringLiteral("Option2"));
    f1->addWidget(command3);
    f1->addWidget(m_above);
    f1->addWidget(m_left);
    auto *frame3 = new QGroupBox(QStringLiteral("Grid Area"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    // Given its parent, the layout installs itself on the frame and is owned by it; colourRow
    // fetches it back through layout().
    new QVBoxLayout(frame3);
    auto *button1 = colourRow(frame3, "Button1", QStringLiteral("Foreground Color..."), "Picture2",
                              m_foreSwatch);
    auto *button2 = colourRow(frame3, "Button2", QStringLiteral("Background Color..."), "Picture3",
                              m_backSwatch);
    auto *push1 =
        colourRow(frame3, "PushButton1", QStringLiteral("Odd Background"), "Picture4", m_oddSwatch);
    auto *frame2 = new QGroupBox(QStringLiteral("Multimedia"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto *f2 = new QVBoxLayout(frame2);
    auto *frame4 = new QGroupBox(QStringLiteral("QSO History"), this);
    frame4->setObjectName(QStringLiteral("Frame4"));
    auto *f4 = new QVBoxLayout(frame4);
    const char *checkNames[] = {"Check1", "Check2", "Check3", "Check4", "CheckBox1"};
    const char *checkTexts[] = {"Image Viewer", "Flag Viewer", "Audio Player", "Show",
                                "Hot Tracking"};
    // The index is used again at load and save: 0 to 2 are the viewer ticks kept in the style's
    // row, 3 and 4 the history ticks kept in the program settings.
    for (int i = 0; i < 5; ++i) {
        m_check[i] = new QCheckBox(QLatin1String(checkTexts[i]), i < 3 ? frame2 : frame4);
        m_check[i]->setObjectName(QLatin1String(checkNames[i]));
        (i < 3 ? f2 : f4)->addWidget(m_check[i]);
    }
    auto *command1 = new QPushButton(QStringLiteral("OK"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    auto *command2 = new QPushButton(QStringLiteral("Apply"), this);
    command2->setObjectName(QStringLiteral("Command2"));
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(command2);
    buttons->addWidget(command1);
    frames->addWidget(frame1);
    frames->addWidget(frame3);
    frames->addWidget(frame2);
    frames->addWidget(frame4);
    frames->addStretch();
    frames->addLayout(buttons);
    layout->addLayout(frames);
    resize(QSize(9000, 7000) / TwipsPerPixel);
    // No button is Enter's by itself (the dialog would take the first colour
    // button); a button the focus is on takes it.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    LetReturnPressButtons(this);

    connect(command1, &QPushButton::clicked, this, &Form35::Command1_Click);
    connect(command2, &QPushButton::clicked, this, &Form35::Command2_Click);
    connect(command3, &QPushButton::clicked, this, &Form35::Command3_Click);
    connect(button1, &QPushButton::clicked, this, &Form35::Button1_Click);
    connect(button2, &QPushButton::clicked, this, &Form35::Button2_Click);
    connect(push1, &QPushButton::clicked, this, &Form35::PushButton1_Click);
    // clicked comes from the operator, not from setChecked, so filling the buttons in
    // LoadStyleTable does not set m_labelAbove. With toggled, just opening a style would count as
    // picking a label place.
    connect(m_above, &QRadioButton::clicked, this, [this] {
        bLabelAbove = m_above->isChecked();
        m_labelAbove = bLabelAbove;
    });
    connect(m_left, &QRadioButton::clicked, this, [this] {
        bLabelAbove = !m_left->isChecked();
        m_labelAbove = bLabelAbove;
    });
    PopupHelp::attach(this);
}

// Catches a window destroyed without having been closed; after a normal close, closing() returns
// at once.
Form35::~Form35()
{
    closing();
}

void Form35::buildBars()
{
    m_bar = new QMenuBar(this);
    m_bar->setObjectName(QStringLiteral("ActiveBar1"));
    QHash<QString, QMenu *> menus;
    for (const Tool &t : kTools) {
        // A reference into the hash: the first tool of a menu finds a null entry and fills it,
        // later ones reuse it. It must not be kept beyond this pass, as the next insertion may
        // move the entries.
        QMenu *&menu = menus[QLatin1String(t.menu)];
        if (!menu) {
            menu = m_bar->addMenu(QLatin1String(t.menu));
            // "All Fields" is never deleted: its tool is off while it is in effect.
            connect(menu, &QMenu::aboutToShow, this, [this] {
                if (QAction *a = tool(QStringLiteral("deletestyle")))
                    a->setEnabled(!IsAllFieldsStyle(m_g.Log.style()));
            });
        }
        QAction *a = menu->addAction(QLatin1String(t.caption));
        a->setObjectName(QLatin1String(t.id));
        a->setToolTip(QLatin1String(t.description));
        a->setStatusTip(QLatin1String(t.description));
        // Copied so the lambda owns its text, since it runs long after the loop has ended.
        const QString id = QLatin1String(t.id);
        connect(a, &QAction::triggered, this, [this, id] { toolClicked(id); });
    }
}

// Finds the action by the object name buildBars gave it; null for an unknown id.
QAction *Form35::tool(const QString &id) const
{
    return m_bar->findChild<QAction *>(id);
}

namespace {

using StyleCommand = void (Form35::*)();

// Built once, at the first call, and shared from then on. The keys are the ids of kTools, matched
// with case.
const QHash<QString, StyleCommand> &StyleCommands()
{
    static const QHash<QString, StyleCommand> commands{
        {"open", &Form35::OpenStyle},           {"new", &Form35::NewStyle},
        {"save", &Form35::SaveCommand},         {"saveas", &Form35::SaveStyleAs},
        {"deletestyle", &Form35::DeleteStyle},  {"exit", &Form35::ExitCommand},
        {"gShow", &Form35::ShowAllGridFields},  {"gHide", &Form35::HideAllGridFields},
        {"eShow", &Form35::ShowAllEntryFields}, {"eHide", &Form35::HideAllEntryFields},
        {"dClear", &Form35::ClearDefaults},     {"dProgram", &Form35::SetProgramDefaults},
    };
    return commands;
}

} // namespace

bool Form35::knowsTool(const QString &name) const
{
    return StyleCommands().contains(name);
}

// The check has to come first: value() of an id that is not in the table gives a null member
// pointer, and calling through that is undefined.
void Form35::toolClicked(const QString &id)
{
    if (KnowsOrReportsTool(*this, *this, id))
        (this->*StyleCommands().value(id))();
}

// The column flags reach the log grid only after the row is written, so a failed save leaves the
// grid's columns as they were.
void Form35::SaveCommand()
{
    restyleLog([this] {
        if (SaveStyle())
            applyGridFlags(true);
    });
}

// Runs a change inside the log window's changeStyle, or bare when there is no log window, so the
// row can still be saved then. Callers such as Command1_Click read results right after this
// returns and so need the change to have run by then.
void Form35::restyleLog(const std::function<void()> &change)
{
    // The log window's entry follows what is saved into the style in effect.
    if (LogWindowPort *w = log())
        w->changeStyle(change);
    else
        change();
}

// Goes through closeEvent like the window's close box: nothing is saved and a style still being
// made is dropped.
void Form35::ExitCommand()
{
    close();
}

// The row of the current style; a missing one falls back to "All Fields".
void Form35::takeCurrentStyleRow()
{
    std::optional<QVariantMap> row = FindStyleRow(m_g.Log.path(), m_g.Log.style());
    if (!row) {
        m_message(QStringLiteral("Can't find ") + m_g.Log.style() +
                      QStringLiteral(".  Reverting to 'All Fields'."),
                  QStringLiteral("Velorin"), QMessageBox::Warning, QMessageBox::Ok);
        m_g.Log.setStyle(kAllFieldsStyle);
        row = FindStyleRow(m_g.Log.path(), kAllFieldsStyle);
    }
    // The spelling comes from the stored row, so it may differ in case from the log's style name;
    // makingNewStyle therefore compares without case. If even "All Fields" has no row, its
    // constant name is used.
    m_rowName = row ? row->value(QStringLiteral("style_name")).toString() : kAllFieldsStyle;
}

void Form35::report(const QString &text)
{
    DebugTrace(QStringLiteral("Log style editor: ") + text);
    m_message(text, QStringLiteral("Velorin"), QMessageBox::Warning, QMessageBox::Ok);
}

void Form35::setCaption(const QString &style)
{
    setWindowTitle(QStringLiteral("Log Style Editor: ") + style);
}

void Form35::showSwatch(QLabel *swatch, qint32 colour)
{
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, ColourOf(colour));
    swatch->setPalette(p);
}

void Form35::Form_Load()
{
    // A number as the log window reads it: "1.0" is on.
    const auto setting = [this](const char *key) {
        return m_g.Settings && StoredWhole(*m_g.Settings, QLatin1String(key), 0).value_or(0) != 0;
    };
    // Ticked as the log window reads it: it shows the history only at 1.
    m_check[3]->setChecked(m_g.Settings &&
                           StoredWhole(*m_g.Settings, QStringLiteral("ALShowHistory"), 0) == 1);
    m_check[4]->setChecked(setting("ALHotTracking"));
    // The grid colours start from what the log window shows, not from the style's row. Without a
    // log window the members keep the values they had.
    if (LogWindowPort *w = log()) {
        const StyleLook shown = w->styleLook();
        lForeColor = shown.gridFore;
        lBackColor = shown.gridBack;
        lOddColor = shown.gridOdd;
    }
    showSwatch(m_foreSwatch, lForeColor);
    showSwatch(m_backSwatch, lBackColor);
    showSwatch(m_oddSwatch, lOddColor);
    // Sets m_rowName, which LoadStyleTable at the end uses to find the row, so this has to come
    // first.
    takeCurrentStyleRow();
    const WindowPlace &kept = m_g.places().of(PlacedWindow::LogDefaults);
    // Both measures must be above 0; with one missing, the size hint is used for the two of them.
    const bool sized = kept.width > 0 && kept.height > 0;
    const QSize size =
        sized ? QSize(kept.width / TwipsPerPixel, kept.height / TwipsPerPixel) : sizeHint();
    // The inside of the window, as it is kept at the close (the frame the
    // window manager adds is not known before the first showing).
    if (kept.left != 0 || kept.top != 0) {
        // A coordinate kept as 0 is none: the window is centred that way, on
        // the screen it opens on; a place no screen shows any more is moved
        // back into sight.
        const QRect area = VisibleAreaOf(this);
        // For example, with left kept as 0 on an area from 0 to 1919 and a window 600 wide, the
        // centre is 959 and x becomes 959 - 300 = 659.
        const int x =
            kept.left != 0 ? kept.left / TwipsPerPixel : area.center().x() - size.width() / 2;
        const int y =
            kept.top != 0 ? kept.top / TwipsPerPixel : area.center().y() - size.height() / 2;
        QList<QRect> areas;
        for (const QScreen *s : QGuiApplication::screens())
            areas << s->availableGeometry();
        setGeometry(PlaceOnVisibleArea(QRect(QPoint(x, y), size), areas, size));
    } else if (sized)
        resize(size);
    LoadStyleTable();
}

// Refills the table and the controls from the row m_rowName names, discarding unsaved edits of
// them. A missing row is read as an empty one, and without a log window there are no grid columns
// to list.
void Form35::LoadStyleTable()
{
    const QVariantMap row = FindStyleRow(m_g.Log.path(), m_rowName).value_or(QVariantMap{});
    m_model->setRows(
        BuildStyleTable(log() ? m_log.grid()->columnInfos() : QList<GridColumnInfo>{}, row));
    // The edit colour passed along with the row: the entry area's own background if there is one,
    // else the log window's look, else a fixed number.
    qint32 current = log() ? log()->styleLook().editColor : 0xFFFF00;
    if (QWidget *area = log() ? EntryAreaOf(m_log) : nullptr)
        current = canvas::ColourNumber(area->palette().color(QPalette::Window));
    const StyleLookSettings look = ReadStyleLookSettings(row, current);
    lEditColor = look.editColor;
    m_model->setEditColour(ColourOf(lEditColor));
    // A style that leaves the label place empty shows the log window's own
    // and keeps it empty until the operator picks one.
    m_labelAbove = look.labelAbove;
    const std::optional<bool> shown = log() ? log()->styleLook().labelAbove : std::nullopt;
    bLabelAbove = look.labelAbove.value_or(shown.value_or(true));
    m_above->setChecked(bLabelAbove);
    m_left->setChecked(!bLabelAbove);
    m_check[0]->setChecked(look.imageView);
    m_check[1]->setChecked(look.flagView);
    m_check[2]->setChecked(look.audioView);
    // Shows the style in effect, which is why NewStyle sets its own caption again after loading.
    setCaption(m_g.Log.style());
}

// Text still being typed is not in the rows yet. Saving without this would lose it, and
// ClearDefaults would see the open editor put its text back afterwards.
void Form35::commitPendingEdit()
{
    // Moving the current cell commits an open editor.
    const QModelIndex current = m_table->currentIndex();
    m_table->setCurrentIndex(QModelIndex());
    m_table->setCurrentIndex(current);
}

// Writes the row m_rowName names, which need not be the style in effect. It returns false only
// when that write fails, and then neither the settings nor the log window have been touched;
// callers apply the grid flags only on true.
bool Form35::SaveStyle()
{
    commitPendingEdit();
    StyleLookSettings look;
    look.editColor = lEditColor;
    look.labelAbove = m_labelAbove;
    look.imageView = m_check[0]->isChecked();
    look.flagView = m_check[1]->isChecked();
    look.audioView = m_check[2]->isChecked();
    look.gridFore = lForeColor;
    look.gridBack = lBackColor;
    look.gridOdd = lOddColor;
    QString error;
    // Read before the write, to compare with the row read back after it. A row that was not there
    // before compares as different, so creating it counts as a change.
    const std::optional<QVariantMap> before = FindStyleRow(m_g.Log.path(), m_rowName);
    if (!WriteStyleRow(m_g.Log.path(), m_rowName, m_model->rows(), look, &error)) {
        report(QStringLiteral("The log style ") + m_rowName + QStringLiteral(" was not saved: ") +
               error);
        return false;
    }
    // New contacts take the QSL flags of the style just written.
    const QVariantMap row = FindStyleRow(m_g.Log.path(), m_rowName).value_or(QVariantMap{});
    // A style written with a change is a change of the logbook the backups take.
    if (before != row)
        m_g.Log.markChanged();
    m_g.Log.setQslDefaults(row.value(QStringLiteral("qsl_sent")).toString(),
                           row.value(QStringLiteral("qsl_received")).toString());
    // These two ticks are program settings, not part of the style's row, so they hold whichever
    // style is in effect.
    if (m_g.Settings) {
        StoreSetting(*m_g.Settings, QStringLiteral("ALShowHistory"),
                     m_check[3]->isChecked() ? 1 : 0);
        StoreSetting(*m_g.Settings, QStringLiteral("ALHotTracking"),
                     m_check[4]->isChecked() ? 1 : 0);
    }
    if (LogWindowPort *w = log()) {
        w->takeStyleLook({lEditColor, lForeColor, lBackColor, lOddColor, std::nullopt});
        w->markLayoutChanged();
        w->setHistoryHotTracking(m_check[4]->isChecked());
        w->grid()->applyStyleLook();
    }
    return true;
}

// True from NewStyle until the row is saved under its own name or another style is loaded. Case is
// ignored: "Contest" and "CONTEST" are the same style here.
bool Form35::makingNewStyle() const
{
    return m_rowName.compare(m_g.Log.style(), Qt::CaseInsensitive) != 0;
}

// Uses the log window without a test, so callers must have checked log() first. A style with no
// stored layout gets the built-in one.
void Form35::showLayoutOf(const QString &style)
{
    const std::optional<QJsonObject> layout = m_log.layoutStore().load(style);
    m_log.grid()->applyLayout(layout ? *layout : BuiltInGridLayout());
    m_log.grid()->view()->viewport()->update();
}

void Form35::storeLayout()
{
    // The grid layout belongs to the style in effect; a style being made
    // ("New Style") gets one only when it is saved under its own name.
    if (!log() || makingNewStyle())
        return;
    QString error;
    if (!m_log.layoutStore().store(m_g.Log.style(), m_log.grid()->currentLayout(), &error))
        report(QStringLiteral("The grid layout of ") + m_g.Log.style() +
               QStringLiteral(" was not saved: ") + error);
}

// Carries the table's grid ticks over to the log grid's columns. The menu's Save and Save As also
// resize the log window's frame; plain OK and Apply do not.
void Form35::applyGridFlags(bool resize)
{
    if (!log())
        return;
    QHeaderView *h = m_log.grid()->view()->horizontalHeader();
    // The index is the column's logical one, so it still fits after columns have been dragged. The
    // comment row has no column, and an index past the last section is skipped.
    for (const StyleFieldRow &r : m_model->rows())
        if (r.index != kCommentRowIndex && r.index < h->count())
            h->setSectionHidden(r.index, !r.grid);
    // Stored after the sections are hidden or shown, since the layout is taken from the grid as it
    // now stands.
    storeLayout();
    m_log.ArrangeEditFields();
    if (resize)
        m_log.resizeFrame();
}

void Form35::SaveStyleAs()
{
    restyleLog([this] { saveStyleAsNamed(); });
}

void Form35::saveStyleAsNamed()
{
    if (!log())
        return;
    const QString before = m_g.Log.style();
    // Takes in the open cell before the dialog appears, so the rows kept below include it.
    commitPendingEdit();
    // The dialog reports through the log's style name: empty means cancelled, any other name is
    // the one to save under.
    Dialog1 dialog(m_g, TargetOf(m_log), m_message, this);
    m_prompts->saveAs(dialog);
    // Cancel leaves no name and writes nothing; a declined overwrite or the
    // close box keep the style in effect, which takes the edits.
    if (m_g.Log.style().isEmpty()) {
        m_g.Log.setStyle(before);
        return;
    }
    const QList<StyleFieldRow> kept = m_model->rows();
    QString error;
    if (!EnsureStyleRow(m_g.Log.path(), m_g.Log.style(), &error)) {
        report(QStringLiteral("The log style ") + m_g.Log.style() +
               QStringLiteral(" was not saved: ") + error);
        return;
    }
    const std::optional<QVariantMap> row = FindStyleRow(m_g.Log.path(), m_g.Log.style());
    // Must change before SaveStyle, which writes to m_rowName. It also makes the two names agree
    // again, so storeLayout no longer holds back the layout.
    m_rowName = row ? row->value(QStringLiteral("style_name")).toString() : m_g.Log.style();
    m_model->setRows(kept);
    if (!SaveStyle())
        return;
    m_newStyle.clear();
    applyGridFlags(true);
    m_log.saveCurrentLogStyle();
    m_log.portWidget().update();
    m_table->viewport()->update();
    setCaption(m_g.Log.style());
}

// Starts a separate row and points m_rowName at it while the log's style stays as it was.
// m_newStyle makes the next OK or Apply ask for a name through SaveStyleAs.
void Form35::NewStyle()
{
    QString error;
    if (!StartNewStyleRow(m_g.Log.path(), &error)) {
        report(QStringLiteral("A new log style could not be started: ") + error);
        return;
    }
    m_newStyle = kNewStyle;
    m_rowName = kNewStyle;
    // The grid shows the built-in style's columns; the style in effect stays.
    if (log())
        showLayoutOf(kAllFieldsStyle);
    // Comes after the layout change because the table is built from the grid's columns.
    LoadStyleTable();
    setCaption(kNewStyle);
}

void Form35::OpenStyle()
{
    if (!log())
        return;
    const QString before = m_g.Log.style();
    Dialog9 dialog(m_g, m_log.layoutStore(), this);
    m_prompts->open(dialog);
    // An unchanged name means there is nothing to load, and edits on screen are kept.
    if (m_g.Log.style() == before)
        return;
    takeCurrentStyleRow();
    // Read only now, because takeCurrentStyleRow may have put "All Fields" in place of a style
    // without a row.
    const QString name = m_g.Log.style();
    // The log window takes the style as if the operator chose it there.
    m_log.changeStyle([this, &name] {
        QComboBox *chooser = m_log.grid()->styleChooser();
        {
            // Keeps the chooser's signals quiet while its list and index change; Combo1_Click is
            // then called once by hand.
            const QSignalBlocker quiet(chooser);
            int i = chooser->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
            // A name the chooser lacks is appended and selected: with three entries, the new one
            // gets index 4 - 1 = 3.
            if (i < 0) {
                chooser->addItem(name);
                i = chooser->count() - 1;
            }
            chooser->setCurrentIndex(i);
        }
        m_log.Combo1_Click();
        // Set again after Combo1_Click, so the opened style is in effect whatever that call left
        // there.
        m_g.Log.setStyle(name);
        m_log.ArrangeEditFields();
    });
    m_log.grid()->view()->viewport()->update();
    LoadStyleTable();
    setCaption(name);
}

void Form35::DeleteStyle()
{
    const QString name = m_g.Log.style();
    if (IsAllFieldsStyle(name)) {
        m_message(QStringLiteral("'All Fields' style cannot be deleted."),
                  QStringLiteral("Velorin"), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    if (m_message(QStringLiteral("Delete log style ") + name + QStringLiteral("?"),
                  QStringLiteral("Velorin"), QMessageBox::Question,
                  QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // Unlike a save, this does nothing without a log window, since deleteStyleNamed works on its
    // layout store and grid.
    if (LogWindowPort *w = log())
        w->changeStyle([this, &name] { deleteStyleNamed(name); });
}

void Form35::deleteStyleNamed(const QString &name)
{
    // The layout goes first and comes back when the logbook refuses, so the
    // style is either whole or gone.
    NamedLayoutStore &store = m_log.layoutStore();
    QString error;
    // Called for its error alone. If the styles file cannot be read, the test below stops before
    // remove() is tried, and nothing has been changed.
    store.names(&error);
    const std::optional<QJsonObject> layout = store.load(name);
    if (!error.isEmpty() || !store.remove(name, &error)) {
        report(QStringLiteral("The log style ") + name +
               QStringLiteral(" was not deleted: the log styles file ") + store.path() +
               QStringLiteral(" cannot be written (") + error + QStringLiteral(")."));
        return;
    }
    // When the row cannot be deleted, the layout read above is stored again; a style that had none
    // needs no restoring.
    if (!DeleteStyleRow(m_g.Log.path(), name, &error)) {
        if (layout)
            store.store(name, *layout);
        report(QStringLiteral("The log style ") + name + QStringLiteral(" was not deleted: ") +
               error);
        return;
    }
    m_g.Log.markChanged();
    // From here "All Fields" is in effect, and the layout, chooser, colours and table are all
    // brought over to it. m_rowName has to follow before LoadStyleTable reads it.
    m_g.Log.setStyle(kAllFieldsStyle);
    m_rowName = FindStyleRow(m_g.Log.path(), kAllFieldsStyle)
                    .value_or(QVariantMap{})
                    .value(QStringLiteral("style_name"), kAllFieldsStyle)
                    .toString();
    showLayoutOf(kAllFieldsStyle);
    LogGrid *grid = m_log.grid();
    grid->fillStyleChooser();
    grid->applyStyleLook();
    const StyleLook look =
        ReadStyleLook(LogStyleRow(m_g.Log.path(), kAllFieldsStyle).value_or(QVariantMap{}));
    // The colours only: the label place stays as the window has it.
    m_log.takeStyleLook({look.editColor, look.gridFore, look.gridBack, look.gridOdd, std::nullopt});
    m_log.ArrangeEditFields();
    grid->view()->viewport()->update();
    LoadStyleTable();
    setCaption(kAllFieldsStyle);
}

// rows() gives the model's own list, so writing to it sends the view no signal; refresh() has to
// follow. Only the table changes here, and the log grid follows at the next save.
void Form35::setAllFlags(int column, bool on)
{
    for (StyleFieldRow &r : m_model->rows())
        (column == StyleFieldModel::Grid ? r.grid : r.edit) = on;
    m_model->refresh();
}

void Form35::ShowAllGridFields()
{
    setAllFlags(StyleFieldModel::Grid, true);
}

void Form35::HideAllGridFields()
{
    setAllFlags(StyleFieldModel::Grid, false);
}

void Form35::ShowAllEntryFields()
{
    setAllFlags(StyleFieldModel::Edit, true);
}

void Form35::HideAllEntryFields()
{
    setAllFlags(StyleFieldModel::Edit, false);
}

// Empties the default texts in the table, except that Export_Flag, found without regard to case,
// becomes "no". Nothing is stored until a save.
void Form35::ClearDefaults()
{
    commitPendingEdit();
    for (StyleFieldRow &r : m_model->rows())
        r.defaultText = r.field.compare(QLatin1String("Export_Flag"), Qt::CaseInsensitive) == 0
                            ? QStringLiteral("no")
                            : QString();
    m_model->refresh();
}

// Rows are matched by their caption, exactly and with case. Captions not listed keep their text
// and listed ones without a row are skipped, but an empty value, such as no amplifier, still
// overwrites what was there.
void Form35::SetProgramDefaults()
{
    commitPendingEdit();
    const QList<std::pair<QString, QString>> defaults{
        {"Receiver", m_g.Rig().sRigModel},
        {"Transmitter", m_g.Rig().sRigModel},
        {"Amplifier", m_g.Rig().sAmplifier},
        {"My Call", m_g.MyCall},
        {"TX Pwr", m_g.Rig().sRigPower},
        {"QSL Sent Via", "Buro"},
        {"QSL Received Via", "Buro"},
        {"QSL Sent Type", "Card"},
        {"QSL Received Type", "Card"},
        {"QSL Note", m_g.QSLMessage},
        {"QSL-S", m_g.Log.qslSent()},
        {"QSL-R", m_g.Log.qslReceived()},
        {"Source", "Velorin"},
    };
    QList<StyleFieldRow> &rows = m_model->rows();
    for (const auto &[caption, value] : defaults) {
        const auto it = std::find_if(rows.begin(), rows.end(), [&caption](const StyleFieldRow &r) {
            return r.caption == caption;
        });
        if (it != rows.end())
            it->defaultText = value;
    }
    m_model->refresh();
}

// start and colour are separate because the grid buttons may open on the log window's colour while
// an earlier, unsaved pick is held. Cancelling keeps that pick. A null swatch is allowed, for the
// edit colour that the table itself shows.
void Form35::pick(qint32 &colour, QLabel *swatch, qint32 start)
{
    const std::optional<QColor> c = m_prompts->pickColour(this, ColourOf(start));
    if (!c)
        return;
    colour = canvas::ColourNumber(*c);
    if (swatch)
        showSwatch(swatch, colour);
}

void Form35::Command3_Click()
{
    pick(lEditColor, nullptr, lEditColor);
    m_model->setEditColour(ColourOf(lEditColor));
}

// The grid's colour dialogs start on the colour the log window shows until a
// save, whatever was picked before.
void Form35::Button1_Click()
{
    const LogWindowPort *w = log();
    pick(lForeColor, m_foreSwatch, w ? w->styleLook().gridFore : lForeColor);
}

void Form35::Button2_Click()
{
    const LogWindowPort *w = log();
    pick(lBackColor, m_backSwatch, w ? w->styleLook().gridBack : lBackColor);
}

void Form35::PushButton1_Click()
{
    const LogWindowPort *w = log();
    pick(lOddColor, m_oddSwatch, w ? w->styleLook().gridOdd : lOddColor);
}

// Apply: a style still being made goes through Save As to get a name, any other is written in
// place and the window stays open.
void Form35::Command2_Click()
{
    if (m_newStyle == kNewStyle) {
        m_newStyle.clear();
        SaveStyleAs();
    } else {
        restyleLog([this] {
            if (SaveStyle())
                applyGridFlags(false);
        });
    }
}

void Form35::Command1_Click()
{
    if (m_newStyle == kNewStyle) {
        m_newStyle.clear();
        SaveStyleAs();
    } else {
        // Captured by reference and filled inside the change, so it is valid only once restyleLog
        // has returned.
        bool saved = false;
        restyleLog([this, &saved] {
            saved = SaveStyle();
            if (saved)
                applyGridFlags(false);
        });
        if (!saved)
            return; // the edits stay on screen after a failed save
    }
    accept();
}

// The work due once at closing. closeEvent, done and the destructor all call it, and m_closed lets
// only the first through.
void Form35::closing()
{
    if (m_closed)
        return;
    m_closed = true;
    // The inside of the window without its frame, matching the setGeometry in Form_Load. An x of
    // 300 is kept as 300 * TwipsPerPixel and divided by the same number when loaded, so it comes
    // back as 300.
    const QRect r = geometry();
    m_g.places().keep(PlacedWindow::LogDefaults, {.left = r.x() * TwipsPerPixel,
                                                  .top = r.y() * TwipsPerPixel,
                                                  .width = r.width() * TwipsPerPixel,
                                                  .height = r.height() * TwipsPerPixel});
    // A style left unsaved takes its columns along: the grid shows the style
    // in effect again, before anything stores the grid under that style.
    if (log() && makingNewStyle())
        showLayoutOf(m_g.Log.style());
    QString error;
    // Run on each close, whether or not a new style was started. A failure is only traced, as it
    // should not hold up the closing.
    if (!DropNewStyleRows(m_g.Log.path(), &error))
        DebugTrace(QStringLiteral("Log style editor: the unsaved new style stays: ") + error);
}

// QDialog's handler goes on to reject() and so to done(), where closing() is called a second time
// and does nothing.
void Form35::closeEvent(QCloseEvent *event)
{
    closing();
    QDialog::closeEvent(event);
}

// accept() and reject() end here, so OK and Escape do the closing work too.
void Form35::done(int result)
{
    closing();
    QDialog::done(result);
}

// Opens the window a name stands for and returns once the operator has closed it; false means the
// name is not one of these two. The empty prompts argument selects the standard dialogs.
bool ShowLogStyleWindow(const QString &name, Globals &g, LogWindowPort &logWindow)
{
    if (name == QLatin1String("LogStyleEditor")) {
        Form35 editor(g, logWindow, {}, &logWindow.portWidget());
        editor.Form_Load();
        editor.exec();
        return true;
    }
    if (name == QLatin1String("SaveLogStyleAs")) {
        Dialog1 dialog(g, TargetOf(logWindow), {}, &logWindow.portWidget());
        dialog.exec();
        return true;
    }
    return false;
}

} // namespace velorin
