/*
 * Shows the macro keywords of the chosen engine in a dialog and types the selected one into the
 * macro editor's text box. The constructor fills the list once from the tables in
 * macrokeywords.cpp. Insert or a left double click then runs insertKeyword, which edits the text
 * box directly and leaves the dialog open. The text box is borrowed, so it must outlive the
 * dialog.
 */
#include "main/modes/digital/keywordlist.h"

#include "main/core/globals.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/rowgrid.h"
#include "main/modes/digital/macrokeywords.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextCursor>
#include <QTreeWidget>

namespace velorin::modes {

namespace {

constexpr int Twips = 15; // per pixel

} // namespace

Form102::Form102(const Globals &g, QPlainTextEdit *editorText, QWidget *parent)
    : QDialog(parent), m_editor(editorText)
{
    setObjectName(QStringLiteral("Form102"));
    // The list keeps its one caption whichever engine's keywords it shows.
    setWindowTitle(QStringLiteral("RTTY Macros"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Key"), QStringLiteral("Comments")});
    m_insert = new QPushButton(QStringLiteral("Insert"), this);
    m_insert->setObjectName(QStringLiteral("PushButton1"));
    connect(m_insert, &QPushButton::clicked, this, &Form102::insertKeyword);
    // Insert takes the keyword shown selected: only the left button selects one.
    LeftButtonSelectsOnly(m_list);
    LeftDoubleClickOnly(*m_list);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &Form102::insertKeyword);

    const QList<MacroKeyword> none;
    // For another engine number the reference binds to the local `none`, and the list stays empty.
    const QList<MacroKeyword> &rows = g.UseMMTTY.engine() == 1   ? RttyMacroKeywords()
                                      : g.UseMMTTY.engine() == 2 ? PskMacroKeywords()
                                                                 : none;
    int number = 0;
    for (const MacroKeyword &k : rows) {
        auto *item = new QTreeWidgetItem(m_list, {k.keyword, k.comment});
        item->setData(0, Qt::UserRole, QStringLiteral("K") + QString::number(++number));
        // A row without flags is greyed and cannot be selected, yet it still uses up a K number.
        if (!k.carried)
            item->setFlags(Qt::NoItemFlags);
    }
    resize(6000 / Twips, 4500 / Twips);
    m_list->setColumnWidth(0, int(m_list->width() * 0.4));
    if (QTreeWidgetItem *first = m_list->topLevelItem(0)) {
        m_list->setCurrentItem(first);
        m_list->scrollToItem(first);
    }
}

void Form102::insertKeyword()
{
    QTreeWidgetItem *item = m_list->currentItem();
    if (!item || !m_editor || !item->isSelected() || !(item->flags() & Qt::ItemIsEnabled))
        return;
    // At the start of a selection, which stays: the keyword goes in before it.
    QTextCursor c = m_editor->textCursor();
    // The anchor moves along with the position, so this copy of the cursor has no selection for
    // insertText to replace.
    c.setPosition(c.selectionStart());
    c.insertText(item->text(0));
    // Handing the copy back leaves the caret after the keyword, so a second Insert continues
    // there.
    m_editor->setTextCursor(c);
}

void Form102::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int w = width() * Twips;
    // At 400 x 300 pixels the list gets 388 x 256; qMax keeps a tiny window from giving it a
    // negative size.
    m_list->setGeometry(60 / Twips, 60 / Twips, qMax(1, (w - 180) / Twips),
                        qMax(1, height() - 60 / Twips - 600 / Twips));
    const int button = 1000 / Twips;
    m_insert->setGeometry((w - 1000 - 500) / Twips, height() - 500 / Twips, button, 375 / Twips);
    m_list->setColumnWidth(0, int(m_list->width() * 0.38));
    m_list->setColumnWidth(1, int(m_list->width() * 0.55));
}

} // namespace velorin::modes
