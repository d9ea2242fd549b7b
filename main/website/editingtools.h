#pragma once

#include <QObject>
#include <QString>

class QComboBox;
class QToolBar;
class QWidget;

namespace velorin::website {

class HtmlEditor;
class LiveSettingsContext;

// The settings window as the tools see it: which page is in view.
class PageInView
{
public:
    virtual ~PageInView() = default;
    virtual QString GetActiveFrameCaption() const = 0;
};

// The formatting toolbar and the style, font and size boxes that the
// "Banner" and "About" pages share. They act on the editor of the page in
// view; "Link", "Insert Image" and a style picked from the list act on the
// biography editor.
class EditingTools : public QObject
{
    Q_OBJECT
public:
    // On the settings window, whose page in view they act on.
    EditingTools(LiveSettingsContext &ctx, QWidget &window, const PageInView &pages);

    void setEditors(HtmlEditor *banner, HtmlEditor *biography);
    // The load's filling of the boxes.
    void fillBoxes();
    void EnableEditingTools(bool on);
    void run(const QString &key);

    QToolBar *toolbar() const { return m_toolbar; }
    QComboBox *styleBox() const { return m_style; }
    QComboBox *fontBox() const { return m_font; }
    QComboBox *sizeBox() const { return m_size; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HtmlEditor *editorInView() const;
    void selectionMoved(HtmlEditor *editor);

    LiveSettingsContext &m_ctx;
    const PageInView &m_pages;
    QToolBar *m_toolbar;
    QComboBox *m_style, *m_font, *m_size;
    HtmlEditor *m_banner = nullptr;
    HtmlEditor *m_biography = nullptr;
    HtmlEditor *m_toolbarEditor = nullptr; // "ToolbarEditor": kept between clicks
    // While the style box finishes its typed text (Enter, the focus
    // leaving): the box then reports the typed style as chosen.
    bool m_finishingTypedStyle = false;
};

} // namespace velorin::website
