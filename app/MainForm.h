#pragma once

#include "app/FrameFit.h"
#include "app/MainControls.h"
#include "app/WindowAreas.h"
#include "app/WindowContext.h"
#include "app/WindowGeometry.h"
#include "app/WindowState.h"
#include "errorlog/ErrorLog.h"
#include "settings/SettingsFile.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class SerialPort;

// The program's one window. Creating it runs the load step, the first tick of
// Timer6 runs the deferred start once, and closing it runs the closing step,
// which is never refused.
class MainForm : public QWidget {
    Q_OBJECT
public:
    // Makes the serial port for port 1 or 2; tests give fakes.
    using PortFactory = std::function<std::unique_ptr<SerialPort>(int portIndex)>;

    explicit MainForm(const QString& programFolder, const PortFactory& makePort,
                      QWidget* parent = nullptr);
    ~MainForm() override;

    SerialPort& MSComm1() { return *MSComm1_; }
    SerialPort& MSComm2() { return *MSComm2_; }
    const SettingsFile& settings() const { return settings_; }
    QString programFolder() const { return programFolder_; }
    bool deferredStartDone() const { return deferredStartDone_; }
    MainControls& controls() { return *ui_; }
    WindowState& state() { return state_; }
    WindowAreas& areas() { return areas_; }
    WindowContext& context() { return *ctx_; }

Q_SIGNALS:
    // Emitted once the deferred start has run.
    void started();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void loadStep();
    void Timer6_Timer();
    void closingStep();
    TwipsRect geometryToStore() const;

    QString programFolder_;
    SettingsFile settings_;
    ErrorLog log_;
    std::unique_ptr<SerialPort> MSComm1_;
    std::unique_ptr<SerialPort> MSComm2_;
    std::unique_ptr<MainControls> ui_;
    WindowState state_;
    std::unique_ptr<WindowContext> ctx_;
    WindowAreas areas_;
    QTimer Timer6;
    TwipsRect storedGeometry_;
    FrameFit frameFit_{*this};
    bool deferredStartDone_ = false;
    bool closed_ = false;
};
