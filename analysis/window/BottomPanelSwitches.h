#pragma once

#include <QObject>

#include <functional>

class QCheckBox;
class QFrame;

// "Виртуальные табло" (Check16) and "Мини Графики" (Check12): each shows its
// panel across the bottom of the window, at most one at a time, and lays the
// window out again. Both react to every change of their box, so that clearing
// one from the other's handler hides its panel too.
class BottomPanelSwitches : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QCheckBox* Check16;
        QCheckBox* Check12;
        QFrame* boardRow; // Picture4(5), takes the boards' colour
        QFrame* Pict_tablo;
        QFrame* Pict_graf;
    };

    BottomPanelSwitches(const Controls& controls, std::function<void()> layOutAgain,
                        QObject* parent = nullptr);

    void Check16_Click();
    void Check12_Click();

private:
    Controls c_;
    std::function<void()> layOutAgain_;
};
