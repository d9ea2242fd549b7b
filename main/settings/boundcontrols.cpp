/*
 * Builds check boxes and line edits on settings pages and copies their values from and to the
 * globals. The check and text functions record each control with its key and rule in one list,
 * which load and store walk through. The pages own the controls and the list has plain pointers,
 * so the pages must still exist when load or store runs.
 */
#include "main/settings/boundcontrols.h"

#include "main/settings/entitychecks.h"
#include "main/settings/globalsetting.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <cmath>

namespace velorin::settings {

// The page must have either no layout or a form layout, since a widget takes just one.
void AddPageRow(QWidget *page, const QString &label, QWidget *control)
{
    auto *form = qobject_cast<QFormLayout *>(page->layout());
    if (!form)
        form = new QFormLayout(page);
    if (label.isEmpty())
        form->addRow(control);
    else
        form->addRow(label, control);
}

QCheckBox *BoundControls::check(QWidget *page, const QString &caption, const QString &name,
                                const QString &key, bool inverted)
{
    auto *box = new QCheckBox(caption, page);
    box->setObjectName(name);
    AddPageRow(page, QString(), box);
    m_bindings.append({box, key, inverted});
    return box;
}

QLineEdit *BoundControls::text(QWidget *page, const QString &label, const QString &name,
                               const QString &key, Text rule)
{
    auto *edit = new QLineEdit(page);
    edit->setObjectName(name);
    AddPageRow(page, label, edit);
    m_bindings.append({edit, key, false, rule});
    return edit;
}

void BoundControls::load(const Globals &g) const
{
    for (const Binding &b : m_bindings) {
        // The comparison flips the value for an inverted box: a true setting shows unchecked. The
        // same comparison in store turns it back.
        if (auto *box = qobject_cast<QCheckBox *>(b.control))
            box->setChecked(GlobalSettingFlag(g, b.key) != b.inverted);
        else if (auto *edit = qobject_cast<QLineEdit *>(b.control))
            edit->setText(GlobalSettingText(g, b.key));
    }
}

QString BoundControls::storedText(Text rule, const QString &text)
{
    switch (rule) {
    case Text::AsTyped:
        return text;
    case Text::Trimmed:
        return text.trimmed();
    case Text::Number:
        break;
    }
    const std::optional<double> number = LeadingNumberUnlessOverflow(text);
    // "12.5" gives 12 and "13.5" gives 14. An overflowing number becomes infinity and so fails the
    // range test below.
    const double n = number ? std::nearbyint(*number) : INFINITY;
    // The range is tested after rounding: 32767.4 is stored as 32767, but 32767.5 rounds to 32768
    // and gives an empty text.
    return n < -32768 || n > 32767 ? QString() : QString::number(qint64(n));
}

// Text rules are applied here and not while typing, so a box keeps what was typed until the next
// load.
void BoundControls::store(Globals &g) const
{
    for (const Binding &b : m_bindings) {
        if (auto *box = qobject_cast<QCheckBox *>(b.control))
            SetGlobalFlag(g, b.key, box->isChecked() != b.inverted);
        else if (auto *edit = qobject_cast<QLineEdit *>(b.control))
            SetGlobalSetting(g, b.key, storedText(b.rule, edit->text()));
    }
}

} // namespace velorin::settings
