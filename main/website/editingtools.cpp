/*
 * Connects one toolbar and three boxes to two HTML editors that share them. Commands flow from a
 * click through run, or from a box's signal, to an editor chosen by the caption of the page in
 * view; a few go to the biography editor whatever the page. In the other direction selectionMoved
 * shows the format at an editor's cursor in the boxes, with their signals blocked. setEditors has
 * to be called before the tools have an editor to act on, and fillBoxes before the lists hold a
 * choice.
 */
#include "main/website/editingtools.h"

#include "main/website/htmleditor.h"
#include "main/website/livesettingscontext.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolBar>

namespace velorin::website {

namespace {

// The key serves both as the action's object name and as the command run() compares; the text is
// what the button shows. A null key stands for a separator.
struct ToolButton
{
    const char *key, *text;
};
constexpr ToolButton kButtons[] = {
    {"Style", "Style"},
    {nullptr, nullptr},
    {"Bold", "Bold"},
    {"Italic", "Italic"},
    {"Underline", "Underline"},
    {nullptr, nullptr},
    {"LeftJustify", "Left Justify"},
    {"Center", "Center"},
    {"RightJustify", "Right Justify"},
    {nullptr, nullptr},
    {"ForeColor", "Font Color"},
    {"BackColor", "Background Color"},
    {nullptr, nullptr},
    {"Link", "Link"},
    {"Image", "Insert Image"},
};

} // namespace

// The context and the page source are kept by reference and must outlive this object. The window
// is the parent of the toolbar, the boxes and this object, so it deletes them.
EditingTools::EditingTools(LiveSettingsContext &ctx, QWidget &window, const PageInView &pages)
    : QObject(&window), m_ctx(ctx), m_pages(pages), m_toolbar(new QToolBar(&window)),
      m_style(new QComboBox(&window)), m_font(new QComboBox(&window)),
      m_size(new QComboBox(&window))
{
    m_toolbar->setObjectName(QStringLiteral("Toolbar2"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolButton &b : kButtons) {
        if (!b.key) {
            m_toolbar->addSeparator();
            continue;
        }
        QAction *a = m_toolbar->addAction(QLatin1String(b.text));
        const QString key = QLatin1String(b.key);
        a->setObjectName(key);
        connect(a, &QAction::triggered, this, [this, key] { run(key); });
    }
    m_style->setObjectName(QStringLiteral("StyleCombo"));
    m_style->setEditable(true);
    // Without this, Enter would add the typed text to the list as a new item.
    m_style->setInsertPolicy(QComboBox::NoInsert);
    m_font->setObjectName(QStringLiteral("FontCombo"));
    m_size->setObjectName(QStringLiteral("FontSizeCombo"));
    // A style picked from the list goes to the biography; one typed in, to
    // the editor in view.
    connect(m_style, &QComboBox::textActivated, this, [this](const QString &style) {
        // The flag drops the choice the box reports when Enter or a loss of focus finishes typed
        // text. That text has already gone to the editor in view through textEdited, and would
        // otherwise change the biography as well.
        if (m_biography && !m_finishingTypedStyle)
            m_biography->setParagraphStyle(style);
    });
    m_style->installEventFilter(this);
    connect(m_style->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &style) {
        if (HtmlEditor *e = editorInView())
            e->setParagraphStyle(style);
    });
    connect(m_font, &QComboBox::textActivated, this, [this](const QString &family) {
        if (HtmlEditor *e = editorInView())
            e->setFontName(family);
    });
    connect(m_size, &QComboBox::textActivated, this, [this](const QString &size) {
        if (HtmlEditor *e = editorInView())
            e->setFontSizeText(size);
    });
}

bool EditingTools::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_style)
        return false;
    const bool finishing = event->type() == QEvent::FocusOut ||
                           (event->type() == QEvent::KeyPress &&
                            (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
                             static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter));
    if (!finishing)
        return false;
    // The box handles the event here, knowing what it is; a key it leaves
    // unaccepted still goes on to the window (its default button).
    m_finishingTypedStyle = true;
    // Calling event() directly passes by the event filters, so this does not come back here.
    // Returning true then stops Qt from delivering the same event a second time.
    m_style->event(event);
    m_finishingTypedStyle = false;
    return true;
}

// Call it once, with two existing editors: a second call with the same ones would connect them
// again and run selectionMoved twice for a move.
void EditingTools::setEditors(HtmlEditor *banner, HtmlEditor *biography)
{
    m_banner = banner;
    m_biography = biography;
    for (HtmlEditor *e : {banner, biography})
        connect(e, &HtmlEditor::selectionMoved, this, [this, e] { selectionMoved(e); });
}

void EditingTools::fillBoxes()
{
    QStringList styles = HtmlEditor::paragraphStyles();
    // The last style is left out of the list. removeLast needs a list that is not empty.
    styles.removeLast();
    m_style->clear();
    m_style->addItems(styles);
    // No style is shown until the cursor moves in an editor. Filling by program does not emit
    // textActivated, so no text is reformatted here.
    m_style->setCurrentIndex(-1);
    m_font->clear();
    m_font->addItems(HtmlEditor::fontNames());
    m_font->setCurrentIndex(0);
    m_size->clear();
    for (int n = 1; n <= 7; ++n)
        m_size->addItem(QString::number(n));
    m_size->setCurrentIndex(0);
}

void EditingTools::EnableEditingTools(bool on)
{
    m_toolbar->setEnabled(on);
    m_font->setEnabled(on);
    m_style->setEnabled(on);
    m_size->setEnabled(on);
    // The toolbar's state belongs to the widget, not to its actions, so this action is switched by
    // itself. It is found by the object name the constructor gave it.
    if (QAction *style = m_toolbar->findChild<QAction *>(QStringLiteral("Style")))
        style->setEnabled(on);
}

// Null on other pages and before setEditors, so callers must check the result.
HtmlEditor *EditingTools::editorInView() const
{
    const QString page = m_pages.GetActiveFrameCaption();
    if (page == QLatin1String("Banner"))
        return m_banner;
    if (page == QLatin1String("About"))
        return m_biography;
    return nullptr;
}

void EditingTools::run(const QString &key)
{
    // The last editor in view is remembered: a format button pressed while neither page is in view
    // still acts on that one.
    if (HtmlEditor *e = editorInView())
        m_toolbarEditor = e;
    if (key == QLatin1String("Link")) {
        // A cancelled input box gives no address and creates no link.
        if (m_biography)
            if (const auto address =
                    m_ctx.s.inputText(QStringLiteral("Link address:"), QStringLiteral("https://")))
                m_biography->createLink(*address);
        return;
    }
    if (key == QLatin1String("Image")) {
        if (m_biography)
            m_biography->insertImageFile(m_ctx.s.openFile(
                QStringLiteral("Insert Image"), QStringLiteral("Image (*.gif *.jpg *.jpeg *.png)"),
                m_ctx.paths.data));
        return;
    }
    HtmlEditor *e = m_toolbarEditor;
    if (!e)
        return;
    if (key == QLatin1String("Bold"))
        e->toggleBold();
    else if (key == QLatin1String("Italic"))
        e->toggleItalic();
    else if (key == QLatin1String("Underline"))
        e->toggleUnderline();
    else if (key == QLatin1String("LeftJustify"))
        e->align(Qt::AlignLeft);
    else if (key == QLatin1String("Center"))
        e->align(Qt::AlignHCenter);
    else if (key == QLatin1String("RightJustify"))
        e->align(Qt::AlignRight);
    else if (key == QLatin1String("ForeColor") || key == QLatin1String("BackColor")) {
        // A cancelled colour dialog changes nothing.
        const std::optional<QColor> c = m_ctx.s.chooseColor(Qt::black);
        if (!c)
            return;
        // The name has the form "#rrggbb", so red 255, green 128, blue 0 becomes "#FF8000".
        const QString rgb = c->name().toUpper();
        if (key == QLatin1String("ForeColor"))
            e->setTextColorHtml(rgb);
        else
            e->setBackColorHtml(rgb);
    }
}

void EditingTools::selectionMoved(HtmlEditor *editor)
{
    // The boxes now follow the cursor. Blocking their signals keeps this display from coming back
    // as the operator's choice.
    const QSignalBlocker a(m_style), b(m_font), c(m_size);
    if (const QString style = editor->styleName(); !style.isEmpty())
        m_style->setEditText(style);
    if (const QString font = editor->fontName(); !font.isEmpty()) {
        // A font missing from the list leaves the box on its former entry.
        const int i = m_font->findText(font);
        if (i >= 0)
            m_font->setCurrentIndex(i);
    }
    // The list holds 1 to 7. A size of 9 is not found, and the index of -1 leaves the box without
    // a selection; 0 or less leaves it unchanged.
    if (const int size = editor->fontSize(); size > 0)
        m_size->setCurrentIndex(m_size->findText(QString::number(size)));
}

} // namespace velorin::website
