#include "app/MainForm.h"

#include "app/MainFormBuilder.h"
#include "app/MainLayoutApply.h"
#include "app/SettingsRestore.h"
#include "serial/SerialPort.h"
#include "serial/window/PortConnection.h"
#include "serial/window/SerialChannels.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QPalette>

MainForm::MainForm(const QString& programFolder, const PortFactory& makePort, QWidget* parent)
    : QWidget(parent), programFolder_(programFolder),
      settings_(QDir(programFolder).filePath(QStringLiteral("config.ini"))),
      log_(QDir(programFolder).filePath(QStringLiteral("ErrorLog.txt"))) {
    setWindowTitle(QStringLiteral("Varnolt"));
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    MSComm1_ = makePort(1);
    MSComm2_ = makePort(2);
    ui_ = buildMainControls(this);
    ctx_ = std::make_unique<WindowContext>(
        WindowContext{*this, *ui_, *MSComm1_, *MSComm2_, settings_, log_, state_, programFolder_});
    areas_.build(*ctx_);

    loadStep();

    // The deferred start runs once, about 100 ms after the window appears.
    Timer6.setInterval(100);
    connect(&Timer6, &QTimer::timeout, this, &MainForm::Timer6_Timer);
    Timer6.start();
}

MainForm::~MainForm() = default;

void MainForm::loadStep() {
    storedGeometry_ = WindowGeometry::load(settings_);
    frameFit_.setTarget(WindowGeometry::toPixels(storedGeometry_, *this));
    SettingsRestore::restAfterLoad(*ctx_, areas_.serialChannels->modemLines(), *areas_.displayMode);
}

void MainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    frameFit_.start();
}

TwipsRect MainForm::geometryToStore() const {
    // Until the frame is fitted the window shows a passing size; the asked one
    // is what it is about to show.
    if (frameFit_.pending())
        return storedGeometry_;
    // A Wayland client cannot learn where its window is.
    const bool positionKnown =
        !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return WindowGeometry::current(*this, storedGeometry_, positionKnown);
}

void MainForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    MainLayoutApply::run(*this, *ui_);
}

void MainForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Restoring from minimized lays the panels out again.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        MainLayoutApply::run(*this, *ui_);
}

void MainForm::Timer6_Timer() {
    Timer6.stop();
    if (deferredStartDone_ || closed_)
        return;
    deferredStartDone_ = true;
    SettingsRestore::restoreSequence(areas_);
    Q_EMIT started();
}

void MainForm::closeEvent(QCloseEvent* event) {
    closingStep();
    event->accept();
}

void MainForm::closingStep() {
    if (closed_)
        return;
    closed_ = true;
    Timer6.stop();
    const TwipsRect outer = geometryToStore();
    frameFit_.stop();
    // A port waiting for its lost device stops waiting, and an opening that
    // waits on the network is called off, so that nothing is written after
    // the close.
    for (PortConnection* connection :
         {&areas_.serialChannels->connection1(), &areas_.serialChannels->connection2()}) {
        connection->endWaiting();
        connection->cancelOpening();
    }
    if (MSComm1_->portOpen())
        MSComm1_->setPortOpen(false);
    if (MSComm2_->portOpen())
        MSComm2_->setPortOpen(false);
    // Before the deferred start the controls hold nothing of the stored
    // settings; saving them would wipe what the user had.
    if (deferredStartDone_)
        SettingsRestore::saveAtClose(*ctx_, areas_, outer);
    else
        WindowGeometry::save(settings_, outer);
}
