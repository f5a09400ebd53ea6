#pragma once

#include "serial/widgets/LineSection.h"
#include "serial/window/PortOptionsMarks.h"
#include "serial/window/PortPanel.h"
#include "settings/SettingKeys.h"
#include "settings/StepTable.h"

#include <QKeySequence>
#include <QObject>

class ErrorLog;
class LineOptions;
class PortConnection;
class PortOptionsDialog;
class SettingsFile;

// The options dialog of one port and its line section: opened by a right
// click on the port's heading or its speed, data-bits and stop-bits frames,
// and by the port's shortcut. What the line section sets is stored under keys
// of its own, shown on the panel and used from the next opening of the port
// (at once on an open port, which reconnects).
class PortOptions : public QObject {
    Q_OBJECT
public:
    struct Controls {
        int portNumber;
        QWidget* window; // parent of the dialog, scope of the shortcut
        PortOptionsMarks marks;
    };
    struct StoredKeys {
        SettingKey speed;
        SettingKey parity;
        SettingKey flow;
    };

    PortOptions(const Controls& controls, const StoredKeys& keys, const PortPanel& panel,
                const SettingsFile& settings, const ErrorLog& log, PortConnection& connection,
                LineOptions& lineOptions, QObject* parent = nullptr);
    ~PortOptions() override;

    static QKeySequence shortcut(int portNumber);

    // Further sections go below the line section.
    PortOptionsDialog& dialog() { return *dialog_; }
    LineSection& lineSection() { return *lineSection_; }

    // Loads the sections and shows the dialog.
    void open();

    void addRestoreSteps(RestoreTable& table);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LineSection::Choice inForce() const;
    void applyChoice(const LineSection::Choice& choice);
    void checkSpeedTaken();
    void restore();

    Controls c_;
    StoredKeys keys_;
    PortPanel panel_;
    const SettingsFile& settings_;
    const ErrorLog& log_;
    PortConnection& connection_;
    PortOptionsDialog* dialog_;
    LineSection* lineSection_;
};
