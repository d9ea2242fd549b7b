#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class QAction;
class QComboBox;
class QMenu;
class QToolBar;
class QWidget;

namespace velorin::designers {

// One tool of a designer's bar: its id (the key of every command and the
// action's object name), caption, tool tip and status description.
struct ToolSpec
{
    QString id;
    QString caption;
    QString tip;
    QString description;
    bool newGroup = false; // a group line stands before it
};

// The preview's zoom pop-up, alike in the designers that preview pages.
QList<ToolSpec> PreviewZoomTools();
// The percentage a zoom tool of that pop-up names ("pu200": 200); none for
// any other tool.
std::optional<int> ZoomPercentOfTool(const QString &id);

// The designers' bar ("ActiveBar1"): docked bands (QToolBar), pop-up bands
// (QMenu) and tools that stand on no band, reached by their ids. A click
// runs no toggle of its own: the commands set check marks themselves.
// "miFont" and "miFontSize" are editable combo boxes.
class DesignerBar : public QObject
{
    Q_OBJECT

public:
    explicit DesignerBar(QWidget *window);

    QToolBar *addBand(const QString &name, const QString &caption, const QList<ToolSpec> &tools,
                      QWidget *parent);
    QMenu *addPopupBand(const QString &name, const QString &caption, const QList<ToolSpec> &tools);
    void addTools(const QList<ToolSpec> &tools);

    QAction *tool(const QString &id) const { return m_tools.value(id); }
    QComboBox *combo(const QString &id) const { return m_combos.value(id); }
    QToolBar *band(const QString &name) const { return m_bands.value(name); }
    QMenu *popup(const QString &name) const { return m_popups.value(name); }

    // A tool id the bar does not hold is passed over.
    void setChecked(const QString &id, bool on);
    bool isChecked(const QString &id) const;
    void setEnabled(const QString &id, bool on);
    bool isEnabled(const QString &id) const;
    void setBandVisible(const QString &name, bool visible);
    bool isBandVisible(const QString &name) const;
    void RecalcLayout();
    void setToolTipsShown(bool shown);

    // Opens a pop-up band at a screen point (BandOpen first).
    void popupAt(const QString &name, const QPoint &globalPosition);
    // The tool's button on its band drops the pop-up band down beside its
    // own command (BandOpen first, as for popupAt).
    void dropDown(const QString &id, const QString &popupName);

signals:
    void ToolClick(const QString &id);
    void ComboChange(const QString &id);
    void BandOpen(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *makeTool(const ToolSpec &spec, QWidget *parent);

    QWidget *m_window;
    QHash<QString, QAction *> m_tools;
    QHash<QString, QAction *> m_bandTools; // the tools standing on a band
    QHash<QString, QComboBox *> m_combos;
    QHash<QString, QToolBar *> m_bands;
    QHash<QString, QMenu *> m_popups;
    QHash<QString, bool> m_visible;
    bool m_tips = true;
    // The line edit a Return was last pressed in, and whether that Return
    // has been told as a change.
    QObject *m_returnAt = nullptr;
    bool m_returnTold = false;
};

// The preview page a page tool leads to from `page` of `count`: "miFirst",
// "miPrevious", "miNext", any other the last; it stays within the document.
int TurnedPage(const QString &tool, int page, int count);

} // namespace velorin::designers
