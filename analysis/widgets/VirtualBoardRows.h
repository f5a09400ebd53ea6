#pragma once

#include "analysis/VirtualBoard.h"

#include <QWidget>

#include <array>

class Com_bo;
class QCheckBox;
class QLabel;
class QRadioButton;

// The five settings rows of the virtual boards, one per board: a switch, the
// one/two-byte option and the left and right byte-position lists. Rows are
// 0..4 (board 1..5), sides 0 (left) and 1 (right), in the order of
// Keys::BoardWidths and Keys::BoardBytes.
class VirtualBoardRows : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowCount = 5;

    explicit VirtualBoardRows(QWidget* parent = nullptr);

    // Restore step: puts the positions "1" to "40" into every position list.
    void fillPositionLists();

    bool isOn(int row) const;
    BoardChoice choice(int row) const;

    std::array<QWidget*, rowCount> u_pict;
    // Row captions "1".."5" (Label8(6), (7), (14), (15), (16)).
    std::array<QLabel*, rowCount> Label8;
    std::array<QCheckBox*, rowCount> vits;
    // h_buts[i] is h_buts<i+1>; element 0 is "1" (one byte), 1 is "2".
    std::array<std::array<QRadioButton*, 2>, rowCount> h_buts;
    // com_but[k] is com_but<k+1>: even k the left list of row k/2, odd k the right.
    std::array<Com_bo*, 2 * rowCount> com_but;

Q_SIGNALS:
    void rowSwitched(int row, bool on);
    // Option index 0 or 1, for Keys::BoardWidths[row].
    void widthChosen(int row, int index);
    // List index (position - 1), for Keys::BoardBytes[row][side].
    void positionChosen(int row, int side, int index);

private:
    void colourRow(int row, bool on);
};
