/*
 * Builds the black axis strip with yellow captions and places the canvas beside it, passing values
 * and width changes on to the canvas.
 */
#include "analysis/widgets/MiniGraphPanel.h"

#include "analysis/widgets/GraphCanvas.h"
#include "controls/widgets/Background.h"

#include <QLabel>

MiniGraphPanel::MiniGraphPanel(QWidget* parent)
    : QWidget(parent), Picture12(new QWidget(this)), Picture13(new GraphCanvas(this)) {
    Background::fillPanel(this, Qt::white);
    setFixedHeight(panelHeight);

    Background::fillPanel(Picture12, Qt::black);
    Picture12->setGeometry(0, 0, axisWidth, panelHeight);

    static const char* const captions[] = {"300", "200", "100", "0", "-100", "-200", "-300"};
    for (int i = 0; i < int(Label1.size()); ++i) {
        QLabel* label = new QLabel(QString::fromLatin1(captions[i]), Picture12);
        label->setAlignment(Qt::AlignCenter);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::yellow);
        label->setPalette(pal);
        // Centred on the heights of the grid rows 8, 48, ... 248 of the canvas.
        const int height = label->sizeHint().height();
        // Caption i is centred at 8 + 40 i, so "0" (i = 3) lands on 128, the canvas's red zero
        // row.
        label->setGeometry(0, 8 + 40 * i - height / 2, axisWidth, height);
        Label1[i] = label;
    }

    Picture13->move(axisWidth, 0);
    // The canvas starts at its size hint, 2010 by 260, taller than the 137-pixel panel, which
    // shows only its top part.
    Picture13->resize(Picture13->sizeHint());
}

void MiniGraphPanel::drawValue(int graph, qint16 value) {
    Picture13->drawValue(graph, value);
}

void MiniGraphPanel::setCanvasWidth(int pixels) {
    // A negative width is treated as zero; the height stays the canvas's fixed 260.
    Picture13->resize(qMax(0, pixels), GraphCanvas::canvasHeight);
}
