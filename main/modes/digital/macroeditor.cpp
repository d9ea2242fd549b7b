/*
 * Edits the name and text of one modem macro and writes both back to the engine's macro file. The
 * constructor picks the engine, opens its store and fills the boxes; OK runs save, which writes
 * through the same store and signals the new button caption. EditWindowMacro ties those signals to
 * the calling window for as long as the dialog is shown. Without a chosen engine there is no
 * store: the boxes start empty and save only reports that.
 */
#include "main/modes/digital/macroeditor.h"

#include "main/core/globals.h"
#include "main/core/widgets/namedchild.h"
#include "main/modes/digital/keywordlist.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>

namespace velorin::modes {

namespace {

constexpr int Twips = 15; // per pixel

QString Shown(QString text)
{
    // The box works with bare "\n" line ends; save passes the text through WithCrLf before storing
    // it.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace

QString MacroEditorCaption(int macro)
{
    // The keys start at F2, hence the shift by one: macro 1 is F2 and macro 8 is F9.
    if (macro >= 1 && macro <= 8)
        return QStringLiteral("F%1 Macro Edit").arg(macro + 1);
    // The second row starts again at F2: 9 - 7 = 2, and macro 16 gives Shift + F9.
    if (macro >= 9 && macro <= 16)
        return QStringLiteral("Shift + F%1 Macro Edit").arg(macro - 7);
    if (macro == LinePreambleMacro)
        return QStringLiteral("Wrap Macro Edit");
    return QStringLiteral("Macro Edit");
}

Form101::Form101(Globals &g, MacroEditorCaller caller, QWidget *parent)
    : QDialog(parent), m_g(g), m_caller(std::move(caller))
{
    setObjectName(QStringLiteral("Form101"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    // Tab goes on to the name box; macros hold no tab characters.
    m_text->setTabChangesFocus(true);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("FlatEdit1"));
    m_nameLabel = new QLabel(QStringLiteral("Name"), this);
    m_nameLabel->setObjectName(QStringLiteral("Label1"));
    m_ok = NamedChild<QPushButton>("PushButton1", "OK", this);
    m_cancel = NamedChild<QPushButton>("PushButton2", "Cancel", this);
    m_clear = NamedChild<QPushButton>("PushButton3", "&Clear", this);
    m_commands = NamedChild<QPushButton>("PushButton4", "C&ommands", this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &Form101::save);
    connect(m_cancel, &QPushButton::clicked, this, &Form101::reject);
    connect(m_clear, &QPushButton::clicked, m_text, &QPlainTextEdit::clear);
    connect(m_commands, &QPushButton::clicked, this, &Form101::showKeywords);

    // The engine the operator chose; the open modem window's own when one
    // is open, so the editor writes the file that window reads.
    if (g.UseMMTTY.engine() == 1 || g.UseMMTTY.engine() == 2) {
        // With engine 1 chosen but window 2 open, window 2's macros are edited. An open window
        // counts only once the setting itself is 1 or 2.
        const int window = g.DigitalMode->openWindow() == 1 || g.DigitalMode->openWindow() == 2
                               ? g.DigitalMode->openWindow()
                               : g.UseMMTTY.engine();
        // The number is cast directly, so the values of ModemEngine must agree with the setting's
        // 1 and 2.
        m_engine = ModemEngine(window);
        const QString program = *m_engine == ModemEngine::Rtty ? g.MMTTYPath : g.MMVARIPath;
        m_store.emplace(*m_engine, EngineFilesFolder(*m_engine, program, g.DataPath));
    }

    const int n = m_caller.lMacro;
    QString caption = MacroEditorCaption(n);
    if (m_store)
        caption += QStringLiteral(" (") + m_store->file() + QLatin1Char(')');
    setWindowTitle(caption);
    if (m_store && m_store->hasMacro(n)) {
        m_name->setText(m_store->editorName(n));
        m_text->setPlainText(Shown(m_store->text(n)));
    }
    resize(7000 / Twips, 4000 / Twips);
}

QString Form101::file() const
{
    return m_store ? m_store->file() : QString();
}

// Tries both writes even if the first one fails; a failure is reported through `message`, and the
// dialog then closes as accepted. Only the early exit, with nothing to write to, closes it as
// rejected.
void Form101::save()
{
    const int n = m_caller.lMacro;
    if (!m_store || !m_store->hasMacro(n)) {
        // Nothing is stored, so no button may show a new name.
        emit message(QStringLiteral("No RTTY or PSK engine is chosen in Station Settings: the "
                                    "macro was not saved."));
        reject();
        return;
    }
    const QString text = WithCrLf(m_text->toPlainText());
    const QString name = m_name->text();
    const QString why = QStringLiteral("cannot write ") + m_store->file();
    const auto saveText = [&] {
        if (!m_store->setText(n, text))
            emit message(QStringLiteral("Error saving Macro: ") + why);
    };
    const auto saveName = [&] {
        if (!m_store->setName(n, name))
            emit message(QStringLiteral("Error saving Macro name: ") + why);
    };
    // The order of the two writes depends on the engine: text then name for RTTY, name then text
    // for PSK.
    if (m_store->engine() == ModemEngine::Rtty) {
        saveText();
        saveName();
    } else {
        saveName();
        saveText();
    }
    // The button shows the name the file now holds.
    if (n >= 1 && n <= 16)
        emit setButtonCaption(n, MacroCaptionPrefix(n) + m_store->name(n));
    accept();
}

void Form101::showKeywords()
{
    // The list works on this dialog's text box, and exec returns only when it is closed, so the
    // local object lives long enough.
    Form102 list(m_g, textBox(), this);
    list.exec();
}

void Form101::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int w = width() * Twips;
    const int h = height() * Twips;
    const int top = (h - 1100) / Twips;
    // At 466 x 266 pixels the text box becomes 452 x 179. At 86 pixels of height or less the
    // subtraction would leave nothing, so the box keeps its last height.
    m_text->setGeometry(60 / Twips, 60 / Twips, qMax(1, (w - 200) / Twips),
                        h > 1300 ? (h - 1300) / Twips : m_text->height());
    int left = 60 / Twips;
    // The steps are whole pixels: 1100 / 15 gives 73, so the buttons start at 4, 77, 150 and 223,
    // and `left` ends at 296 for the label.
    for (QPushButton *b : {m_ok, m_cancel, m_clear, m_commands}) {
        b->setGeometry(left, top, 1000 / Twips, 375 / Twips);
        left += 1100 / Twips;
    }
    m_nameLabel->setGeometry(left, top + 50 / Twips, 500 / Twips, 255 / Twips);
    m_name->setGeometry(left + 520 / Twips, top + 50 / Twips,
                        qMax(60, width() - left - 520 / Twips - 10), 300 / Twips);
}

void EditWindowMacro(Globals &g, int macro, QWidget *window, const QList<QPushButton *> &buttons,
                     const std::function<void(const QString &text)> &message,
                     const std::function<void(QDialog &dialog)> &show)
{
    MacroEditorCaller caller;
    caller.lMacro = macro;
    // `buttons` holds bare pointers into the window; this pointer turns null when the window is
    // destroyed, and captions are then no longer set.
    QPointer<QWidget> alive(window);
    Form101 editor(g, caller, window);
    QObject::connect(&editor, &Form101::setButtonCaption, &editor,
                     [alive, buttons](int n, const QString &caption) {
                         if (alive)
                             SetMacroButtonCaption(buttons, n, caption);
                     });
    if (message)
        QObject::connect(&editor, &Form101::message, &editor, message);
    // `show` has to block until the dialog is done, because `editor` is a local that ends with
    // this function.
    show(editor);
}

void SetMacroButtonCaption(const QList<QPushButton *> &buttons, int macro, const QString &caption)
{
    // Macro 1 is buttons[0]; a number beyond a shorter list is ignored too.
    if (macro >= 1 && macro <= buttons.size())
        buttons[macro - 1]->setText(caption);
}

} // namespace velorin::modes
