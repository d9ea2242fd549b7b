/*
 * Shows a typed number of the selected unit converted into eight result lines. The scroll bar's
 * value is the only record of the selected unit: setUnit and the arrow keys just move it, and its
 * valueChanged signal runs unitChanged, which rewrites the header and then calls convert. An edit
 * to the number goes straight to convert and leaves the header alone.
 */
#include "main/panels/convertpanel.h"

#include "main/core/widgets/namedchild.h"
#include "main/panels/unitconversion.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>

namespace velorin::panels {

ConvertPanel::ConvertPanel(PanelCalls host, QWidget *parent)
    : QWidget(parent), m_host(std::move(host))
{
    setObjectName(QStringLiteral("dxPanelConvert"));
    auto *grid = new QGridLayout(this);
    if (QPushButton *close = MakeCloseButton(this, m_host))
        grid->addWidget(close, 0, 1, Qt::AlignRight);
    auto *band = NamedChild<QWidget>("Shape1", this);
    // The band alone: the number box on it keeps its own field colour.
    band->setStyleSheet(QStringLiteral("#Shape1 { background-color: rgb(247, 236, 228); }"));
    auto *inBand = new QGridLayout(band);
    m_edit = NamedChild<QLineEdit>("FlatEdit1", band);
    m_edit->setFont(QFont(QStringLiteral("Arial")));
    m_edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9|.]*")), m_edit));
    m_edit->installEventFilter(this);
    m_header = NamedChild<QLabel>("Label2", band);
    m_header->setTextFormat(Qt::RichText);
    m_header->setStyleSheet(
        QStringLiteral("QLabel { border: 1px solid #767676; background: #e4ecf7; padding: 4px; "
                       "font-family: Tahoma; }"));
    m_scroll = new QScrollBar(Qt::Vertical, band);
    m_scroll->setObjectName(QStringLiteral("ScrollBar1"));
    m_scroll->setRange(0, UnitCount - 1);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(1);
    // The selector stands against the header, with its top and height.
    inBand->setHorizontalSpacing(0);
    inBand->addWidget(m_edit, 0, 0, 1, 2);
    inBand->addWidget(m_header, 1, 0);
    inBand->addWidget(m_scroll, 1, 1);
    grid->addWidget(band, 1, 0, 1, 2);
    for (int i = 0; i < 8; ++i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label1_%1").arg(i));
        l->setFont(QFont(QStringLiteral("Arial")));
        m_lines[size_t(i)] = l;
        grid->addWidget(l, 2 + i, 0, 1, 2);
    }
    grid->setRowStretch(10, 1);
    // The first fill is done by hand before the signals are connected, so convert runs once; a bar
    // already at 0 would send no valueChanged to trigger it.
    m_edit->setText(QStringLiteral("1.0"));
    unitChanged();
    connect(m_scroll, &QScrollBar::valueChanged, this, &ConvertPanel::unitChanged);
    connect(m_edit, &QLineEdit::textChanged, this, &ConvertPanel::convert);
}

int ConvertPanel::unit() const
{
    return m_scroll->value();
}

// The bar clamps the value to 0..UnitCount - 1 and signals only a real change, so setting the
// current unit again refreshes nothing.
void ConvertPanel::setUnit(int unit)
{
    m_scroll->setValue(unit);
}

void ConvertPanel::unitChanged()
{
    const int u = unit();
    // At the ends of the range UnitName is asked for -1 and for UnitCount, so it has to accept
    // both.
    m_header->setText(QStringLiteral("<div style='color:gray'>%1</div><div><b>%2</b></div>"
                                     "<div style='color:gray'>%3</div>")
                          .arg(UnitName(u - 1), UnitName(u), UnitName(u + 1)));
    convert();
}

// The validator lets through empty text and strings such as 1.2.3, and they are passed on as
// typed.
void ConvertPanel::convert()
{
    const std::array<QString, 8> lines = ShowConversions(unit(), m_edit->text());
    for (size_t i = 0; i < 8; ++i)
        m_lines[i]->setText(lines[i]);
}

bool ConvertPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // Up goes to the lower unit number, from 3 to 2. At either end setValue clamps, yet
            // the key is still consumed.
            m_scroll->setValue(m_scroll->value() + (key == Qt::Key_Up ? -1 : 1));
            return true; // consumed
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velorin::panels
