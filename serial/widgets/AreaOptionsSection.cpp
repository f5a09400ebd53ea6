/*
 * Places another area's widget inside this section's box and passes load and apply on to the two
 * functions given at construction, so the section holds no settings of its own.
 */
#include "serial/widgets/AreaOptionsSection.h"

#include <QVBoxLayout>

AreaOptionsSection::AreaOptionsSection(const QString& title, QWidget* content,
                                       std::function<void()> load, std::function<void()> apply,
                                       QWidget* parent)
    : PortOptionsSection(title, parent), content_(content), load_(std::move(load)),
      apply_(std::move(apply)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(content_);
}

void AreaOptionsSection::load() {
    load_();
}

void AreaOptionsSection::apply() {
    apply_();
}
