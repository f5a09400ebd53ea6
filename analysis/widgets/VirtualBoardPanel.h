#pragma once

#include "analysis/VirtualBoard.h"

#include <QWidget>

#include <array>

class QLabel;
class VirtualBoardRows;

// The bottom panel of the virtual boards: five boards in large digits, each
// shown while its settings row is switched on. Hidden at start; the window
// places it and moves the boards.
class VirtualBoardPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int boardCount = 5;
    static constexpr int panelHeight = 95; // 1425 twips
    static constexpr int boardWidth = 153; // 2295 twips
    static constexpr int boardStep = 156;  // 2340 twips

    explicit VirtualBoardPanel(QWidget* parent = nullptr);

    // Shows and hides the boards as the rows are switched.
    void follow(const VirtualBoardRows* rows);
    void setBoardShown(int board, bool shown);

    // Takes the chosen bytes of the packet for every switched-on row and shows
    // their numbers. A position without a byte keeps the text of an earlier
    // packet; a number that cannot be worked out leaves the board as it was.
    void refresh(const QString& packetHex2, const VirtualBoardRows& rows);

    // Kept byte texts: element 2i the left byte of board i, 2i + 1 the right.
    QString sst_byte(int index) const;

    std::array<QWidget*, boardCount> pictur_tablo;
    std::array<QLabel*, boardCount> Label7;         // "ТАБЛО 1" ..
    std::array<QLabel*, boardCount> n_pictur_tablo; // the number

private:
    std::array<BoardKeptBytes, boardCount> kept_;
};
