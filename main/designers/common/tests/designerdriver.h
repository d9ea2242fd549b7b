#pragma once

#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/designerlinks.h"
#include "main/designers/common/fieldpicker.h"
#include "testsupport/pdftools.h"
#include "testsupport/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace velorin::designers::testing {

// Presses the centre of each cell of the pattern picker, the last first, where
// the window shows it (the window system finds the widget under the press) on
// a screen of `dpi`; the style `chosen` tells after each press.
inline QStringList PressEveryPatternCell(QWidget &picker, double dpi,
                                         const std::function<QString()> &chosen)
{
    QStringList styles;
    QWidget *window = picker.window();
    const double tpp = 1440 / dpi;
    for (int cell = 7; cell >= 0; --cell) {
        const QPoint at(int((480 + 478 * cell + 239) / tpp), int(300 / tpp));
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, picker.mapTo(window, at));
        styles << chosen();
    }
    return styles;
}

// Clicks the check box of the field picker's entry `row` with `button`, as
// the operator does.
inline void ClickEntryBox(FieldPicker &list, int row, Qt::MouseButton button = Qt::LeftButton)
{
    list.scrollToItem(list.item(row));
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = list.visualItemRect(list.item(row));
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box =
        list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
    QTest::mouseClick(list.viewport(), button, {}, box.center());
}

// Presses `at` on `opener`, whose pop-up menu runs its own loop, and
// clicks `item` in that menu once it shows. False when no menu offered it.
inline bool ChooseFromPopup(QWidget *opener, QPoint at, QAction *item)
{
    bool chosen = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || !menu->actionGeometry(item).isValid())
            return;
        answer.stop();
        chosen = true;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    });
    answer.start(10);
    QTest::mouseClick(opener, Qt::LeftButton, {}, at);
    return chosen;
}

// Clicks the button of a bar's tool on the band of `window` that shows it,
// as the operator does; a tool the band is too narrow for is chosen from
// the menu of the band's extension button. False when no shown band holds it.
inline bool ClickTool(QWidget &window, const DesignerBar &bar, const QString &id)
{
    QAction *tool = bar.tool(id);
    for (QToolBar *band : window.findChildren<QToolBar *>()) {
        auto *button = tool ? qobject_cast<QToolButton *>(band->widgetForAction(tool)) : nullptr;
        if (!button || !band->isVisible())
            continue;
        if (button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
        auto *more = band->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        if (!more || !more->isVisible())
            continue;
        return ChooseFromPopup(more, more->rect().center(), tool);
    }
    return false;
}

// Chooses `item` from the menu that a bar's tool drops down: a press on
// the arrow at the right end of the tool's button on a shown band.
inline bool ChooseFromToolMenu(QWidget &window, const DesignerBar &bar, const QString &id,
                               const QString &item)
{
    QAction *tool = bar.tool(id);
    QAction *choice = bar.tool(item);
    for (QToolBar *band : window.findChildren<QToolBar *>()) {
        auto *button = tool ? qobject_cast<QToolButton *>(band->widgetForAction(tool)) : nullptr;
        if (button && choice && band->isVisible() && button->isVisible())
            return ChooseFromPopup(button, QPoint(button->width() - 3, button->height() / 2),
                                   choice);
    }
    return false;
}

// Arms the Text tool with its button and drags two texts on the canvas of
// `w` (inside `frame`), answering each Text Edit dialog with a text and OK;
// after each the main window is active again, as the window system leaves
// it. The tool stays armed, its button checked, and the new text is selected
// when a press has selected an object before.
template <class Designer> void ExpectTheTextToolArmedAcrossItsDialog(QWidget &frame, Designer &w)
{
    ASSERT_TRUE(ClickTool(w, *w.ActiveBar1, QStringLiteral("tbQSLText")));
    ASSERT_TRUE(w.bTextTool);
    QStringList answered;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top->objectName() != QLatin1String("Form29"))
                continue;
            auto *text = top->findChild<QLineEdit *>(QStringLiteral("Text1"));
            auto *ok = top->findChild<QPushButton *>(QStringLiteral("Command2"));
            if (!text || !ok)
                return;
            answered << QStringLiteral("73 de W1AW %1").arg(answered.size());
            text->setText(answered.last());
            QTest::mouseClick(ok, Qt::LeftButton);
            return;
        }
    });
    answer.start(10);
    QWidget *view = w.Pic1->viewport();
    const QSize card = view->size();
    for (const double row : {0.2, 0.6}) {
        SCOPED_TRACE(row);
        const int before = w.Pic1->ObjectCount();
        const QPoint from(card.width() / 10, int(card.height() * row));
        const QPoint to(card.width() * 6 / 10, from.y() + card.height() / 10);
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QTest::mouseMove(view, (from + to) / 2);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.Pic1->ObjectCount() == before + 1; }, 5000));
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame.isActiveWindow(); }, 5000));
        QApplication::processEvents();
        EXPECT_TRUE(w.bTextTool);
        EXPECT_TRUE(w.ActiveBar1->isChecked(QStringLiteral("tbQSLText")));
        EXPECT_EQ(w.Pic1->ObjectText(w.Pic1->ObjectIndex(w.NewTextName)),
                  answered.value(answered.size() - 1));
        if (w.bSelectionMade)
            EXPECT_EQ(w.Pic1->SelectedObject(), w.NewTextName);
    }
    EXPECT_EQ(answered.size(), 2);
}

// The design's layout grid: its inch lines in the canvas as shown.
inline int InchGridDots(const canvas::Pic &design)
{
    const QImage shown = design.RenderImage();
    int dots = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            dots += shown.pixel(x, y) == qRgb(128, 128, 128);
    return dots;
}

// Prints with Grid off and then on (set with the bar's tool; on, the
// design shows its inch lines): `previewAndPrint` saves the preview into the
// PDF it is given and prints into `printed`. The first pages of both, at
// 100 dpi, are the same each time: the grid stays on the design.
inline void ExpectTheGridNeverPrinted(QWidget &window, const DesignerBar &bar,
                                      const canvas::Pic &design,
                                      const velorin::testing::TempFolder &folder,
                                      const QString &printed,
                                      const std::function<void(const QString &)> &previewAndPrint)
{
    QList<QImage> previews, prints;
    for (const bool grid : {false, true}) {
        const int before = InchGridDots(design);
        if (bar.isChecked(QStringLiteral("miGrid")) != grid) {
            EXPECT_TRUE(ClickTool(window, bar, QStringLiteral("miGrid")));
            if (grid)
                EXPECT_GT(InchGridDots(design), before + 100);
        }
        EXPECT_EQ(bar.isChecked(QStringLiteral("miGrid")), grid);
        const QString preview = folder.file(grid ? "shown-grid.pdf" : "shown.pdf");
        QFile::remove(printed);
        previewAndPrint(preview);
        previews << velorin::testing::RasterisePdf(preview, 100).value(0);
        prints << velorin::testing::RasterisePdf(printed, 100).value(0);
    }
    ASSERT_FALSE(previews[0].isNull());
    ASSERT_FALSE(prints[0].isNull());
    EXPECT_EQ(velorin::testing::FarPixels(previews[0], previews[1]), 0);
    EXPECT_EQ(velorin::testing::FarPixels(prints[0], prints[1]), 0);
}

// What every designer's links answer in a test, set by the test.
struct DesignerLinksOn
{
    std::function<bool()> printerInstalled;
    std::function<void(const QString &text, int icon)> notice;
    std::function<int(const QString &text, int icon, int buttons)> ask;
    // Unset, a titled question is answered as `ask`.
    std::function<int(const QString &title, const QString &text, int icon, int buttons)> askTitled;
    std::function<QString(const QString &startText)> editText;
    std::function<void()> restoreMaximizedWindows;
    std::function<void(qint16 page)> reportSettings;
    std::function<QTime()> now;
    std::function<bool(const QWidget *designer)> isActive;
};

// A designer's links as a test sets them in `on` (an `On` that adds the
// designer's own); an unset one does nothing, answers No or empty, and the
// clock and the active window are the real ones.
template <class Links, class On> struct TestDesignerLinks : Links
{
    On on;
    bool printerInstalled() override { return on.printerInstalled && on.printerInstalled(); }
    void notice(const QString &text, int icon) override
    {
        if (on.notice)
            on.notice(text, icon);
    }
    int ask(const QString &text, int icon, int buttons) override
    {
        return on.ask ? on.ask(text, icon, buttons) : int(QMessageBox::No);
    }
    int askTitled(const QString &title, const QString &text, int icon, int buttons) override
    {
        return on.askTitled ? on.askTitled(title, text, icon, buttons) : ask(text, icon, buttons);
    }
    QString editText(const QString &startText) override
    {
        return on.editText ? on.editText(startText) : QString();
    }
    void restoreMaximizedWindows() override
    {
        if (on.restoreMaximizedWindows)
            on.restoreMaximizedWindows();
    }
    void reportSettings(qint16 page) override
    {
        if (on.reportSettings)
            on.reportSettings(page);
    }
    QTime now() override { return on.now ? on.now() : Links::now(); }
    bool isActive(const QWidget *designer) override
    {
        return on.isActive ? on.isActive(designer) : Links::isActive(designer);
    }
};

// What the designer tests do alike on either designer window (`Fixture::w`):
// the operator's mouse on the canvas, in canvas pixels, the toolbar, the
// canvas objects in one line each and the picker's ticks.
template <class Fixture> struct DesignerDriver
{
    velorin::testing::TempFolder folder;
    Globals g;
    QStringList notices, questions, edits;
    QList<int> noticeIcons; // the icon of each notice, in turn
    QStringList boxes;      // each question as "title|icon|text"
    int answer = QMessageBox::No;
    QStringList texts; // what the Text Edit dialog gives, in turn
    QString picture;   // what the picture dialog gives
    bool printer = true;
    bool active = true;
    double dpi = 96; // the screen's dots per inch
    QTime now{12, 0, 0};
    std::function<void()> onReportSettings; // what the Report Settings dialog chose

    // The station both designers' tests work for.
    DesignerDriver()
    {
        g.DataPath = folder.path();
        g.MyCall = QStringLiteral("W1AW");
        g.MyName = QStringLiteral("Hiram Percy Maxim");
        g.MyCity = QStringLiteral("Newington");
        g.MyState = QStringLiteral("CT");
        g.MyZip = QStringLiteral("06111");
        g.DisplayToolTips = true;
        g.Reports.setReportGridFormat(1);
    }

    // The links every designer has, answered from the fields above;
    // `reportSettings` records the dialog's opening its own way.
    template <class Links>
    void answerLinks(Links &l, std::function<void(qint16 page)> reportSettings)
    {
        l.on.printerInstalled = [this] { return printer; };
        l.on.notice = [this](const QString &text, int icon) {
            notices << text;
            noticeIcons << icon;
        };
        l.on.ask = [this](const QString &text, int icon, int) {
            questions << text;
            boxes << QStringLiteral("Velorin|%1|%2").arg(icon).arg(text);
            return answer;
        };
        l.on.askTitled = [this](const QString &title, const QString &text, int icon, int) {
            questions << text;
            boxes << QStringLiteral("%1|%2|%3").arg(title).arg(icon).arg(text);
            return answer;
        };
        l.on.editText = [this](const QString &start) {
            edits << start;
            return texts.isEmpty() ? QString() : texts.takeFirst();
        };
        l.on.reportSettings = [this, reportSettings](qint16 page) {
            reportSettings(page);
            if (onReportSettings)
                onReportSettings();
        };
        l.on.now = [this] { return now; };
        l.on.isActive = [this](const QWidget *) { return active; };
        l.dpi = dpi;
    }

    // Opens the window on the fake printing, shown and activated as the
    // frame would.
    template <class Printing> auto &openWith(std::unique_ptr<Printing> fake)
    {
        auto &f = *static_cast<Fixture *>(this);
        f.printing = fake.get();
        using Window = typename decltype(f.w)::element_type;
        f.w = std::make_unique<Window>(g, f.links(), std::move(fake));
        f.w->show();
        QApplication::processEvents();
        return *f.w;
    }

    auto &window() { return *static_cast<Fixture *>(this)->w; }
    // Nothing on the canvas and nothing ticked in the picker.
    void clearDesign()
    {
        for (int i = 0; i < window().List1->count(); ++i)
            if (window().List1->isTicked(i)) {
                window().bIgnoreItemCheck = true;
                window().List1->setTicked(i, false);
            }
        window().Pic1->ClearObjects();
    }
    // A dark green picture file of this size.
    QString pictureFile(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = folder.file(QStringLiteral("p%1x%2.png").arg(width).arg(height));
        image.save(path);
        return path;
    }
    canvas::Pic &pic() { return *window().Pic1; }
    QWidget *canvasView() { return window().Pic1->viewport(); }
    DesignerBar &bar() { return *window().ActiveBar1; }
    void tool(const char *id) { bar().tool(QLatin1String(id))->trigger(); }
    bool checked(const char *id) { return bar().isChecked(QLatin1String(id)); }
    bool enabled(const char *id) { return bar().isEnabled(QLatin1String(id)); }
    // A command of the bar as its handler gets it, enabled or not.
    void command(const char *id) { window().DesignerToolClick(QLatin1String(id)); }

    void press(QPoint at, Qt::KeyboardModifiers keys = {})
    {
        QTest::mousePress(canvasView(), Qt::LeftButton, keys, at);
    }
    void release(QPoint at, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseRelease(canvasView(), Qt::LeftButton, keys, at);
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {})
    {
        press(from, keys);
        QTest::mouseMove(canvasView(), (from + to) / 2);
        QTest::mouseMove(canvasView(), to);
        release(to, keys);
    }
    void click(QPoint at) { drag(at, at); }
    // As the window system delivers one: the second press comes as the
    // double click itself, its release as a release of its own.
    void doubleClick(QPoint at)
    {
        click(at);
        QTest::mouseDClick(canvasView(), Qt::LeftButton, {}, at);
        release(at);
    }

    // "kind left top width height "text" [attributes]", or "(none)".
    QString object(const QString &name)
    {
        const int i = pic().ObjectIndex(name);
        if (i < 1)
            return QStringLiteral("(none)");
        return QStringLiteral("%1 %2 %3 %4 %5 \"%6\" [%7]")
            .arg(pic().ObjectKind(i))
            .arg(pic().ObjectLeft(i))
            .arg(pic().ObjectTop(i))
            .arg(pic().ObjectWidth(i))
            .arg(pic().ObjectHeight(i))
            .arg(pic().ObjectText(i), pic().ObjectAttributes(i));
    }
    QStringList names()
    {
        QStringList n;
        for (int i = 1; i <= pic().ObjectCount(); ++i)
            n << pic().ObjectName(i);
        return n;
    }
    QList<int> ticked()
    {
        QList<int> t;
        for (int i = 0; i < window().List1->count(); ++i)
            if (window().List1->isTicked(i))
                t << i;
        return t;
    }
};

} // namespace velorin::designers::testing
