#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace velorin {
struct Globals;
}

namespace velorin::modes {

// "RTTY Macros": the keywords of the chosen engine (setting UseMMTTY) with
// their comments; Insert puts the chosen one into the macro editor's text
// at its caret. It stays open for more.
class Form102 : public QDialog
{
    Q_OBJECT
public:
    Form102(const Globals &g, QPlainTextEdit *editorText, QWidget *parent = nullptr);

    QTreeWidget *list() const { return m_list; }
    void insertKeyword();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPlainTextEdit *m_editor;
    QTreeWidget *m_list;
    QPushButton *m_insert;
};

} // namespace velorin::modes
