#pragma once

#include "trace/TraceLogOptions.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The running log's part of a port's options: on or off, the folder, the size
// of a file and the file of received bytes. It shows the options it is loaded
// with and gives back what the user chose.
class TraceLogSection : public QWidget {
    Q_OBJECT
public:
    static inline const QString Heading = QStringLiteral("Журнал");

    explicit TraceLogSection(QWidget* parent = nullptr);

    void load(const TraceLogOptions& options);
    TraceLogOptions options() const;

    QCheckBox* onBox() const { return on_; }
    QLineEdit* folderField() const { return folder_; }
    QSpinBox* rolloverBox() const { return rollover_; }
    QCheckBox* rawBox() const { return raw_; }

private:
    void chooseFolder();

    QCheckBox* on_;
    QLineEdit* folder_;
    QPushButton* browse_;
    QSpinBox* rollover_;
    QCheckBox* raw_;
};
