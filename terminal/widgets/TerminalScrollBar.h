#pragma once

#include <QRect>
#include <QScrollBar>

// A terminal's scroll bar. Its range grows with every row received, while its
// handle mostly stays where it is: it is painted again only when the handle
// or the arrows' states change.
class TerminalScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit TerminalScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Paints of this bar so far.
    int paints() const { return paints_; }

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Look {
        QRect handle;
        bool atStart = false;
        bool atEnd = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const;

    Look shown_;
    bool painted_ = false;
    bool lookCheckPending_ = false;
    int paints_ = 0;
};
