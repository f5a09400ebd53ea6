#pragma once

#include <QRect>
#include <QScrollBar>
#include <QStyleOptionSlider>

// A terminal's scroll bar. Its range grows with every row received, while its
// handle mostly stays where it is: it is painted again only when the handle
// or the arrows' states change.
class TerminalScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit TerminalScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Paints of this bar so far.
    int paints() const { return paints_; }

    // Range and value changes made while a Batch lives are compared with the
    // painted look once, when it ends, instead of in a queued call. Any other
    // bar is left as it is.
    class Batch {
    public:
        explicit Batch(QScrollBar* bar) : bar_(qobject_cast<TerminalScrollBar*>(bar)) {
            if (bar_)
                ++bar_->batches_;
        }
        ~Batch() {
            if (bar_)
                bar_->endBatch();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        TerminalScrollBar* bar_;
    };

protected:
    bool event(QEvent* event) override;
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
    void checkLook();
    void endBatch();

    // The style's option of the last look, made in full at each paint.
    mutable QStyleOptionSlider option_;
    mutable bool optionMade_ = false;
    Look shown_;
    bool painted_ = false;
    bool lookCheckPending_ = false;
    int batches_ = 0;
    bool changedInBatch_ = false;
    int paints_ = 0;
};
