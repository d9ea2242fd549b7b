/*
 * Builds three dialogs for rule conditions: an entity picked from a database table, a spot age,
 * and a contact status put together from many buttons. Each holds a reference to the caller's
 * string and writes the answer there on OK, so the string has to outlive the dialog. Form18 loads
 * its list once, in the constructor, and keeps the reason of a failure for loadError(). Form37
 * turns the text into a ContactStatus, spreads it over the controls with showStatus(), and gathers
 * it again with controls() before the key is written back.
 */
#include "main/spots/ruleeditor/entitystatusdialogs.h"

#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/rowgrid.h"
#include "main/core/widgets/screencentre.h"
#include "main/logbook/dbconnection.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velorin::spots::ruleeditor {

namespace {

// Item data slot that holds the dxcc text of a row, out of the user's sight.
constexpr int DxccRole = Qt::UserRole + 1;

// The id is what checkedId() later gives back, so callers pass the value they want to read. The
// button starts without a parent; adding it to a layout that sits on a group box makes that box
// its owner.
QRadioButton *Option(QButtonGroup *group, int id, const char *name, const char *caption,
                     QLayout *layout)
{
    auto *b = new QRadioButton(QLatin1String(caption));
    b->setObjectName(QLatin1String(name));
    group->addButton(b, id);
    layout->addWidget(b);
    return b;
}

QCheckBox *Check(const char *name, const char *caption, QLayout *layout)
{
    auto *b = new QCheckBox(QLatin1String(caption));
    b->setObjectName(QLatin1String(name));
    layout->addWidget(b);
    return b;
}

// Selects the button of `id`, or none.
void Select(QButtonGroup *group, int id)
{
    if (QAbstractButton *b = group->button(id)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so the rule is lifted while all
    // are cleared and then put back. Without that, a former choice would stay checked when id has
    // no button.
    group->setExclusive(false);
    for (QAbstractButton *b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

} // namespace

// Starts on the first row and does not look up the entity of the text received. If the table
// cannot be read the dialog still opens, with an empty grid, and OK then gives an empty answer
// unless the check box is ticked.
Form18::Form18(QString &dialogValueText, const QString &bandPlanPath, bool toolTips,
               QWidget *parent)
    : ValueDialog("Form18", QString(), parent)
{
    auto *layout = new QVBoxLayout(this);
    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Country"), QStringLiteral("Prefix"), QStringLiteral("Continent")});
    MakePickOnlyGrid(*m_grid);
    m_grid->setMinimumSize(420, 300);
    layout->addWidget(m_grid);
    auto *unknown =
        NamedChild<QCheckBox>("Check1", "Unresolved Entity (Spot Entity Unknown)", this);
    layout->addWidget(unknown);
    addButtons(layout, true);
    OpenInTheScreenCentre(*this);
    if (toolTips)
        m_grid->setToolTip(QStringLiteral("Country list"));
    {
        // The query is declared after the connection and so is destroyed before it when the block
        // ends; both are gone once the rows have been copied.
        DbConnection c(bandPlanPath);
        QSqlQuery q(c.db());
        if (!c.isOpen())
            m_error = c.errorText();
        else if (!q.exec(QStringLiteral("SELECT country, prefix, continent, dxcc FROM prefixes "
                                        "ORDER BY country COLLATE NOCASE")))
            m_error = q.lastError().text();
        int row = 0;
        // An error from opening or querying skips the loop and leaves the grid empty.
        while (m_error.isEmpty() && q.next()) {
            m_grid->insertRow(row);
            for (int col = 0; col < 3; ++col)
                m_grid->setItem(row, col, new QTableWidgetItem(q.value(col).toString()));
            // The dxcc text travels on the country item, so the OK handler needs no second query
            // to build its answer.
            m_grid->item(row, 0)->setData(DxccRole, q.value(3).toString());
            ++row;
        }
    }
    // Gives OK a row to answer with even if the user clicks nothing in the grid.
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(0, 0);
    connect(unknown, &QCheckBox::toggled, m_grid, [this](bool on) { m_grid->setEnabled(!on); });
    connect(okButton(), &QPushButton::clicked, this, [this, unknown, &dialogValueText] {
        // currentRow() is -1 in an empty grid. The check box is tested before the item because a
        // row stays current while the grid is disabled.
        const QTableWidgetItem *item =
            m_grid->currentRow() >= 0 ? m_grid->item(m_grid->currentRow(), 0) : nullptr;
        if (unknown->isChecked())
            dialogValueText = QStringLiteral("UNKNOWN");
        else if (item)
            dialogValueText = EntityAnswer(item->data(DxccRole).toString(), item->text());
        else
            dialogValueText.clear(); // nothing to offer: no answer
        accept();
    });
    connect(cancelButton(), &QPushButton::clicked, this, [this, &dialogValueText] {
        dialogValueText.clear();
        reject();
    });
}

// The age code is the position of the option counted from 1, so "3" checks 15 Minutes and choosing
// 1 Hour gives "5". Any other text checks nothing; m_code then stays 0, and OK without a choice
// leaves the text as it was.
Form36::Form36(QString &dialogValueText, QWidget *parent)
    : ValueDialog("Form36", QStringLiteral("Spot Age"), parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("Select Age Limit"), this);
    auto *inner = new QVBoxLayout(frame);
    auto *group = new QButtonGroup(this);
    static const char *const captions[] = {"5 Minutes", "10 Minutes", "15 Minutes", "30 Minutes",
                                           "1 Hour"};
    for (int i = 0; i < 5; ++i) {
        auto *b = new QRadioButton(QLatin1String(captions[i]), frame);
        b->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        group->addButton(b, i + 1);
        inner->addWidget(b);
    }
    layout->addWidget(frame);
    addButtons(layout, false);
    OpenInTheScreenCentre(*this);
    // Connected before the starting button is checked below, so that this first setChecked() sets
    // m_code too. A change of choice reports both the button going off and the one going on, and
    // only the latter may set the code.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            m_code = id;
    });
    for (int i = 1; i <= 5; ++i)
        if (dialogValueText == QString::number(i))
            group->button(i)->setChecked(true);
    connect(okButton(), &QPushButton::clicked, this, [this, &dialogValueText] {
        if (m_code >= 1 && m_code <= 5)
            dialogValueText = QString::number(m_code);
        accept();
    });
}

// Each question has one button group, whose ids are the values controls() reads: ContactStatus
// values for kind and band, 1 and 0 for the two-way questions. All widgets must exist before
// showStatus() runs near the end.
Form37::Form37(QString &dialogValueText, QWidget *parent)
    : ValueDialog("Form37", QStringLiteral("Contact Status"), parent)
{
    // The default shows a message box. The OK handler calls the member at the time of the click,
    // so a function assigned after construction takes its place.
    message = [this](const QString &text) {
        ShowProgramMessage(this, QMessageBox::Information, text, QMessageBox::Ok);
    };
    auto *outer = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    outer->addLayout(columns);
    // Returns the layout inside the new box, not the box, so that it can be handed straight to
    // Option() and Check().
    auto frame = [this](const char *caption, QBoxLayout *column) {
        auto *box = new QGroupBox(QLatin1String(caption), this);
        auto *inner = new QVBoxLayout(box);
        column->addWidget(box);
        return inner;
    };
    auto *left = new QVBoxLayout, *middle = new QVBoxLayout, *right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);

    m_kind = new QButtonGroup(this);
    QVBoxLayout *check = frame("Check", left);
    Option(m_kind, ContactStatus::Entity, "Option9", "DXCC Entity", check);
    Option(m_kind, ContactStatus::Zone, "Option12", "WAZ Zone", check);
    Option(m_kind, ContactStatus::Prefix, "Option13", "WPX Prefix", check);
    Option(m_kind, ContactStatus::Grid, "Option14", "Grid Square", check);
    Option(m_kind, ContactStatus::CallSign, "Option10", "Call Sign", check);
    auto *callRow = new QHBoxLayout;
    m_callLabel = NamedChild<QLabel>("Label1", "Call Sign:", this);
    m_call = NamedChild<QLineEdit>("Text1", this);
    callRow->addWidget(m_callLabel);
    callRow->addWidget(m_call);
    check->addLayout(callRow);
    auto *hint = new QLabel(
        QStringLiteral("Hint: Use Call Sign Check to watch for DXpeditions, when you are trying "
                       "to work them on more than one band and mode.  Use an asterisk (*) to "
                       "check any call."),
        this);
    hint->setObjectName(QStringLiteral("Label2"));
    hint->setWordWrap(true);
    hint->setMaximumWidth(220);
    check->addWidget(hint);

    QVBoxLayout *qsl = frame("QSL Status", middle);
    m_not = Check("Check1", "NOT", qsl);
    m_qsl = new QButtonGroup(this);
    Option(m_qsl, 1, "Option1", "Confirmed", qsl);
    Option(m_qsl, 0, "Option2", "Worked", qsl);
    m_lotw = Check("Check4", "LoTW OK", qsl);
    m_mode = new QButtonGroup(this);
    QVBoxLayout *mode = frame("Needed Mode", middle);
    Option(m_mode, 1, "Option5", "DX Mode", mode);
    Option(m_mode, 0, "Option6", "Any Mode", mode);
    m_qrp = Check("Check2", "QRP", frame("My Power", middle));

    m_band = new QButtonGroup(this);
    QVBoxLayout *band = frame("Needed Band", right);
    Option(m_band, ContactStatus::DxBand, "Option7", "DX Band", band);
    Option(m_band, ContactStatus::AnyBand, "Option8", "Any Band", band);
    Option(m_band, ContactStatus::BandAndMode, "Option11", "DX Band and DX Mode on any band", band);
    m_log = new QButtonGroup(this);
    QVBoxLayout *log = frame("Log", right);
    Option(m_log, 1, "Option3", "Current", log);
    Option(m_log, 0, "Option4", "All", log);
    m_bulletin = Check("Check3", "In latest ARRL DX bulletin", frame("DXpedition", right));
    addButtons(outer, false);
    OpenInTheScreenCentre(*this);

    // idClicked comes from clicks and not from setChecked(), so the handlers below do not run for
    // the starting state; showStatus() has to set what is enabled itself.
    showStatus(ContactStatusFromKey(dialogValueText));
    // Zone, Prefix and Grid leave the call box as it is: after Entity it stays disabled, after
    // Call Sign it stays enabled.
    connect(m_kind, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == ContactStatus::Entity || id == ContactStatus::CallSign) {
            m_call->setEnabled(id == ContactStatus::CallSign);
            m_callLabel->setEnabled(id == ContactStatus::CallSign);
        }
    });
    // Disabling does not uncheck: the chosen mode stays, controls() still reads it, and another
    // band choice makes it clickable again.
    connect(m_band, &QButtonGroup::idClicked, this, [this](int id) {
        for (QAbstractButton *b : m_mode->buttons())
            b->setEnabled(id != ContactStatus::BandAndMode);
    });
    // A refusal returns before accept(), so the dialog stays open and dialogValueText keeps its
    // text. The other kinds pass with an empty call box.
    connect(okButton(), &QPushButton::clicked, this, [this, &dialogValueText] {
        if (m_kind->checkedId() == ContactStatus::CallSign && m_call->text().isEmpty()) {
            message(
                QStringLiteral("Check Call Sign is selected, but a call sign is not specified."));
            return;
        }
        dialogValueText = ContactStatusKey(controls());
        accept();
    });
}

void Form37::showStatus(const ContactStatus &s)
{
    // All are enabled first and disabled again only for BandAndMode, so the outcome depends on s
    // alone and not on the state before.
    for (QAbstractButton *b : m_mode->buttons())
        b->setEnabled(true);
    Select(m_qsl, s.confirmed ? 1 : 0);
    Select(m_log, s.currentLog ? 1 : 0);
    Select(m_mode, s.dxMode ? 1 : 0);
    Select(m_kind, s.kind);
    Select(m_band, s.band);
    if (s.band == ContactStatus::BandAndMode)
        for (QAbstractButton *b : m_mode->buttons())
            b->setEnabled(false);
    m_not->setChecked(s.notChecked);
    m_qrp->setChecked(s.qrp);
    m_bulletin->setChecked(s.bulletin);
    m_lotw->setChecked(s.lotw);
    m_call->setText(s.call);
    const bool entity = s.kind == ContactStatus::Entity;
    m_call->setEnabled(!entity);
    m_callLabel->setEnabled(!entity);
}

// Reads the widgets as they stand, disabled ones included. checkedId() is -1 when a group has no
// checked button: for kind and band that becomes NoKind and AnyBand instead of being cast, and in
// the other groups the comparison with 1 makes it false.
ContactStatus Form37::controls() const
{
    ContactStatus s;
    const int kind = m_kind->checkedId();
    s.kind = kind >= 0 ? ContactStatus::Kind(kind) : ContactStatus::NoKind;
    s.notChecked = m_not->isChecked();
    s.confirmed = m_qsl->checkedId() == 1;
    s.lotw = m_lotw->isChecked();
    s.band = m_band->checkedId() >= 0 ? ContactStatus::Band(m_band->checkedId())
                                      : ContactStatus::AnyBand;
    s.currentLog = m_log->checkedId() == 1;
    s.dxMode = m_mode->checkedId() == 1;
    s.qrp = m_qrp->isChecked();
    s.bulletin = m_bulletin->isChecked();
    s.call = m_call->text();
    return s;
}

} // namespace velorin::spots::ruleeditor
