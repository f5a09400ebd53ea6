/*
 * Builds the virtual-board settings rows: per row a number, an on switch, a one- or two-byte
 * choice and two byte-position lists. User changes go out as rowSwitched, widthChosen and
 * positionChosen, and the panel reads each row's current state through isOn and choice.
 */
#include "analysis/widgets/VirtualBoardRows.h"

#include "analysis/PacketBytes.h"
#include "controls/widgets/Background.h"
#include "controls/widgets/Com_bo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QColor switchedOnColour(192, 255, 192);
// Two digits and the list's button face.
constexpr int positionListWidth = 40;

} // namespace

VirtualBoardRows::VirtualBoardRows(QWidget* parent) : QWidget(parent) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    for (int i = 0; i < rowCount; ++i) {
        u_pict[i] = new QWidget(this);
        auto* line = new QHBoxLayout(u_pict[i]);
        line->setContentsMargins(2, 0, 2, 0);

        Label8[i] = new QLabel(QString::number(i + 1), u_pict[i]);
        vits[i] = new QCheckBox(u_pict[i]);
        line->addWidget(Label8[i]);
        line->addWidget(vits[i]);

        // The button group makes the two width buttons exclusive, so choice can read the two-byte
        // button alone.
        auto* width = new QButtonGroup(u_pict[i]);
        h_buts[i][0] = new QRadioButton(QStringLiteral("1"), u_pict[i]);
        h_buts[i][0]->setToolTip(QStringLiteral("Однобайтовое число"));
        h_buts[i][1] = new QRadioButton(QStringLiteral("2"), u_pict[i]);
        h_buts[i][1]->setToolTip(QStringLiteral("Двубайтное число"));
        // Checked before the toggled connection exists, so building a row emits no widthChosen.
        h_buts[i][0]->setChecked(true);
        for (int k = 0; k < 2; ++k) {
            width->addButton(h_buts[i][k], k);
            line->addWidget(h_buts[i][k]);
            connect(h_buts[i][k], &QRadioButton::toggled, this, [this, i, k](bool checked) {
                // toggled fires for the button losing the check too; only the newly checked one
                // reports, giving one signal per change.
                if (checked)
                    Q_EMIT widthChosen(i, k);
            });
        }

        for (int side = 0; side < 2; ++side) {
            // Position lists are numbered across rows: row i's left list is 2i and its right 2i +
            // 1, named com_but1, com_but2 and so on.
            const int k = 2 * i + side;
            com_but[k] = new Com_bo(u_pict[i]);
            com_but[k]->setObjectName(QStringLiteral("com_but%1").arg(k + 1));
            com_but[k]->setFixedWidth(positionListWidth);
            line->addWidget(com_but[k]);
            connect(com_but[k], &Com_bo::Click, this, [this, i, side, k] {
                const int index = com_but[k]->ListIndex();
                // Only a non-negative ListIndex is passed on as a chosen position.
                if (index >= 0)
                    Q_EMIT positionChosen(i, side, index);
            });
        }
        line->addStretch();

        connect(vits[i], &QCheckBox::toggled, this, [this, i](bool on) {
            colourRow(i, on);
            Q_EMIT rowSwitched(i, on);
        });
        // A new check box starts unchecked and emits nothing, so the off colour is set directly
        // here.
        colourRow(i, false);
        rows->addWidget(u_pict[i]);
    }
}

void VirtualBoardRows::fillPositionLists() {
    for (Com_bo* list : com_but)
        for (const QString& entry : bytePositionEntries())
            list->AddItem(entry);
}

bool VirtualBoardRows::isOn(int row) const {
    return vits.at(row)->isChecked();
}

BoardChoice VirtualBoardRows::choice(int row) const {
    BoardChoice c;
    // Any state but the two-byte button checked counts as one byte.
    c.width = h_buts.at(row)[1]->isChecked() ? BoardWidth::TwoBytes : BoardWidth::OneByte;
    c.leftPosition = com_but.at(2 * row)->Text();
    c.rightPosition = com_but.at(2 * row + 1)->Text();
    return c;
}

void VirtualBoardRows::colourRow(int row, bool on) {
    const QColor colour = on ? switchedOnColour : QColor(Qt::white);
    Background::fill(u_pict[row], colour);
    // The radio buttons get the row colour too; the label, check box and lists are not filled.
    for (QRadioButton* button : h_buts[row])
        Background::fill(button, colour);
}
