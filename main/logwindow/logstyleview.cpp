#include "main/logwindow/logstyleview.h"

#include "main/core/globals.h"
#include "main/core/namedlayouts.h"
#include "main/core/tracelog.h"
#include "main/logwindow/entryarrangement.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindowport.h"
#include "main/logwindow/logwindowservices.h"

#include <QComboBox>
#include <QMessageBox>
#include <QTableView>
#include <utility>

namespace velorin {

void LogStyleView::applyStyleLayout()
{
    // The style's grid layout, the built-in one for "All Fields" when the
    // file cannot give it.
    LogGrid &grid = *m_w.grid();
    std::optional<QJsonObject> layout = m_w.layoutStore().load(m_g.Log.style());
    if (!layout && m_g.Log.style() == kBuiltInLogStyle)
        layout = BuiltInGridLayout();
    if (layout)
        grid.applyLayout(*layout);
    EnsurePhotoColumn();
    EnsureYLColumn();
    const std::optional<QVariantMap> row = LogStyleRow(m_g.Log.path(), m_g.Log.style());
    emit lookRead(ReadStyleLook(row.value_or(QVariantMap{})));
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
    LogGrid &grid = *m_w.grid();
    if (!grid.addColumnIfMissing(caption))
        return;
    QString error;
    if (!m_g.Log.style().isEmpty() && !m_g.DataPath.isEmpty() &&
        !m_w.layoutStore().store(m_g.Log.style(), grid.currentLayout(), &error))
        DebugTrace(QStringLiteral("AL column err: ") + error);
}

void LogStyleView::GetLogStyle(const QString &logName)
{
    const QString path = m_g.Log.path();
    m_g.Log.setStyle(
        ResolveLogStyle(LogStyleOf(path, logName), m_w.layoutStore().names(),
                        [&path](const QString &s) { return LogStyleRow(path, s).has_value(); }));
    // The chooser follows without answering.
    LogGrid &grid = *m_w.grid();
    const bool following = std::exchange(m_followingLog, true);
    QComboBox *chooser = grid.styleChooser();
    const int i = chooser->findText(m_g.Log.style(), Qt::MatchExactly);
    chooser->setCurrentIndex(i >= 0 ? i : chooser->count() - 1);
    m_followingLog = following;
    applyStyleLayout();
    grid.applyStyleLook();
}

void LogStyleView::SetGridFont()
{
    LogGrid &grid = *m_w.grid();
    grid.view()->setFont(LogGridFont(m_g));
    QString error;
    if (!m_g.Log.style().isEmpty() && !m_g.DataPath.isEmpty() &&
        !m_w.layoutStore().store(m_g.Log.style(), grid.currentLayout(), &error))
        DebugTrace(QStringLiteral("AL GL err: ") + error);
    // A style stored for the first time joins the chooser.
    if (grid.styleChooser()->findText(m_g.Log.style(), Qt::MatchExactly) < 0)
        grid.fillStyleChooser();
    grid.view()->viewport()->update();
    QWidget *callBox = m_w.entryBox(QStringLiteral("Calltext"));
    QFont call = callBox->font();
    if (!m_g.LogFontName.isEmpty())
        call.setFamily(m_g.LogFontName);
    if (m_g.LogFontSize > 0)
        call.setPointSize(m_g.LogFontSize);
    callBox->setFont(call);
    emit logFontSet();
}

void LogStyleView::SaveCurrentLogStyle()
{
    QString log = m_g.Log.logName();
    bool reverted = false;
    const bool stored = SaveLogStyleOf(m_g.Log.path(), log, m_g.Log.style(), &reverted);
    if (reverted) {
        SpokenMessage(m_w.services(), &m_w.portWidget(),
                      m_g.Log.logName() + QStringLiteral(" not found. Reverting to 'Main'."),
                      QMessageBox::Information, QMessageBox::Ok);
        m_g.Log.setLogName(log);
    }
    if (stored)
        m_g.Log.tellLogbookChanged();
}

} // namespace velorin
