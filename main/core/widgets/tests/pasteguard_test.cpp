/*
 * Sends real key and mouse events to text boxes after filling the clipboard, then compares the
 * text left in the box. FillClipboard sets the clipboard or the selection, the paste event goes to
 * the box, and TextOf reads the result back from either kind of box. The guard is put in place
 * before the first box is made.
 */
#include "main/core/widgets/pasteguard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

namespace velorin::testing {
namespace {

enum class Clip { NoFormat, ImageOnly, Text };

void FillClipboard(Clip c, QClipboard::Mode mode = QClipboard::Clipboard)
{
    // The clipboard takes ownership of the data, so it is not deleted here. For NoFormat neither
    // branch below runs and the data offers no format at all.
    auto *data = new QMimeData;
    if (c == Clip::ImageOnly)
        data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    if (c == Clip::Text)
        data->setText(QStringLiteral("DL1ABC"));
    QGuiApplication::clipboard()->setMimeData(data, mode);
}

QString TextOf(QWidget *w)
{
    // A widget that is not a QTextEdit is cast to QPlainTextEdit unchecked, so callers may pass
    // only these two kinds.
    if (auto *e = qobject_cast<QTextEdit *>(w))
        return e->toPlainText();
    return static_cast<QPlainTextEdit *>(w)->toPlainText();
}

// Ctrl+V and Shift+Insert into both kinds of text box: a clipboard with no
// format pastes nothing and ends nothing; an image pastes no text into a
// plain box; text pastes.
TEST(PasteGuard, NothingToPasteLeavesTheBoxAsItWas)
{
    EnsurePasteGuard();
    EnsurePasteGuard(); // once is enough
    // Counted by object name among the application's children: a second call must add no second
    // guard.
    EXPECT_EQ(qApp->findChildren<QObject *>(QStringLiteral("velorinPasteGuard")).size(), 1);
    const struct
    {
        Clip clip;
        const char *after;
    } cases[] = {{Clip::NoFormat, "cq"}, {Clip::ImageOnly, "cq"}, {Clip::Text, "cqDL1ABC"}};
    const std::pair<Qt::Key, Qt::KeyboardModifier> keys[] = {{Qt::Key_V, Qt::ControlModifier},
                                                             {Qt::Key_Insert, Qt::ShiftModifier}};
    for (const bool plain : {false, true})
        for (const auto &c : cases)
            for (const auto &[k, m] : keys) {
                std::unique_ptr<QWidget> box;
                if (plain) {
                    box = std::make_unique<QPlainTextEdit>(QStringLiteral("cq"));
                } else {
                    auto *e = new QTextEdit;
                    e->setAcceptRichText(false);
                    e->setPlainText(QStringLiteral("cq"));
                    box.reset(e);
                }
                box->show();
                QApplication::setActiveWindow(box.get());
                box->setFocus();
                // Ctrl+End puts the caret behind "cq". From the start of the text the paste would
                // give "DL1ABCcq" instead of the expected "cqDL1ABC".
                QTest::keyClick(box.get(), Qt::Key_End, Qt::ControlModifier);
                FillClipboard(c.clip);
                QTest::keyClick(box.get(), k, m);
                EXPECT_EQ(TextOf(box.get()), QLatin1String(c.after))
                    << plain << " " << int(c.clip) << " " << k;
            }
}

// The middle button pastes the selection: one without format pastes nothing.
TEST(PasteGuard, MiddleButtonOnAnEmptySelectionPastesNothing)
{
    if (!QGuiApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "this platform has no selection";
    EnsurePasteGuard();
    QTextEdit box;
    box.setPlainText(QStringLiteral("cq"));
    box.show();
    FillClipboard(Clip::NoFormat, QClipboard::Selection);
    // The click goes to the viewport, since that is the widget of a scroll area that receives the
    // mouse.
    QTest::mouseClick(box.viewport(), Qt::MiddleButton);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("cq"));
}

} // namespace
} // namespace velorin::testing
