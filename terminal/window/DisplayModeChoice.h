#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

struct WindowContext;

// The HEX / ASCII choice of each port (params, params2) and the port-1 mode
// badge pct_outs, which Timer5 hides 3 s after it was first shown.
class DisplayModeChoice : public QObject {
    Q_OBJECT
public:
    static constexpr int kBadgeShownMs = 3000;

    explicit DisplayModeChoice(WindowContext& ctx, QObject* parent = nullptr);

    // Closes port 1, pauses and opens it again: the connection area's reconnect.
    void setReconnectPort1(std::function<void()> reconnect);

    // Shows the badge; a running Timer5 keeps its 3 s.
    void showBadge();
    const QTimer& timer5() const { return Timer5; }

private:
    void params_Click(int index);
    void params2_Click(int index);
    void Timer5_Timer();

    WindowContext& ctx_;
    QTimer Timer5;
    std::function<void()> reconnectPort1_;
};
