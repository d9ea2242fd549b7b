#include "main/logwindow/logstyleview.h"

#include "main/canvas/canvasattributes.h"
#include "main/logwindow/entryarrangement.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/grid/logstyles.h"
#include "main/logwindow/logwindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>

namespace velorin {

void LogStyleView::applyStyleLayout()
{
    // The style's grid layout, the built-in one for "All Fields" when the
    // file cannot give it.
    std::optional<QJsonObject> layout = m_w.m_layouts.load(m_g.Log.style());
    if (!layout && m_g.Log.style() == kBuiltInLogStyle)
        layout = BuiltInGridLayout();
    if (layout)
        m_w.m_grid->applyLayout(*layout);
    EnsurePhotoColumn();
    EnsureYLColumn();
    const std::optional<QVariantMap> row = LogStyleRow(m_g.Log.path(), m_g.Log.style());
    const StyleLook look = ReadStyleLook(row.value_or(QVariantMap{}));
    m_w.lEditColor = look.editColor;
    m_w.lGridFore = look.gridFore;
    m_w.lGridBack = look.gridBack;
    m_w.lGridOdd = look.gridOdd;
    if (look.labelAbove)
        m_w.bLabelAbove = *look.labelAbove;
    QPalette p = m_w.m_area->palette();
    p.setColor(QPalette::Window, canvas::ColourFromNumber(m_w.lEditColor));
    m_w.m_area->setPalette(p);
}

void LogStyleView::EnsurePhotoColumn()
{
    ensureGridColumn(QStringLiteral("Photo"));
}

void LogStyleView::EnsureYLColumn()
{
    ensureGridColumn(QStringLiteral("YL"));
}

// A column the grid lacked is added and kept in the style's stored layout.
void LogStyleView::ensureGridColumn(const QString &caption)
{
    if (!m_w.m_grid->addColumnIfMissing(caption))
        return;
    QString error;
    if (!m_g.Log.style().isEmpty() && !m_g.DataPath.isEmpty() &&
        !m_w.m_layouts.store(m_g.Log.style(), m_w.m_grid->currentLayout(), &error))
        m_w.trace(QStringLiteral("AL column err: ") + error);
}

void LogStyleView::GetLogStyle(const QString &logName)
{
    const QString path = m_g.Log.path();
    m_g.Log.setStyle(
        ResolveLogStyle(LogStyleOf(path, logName), m_w.m_layouts.names(),
                        [&path](const QString &s) { return LogStyleRow(path, s).has_value(); }));
    // The chooser follows without answering.
    const bool loading = m_w.bLoading;
    m_w.bLoading = true;
    QComboBox *chooser = m_w.m_grid->styleChooser();
    const int i = chooser->findText(m_g.Log.style(), Qt::MatchExactly);
    chooser->setCurrentIndex(i >= 0 ? i : chooser->count() - 1);
    m_w.bLoading = loading;
    applyStyleLayout();
    m_w.m_grid->applyStyleLook();
}

void LogStyleView::SetGridFont()
{
    m_w.m_grid->view()->setFont(LogGridFont(m_g));
    QString error;
    if (!m_g.Log.style().isEmpty() && !m_g.DataPath.isEmpty() &&
        !m_w.m_layouts.store(m_g.Log.style(), m_w.m_grid->currentLayout(), &error))
        m_w.trace(QStringLiteral("AL GL err: ") + error);
    // A style stored for the first time joins the chooser.
    if (m_w.m_grid->styleChooser()->findText(m_g.Log.style(), Qt::MatchExactly) < 0)
        m_w.m_grid->fillStyleChooser();
    m_w.m_grid->view()->viewport()->update();
    QFont call = m_w.m_call->font();
    if (!m_g.LogFontName.isEmpty())
        call.setFamily(m_g.LogFontName);
    if (m_g.LogFontSize > 0)
        call.setPointSize(m_g.LogFontSize);
    m_w.m_call->setFont(call);
    m_w.m_windowFont = m_w.measureFont();
    m_w.ArrangeEditFields();
    m_w.frame().resizeme();
}

void LogStyleView::SaveCurrentLogStyle()
{
    QString log = m_g.Log.logName();
    bool reverted = false;
    const bool stored = SaveLogStyleOf(m_g.Log.path(), log, m_g.Log.style(), &reverted);
    if (reverted) {
        m_w.message(m_g.Log.logName() + QStringLiteral(" not found. Reverting to 'Main'."),
                    QMessageBox::Information, QMessageBox::Ok);
        m_g.Log.setLogName(log);
    }
    if (stored)
        m_g.Log.tellLogbookChanged();
}

} // namespace velorin
