// Shows every custom control in each of its looks, for checking by eye.
//   controls_gallery [--inactive] [--shot file.png [--zoom n]]
// --inactive activates another window first, so the controls show their
// inactive colours; --shot saves a picture of the gallery, n times enlarged
// without smoothing, and quits.
#include "controls/widgets/ButSam.h"
#include "controls/widgets/ColorEntryField.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/EntryField.h"
#include "controls/widgets/PastePictures.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

// Builds a mouse event at a widget-local point and delivers it synchronously. A move carries no
// button; any other type carries the left button as both the changed button and the held buttons.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Every list gets the same three port names with the first selected, so the Com_bo cells differ
// only in their look.
Com_bo* portList(QWidget* parent) {
    auto* list = new Com_bo(parent);
    for (const char* port : {"COM1", "COM2", "COM10"})
        list->AddItem(QString::fromLatin1(port));
    list->setListIndex(0);
    list->setFixedWidth(90);
    return list;
}

// Makes a 93 by 19 ButSam with the given caption, back colour and highlight colour; callers that
// need another size change it afterwards.
ButSam* button(QWidget* parent, const QString& caption, const QColor& back,
               const QColor& highlight) {
    auto* b = new ButSam(parent);
    b->setFixedSize(93, 19);
    b->setCaption(caption);
    b->setBackColor(back);
    b->setHighlightColor(highlight);
    return b;
}

// A 22 by 19 button that shows only the paste picture, with a disabled picture and a tooltip. The
// negative offsets shift the picture up and to the left.
ButSam* pasteButton(QWidget* parent) {
    auto* b = new ButSam(parent);
    b->setFixedSize(22, 19);
    b->setBackColor(Qt::white);
    b->setPicture(pastePicture());
    b->setPictureDisabled(pastePictureDisabled());
    b->setPictureOffsetX(-15);
    b->setPictureOffsetY(-9);
    b->setToolTipText(QStringLiteral("Вставить из буфера обмена"));
    return b;
}

// Makes a 60 by 24 skin: a rounded rectangle in the given colour with a darker outline, on blue
// (0, 0, 255). That blue is the colour the ButSam tests use as the key, whose pixels the skin form
// leaves out of the button's shape.
QImage roundSkin(const QColor& colour) {
    QImage skin(60, 24, QImage::Format_RGB32);
    skin.fill(QColor(0, 0, 255));
    QPainter painter(&skin);
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    // A 59 by 23 rectangle drawn with a one-pixel pen fills the image to its last column and row,
    // so the outline stays inside the 60 by 24 image.
    painter.drawRoundedRect(QRect(0, 0, 59, 23), 10, 10);
    return skin;
}

class Gallery : public QWidget {
public:
    // Builds one labelled group per call of addRow. Controls whose look needs focus or a pointer
    // are kept in members, and buttons that must be painted in a given state go into m_stateLooks;
    // applyPointerLooks uses both once the window is shown.
    Gallery() {
        setWindowTitle(QStringLiteral("Controls"));
        setAutoFillBackground(true);
        auto* grid = new QGridLayout(this);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(8);
        int row = 0;
        // Each group takes two grid rows: small grey captions on row * 2 and, below them on row *
        // 2 + 1, the group title in column 0 with the controls from column 1 on. row counts
        // groups, so the next call takes the next two grid rows.
        auto addRow = [&](const QString& title, const QList<QPair<QString, QWidget*>>& cells) {
            grid->addWidget(new QLabel(title, this), row * 2 + 1, 0);
            int column = 1;
            for (const auto& [caption, widget] : cells) {
                auto* label = new QLabel(caption, this);
                label->setStyleSheet(QStringLiteral("color: #666; font-size: 9px"));
                grid->addWidget(label, row * 2, column);
                grid->addWidget(widget, row * 2 + 1, column, Qt::AlignLeft | Qt::AlignVCenter);
                ++column;
            }
            ++row;
        };

        auto* listNormal = portList(this);
        auto* listFocused = portList(this);
        auto* listHover = portList(this);
        auto* listPressed = portList(this);
        auto* listDisabled = portList(this);
        listDisabled->setEnabled(false);
        listDisabled->EnCombo();
        addRow(QStringLiteral("Com_bo"), {{QStringLiteral("normal"), listNormal},
                                          {QStringLiteral("focus"), listFocused},
                                          {QStringLiteral("face hover"), listHover},
                                          {QStringLiteral("face pressed"), listPressed},
                                          {QStringLiteral("disabled"), listDisabled}});
        // These three lists get their looks later from focus and synthetic mouse events, not from
        // painting.
        m_focusList = listFocused;
        m_hoverList = listHover;
        m_pressedList = listPressed;

        auto* field = new EntryField(this);
        field->setFixedWidth(110);
        field->setText(QStringLiteral("01 03 00 0A"));
        auto* fieldDisabled = new EntryField(this);
        fieldDisabled->setFixedWidth(110);
        fieldDisabled->setText(QStringLiteral("AT+RST"));
        fieldDisabled->setEnabled(false);
        auto* name = new ColorEntryField(this);
        name->setFixedWidth(80);
        name->setText(QStringLiteral("TEXT"));
        name->setForeColor(QColor(128, 128, 128));
        auto* named = new ColorEntryField(this);
        named->setFixedWidth(80);
        named->setText(QStringLiteral("Сброс"));
        addRow(QStringLiteral("Fields"), {{QStringLiteral("EntryField"), field},
                                          {QStringLiteral("disabled"), fieldDisabled},
                                          {QStringLiteral("Color, grey"), name},
                                          {QStringLiteral("Color, black"), named}});

        const QColor blue(0, 0, 255);
        auto* up = button(this, QStringLiteral("Подключить"), Qt::white, blue);
        auto* over = button(this, QStringLiteral("Подключить"), Qt::white, blue);
        // Each entry pairs a button with the state applyPointerLooks paints on it; the plain up
        // button needs no entry because it already shows Up.
        m_stateLooks.append({over, ButSam::Over});
        auto* down = button(this, QStringLiteral("Подключить"), Qt::white, blue);
        // This button is made Down later by real mouse events rather than painted, so it keeps its
        // pressed look as it would under a pointer.
        m_downButton = down;
        auto* disabled = button(this, QStringLiteral("&Отправить"), Qt::white, blue);
        disabled->setEnabled(false);
        auto* focused = button(this, QStringLiteral("Сохранить"), Qt::white, QColor(128, 0, 128));
        // The ButSam tests show the focus rectangle only when focus is allowed; this button is
        // also marked as default and painted Over later.
        focused->setAllowFocus(true);
        focused->setDefaultMarked(true);
        m_stateLooks.append({focused, ButSam::Over});
        addRow(QStringLiteral("ButSam"), {{QStringLiteral("up"), up},
                                          {QStringLiteral("over"), over},
                                          {QStringLiteral("down"), down},
                                          {QStringLiteral("disabled"), disabled},
                                          {QStringLiteral("over + focus"), focused}});

        auto* macro = button(this, QStringLiteral("M1"), QColor(224, 224, 224), blue);
        macro->setFixedSize(40, 19);
        // A doubled ampersand shows as one literal '&' and sets no access key, as the
        // accessKeyParsing rows expect.
        auto* latched = button(this, QStringLiteral("&&Scan"), Qt::white, QColor(255, 0, 0));
        latched->setButtonStyle(ButSam::ToggleStyle);
        // In toggle style, value 0 is the latched position, which the ButSam tests expect to show
        // Down with the hover frame.
        latched->setButtonValue(0);
        auto* paste = pasteButton(this);
        auto* pasteDisabled = pasteButton(this);
        pasteDisabled->setEnabled(false);
        auto* pasteHighlight = pasteButton(this);
        // With highlight picture on, the ButSam tests expect the picture's non-white pixels to be
        // drawn in the highlight colour when Over.
        pasteHighlight->setHighlightPicture(true);
        pasteHighlight->setHighlightColor(QColor(128, 0, 128));
        m_stateLooks.append({pasteHighlight, ButSam::Over});
        addRow(QStringLiteral("ButSam"), {{QStringLiteral("macro"), macro},
                                          {QStringLiteral("toggle latched"), latched},
                                          {QStringLiteral("paste"), paste},
                                          {QStringLiteral("paste disabled"), pasteDisabled},
                                          {QStringLiteral("paste silhouette"), pasteHighlight}});

        auto* withPicture = button(this, QStringLiteral("Вставить"), Qt::white, blue);
        withPicture->setFixedSize(93, 24);
        withPicture->setPicture(pastePicture());
        withPicture->setPictureOffsetX(-12);
        withPicture->setPictureOffsetY(-3);
        QList<QPair<QString, QWidget*>> skins{{QStringLiteral("picture + caption"), withPicture}};
        // One skinned button is made for each of the three states, and each is recorded in
        // m_stateLooks with the state it must show.
        for (int state : {int(ButSam::Up), int(ButSam::Over), int(ButSam::Down)}) {
            auto* skin = new ButSam(this);
            skin->setFixedSize(60, 24);
            skin->setCaption(QStringLiteral("OK"));
            skin->setForeColor(Qt::white);
            skin->setHighlightColor(Qt::yellow);
            skin->setSkinUp(roundSkin(QColor(40, 110, 190)));
            skin->setSkinOver(roundSkin(QColor(70, 150, 230)));
            skin->setSkinDown(roundSkin(QColor(20, 70, 140)));
            // The form is set after the skins. The ButSam tests expect SkinForm to size and shape
            // the button from the Up skin, and to keep the plain frame when no Up skin is set.
            skin->setButtonForm(ButSam::SkinForm);
            m_stateLooks.append({skin, state});
            // The caption under each skin names its state: up, over or down.
            skins.append({QStringLiteral("skin %1").arg(state == ButSam::Up     ? "up"
                                                        : state == ButSam::Over ? "over"
                                                                                : "down"),
                          skin});
        }
        addRow(QStringLiteral("ButSam"), skins);

        // The window colour is set through the palette, and the setAutoFillBackground call at the
        // top of the constructor makes it actually painted.
        QPalette background = palette();
        background.setColor(QPalette::Window, QColor(236, 233, 216));
        setPalette(background);
    }

    // Looks that need a pointer or the focus are set once the window is shown.
    void applyPointerLooks() {
        // After the layout has sized the buttons, since a resize redraws them Up.
        for (const auto& [b, state] : m_stateLooks)
            b->PaintState(state);
        // The focus list gets focus here, after the window is shown.
        m_focusList->setFocus();
        // The point is 7 pixels in from the right edge and 9 down, near the right end of the list
        // face. Both lists are 90 wide, so it is (83, 9) for each.
        const QPoint face(m_hoverList->width() - 7, 9);
        sendMouse(m_hoverList, QEvent::MouseMove, face);
        sendMouse(m_pressedList, QEvent::MouseButtonPress, face);
        // Pressed with the pointer on the button.
        sendMouse(m_downButton, QEvent::MouseMove, QPoint(5, 5));
        // Two moves are sent because a ButSam turns Over only from the second movement inside it;
        // the press after them then makes it Down.
        sendMouse(m_downButton, QEvent::MouseMove, QPoint(6, 5));
        sendMouse(m_downButton, QEvent::MouseButtonPress, QPoint(6, 5));
    }

private:
    Com_bo* m_focusList = nullptr;
    Com_bo* m_hoverList = nullptr;
    Com_bo* m_pressedList = nullptr;
    ButSam* m_downButton = nullptr;
    // Buttons paired with the ButSam state, kept as an int, that applyPointerLooks paints on them.
    QList<QPair<ButSam*, int>> m_stateLooks;
};

} // namespace

// --shot and --zoom each take the argument after them. With the value missing there is no shot and
// the zoom is 1.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const qsizetype shotAt = arguments.indexOf(QStringLiteral("--shot"));
    const QString shot =
        shotAt >= 0 && shotAt + 1 < arguments.size() ? arguments.at(shotAt + 1) : QString();
    const qsizetype zoomAt = arguments.indexOf(QStringLiteral("--zoom"));
    // toInt returns 0 for text that is not a number, and qBound then raises that to 1; large
    // values are held at 8.
    const int zoom = zoomAt >= 0 && zoomAt + 1 < arguments.size()
                         ? qBound(1, arguments.at(zoomAt + 1).toInt(), 8)
                         : 1;
    Gallery gallery;
    gallery.show();
    // The gallery is activated first so that, with --inactive, the other window can take
    // activation from it afterwards.
    gallery.activateWindow();
    QWidget other;
    if (arguments.contains(QStringLiteral("--inactive"))) {
        other.setWindowTitle(QStringLiteral("Another window"));
        other.resize(120, 40);
        other.show();
        // The other window is activated 50 ms later, after the gallery's own activation, so the
        // gallery ends up inactive.
        QTimer::singleShot(50, &other, [&other] { other.activateWindow(); });
    }
    // The looks are applied at 100 ms, once the window is shown and laid out, because a resize
    // would redraw the buttons Up.
    QTimer::singleShot(100, &gallery, [&gallery] { gallery.applyPointerLooks(); });
    if (!shot.isEmpty()) {
        // The shot is taken at 300 ms, after both earlier timers. Capturing shot by reference
        // works because main does not return before app.exec() does.
        QTimer::singleShot(300, &gallery, [&gallery, &shot, zoom] {
            const QImage image = gallery.grab().toImage();
            // scaled with its default mode does no smoothing, so each pixel becomes a zoom by zoom
            // block. A failed save exits with 1, a good one with 0.
            const bool saved = image.scaled(image.size() * zoom).save(shot);
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
