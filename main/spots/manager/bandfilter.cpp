/*
 * Shows the quick filter's band flags as 14 check boxes, lets clicks and quick choices alter the
 * boxes, and writes them back in one update on OK. Until then the boxes are the working copy and
 * the filter is only read. Box 0 stands apart from the 13 band boxes: a click on either side
 * clears the other, and quickChoice keeps to the same rule by hand.
 */
#include "main/spots/manager/bandfilter.h"

#include "main/core/widgets/okcancelrow.h"
#include "main/spots/rules/quickfilterstate.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace velorin::spots::manager {

namespace {

// The position here is the box's index, which quickChoice and accept also count by.
const char *const kCaptions[] = {"Current &Band", "1&60 M",  "&80 M",    "7&5 M",      "&40 M",
                                 "&30 M",         "&20 M",   "1&7 M",    "&15 M",      "12 &M",
                                 "1&0 M",         "6 M VHF", "2 M VH&F", "1.25 M &UHF"};

} // namespace

Form68::Form68(QuickFilterState &filter, QWidget *parent) : QDialog(parent), m_filter(filter)
{
    setObjectName(QStringLiteral("Form68"));
    setWindowTitle(QStringLiteral("Band Filter"));
    auto *layout = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("Bands"), this);
    auto *grid = new QGridLayout(frame);
    const SpotQuickFilter &f = m_filter.filter();
    for (int i = 0; i < 14; ++i) {
        auto *b = new QCheckBox(QLatin1String(kCaptions[i]), frame);
        b->setObjectName(QStringLiteral("Check%1").arg(i));
        // Box 0 has a flag of its own, so the bands are shifted by one: box 6, 20 m, shows
        // bands[5].
        b->setChecked(i == 0 ? f.currentBand : f.bands[size_t(i - 1)]);
        m_boxes[size_t(i)] = b;
        // Seven rows, filled down the left column first: box 9 lands in row 2, column 1.
        grid->addWidget(b, i % 7, i / 7);
        // The operator's clicks only: loading does not run the interlock.
        connect(b, &QCheckBox::clicked, this, [this, i](bool on) {
            if (i == 0 && on) {
                for (int k = 1; k < 14; ++k)
                    m_boxes[size_t(k)]->setChecked(false);
            } else if (i > 0) {
                m_boxes[0]->setChecked(false);
            }
        });
    }
    m_boxes[3]->setEnabled(false); // 75 m
    layout->addWidget(frame);
    auto *choices = new QHBoxLayout;
    for (const char *caption : {"&Low", "&High", "&WARC", "&VHF/UHF", "&Clear All"}) {
        // A focused choice takes Enter; elsewhere Enter is OK's.
        auto *b = new QPushButton(QLatin1String(caption), this);
        const QString c = b->text();
        connect(b, &QPushButton::clicked, this, [this, c] { quickChoice(c); });
        choices->addWidget(b);
    }
    layout->addLayout(choices);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Alt+C stays "&Clear All"'s.
    UseOwnButtonCaptions(*buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &Form68::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &Form68::reject);
    layout->addWidget(buttons);
}

// Adds the choice's bands to those already checked, so Low and then High leaves both groups on.
// The caption is compared with its ampersand and must match the button's text exactly; an unknown
// one changes nothing.
void Form68::quickChoice(const QString &caption)
{
    struct Choice
    {
        const char *caption;
        std::array<int, 4> boxes; // 0: no more
    };
    static const Choice choices[] = {{"&Low", {1, 2, 3, 4}},
                                     {"&High", {6, 8, 10, 0}},
                                     {"&WARC", {5, 7, 9, 0}},
                                     {"&VHF/UHF", {11, 12, 13, 0}}};
    if (caption == QLatin1String("&Clear All")) {
        for (QCheckBox *b : m_boxes)
            b->setChecked(false);
        return;
    }
    for (const Choice &c : choices)
        if (caption == QLatin1String(c.caption)) {
            // setChecked does not emit clicked, so the interlock stays silent and box 0 has to be
            // cleared here.
            m_boxes[0]->setChecked(false);
            for (const int i : c.boxes)
                if (i > 0)
                    m_boxes[size_t(i)]->setChecked(true);
        }
}

void Form68::accept()
{
    // One update carries all the flags, so the filter never holds half of the dialog's choice.
    m_filter.update([this](SpotQuickFilter &f) {
        f.currentBand = m_boxes[0]->isChecked();
        for (int i = 1; i < 14; ++i)
            f.bands[size_t(i - 1)] = m_boxes[size_t(i)]->isChecked();
        f.bands[2] = false; // 75 m: no spot carries it
    });
    QDialog::accept();
}

} // namespace velorin::spots::manager
