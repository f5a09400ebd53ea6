/*
 * Updates a board's kept byte texts from the packet and converts them; a two-byte board joins the
 * left and right texts before converting, and a one-byte board never updates its right text.
 */
#include "analysis/VirtualBoard.h"

#include "analysis/PacketBytes.h"
#include "codecs/HexCodec.h"

std::optional<QString> refreshBoard(BoardKeptBytes& kept, const QString& packetHex,
                                    const BoardChoice& choice) {
    if (const auto left = packetByteAt(packetHex, choice.leftPosition))
        kept.left = *left;
    if (choice.width == BoardWidth::OneByte)
        return HexToDec(kept.left);

    if (const auto right = packetByteAt(packetHex, choice.rightPosition))
        kept.right = *right;
    return HexToDec(QString(kept.left + kept.right));
}
