/*
 * Tests the pop-up help from the topic text up to the box on the screen. The first tests parse a
 * sample in memory and then choose between a help folder's file and the program's own copy; the
 * later ones attach a PopupHelp to a small dialog, send it keys and help events, and look for Qt's
 * pop-up window. The sample's topic names and the dialog's object names have to agree.
 */
#include "main/mainwindow/help/popuptexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <gtest/gtest.h>

#include "main/mainwindow/help/popuphelp.h"

namespace velorin {
namespace {

// The sample packs in the odd cases: rows before the first topic, Windows line ends, .TOPIC in
// capitals with extra blanks, a word that just begins like .topic, a topic without a name, one of
// blanks, a repeated name, and a last row without a line end.
const char kFile[] = "; comments before the first topic are skipped\r\n"
                     "Form43.Check1 stray text\r\n"
                     ".topic Form43.Check1\r\n"
                     "Starts the program minimized.\r\n"
                     "\r\n"
                     "  Second paragraph.  \r\n"
                     "\r\n"
                     ".TOPIC   Form43.Text2  \r\n"
                     "The folder of the backups.\r\n"
                     ".topicality Form43.Text3\r\n"
                     ".topic\r\n"
                     "A topic without a name.\r\n"
                     ".topic Form43.Empty\r\n"
                     "   \r\n"
                     ".topic Form43.Check1\r\n"
                     "A second topic of the same name.\r\n"
                     ".topic Form44.Check1\r\n"
                     "Another dialog's box of the same name.";

TEST(PopupTexts, ReadFromTheTopicFile)
{
    const PopupTexts texts = PopupTexts::fromText(QString::fromUtf8(kFile));
    struct Case
    {
        const char *form, *control, *text;
    };
    // Form43.Check1 has four rows after its first .topic line: the blank last one is dropped, the
    // blank one between the paragraphs stays, and the indent of the second paragraph goes. The
    // later topic of that name does not replace it.
    const Case cases[] = {
        {"Form43", "Check1", "Starts the program minimized.\n\nSecond paragraph."},
        {"form43", "CHECK1", "Starts the program minimized.\n\nSecond paragraph."},
        {"Form43", "Text2", "The folder of the backups.\n.topicality Form43.Text3"},
        {"Form43", "Text3", ""}, // ".topicality" opens no topic
        {"Form44", "Check1", "Another dialog's box of the same name."},
        {"Form43", "Empty", ""},  // blank text: no topic
        {"Form43", "", ""},       // no control name
        {"Form43", "Check9", ""}, // no such topic
        {"Form61", "Check1", ""}, // another form
        {"", "Check1", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(texts.text(QLatin1String(c.form), QLatin1String(c.control)),
                  QString::fromUtf8(c.text))
            << c.form << "." << c.control;
    // Form43.Check1, Form43.Text2 and Form44.Check1; the nameless, the blank and the repeated
    // topic add nothing.
    EXPECT_EQ(texts.size(), 3);
}

TEST(PopupTexts, FilesAndTheProgramsOwnCopy)
{
    QTemporaryDir help;
    // No file: no texts, and the program's own copy is read instead.
    EXPECT_EQ(PopupTexts::fromFile(help.filePath("VelorinText.txt")).size(), 0);
    EXPECT_EQ(PopupTexts::fromFile(QString()).size(), 0);
    EXPECT_EQ(PopupTextPath(help.path()), QStringLiteral(":/help/VelorinText.txt"));
    EXPECT_EQ(PopupTextPath(QString()), QStringLiteral(":/help/VelorinText.txt"));
    const PopupTexts own = PopupTexts::fromFile(PopupTextPath(QString()));
    // The copy built into the program must load; the exact number of topics is left open.
    EXPECT_GT(own.size(), 20);
    EXPECT_FALSE(own.text(QStringLiteral("Form43"), QStringLiteral("Check8")).isEmpty());

    // The help folder's file, whatever its letter case, takes the place of the own copy.
    QFile file(help.filePath("velorintext.TXT"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The dot ends the last hex escape, so the text begins with the three bytes of a UTF-8
    // byte-order mark, and the topic behind it must still be found.
    file.write("\xEF\xBB\xBF.topic Form43.Check1\nMinimized at start.\n");
    file.close();
    EXPECT_EQ(PopupTextPath(help.path()), help.filePath("velorintext.TXT"));
    const PopupTexts folder = PopupTexts::fromFile(PopupTextPath(help.path()));
    EXPECT_EQ(folder.size(), 1);
    EXPECT_EQ(folder.text(QStringLiteral("Form43"), QStringLiteral("Check1")),
              QStringLiteral("Minimized at start."));

    // A folder by the file's name is no file.
    QTemporaryDir other;
    ASSERT_TRUE(QDir(other.path()).mkdir(QStringLiteral("VelorinText.txt")));
    EXPECT_EQ(PopupTextPath(other.path()), QStringLiteral(":/help/VelorinText.txt"));
}

// Qt gives no public access to its What's This? box, so it is found among the top-level windows by
// the name of its private class. Null means that none is visible.
QWidget *ShownText()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && QLatin1String(w->metaObject()->className()) == "QWhatsThat")
            return w;
    return nullptr;
}

// The controls are children of the dialog and are deleted with it. The dialog member comes first
// because those after it are built on its address. Check1 and Text2 have topics in kFile, Check7
// has none.
struct Dialog
{
    QDialog dialog;
    QCheckBox *check = new QCheckBox(QStringLiteral("Minimized"), &dialog);
    QLineEdit *text = new QLineEdit(&dialog);
    QCheckBox *plain = new QCheckBox(QStringLiteral("No text"), &dialog);
    Dialog()
    {
        dialog.setObjectName(QStringLiteral("Form43"));
        check->setObjectName(QStringLiteral("Check1"));
        text->setObjectName(QStringLiteral("Text2"));
        plain->setObjectName(QStringLiteral("Check7"));
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(check);
        layout->addWidget(text);
        layout->addWidget(plain);
    }
};

TEST(PopupHelp, ADialogShowsItsControlsTexts)
{
    Dialog d;
    new PopupHelp(&d.dialog, PopupTexts::fromText(QString::fromUtf8(kFile)));
    // A control made after the attach gets its text as the dialog shows.
    auto *late = new QLineEdit(&d.dialog);
    late->setObjectName(QStringLiteral("Text2"));
    // The constructor's apply() ran before this control existed; the Show event runs it again.
    EXPECT_TRUE(late->whatsThis().isEmpty());
    d.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.dialog));
    EXPECT_EQ(late->whatsThis(),
              QStringLiteral("The folder of the backups.\n.topicality Form43.Text3"));
    EXPECT_EQ(d.check->whatsThis(),
              QStringLiteral("Starts the program minimized.\n\nSecond paragraph."));
    EXPECT_TRUE(d.plain->whatsThis().isEmpty());
    EXPECT_TRUE(d.dialog.windowFlags() & Qt::WindowContextHelpButtonHint);

    // Shift+F1 on the control with the focus shows its text.
    d.text->setFocus();
    QTest::keyClick(d.text, Qt::Key_F1, Qt::ShiftModifier);
    QWidget *shown = ShownText();
    ASSERT_NE(shown, nullptr);
    // Taken away so that the checks below for no box do not find this one.
    QWhatsThis::hideText();

    // What's This? over a control without a text shows nothing, no empty box.
    QHelpEvent none(QEvent::WhatsThis, QPoint(2, 2), d.plain->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(d.plain, &none);
    EXPECT_EQ(ShownText(), nullptr);
    // Shift+F1 there lets the operator point at a control instead.
    d.plain->setFocus();
    // The control has no text and leaves the key alone, so it goes up to the dialog, where the
    // event filter starts the mode.
    QTest::keyClick(d.plain, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(ShownText(), nullptr);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());

    // Closing the dialog leaves the mode and takes a showing text away.
    QHelpEvent over(QEvent::WhatsThis, QPoint(2, 2), d.check->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(d.check, &over);
    ASSERT_NE(ShownText(), nullptr);
    // close() hides the dialog, and its filter answers the Hide event.
    d.dialog.close();
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    EXPECT_EQ(ShownText(), nullptr);
}

TEST(PopupHelp, AMissingFileGivesNoTexts)
{
    Dialog d;
    QTemporaryDir help;
    // The new folder holds no such file, so the dialog gets an empty set of texts; that must not
    // be an error.
    new PopupHelp(&d.dialog, PopupTexts::fromFile(help.filePath("VelorinText.txt")));
    d.dialog.show();
    EXPECT_TRUE(d.check->whatsThis().isEmpty());
    QHelpEvent over(QEvent::WhatsThis, QPoint(2, 2), d.check->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(d.check, &over);
    EXPECT_EQ(ShownText(), nullptr);
}

} // namespace
} // namespace velorin
