#pragma once

#include "main/core/widgets/windowhelpers.h"

#include "main/logcompanions/logstyle/logstylerecord.h"
#include "main/logcompanions/logstyle/styledialogs.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace velorin {

class LogWindowPort;
class StyleFieldModel;

// How the editor asks the operator beyond its own window: the real boxes
// and dialogs; tests answer.
class StyleEditorPrompts
{
public:
    virtual ~StyleEditorPrompts() = default;
    // The message boxes over `parent`.
    virtual StyleMessage message(QWidget *parent);
    // Shows the dialog modally.
    virtual void saveAs(Dialog1 &dialog);
    virtual void open(Dialog9 &dialog);
    // A colour picked over `parent` from a start colour; nothing when
    // cancelled.
    virtual std::optional<QColor> pickColour(QWidget *parent, const QColor &start);
};

// The Log Style Editor: the style in effect of the log window in use, its
// fields, colours, labels and viewers; new, open, save, save as, delete.
class Form35 : public QDialog, public ToolDispatch
{
    Q_OBJECT

public:
    Form35(Globals &g, LogWindowPort &logWindow,
           std::unique_ptr<StyleEditorPrompts> prompts = nullptr, QWidget *parent = nullptr);
    ~Form35() override;

    // Reads the style in effect (or "All Fields" when it has no row).
    void Form_Load();
    void LoadStyleTable();
    // Writes the table and the look into the style row in hand.
    bool SaveStyle();
    void SaveStyleAs();
    void SaveCommand(); // "save": the style, then the grid and the entry area
    void ExitCommand();
    void NewStyle();
    void OpenStyle();
    void DeleteStyle();
    void ShowAllGridFields();
    void HideAllGridFields();
    void ShowAllEntryFields();
    void HideAllEntryFields();
    void ClearDefaults();
    void SetProgramDefaults();
    void Command1_Click();    // OK
    void Command2_Click();    // Apply
    void Command3_Click();    // edit area colour
    void Button1_Click();     // grid text colour
    void Button2_Click();     // grid background
    void PushButton1_Click(); // odd rows

    StyleFieldModel &model() const { return *m_model; }
    QAction *tool(const QString &id) const;
    // The LogConfig row the editor shows and saves into.
    const QString &styleRow() const { return m_rowName; }
    const QString &sNewStyle() const { return m_newStyle; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void buildBars();
    void toolClicked(const QString &id);
    bool knowsTool(const QString &name) const override;
    void applyGridFlags(bool resize);
    // Runs `change` to the style in effect; the log window's entry follows.
    void restyleLog(const std::function<void()> &change);
    void saveStyleAsNamed();
    void deleteStyleNamed(const QString &name);
    void storeLayout();
    // The log grid shows the stored layout of `style` (the built-in one when
    // the file has none).
    void showLayoutOf(const QString &style);
    bool makingNewStyle() const;
    void commitPendingEdit();
    void setAllFlags(int column, bool on);
    void showSwatch(QLabel *swatch, qint32 colour);
    void pick(qint32 &colour, QLabel *swatch, qint32 start);
    void setCaption(const QString &style);
    void takeCurrentStyleRow();
    void report(const QString &text);
    void closing();
    // The log window, while it lives.
    LogWindowPort *log() const { return m_logAlive ? &m_log : nullptr; }

    Globals &m_g;
    LogWindowPort &m_log;
    const QPointer<QWidget> m_logAlive;
    const std::unique_ptr<StyleEditorPrompts> m_prompts;
    const StyleMessage m_message;
    StyleFieldModel *m_model = nullptr;
    QMenuBar *m_bar = nullptr;
    QTableView *m_table = nullptr;
    QCheckBox *m_check[5] = {}; // Check1..Check4 and CheckBox1
    QRadioButton *m_above = nullptr, *m_left = nullptr;
    QLabel *m_foreSwatch = nullptr, *m_backSwatch = nullptr, *m_oddSwatch = nullptr;
    QString m_rowName;
    QString m_newStyle;
    qint32 lEditColor = 0, lForeColor = 0, lBackColor = 0xFFFFFF, lOddColor = 0xFFFFFF;
    bool bLabelAbove = false;
    std::optional<bool> m_labelAbove; // as the style keeps it
    bool m_closed = false;
};

// Shows a log style window over the log window in use: "LogStyleEditor" or
// "SaveLogStyleAs". False for any other name.
bool ShowLogStyleWindow(const QString &name, Globals &g, LogWindowPort &logWindow);

} // namespace velorin
