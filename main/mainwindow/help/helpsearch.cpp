/*
 * Searches the help folder's HTML pages for the words typed and shows the hits, best first, in a
 * dialog. Each search reads the pages from disk again; no index is kept. Search fills the list
 * with titles and stores each page's relative path in its item, and choosing one rebuilds the full
 * path and emits it as a URL. The dialog does not display pages itself. ShowHelpSearch keeps one
 * dialog per owner, so the last query and its hits survive closing.
 */
#include "main/mainwindow/help/helpsearch.h"

#include "main/core/widgets/itemchoice.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <algorithm>

namespace velorin {

namespace {

// In bytes, 4 MiB. Larger pages are skipped, since each page is read whole into memory.
constexpr qint64 kLargestPage = 4 * 1024 * 1024;

// The lazy match stops at the first closing tag, and the dot may cross line breaks, so a title
// spread over lines is still found and then joined with single spaces. Without a title tag the
// result is empty.
QString PageTitle(const QString &html)
{
    static const QRegularExpression title(QStringLiteral("<title[^>]*>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    return title.match(html).captured(1).simplified();
}

// Counts matches inside longer words too: "log" is found in "Logbook". Matches do not overlap, as
// the scan resumes after each one. The word must not be empty, or the scan would never advance.
int Occurrences(const QString &text, const QString &word)
{
    int n = 0;
    for (qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(word, at + word.size(), Qt::CaseInsensitive))
        ++n;
    return n;
}

} // namespace

QList<HelpPageHit> SearchHelpPages(const QString &helpFolder, const QString &query)
{
    QList<HelpPageHit> hits;
    // Tabs and repeated spaces become single separators, so no empty word reaches Occurrences.
    const QStringList words = query.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (helpFolder.isEmpty() || words.isEmpty())
        return hits;
    const QString phrase = words.join(QLatin1Char(' '));
    const QDir root(helpFolder);
    QDirIterator pages(helpFolder, {QStringLiteral("*.htm"), QStringLiteral("*.html")},
                       QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
    while (pages.hasNext()) {
        QFile file(pages.next());
        // The size is tested before opening. A page that is too large or cannot be opened is left
        // out without failing the search.
        if (file.size() > kLargestPage || !file.open(QIODevice::ReadOnly))
            continue;
        const QString html = QString::fromUtf8(file.readAll());
        // Counting runs on the plain text, so tag names and attributes in the markup do not count
        // as hits.
        const QString text = QTextDocumentFragment::fromHtml(html).toPlainText();
        int count = 0;
        // Every word must occur somewhere in the page; one missing word drops it.
        bool all = true;
        for (const QString &word : words) {
            const int n = Occurrences(text, word);
            all = all && n > 0;
            count += n;
        }
        if (!all)
            continue;
        const QString relative = root.relativeFilePath(file.fileName());
        const QString title = PageTitle(html);
        // A page without a title is listed under its relative path, so no row is blank.
        HelpPageHit hit{relative, title.isEmpty() ? relative : title, count};
        // Simplified text lets a phrase match across a line break. For "band plan", the text "A
        // plan for a band. Band plan" has count 4 and phrase 1. For a single word the two numbers
        // are the same, so the second scan is saved.
        hit.phrase = words.size() > 1 ? Occurrences(text.simplified(), phrase) : count;
        hit.titled = title.contains(phrase, Qt::CaseInsensitive);
        hits << hit;
    }
    // A title match outranks any number of hits in the text; then phrase count, word count and
    // title decide. Equal keys must compare as false both ways, as std::sort requires.
    std::sort(hits.begin(), hits.end(), [](const HelpPageHit &a, const HelpPageHit &b) {
        if (a.titled != b.titled)
            return a.titled;
        if (a.phrase != b.phrase)
            return a.phrase > b.phrase;
        return a.count != b.count ? a.count > b.count : a.title < b.title;
    });
    return hits;
}

HelpSearchDialog::HelpSearchDialog(const QString &helpFolder, QWidget *parent)
    : QDialog(parent), m_folder(helpFolder)
{
    setObjectName(QStringLiteral("frmHelpSearch"));
    setWindowTitle(QStringLiteral("Search Help"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    auto *find = new QPushButton(QStringLiteral("&Search"), this);
    find->setObjectName(QStringLiteral("Command1"));
    find->setDefault(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    // Display opens the topic chosen: as in a list box, only the left button chooses.
    LeftButtonSelectsOnly(m_list);
    auto *show = new QPushButton(QStringLiteral("&Display"), this);
    show->setObjectName(QStringLiteral("Command2"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Label1"));
    auto *row = new QHBoxLayout;
    row->addWidget(m_text, 1);
    row->addWidget(find);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_status);
    layout->addWidget(show, 0, Qt::AlignRight);
    // Enter in the box reaches Search as the default button only.
    connect(find, &QPushButton::clicked, this, &HelpSearchDialog::search);
    connect(show, &QPushButton::clicked, this, &HelpSearchDialog::openSelected);
    // Covers activation by mouse; a plain Enter in the list is taken by the event filter installed
    // below.
    connect(m_list, &QListWidget::itemActivated, this, &HelpSearchDialog::openSelected);
    m_list->installEventFilter(this);
    resize(420, 360);
    m_text->setFocus();
}

bool HelpSearchDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a topic opens it and goes no further: the list would hand the
    // key on to the default button, which searches again.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the number pad carries the keypad modifier, which is masked out so that both
        // Enter keys work. With Ctrl, Shift or Alt the key takes its normal course.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            openSelected();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void HelpSearchDialog::search()
{
    m_list->clear();
    const QList<HelpPageHit> hits = SearchHelpPages(m_folder, m_text->text());
    for (const HelpPageHit &hit : hits) {
        // Giving the list as parent appends the item and hands over ownership, so clear() above
        // deletes the items of the previous search.
        auto *item = new QListWidgetItem(hit.title, m_list);
        // The path identifies the page, since two pages may share a title.
        item->setData(Qt::UserRole, hit.file);
    }
    // An empty query ends here as well, because it yields no hits.
    m_status->setText(hits.isEmpty()     ? QStringLiteral("No topics found.")
                      : hits.size() == 1 ? QStringLiteral("1 topic found.")
                                         : QStringLiteral("%1 topics found.").arg(hits.size()));
    // Selecting the best hit lets Display work at once.
    if (!hits.isEmpty())
        m_list->setCurrentRow(0);
}

void HelpSearchDialog::openSelected()
{
    const QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    // The stored path is relative to the same folder the search ran in, so joining the two gives
    // back the file.
    const QString path = QDir(m_folder).absoluteFilePath(item->data(Qt::UserRole).toString());
    emit open(QUrl::fromLocalFile(path));
}

// `owner` and `made` must not be null. `made` is true only for a new dialog, which tells the
// caller whether its signals still need connecting. A reused dialog keeps the folder it was
// created with, and `helpFolder` is then ignored.
HelpSearchDialog *ShowHelpSearch(const QString &helpFolder, QWidget *owner, bool *made)
{
    auto *search = owner->findChild<HelpSearchDialog *>(QString(), Qt::FindDirectChildrenOnly);
    *made = !search;
    // Kept when closed (it goes with its owner): the next Search finds it as
    // it was, never one that is on its way out.
    if (!search)
        search = new HelpSearchDialog(helpFolder, owner);
    // show() alone would leave a dialog that is already open behind other windows.
    search->show();
    search->raise();
    search->activateWindow();
    return search;
}

} // namespace velorin
