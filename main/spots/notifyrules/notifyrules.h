#pragma once

#include "main/core/hookmembers.h"
#include "main/spots/notifyrules/rulelist.h"

#include <QDialog>
#include <QMessageBox>
#include <functional>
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
    // The window's questions; empty members use Qt's dialogs.
    struct Prompts
    {
        std::function<void(const QString &text, QMessageBox::Icon icon)> message;
        std::function<bool(const QString &text)> confirm; // OK / Cancel
        // Nothing for Cancel.
        std::function<std::optional<QString>(const QString &prompt, const QString &title,
                                             const QString &preset)>
            input;
        std::function<QString(const QString &title, const QString &folder)> saveFile;
        std::function<QString(const QString &title, const QString &folder)> openFile;
        using Members = MemberList<&Prompts::message, &Prompts::confirm, &Prompts::input,
                                   &Prompts::saveFile, &Prompts::openFile>;
        using Optional = MemberList<
            // Empty: a message box; tests answer.
            &Prompts::message,
            // Empty: a message box; tests answer.
            &Prompts::confirm,
            // Empty: an input box; tests answer.
            &Prompts::input,
            // Empty: a file dialog; tests answer.
            &Prompts::saveFile,
            // Empty: a file dialog; tests answer.
            &Prompts::openFile>;
    };
    struct Services
    {
        // The rule editor, modal; it reads and writes the hand-over globals.
        std::function<void(QWidget *parent)> openRuleEditor;
        // Ends a running rule pass (its changes roll back), so that the
        // window's writes to the spots do not wait on it.
        std::function<void()> stopRulePass;
        // LoadActiveRules on the current profile.
        std::function<void()> reloadActiveRules;
        // ApplySpotRules, then the spot manager's list rebuilt and redrawn.
        std::function<void()> applyRules;
        // The spot list counts as queried now.
        std::function<void()> spotsQueriedNow;
        // Stores the profile chosen and the notification switch at once.
        std::function<void()> storeChoice;
        // Sends the archive, asking for the recipient; `done` gets "OK" when
        // it was sent, or why not, once the transfer has ended.
        std::function<void(const QString &subject, const QString &body, const QString &attachment,
                           std::function<void(const QString &)> done)>
            sendEmail;
        Prompts prompts;
        QString profileFolder; // empty: "profile" in the data folder
        using Members =
            MemberList<&Services::openRuleEditor, &Services::stopRulePass,
                       &Services::reloadActiveRules, &Services::applyRules,
                       &Services::spotsQueriedNow, &Services::storeChoice, &Services::sendEmail,
                       &Services::prompts, &Services::profileFolder>;
    };

    Form10(Globals &g, Services services, QWidget *parent = nullptr);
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
    void message(const QString &text, QMessageBox::Icon icon);
    bool confirm(const QString &text);
    std::optional<QString> input(const QString &prompt, const QString &title,
                                 const QString &preset);
    QString profileText(int line) const;
    QStringList profileLines() const;

    Globals &m_g;
    Services m_s;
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
