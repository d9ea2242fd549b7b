#pragma once

#include "main/spots/notifyrules/rulelist.h"
#include "main/spots/ruleeditor/ruletoedit.h"

#include <QDialog>
#include <QMessageBox>
#include <functional>
#include <memory>
#include <optional>

class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTextBrowser;

namespace velorin {
struct Globals;
}

namespace velorin::spots::notifyrules {

// "Notify Rules": the rules of the current profile with their ticks, the
// selected rule's description, the rule and profile commands, Apply Now, and
// the profile exchange of the profile list's menu. Spot processing is held
// while it is open.
class Form10 : public QDialog
{
    Q_OBJECT

public:
    // The window's questions: Qt's dialogs over the window in front (tests
    // answer them).
    class Prompts
    {
    public:
        virtual ~Prompts() = default;
        virtual void message(const QString &text, QMessageBox::Icon icon,
                             QMessageBox::StandardButtons buttons);
        virtual bool confirm(const QString &text); // OK / Cancel
        // Nothing for Cancel.
        virtual std::optional<QString> input(const QString &prompt, const QString &title,
                                             const QString &preset);
        virtual QString saveFile(const QString &title, const QString &folder);
        virtual QString openFile(const QString &title, const QString &folder);
    };
    class Services
    {
    public:
        virtual ~Services() = default;
        // The rule editor on `rule`, modal; true when it saved the rule.
        virtual bool openRuleEditor(QWidget *parent, const ruleeditor::RuleToEdit &rule) = 0;
        // Ends a running rule pass (its changes roll back), so that the
        // window's writes to the spots do not wait on it.
        virtual void stopRulePass() = 0;
        // LoadActiveRules on the current profile.
        virtual void reloadActiveRules() = 0;
        // ApplySpotRules, then the spot manager's list rebuilt and redrawn.
        virtual void applyRules() = 0;
        // The spot list counts as queried now.
        virtual void spotsQueriedNow() = 0;
        // Stores the profile chosen and the notification switch at once.
        virtual void storeChoice() = 0;
        // Sends the archive, asking for the recipient; `done` gets "OK" when
        // it was sent, or why not, once the transfer has ended.
        virtual void sendEmail(const QString &subject, const QString &body,
                               const QString &attachment,
                               std::function<void(const QString &)> done) = 0;
        virtual Prompts &prompts() = 0;
        virtual QString profileFolder() = 0; // empty: "profile" in the data folder
    };

    Form10(Globals &g, std::unique_ptr<Services> services, QWidget *parent = nullptr);
    ~Form10() override;

    // --- The window's operations ---
    void LoadProfileRules();
    bool SaveProfileRules();
    void ShowRuleDescription(int line);
    void EnableRuleButtons(bool on);
    void FillProfileList();

    // --- Rule commands ---
    void newRule();
    void modifyRule();
    void copyRule();
    void removeRule();
    void moveRule(int step);
    void clearAll();
    void applyNow();
    void ClearRuleEffects();

    // --- Profiles ---
    void newProfile();
    void removeProfile();
    void copyProfile();
    void renameProfile();
    void chooseProfile(int line);

    // --- Profile exchange ---
    QMenu *profileMenu(); // the profile list's right-click menu, its tools set
    void ExportProfile(bool mail);
    void ImportProfile();

    const RuleListData &ruleListData() const { return m_list; }
    QString profileFolder() const;
    // The program's sound folder: an imported profile's sounds go there.
    QString soundFolder() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();
    void fillRuleLines();
    void showNoneDefined();
    // Selects CurrentRuleProfile's line without running Choose Profile.
    int selectCurrentProfile();
    void ruleListClicked();
    void ruleTicked(int line, bool on);
    void selectRuleLine(int line);
    void selectProfileLine(int line);
    void setDescription(const QString &html);
    void MailProfile(const QString &archive);
    void mailSent(const QString &result);
    void message(const QString &text, QMessageBox::Icon icon,
                 QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    bool confirm(const QString &text);
    std::optional<QString> input(const QString &prompt, const QString &title,
                                 const QString &preset);
    QString profileText(int line) const;
    QStringList profileLines() const;

    Globals &m_g;
    const std::unique_ptr<Services> m_s;
    RuleListData m_list;
    bool m_ignoreClicks = true;
    bool m_filling = false;
    bool m_mailing = false; // a profile mail is out
    bool m_closed = false;

    QListWidget *m_rules = nullptr;    // List1
    QTextBrowser *m_text = nullptr;    // RichTextBox1
    QListWidget *m_profiles = nullptr; // List2
    QRadioButton *m_on = nullptr;      // Option1
    QRadioButton *m_off = nullptr;     // Option2
    QPushButton *m_cmd[15] = {};       // Command1 .. Command14
    QMenu *m_menu = nullptr;
};

} // namespace velorin::spots::notifyrules
