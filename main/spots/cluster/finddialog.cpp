#include "main/spots/cluster/finddialog.h"
#include "main/core/globalsettings.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/escapeonrelease.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/mainwindow/help/popuphelp.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace velorin::cluster {

namespace {

// The search box offers its first 20 characters for overtyping whenever it
// takes the focus.
class SearchBox : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        // A menu popping up over the box gives the focus back: no new entry.
        if (!IsPopupFocusChange(event))
            setSelection(0, int(qMin<qsizetype>(text().size(), 20)));
    }
};

} // namespace

qsizetype FindNextMatch(const QString &text, const QString &what, qsizetype from, bool matchCase)
{
    if (what.isEmpty() || from < 0)
        return -1;
    return text.indexOf(what, from, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

Dialog10::Dialog10(QTextEdit *target, QWidget *parent) : QDialog(parent), m_target(target)
{
    setObjectName(QStringLiteral("Dialog10"));
    setWindowTitle(QStringLiteral("Find"));
    auto *label = NamedChild<QLabel>("Label1", "Find What", this);
    m_what = NamedChild<SearchBox>("Text1", this);
    m_matchCase = NamedChild<QCheckBox>("Check1", "Match Case", this);
    m_matchCase->setChecked(true);
    m_findNext = NamedChild<QPushButton>("OKButton", "Find Next", this);
    m_findNext->setDefault(true);
    auto *cancel = NamedChild<QPushButton>("CancelButton", "Cancel", this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_what, 0, 1);
    grid->addWidget(m_findNext, 0, 2);
    grid->addWidget(m_matchCase, 1, 1);
    grid->addWidget(cancel, 1, 2);

    if (m_target) {
        m_searchText = m_target->toPlainText();
        const QTextCursor c = m_target->textCursor();
        m_searchPos = c.selectionStart();
        // As the copy holds it: a selection over lines has plain line ends.
        if (m_searchPos > 0)
            m_what->setText(c.selection().toPlainText());
    }
    m_findNext->setEnabled(!m_what->text().isEmpty());
    connect(m_what, &QLineEdit::textEdited, this, [this] {
        m_findNext->setEnabled(true);
        m_searchPos = 0;
    });
    connect(m_findNext, &QPushButton::clicked, this, &Dialog10::findNext);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Opened over a terminal window, whose key releases reach the
    // program-wide keys: an Esc closing it on its press would come up there.
    CloseOnEscapeRelease(*this);
    connect(new ActivationWatch(this), &ActivationWatch::activated, this, &Dialog10::activate);
    m_what->setFocus();
    PopupHelp::attach(this);
    setFixedSize(sizeHint().expandedTo(QSize(6120, 1635) / TwipsPerPixel));
}

void Dialog10::activate()
{
    // Back from another window the operator types the next search at once.
    m_what->setFocus();
    if (m_what->text().isEmpty())
        m_findNext->setEnabled(false);
}

void Dialog10::findNext()
{
    const QString what = m_what->text();
    const qsizetype at = FindNextMatch(m_searchText, what, m_searchPos, m_matchCase->isChecked());
    if (at < 0) {
        m_findNext->setEnabled(false);
        m_searchPos = 0;
        return;
    }
    m_searchPos = at + 1;
    if (!m_target)
        return;
    // The pane may have grown since the copy was taken; a match beyond its
    // text selects nothing.
    QTextCursor c = m_target->textCursor();
    const qsizetype end =
        qMin<qsizetype>(at + what.size(), m_target->document()->characterCount() - 1);
    if (at >= end)
        return;
    c.setPosition(int(at));
    c.setPosition(int(end), QTextCursor::KeepAnchor);
    m_target->setTextCursor(c);
}

} // namespace velorin::cluster
