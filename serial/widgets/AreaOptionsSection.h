#pragma once

#include "serial/widgets/PortOptionsSection.h"

#include <functional>

// A section whose controls another area's widget holds. That area's window
// side says how to fill it and how to put it in force, so the dialog needs to
// know nothing of what each area keeps.
class AreaOptionsSection : public PortOptionsSection {
    Q_OBJECT
public:
    AreaOptionsSection(const QString& title, QWidget* content, std::function<void()> load,
                       std::function<void()> apply, QWidget* parent = nullptr);

    void load() override;
    void apply() override;

    QWidget* content() const { return content_; }

private:
    QWidget* content_;
    std::function<void()> load_;
    std::function<void()> apply_;
};
