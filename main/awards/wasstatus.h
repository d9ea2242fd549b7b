#pragma once

#include "main/core/widgets/windowhelpers.h"

#include "main/awards/awardcontacts.h"
#include "main/awards/wasstatuspicture.h"
#include "main/awards/wastables.h"
#include "main/core/waslookupactivity.h"

#include <QHash>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QTimer;

namespace velorin {
struct Globals;
}
namespace velorin::canvas {
class Pic;
}

namespace velorin::awards {

class AwardWindowFrame;

// What the WAS status window asks of the rest of the program.
class Form86Services
{
public:
    virtual ~Form86Services() = default;
    // The DXCC number of a call's prefix as decimal text, resolved afresh.
    virtual QString quickDxccNumber(const QString &call) = 0;
    // The callbook's state of a call ("not found" when it has no record),
    // handed to `answer` at once or, from a callbook on the web, when its
    // answer has come.
    virtual void callbookState(const QString &call,
                               std::function<void(const QString &state)> answer) = 0;
    // Opens the log window on the contacts behind a cell.
    virtual void showContacts(const AwardContactsRequest &request) = 0;
    // An information box (the All Logs choice is empty).
    virtual void inform(const QString &text) = 0;
    // Busy pointer on and off around slow steps.
    virtual void busy(bool busy) = 0;
};

// "WAS Status": one US state's status for each chosen WAS award (rows) and
// endorsement (columns), coloured worked, QSL sent or confirmed.
class Form86 : public QWidget, public ToolDispatch
{
    Q_OBJECT

public:
    Form86(Globals &g, std::unique_ptr<Form86Services> services, QWidget *parent = nullptr);
    ~Form86() override;

    // Public members of the form.
    QString saward;
    QString sEndorsements;
    QString sState;
    int iDXCC = 0;
    QString sLastFocusCall;
    bool bAutoLookup = false;
    bool bShowStateList = false;
    void PreparePic(bool blank);
    // The awards (rows) and endorsements (columns) shown from now on.
    void chooseAwards(const QString &awards, const QString &endorsements);

    // The window's events.
    void Form_Activate();
    void Form_Resize();
    void ToolClick(const QString &tool);
    bool knowsTool(const QString &name) const override;
    void TextEdited(const QString &text);
    void Timer1_Timer();
    void List1_Click(int index);
    void Pic1_MouseAction(int action, int x, int y);
    void LookupState(const QString &call, bool fromList);
    // Writes the window's parameters into WASStatusParms.
    void Form_QueryUnload();

    canvas::Pic *pic() const { return m_pic; }
    QListWidget *stateList() const { return m_list; }
    QMenuBar *menuBar() const { return m_bar; }
    QAction *tool(const QString &name) const { return m_tools.value(name); }
    QMenu *band(const QString &name) const { return m_bands.value(name); }
    QLineEdit *lookupBox() const { return m_text; }
    QTimer *timer() const { return m_timer; }
    const WasPictureLayout &layout() const { return m_layout; }
    // The font face of the picture (measures and text); tests pin it.
    void setPictureFont(const QString &face);
    // How many times the picture was drawn with status colours (tests).
    int colouredDraws() const { return m_colouredDraws; }

    // Opens a pop-up band below the menu bar, `dx` pixels right of the
    // window's left edge (Alt+V, Alt+L).
    void openBand(const QString &name, int dx);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QAction *addTool(QMenu *band, const char *name, const char *caption, bool check);
    bool checked(const char *tool) const;
    void setStatusCaption(const QString &text);
    void showFoundState(const QString &state);
    void endLookup(const QString &call);
    void endCallbookWait();
    void place();
    // The phone and digital mode groups from the mode table.
    void readModes();

    Globals &m_g;
    const std::unique_ptr<Form86Services> m_s;
    AwardWindowFrame *m_frame = nullptr;
    WasStatusParms m_saved;
    QStringList m_phoneModes;
    QStringList m_digitalModes;
    WasPictureLayout m_layout;
    canvas::Pic *m_pic = nullptr;
    QListWidget *m_list = nullptr;
    QMenuBar *m_bar = nullptr;
    QLineEdit *m_text = nullptr;
    QTimer *m_timer = nullptr;
    QHash<QString, QAction *> m_tools;
    QHash<QString, QMenu *> m_bands;
    int m_colouredDraws = 0;
    bool m_closed = false;
    // A newer lookup drops the late callbook answer of an older one.
    int m_lookupSerial = 0;
    std::unique_ptr<WasLookupActivity::Scope> m_callbookWait;
};

} // namespace velorin::awards
