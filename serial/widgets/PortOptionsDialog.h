#pragma once

#include <QDialog>
#include <QList>

class PortOptionsSection;
class QDialogButtonBox;
class QVBoxLayout;

// "Параметры порта" of one port: the sections of the port's settings that go
// beyond the window's own panel, one under the other, with OK and Отмена.
class PortOptionsDialog : public QDialog {
    Q_OBJECT
public:
    static inline const QString TitleText = QStringLiteral("Параметры порта");

    PortOptionsDialog(int portNumber, QWidget* parent = nullptr);

    // Adds a section below the others; the dialog owns it from then on.
    void addSection(PortOptionsSection* section);
    const QList<PortOptionsSection*>& sections() const { return sections_; }

    // Loads every section and shows the dialog, with the focus in the first
    // section's first field. Returns at once; confirming applies them all.
    void openLoaded();

private:
    void confirm();
    void updateConfirmation();

    QVBoxLayout* sectionsLayout_;
    QDialogButtonBox* buttons_;
    QList<PortOptionsSection*> sections_;
};
