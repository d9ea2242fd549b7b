#pragma once

#include "main/modes/digital/modemmacrostore.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velorin {
struct Globals;
}

namespace velorin::modes {

// The modem window that opened the editor.
struct MacroEditorCaller
{
    int lMacro = 0;
};

// "Macro Edit": the name and text of one macro of the open modem window.
// The file is the one the window reads: its engine's files folder.
class Form101 : public QDialog
{
    Q_OBJECT
public:
    Form101(Globals &g, MacroEditorCaller caller, QWidget *parent = nullptr);

    // The engine whose macros are edited; nothing when no modem engine is
    // chosen.
    std::optional<ModemEngine> engine() const { return m_engine; }
    QString file() const;

    QPlainTextEdit *textBox() const { return m_text; }

signals:
    // A message the operator must see (title "Velorin").
    void message(const QString &text);
    // Sets the caption of the caller's button of a macro (1..16).
    void setButtonCaption(int macro, const QString &caption);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void save();
    // Shows the keyword list over the editor.
    void showKeywords();

    Globals &m_g;
    MacroEditorCaller m_caller;
    std::optional<ModemEngine> m_engine;
    std::optional<ModemMacroStore> m_store;
    QPlainTextEdit *m_text;
    QLineEdit *m_name;
    QLabel *m_nameLabel;
    QPushButton *m_ok, *m_cancel, *m_clear, *m_commands;
};

// The caption of the editor for a macro: "F2 Macro Edit", "Shift + F2 Macro
// Edit", "Wrap Macro Edit" or "Macro Edit".
QString MacroEditorCaption(int macro);

// Edits a macro of `window` in the editor shown by `show` (modal); the
// captions of the window's macro buttons follow while it lives; `message`
// shows what the operator must see.
void EditWindowMacro(Globals &g, int macro, QWidget *window, const QList<QPushButton *> &buttons,
                     const std::function<void(const QString &text)> &message,
                     const std::function<void(QDialog &dialog)> &show);

// Sets the caption of a macro's button (1..16); none for another number.
void SetMacroButtonCaption(const QList<QPushButton *> &buttons, int macro, const QString &caption);

} // namespace velorin::modes
