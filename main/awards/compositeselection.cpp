/*
 * Lets the operator choose which DXCC categories make up a composite award, and turns the choice
 * into a string of ones and zeros. The logbook is asked which categories have unsubmitted links,
 * the answer and the earlier string become a set of box states, and the dialog shows these. The
 * rules work on plain box states, not on widgets: the dialog reads its check boxes into such a
 * set, changes it and shows it again. Position p is index p - 1 in the captions, the box states
 * and the string alike.
 */
#include "main/awards/compositeselection.h"

#include "main/core/tracelog.h"
#include "main/core/widgets/namedchild.h"
#include "main/logbook/dbconnection.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace velorin::awards {

namespace {

// The order is that of the characters in the stored string, so moving a caption would give old
// choices a new meaning.
const char *const Captions[CompositePositions] = {"Mixed", "CW", "Phone", "RTTY", "SAT",   "160",
                                                  "80",    "40", "30",    "20",   "17",    "15",
                                                  "12",    "10", "6",     "2",    "5 Band"};

bool FiveBandsEnabled(const CompositeBoxes &boxes)
{
    for (int p : FiveBandPositions)
        if (!boxes[size_t(p - 1)].enabled)
            return false;
    return true;
}

} // namespace

std::optional<std::array<bool, CompositePositions>>
UnsubmittedCategories(const QString &logbookPath, AwardView view, const QString &currentLog,
                      QString *error)
{
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        *error = c.errorText();
        return std::nullopt;
    }
    // Declared after the connection and so destroyed before it; a query must not outlive the
    // connection it runs on.
    QSqlQuery q(c.db());
    // coalesce counts a link whose Sub is NULL as unsubmitted, like one with 0. One row is enough
    // to answer the question, hence the LIMIT.
    const QString sql =
        QStringLiteral("SELECT 1 FROM AwardLink WHERE AwardRef = ? AND coalesce(Sub, 0) = 0") +
        (view.allLogs ? QString() : QStringLiteral(" AND log_name = ? COLLATE NOCASE")) +
        QStringLiteral(" LIMIT 1");
    if (!q.prepare(sql)) {
        *error = q.lastError().text();
        return std::nullopt;
    }
    std::array<bool, CompositePositions> found{};
    // A string of 17 ones asks for the slot of every position at once; the loop below relies on
    // getting them in position order.
    const QList<qint32> slotList =
        CompositeSlots(QString(CompositePositions, QLatin1Char('1')), view);
    for (int p = 0; p < CompositePositions; ++p) {
        // The statement is prepared once and run 17 times. Each exec() starts the binding order
        // afresh, so the values must be added again, slot first and log second, as the
        // placeholders stand.
        q.addBindValue(slotList.at(p));
        if (!view.allLogs)
            q.addBindValue(currentLog);
        if (!q.exec()) {
            *error = q.lastError().text();
            return std::nullopt;
        }
        found[size_t(p)] = q.next();
    }
    return found;
}

CompositeBoxes LoadCompositeBoxes(const QString &activeAwards,
                                  const std::array<bool, CompositePositions> &available)
{
    CompositeBoxes boxes;
    boxes[FiveBandPosition - 1].enabled = true;
    for (int p = 1; p <= CompositePositions; ++p) {
        CompositeBox &b = boxes[size_t(p - 1)];
        b.enabled = available[size_t(p - 1)];
        // Positions past the end of a short string count as not chosen: with "101" only Mixed and
        // Phone can be ticked. A position without unsubmitted links loses its tick even where the
        // string holds "1".
        const bool chosen = !activeAwards.isEmpty() && p <= activeAwards.size() &&
                            activeAwards.at(p - 1) == QLatin1Char('1') && b.enabled;
        // Position 17 comes last, so the ticks it spreads to its five bands are not undone by
        // those bands' own characters.
        SetCompositeBox(boxes, p, chosen);
    }
    CompositeBox &fiveBand = boxes[FiveBandPosition - 1];
    // The five bands alone decide here, whatever the link query said about slot 17. With 80, 40,
    // 20, 15 and 10 all enabled and ticked, "5 Band" ends up ticked even if its own character is
    // "0".
    if (FiveBandsEnabled(boxes)) {
        bool all = true;
        for (int p : FiveBandPositions)
            all = all && boxes[size_t(p - 1)].checked;
        if (all)
            SetCompositeBox(boxes, FiveBandPosition, true);
        fiveBand.enabled = true;
    } else {
        fiveBand.enabled = false;
        fiveBand.checked = false;
    }
    return boxes;
}

void SetCompositeBox(CompositeBoxes &boxes, int position, bool checked)
{
    // Positions count from 1; anything outside 1 to 17 is ignored, so it can't index past the
    // array.
    if (position < 1 || position > CompositePositions)
        return;
    boxes[size_t(position - 1)].checked = checked;
    // Only ticking spreads. Clearing "5 Band" leaves its bands as they are.
    if (position == FiveBandPosition && checked)
        for (int p : FiveBandPositions)
            boxes[size_t(p - 1)].checked = true;
}

void IncludeAllComposite(CompositeBoxes &boxes)
{
    // A disabled box is cleared, not skipped, so afterwards the ticks match the enabled boxes.
    for (int p = 1; p <= CompositePositions; ++p)
        SetCompositeBox(boxes, p, boxes[size_t(p - 1)].enabled);
}

void ClearAllComposite(CompositeBoxes &boxes)
{
    for (CompositeBox &b : boxes)
        b.checked = false;
}

QString CompositeString(const CompositeBoxes &boxes)
{
    QString s;
    // One character per box in position order: Mixed and CW alone give "11" followed by 15 zeros.
    for (const CompositeBox &b : boxes)
        s += b.checked ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

Form71::Form71(const QString &logbookPath, AwardView view, const QString &currentLog,
               const QString &activeAwards, QWidget *parent)
    : QDialog(parent), m_activeAwards(activeAwards)
{
    setObjectName(QStringLiteral("Form71"));
    setWindowTitle(QStringLiteral("Composite Award Selection"));
    setModal(true);
    auto *frame = NamedChild<QGroupBox>("Frame1", "Awards", this);
    auto *grid = new QGridLayout(frame);
    for (int p = 1; p <= CompositePositions; ++p) {
        auto *box = new QCheckBox(QLatin1String(Captions[p - 1]), frame);
        box->setObjectName(QStringLiteral("Check%1").arg(p));
        // Fills columns of six from the top: position 8 lands in row 1, column 1, and position 17
        // in row 4, column 2, both counted from 0.
        grid->addWidget(box, (p - 1) % 6, (p - 1) / 6);
        m_boxes << box;
        connect(box, &QCheckBox::toggled, this, [this, p](bool on) {
            // show() changes the boxes by code and so raises this signal too; without the
            // m_showing test a ticked "5 Band" would read the boxes back while only some of them
            // were set.
            if (m_showing || p != FiveBandPosition || !on)
                return;
            CompositeBoxes boxes = read();
            SetCompositeBox(boxes, p, true);
            show(boxes);
        });
    }
    auto *label1 = new QLabel(
        QStringLiteral("Awards without confirmed, unsubmitted QSO's are disabled."), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto *label2 = new QLabel(QStringLiteral("5 Band requires confirmed, unsubmitted QSO's on 80, "
                                             "40, 20, 15 and 10 meters."),
                              this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setWordWrap(true);
    m_errorLabel = new QLabel(this);
    m_errorLabel->setObjectName(QStringLiteral("LabelError"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->hide();

    const auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    // Enter presses the focused button (Cancel cancels), elsewhere OK.
    QPushButton *ok = button("OKButton", "OK");
    ok->setDefault(true);
    QPushButton *cancel = button("CancelButton", "Cancel");
    QPushButton *includeAll = button("IncludeAllButton", "Include All");
    QPushButton *clearAll = button("ClearAllButton", "Clear All");
    connect(ok, &QPushButton::clicked, this, &Form71::OKButton_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(includeAll, &QPushButton::clicked, this, &Form71::IncludeAll_Click);
    connect(clearAll, &QPushButton::clicked, this, &Form71::ClearAll_Click);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {ok, cancel, includeAll, clearAll})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(frame, 1);
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(label1);
    layout->addWidget(label2);
    layout->addWidget(m_errorLabel);

    // A logbook that cannot be read leaves every category disabled and says so.
    const auto available = UnsubmittedCategories(logbookPath, view, currentLog, &m_error);
    if (!available) {
        DebugTrace(QStringLiteral("Form71 load: ") + m_error);
        m_errorLabel->setText(QStringLiteral("The award links cannot be read: ") + m_error);
        m_errorLabel->show();
    }
    // Without an answer from the logbook the all-false array stands in, which leaves every box
    // disabled and unticked.
    show(LoadCompositeBoxes(activeAwards, available.value_or(std::array<bool, 17>{})));
}

void Form71::show(const CompositeBoxes &boxes)
{
    // Set around the whole loop, because each setChecked() that changes a box runs its toggled
    // handler at once.
    m_showing = true;
    for (int i = 0; i < CompositePositions; ++i) {
        m_boxes[i]->setEnabled(boxes[size_t(i)].enabled);
        m_boxes[i]->setChecked(boxes[size_t(i)].checked);
    }
    m_showing = false;
}

CompositeBoxes Form71::read() const
{
    CompositeBoxes boxes;
    for (int i = 0; i < CompositePositions; ++i)
        boxes[size_t(i)] = {m_boxes[i]->isEnabled(), m_boxes[i]->isChecked()};
    return boxes;
}

void Form71::OKButton_Click()
{
    // The one place where the choice changes after construction, so sActiveAwards() still gives
    // the old string after Cancel.
    m_activeAwards = CompositeString(read());
    accept();
}

void Form71::IncludeAll_Click()
{
    CompositeBoxes boxes = read();
    IncludeAllComposite(boxes);
    show(boxes);
}

void Form71::ClearAll_Click()
{
    CompositeBoxes boxes = read();
    ClearAllComposite(boxes);
    show(boxes);
}

} // namespace velorin::awards
