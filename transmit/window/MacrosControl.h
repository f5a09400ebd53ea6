#pragma once

#include <QObject>
#include <QTimer>

class SendActions;
struct MainControls;

// The five macros: names with the grey "TEXT" placeholder, contents, and the
// send buttons that send a content on port 1 like the send line.
class MacrosControl : public QObject {
    Q_OBJECT
public:
    static constexpr int kCount = 5;
    static constexpr int kInitialCheckInterval = 500;

    MacrosControl(MainControls& controls, SendActions& send);

    // The deferred start lengthens the placeholder check to its running interval.
    void setPlaceholderCheckInterval(int ms) { Timer2.setInterval(ms); }
    const QTimer& placeholderTimer() const { return Timer2; }

    void sendMacro(int i);

private:
    void nameClicked(int i);
    void armPlaceholderCheck();
    void Timer2_Timer();

    MainControls& c_;
    SendActions& send_;
    QTimer Timer2;
};
