#pragma once

#include "serial/LineSettings.h"
#include "serial/widgets/PortOptionsSection.h"

#include <functional>

class QComboBox;
class QLineEdit;

// The line of a port beyond its panel: a speed of any value instead of the
// option's, parity and flow control.
class LineSection : public PortOptionsSection {
    Q_OBJECT
public:
    // Speeds the field takes, in baud.
    static constexpr int LowestSpeed = 50;
    static constexpr int HighestSpeed = 4000000;

    struct Choice {
        QString freeSpeed; // empty: the speed option of the panel
        LineSettings::Parity parity = LineSettings::Parity::None;
        LineSettings::FlowControl flow = LineSettings::FlowControl::None;
        friend bool operator==(const Choice&, const Choice&) = default;
    };

    // stored gives what is in force when the dialog opens; apply takes what
    // the user confirmed.
    LineSection(std::function<Choice()> stored, std::function<void(const Choice&)> apply,
                QWidget* parent = nullptr);

    void load() override;
    void apply() override;
    bool acceptable() const override;
    QWidget* firstField() const override;

    void setChoice(const Choice& choice);
    Choice choice() const;

    QLineEdit* speedField() const { return speed_; }
    QComboBox* parityList() const { return parity_; }
    QComboBox* flowList() const { return flow_; }

private:
    std::function<Choice()> stored_;
    std::function<void(const Choice&)> apply_;
    QLineEdit* speed_;
    QComboBox* parity_;
    QComboBox* flow_;
};
