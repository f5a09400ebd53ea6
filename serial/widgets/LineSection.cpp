/*
 * Builds the form for a free speed, parity and flow control, and moves a Choice between these
 * controls and the two functions given at construction. load fills the controls from stored, and
 * apply hands choice() to apply. Each edit of the speed field emits acceptableChanged, so the
 * dialog can recheck its OK button.
 */
#include "serial/widgets/LineSection.h"

#include <QComboBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>

LineSection::LineSection(std::function<Choice()> stored, std::function<void(const Choice&)> apply,
                         QWidget* parent)
    : PortOptionsSection(QStringLiteral("Линия"), parent), stored_(std::move(stored)),
      apply_(std::move(apply)) {
    setObjectName(QStringLiteral("LineSection"));
    speed_ = new QLineEdit(this);
    speed_->setObjectName(QStringLiteral("FreeSpeed"));
    // A partial number such as "4" is only intermediate for this validator, so it does not count
    // as acceptable input; acceptable() makes that decision.
    speed_->setValidator(new QIntValidator(LowestSpeed, HighestSpeed, speed_));
    speed_->setPlaceholderText(QStringLiteral("как выбрано в окне"));
    speed_->setToolTip(QStringLiteral("Любая скорость от %1 до %2 бод вместо выбранной в окне; "
                                      "пусто или выбор одной из восьми скоростей в окне "
                                      "возвращает выбранную.")
                           .arg(LowestSpeed)
                           .arg(HighestSpeed));
    parity_ = new QComboBox(this);
    parity_->setObjectName(QStringLiteral("Parity"));
    parity_->addItems({QStringLiteral("нет (N)"), QStringLiteral("чёт (E)"),
                       QStringLiteral("нечёт (O)"), QStringLiteral("маркер (M)"),
                       QStringLiteral("пробел (S)")});
    flow_ = new QComboBox(this);
    flow_->setObjectName(QStringLiteral("FlowControl"));
    flow_->addItems({QStringLiteral("нет"), QStringLiteral("RTS/CTS"), QStringLiteral("XON/XOFF")});

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Скорость, бод:"), speed_);
    form->addRow(QStringLiteral("Чётность:"), parity_);
    form->addRow(QStringLiteral("Управление потоком:"), flow_);
    connect(speed_, &QLineEdit::textChanged, this, &PortOptionsSection::acceptableChanged);
}

void LineSection::load() {
    setChoice(stored_());
}

void LineSection::apply() {
    apply_(choice());
}

bool LineSection::acceptable() const {
    // An empty field is allowed, because it means the panel's speed option rather than a free
    // speed.
    return speed_->text().isEmpty() || speed_->hasAcceptableInput();
}

QWidget* LineSection::firstField() const {
    return speed_;
}

void LineSection::setChoice(const Choice& choice) {
    speed_->setText(choice.freeSpeed);
    // Selecting the whole text lets a typed speed replace the loaded one.
    speed_->selectAll();
    // The list index and the enum value are treated as equal here and in choice(), so the items
    // must stay in the order of the enum.
    parity_->setCurrentIndex(int(choice.parity));
    flow_->setCurrentIndex(int(choice.flow));
}

LineSection::Choice LineSection::choice() const {
    return Choice{speed_->text(), LineSettings::Parity(parity_->currentIndex()),
                  LineSettings::FlowControl(flow_->currentIndex())};
}
