/*
 * Builds five hidden boards, each a magenta title over a large number, and fills them from
 * packets: refresh passes each switched-on row's choice and kept bytes to refreshBoard and shows
 * the result, while follow ties each board's visibility to its row's switch.
 */
#include "analysis/widgets/VirtualBoardPanel.h"

#include "analysis/widgets/VirtualBoardRows.h"
#include "controls/widgets/Background.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QFont tahoma(int points, bool bold) {
    QFont font(QStringLiteral("Tahoma"), points);
    font.setBold(bold);
    return font;
}

constexpr int numberPoints = 48;

// Five digits at 48 points are wider than a board: a number that would be cut
// is shown smaller so that every digit stays readable.
void showNumber(QLabel* label, const QString& number, int width) {
    // The same number again leaves the board's picture as it is.
    if (label->text() == number && !number.isEmpty())
        return;
    QFont font = tahoma(numberPoints, false);
    // Shrinks one point at a time while the text is wider than the board, stopping at 8 points; a
    // number that fits at 48 points is left at 48.
    for (int points = numberPoints;
         points > 8 && QFontMetrics(font).horizontalAdvance(number) > width; --points)
        font.setPointSize(points - 1);
    label->setFont(font);
    label->setText(number);
}

} // namespace

VirtualBoardPanel::VirtualBoardPanel(QWidget* parent) : QWidget(parent) {
    Background::fillPanel(this, Qt::white);
    setFixedHeight(panelHeight);

    for (int i = 0; i < boardCount; ++i) {
        QWidget* board = new QWidget(this);
        // Boards stand 156 pixels apart and are 153 wide, leaving a 3-pixel gap, and fill the
        // panel's height less one pixel above and below.
        board->setGeometry(boardStep * i, 1, boardWidth, panelHeight - 2);
        auto* column = new QVBoxLayout(board);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        Label7[i] = new QLabel(QStringLiteral("ТАБЛО ") + QString::number(i + 1), board);
        Label7[i]->setFont(tahoma(12, true));
        QPalette titlePalette = Label7[i]->palette();
        titlePalette.setColor(QPalette::WindowText, QColor(192, 0, 192));
        Label7[i]->setPalette(titlePalette);

        n_pictur_tablo[i] = new QLabel(QStringLiteral("0"), board);
        n_pictur_tablo[i]->setFont(tahoma(numberPoints, false));
        n_pictur_tablo[i]->setAlignment(Qt::AlignCenter);

        column->addWidget(Label7[i]);
        column->addWidget(n_pictur_tablo[i], 1);
        // Boards start hidden; setBoardShown reveals each one when its row is switched on.
        board->hide();
        pictur_tablo[i] = board;
    }
}

void VirtualBoardPanel::follow(const VirtualBoardRows* rows) {
    connect(rows, &VirtualBoardRows::rowSwitched, this, &VirtualBoardPanel::setBoardShown);
}

void VirtualBoardPanel::setBoardShown(int board, bool shown) {
    pictur_tablo.at(board)->setVisible(shown);
}

void VirtualBoardPanel::refresh(const QString& packetHex2, const VirtualBoardRows& rows) {
    for (int i = 0; i < boardCount; ++i) {
        if (!rows.isOn(i))
            continue;
        // kept_ is updated even when no number results, so a later packet converts from the newer
        // texts.
        if (const auto number = refreshBoard(kept_[i], packetHex2, rows.choice(i)))
            showNumber(n_pictur_tablo[i], *number, pictur_tablo[i]->width());
    }
}

QString VirtualBoardPanel::sst_byte(int index) const {
    // at() on the kept array rejects an index of 10 or more with an exception.
    const BoardKeptBytes& kept = kept_.at(index / 2);
    return index % 2 == 0 ? kept.left : kept.right;
}
