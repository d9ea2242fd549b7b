#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QMessageBox>
#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velorin {

struct Globals;
class NamedLayoutStore;

// A message box of the log style windows: text, title, icon, buttons; the
// button pressed. Tests answer it.
using StyleMessage = std::function<QMessageBox::StandardButton(
    const QString &text, const QString &title, QMessageBox::Icon icon,
    QMessageBox::StandardButtons buttons)>;
// The real box, over `parent`.
StyleMessage StyleMessageBox(QWidget *parent);

// What the style dialogs work on of the log window: its layout file, its
// grid's layout now and its style chooser.
struct StyleLayoutTarget
{
    NamedLayoutStore *store = nullptr;
    std::function<QJsonObject()> currentLayout;
    QComboBox *chooser = nullptr; // Combo1
};

// "Save Log Style As": stores the log grid's layout under a typed name,
// hands the name back as the current style and shows it in the chooser.
// The current style after it: the name when saved, empty after Cancel,
// unchanged when the overwrite was declined or the box closed.
class Dialog1 : public QDialog
{
    Q_OBJECT

public:
    Dialog1(Globals &g, StyleLayoutTarget target, StyleMessage message = {},
            QWidget *parent = nullptr);

    QLineEdit *nameBox() const { return m_name; }          // Text1
    QListWidget *styleList() const { return m_list; }      // List1
    QPushButton *okButton() const { return m_ok; }         // OKButton
    QPushButton *cancelButton() const { return m_cancel; } // CancelButton
    // Whether the layout was stored.
    bool saved() const { return m_saved; }

    void OKButton_Click();
    void CancelButton_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Globals &m_g;
    StyleLayoutTarget m_target;
    StyleMessage m_message;
    QListWidget *m_list = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_saved = false;
};

// "Open Log Style": picks a style among the layouts of the layout file;
// OK or a double click makes it the current style.
class Dialog9 : public QDialog
{
    Q_OBJECT

public:
    Dialog9(Globals &g, const NamedLayoutStore &store, QWidget *parent = nullptr);

    QListWidget *styleList() const { return m_list; } // List1
    void OKButton_Click();

private:
    Globals &m_g;
    QListWidget *m_list = nullptr;
};

} // namespace velorin
