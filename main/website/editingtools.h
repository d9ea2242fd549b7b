#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QToolBar;
class QWidget;

namespace velorin::website {

class HtmlEditor;
class LiveSettingsContext;

// The formatting toolbar and the style, font and size boxes that the
// "Banner" and "About" pages share. They act on the editor of the page in
// view; "Link", "Insert Image" and a style picked from the list act on the
// biography editor.
class EditingTools : public QObject
{
    Q_OBJECT
public:
    EditingTools(LiveSettingsContext &ctx, QWidget *parent, std::function<QString()> activePage);

    void setEditors(HtmlEditor *banner, HtmlEditor *biography);
    // The load's filling of the boxes.
    void fillBoxes();
    void EnableEditingTools(bool on);
    void run(const QString &key);

    QToolBar *toolbar() const { return m_toolbar; }
    QComboBox *styleBox() const { return m_style; }
    QComboBox *fontBox() const { return m_font; }
    QComboBox *sizeBox() const { return m_size; }

private:
    HtmlEditor *editorInView() const;
    void selectionMoved(HtmlEditor *editor);

    LiveSettingsContext &m_ctx;
    std::function<QString()> m_activePage;
    QToolBar *m_toolbar;
    QComboBox *m_style, *m_font, *m_size;
    HtmlEditor *m_banner = nullptr;
    HtmlEditor *m_biography = nullptr;
    HtmlEditor *m_toolbarEditor = nullptr; // "ToolbarEditor": kept between clicks
};

} // namespace velorin::website
