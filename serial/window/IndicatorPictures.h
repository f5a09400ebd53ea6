#pragma once

class QLabel;

// The hidden labels that hold the indicator pictures; indicators take their
// picture from these.
struct IndicatorPictures {
    const QLabel* lineOff;
    const QLabel* lineOn;
    const QLabel* idle;   // Rx / Tx
    const QLabel* active; // Rx / Tx
};
