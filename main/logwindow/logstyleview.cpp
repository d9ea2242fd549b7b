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

namespace {

// The reading's failures: with Devel on the first one ends the reading
// and is traced; otherwise each is passed over.
class StyleReadFailures
{
public:
    explicit StyleReadFailures(bool devel) : m_devel(devel) {}
    QString *error() { return &m_error; }
    // True when the reading stops here.
    bool stop()
    {
        if (m_error.isEmpty())
            return false;
        if (!m_devel) {
            m_error.clear();
            return false;
        }
        DebugTrace(QStringLiteral("AL GL err: ") + m_error);
        return true;
    }

private:
    bool m_devel;
    QString m_error;
};

} // namespace

void LogStyleView::applyStyleLayout()
{
    readStyleLayout(false);
}

bool LogStyleView::readStyleLayout(bool stopOnFailure)
{
    StyleReadFailures failures(stopOnFailure);
    // The style's grid layout, the built-in one for "All Fields" when the
    // file cannot give it.
    LogGrid &grid = *m_w.grid();
    std::optional<QJsonObject> layout = m_w.layoutStore().load(m_g.Log.style(), failures.error());
    if (failures.stop())
        return false;
    if (!layout && m_g.Log.style() == kBuiltInLogStyle)
        layout = BuiltInGridLayout();
    if (layout)
        grid.applyLayout(*layout);
    EnsurePhotoColumn();
    EnsureYLColumn();
    const std::optional<QVariantMap> row =
        LogStyleRow(m_g.Log.path(), m_g.Log.style(), failures.error());
    if (failures.stop())
        return false;
    emit lookRead(ReadStyleLook(row.value_or(QVariantMap{})));
    return true;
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
    StyleReadFailures failures(m_g.Devel);
    const QString path = m_g.Log.path();
    const std::optional<QVariant> stored = LogStyleOf(path, logName, failures.error());
    if (failures.stop())
        return;
    const QStringList layouts = m_w.layoutStore().names(failures.error());
    if (failures.stop())
        return;
    m_g.Log.setStyle(ResolveLogStyle(stored, layouts, [&](const QString &s) {
        return LogStyleRow(path, s, failures.error()).has_value();
    }));
    if (failures.stop())
        return;
    showInChooser(m_g.Log.style());
    if (!readStyleLayout(m_g.Devel))
        return;
    m_w.grid()->applyStyleLook();
}

void LogStyleView::showInChooser(const QString &style)
{
    const bool following = std::exchange(m_followingLog, true);
    QComboBox *chooser = m_w.grid()->styleChooser();
    const int i = chooser->findText(style, Qt::MatchExactly);
    chooser->setCurrentIndex(i >= 0 ? i : chooser->count() - 1);
    m_followingLog = following;
}

QString LogStyleView::styleToTake(const QString &picked)
{
    if (LogStyleRow(m_g.Log.path(), picked).has_value())
        return picked;
    showInChooser(kBuiltInLogStyle);
    return kBuiltInLogStyle;
}

void LogStyleView::SetGridFont()
{
    LogGrid &grid = *m_w.grid();
    grid.view()->setFont(LogGridFont(m_g));
    // A failed store is passed over: the style keeps its stored layout.
    if (!m_g.Log.style().isEmpty() && !m_g.DataPath.isEmpty())
        m_w.layoutStore().store(m_g.Log.style(), grid.currentLayout());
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
    bool changed = false;
    const bool stored = SaveLogStyleOf(m_g.Log.path(), log, m_g.Log.style(), &reverted, &changed);
    if (reverted) {
        SpokenMessage(m_w.services(), &m_w.portWidget(),
                      m_g.Log.logName() + QStringLiteral(" not found. Reverting to 'Main'."),
                      QMessageBox::Information, QMessageBox::Ok);
        m_g.Log.setLogName(log);
    }
    // Another style is a change the backups take; the same style written
    // again (as every close of the window does) is none.
    if (stored && changed)
        m_g.Log.markChanged();
    if (stored)
        m_g.Log.tellLogbookChanged();
}

} // namespace velorin
