#pragma once

#include <QString>

#include <optional>

// How a board reads its number: one byte, or two bytes with the left one high.
enum class BoardWidth { OneByte = 0, TwoBytes = 1 };

// One board's choice as its settings row shows it. The positions are the texts
// of the two byte-position lists ("1".."40", empty when nothing is chosen).
struct BoardChoice {
    BoardWidth width = BoardWidth::OneByte;
    QString leftPosition;
    QString rightPosition;
};

// The byte texts last taken for a board. A position that gives nothing keeps the
// text of an earlier packet, and the number is worked out from what is kept.
struct BoardKeptBytes {
    QString left;
    QString right;
};

// Takes the board's bytes from the packet into kept and returns the number to
// show in decimal, or nothing when the kept texts do not convert (the board
// then keeps its caption).
std::optional<QString> refreshBoard(BoardKeptBytes& kept, const QString& packetHex,
                                    const BoardChoice& choice);
