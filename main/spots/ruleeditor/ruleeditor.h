#pragma once

#include "main/core/globals.h"
#include "main/spots/ruleeditor/ruledescriptionlines.h"
#include "main/spots/ruleeditor/ruleeditstate.h"
#include "main/spots/ruleeditor/ruletoedit.h"
#include "main/spots/ruleeditor/spotdialoghooks.h"

#include <QDialog>
#include <functional>

class QListWidget;
class QListWidgetItem;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QUrl;

namespace velorin::spots::ruleeditor {

// The rule editor: ticks conditions and actions, sets their values through
// the links of the description and writes the rule into table response.
// It opens on `rule`; it is accepted only when OK saved the rule.
class Form11 : public QDialog
{
    Q_OBJECT

public:
    Form11(Globals &g, const QString &spotListPath, const RuleToEdit &rule,
           QWidget *parent = nullptr);

    // Shows a value dialog modally (exec); tests answer the dialog instead.
    std::function<void(QDialog &dialog)> showModal;
    // The refusals of OK and a failed read or save.
    std::function<void(const QString &text)> message;
    // The warning before Forward Spot: true to go on.
    std::function<bool(const QString &text)> confirm;
    SpotValueDialogs spotDialogs;

    const RuleEditState &state() const { return m_state; }
    const RuleDescriptionLines &lines() const { return m_lines; }
    int ageMinutes() const { return m_ageMinutes; }
    // Empty unless the rule to change could not be read.
    QString loadError() const { return m_loadError; }

    // A click on a link of the description (its href).
    void openLink(const QString &href);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void fillLists();
    void conditionTicked(QListWidgetItem *item);
    void actionTicked(QListWidgetItem *item);
    void showDescription();
    void editJoinWord();
    void editValue(EditorRow &row, bool condition);
    void runDialog(QDialog &dialog);
    void okClicked();

    Globals &m_g;
    QString m_path;
    RuleToEdit m_rule;
    RuleEditState m_state;
    RuleDescriptionLines m_lines;
    int m_ageMinutes = 0;
    QString m_loadError;
    bool m_loading = false;

    QListWidget *m_conditions = nullptr; // List1
    QListWidget *m_actions = nullptr;    // List2
    QTextBrowser *m_text = nullptr;      // RuleText
    QLineEdit *m_name = nullptr;         // Text1
    QPushButton *m_ok = nullptr;         // Command1
};

} // namespace velorin::spots::ruleeditor
