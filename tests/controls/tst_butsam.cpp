// Mouse input goes through the window, as a real pointer's would: enter and
// leave, pointer capture and the shape of a skinned button all take part.
#define QTEST_QPA_MOUSE_HANDLING

#include "controls/widgets/ButSam.h"
#include "controls/widgets/ButSamLayout.h"
#include "controls/widgets/CaptionText.h"
#include "controls/widgets/PastePictures.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The colour the tests expect a plain button's face to be drawn in; inkBox treats every other
// colour as ink.
const QColor Face(222, 217, 204);
// The key colour. Its pixels are not drawn from a picture and are cut out of a skinned button's
// shape, as keyColouredPixelsNotDrawn and skinShapesButton check.
const QColor Key(0, 0, 255);

// Paints the widget and its children into an image of the widget's size, without grabbing the
// screen.
QImage render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// Bounding box of every pixel that is not the button's face colour, inside the hover frame.
QRect inkBox(const QImage& image, const QColor& background) {
    QRect box;
    // Starting from a null QRect and uniting one-pixel rectangles gives an empty box when there is
    // no ink. The outermost row and column on each side are skipped, which leaves the hover frame
    // out.
    for (int y = 1; y < image.height() - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x)
            if (image.pixelColor(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Returns at the first pixel that passes the test, scanning row by row; it returns false only
// after every pixel has been checked.
bool hasPixel(const QImage& image, const std::function<bool(QColor)>& test) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixelColor(x, y)))
                return true;
    return false;
}

QImage filled(QSize size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TestButSam : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs init before and cleanup after every test function, so each test starts with a
    // new window and a button that the pointer is outside.
    void init();
    void cleanup();

    void overOnlyFromSecondMovement();
    void enterAndExitReportedOnce();
    void pressAndReleaseClicks();
    void dragOutReturnsToUpWithoutClick();
    void rightButtonLeavesLook();
    void toggleFlips_data();
    void toggleFlips();
    void accessKeyParsing_data();
    void accessKeyParsing();
    void accessKeyClicks();
    void captionHighlightAndPressedShift();
    void disabledLook();
    void picturePlacement_data();
    void picturePlacement();
    void pictureFollowsButton();
    void keyColouredPixelsNotDrawn();
    void highlightSilhouette();
    void focusRectangleOnlyWhenAllowed();
    void buttonValueZeroShowsHoverFrame();
    void skinShapesButton();
    void skinFallsBackToFrameWithoutSkinUp();
    void pastePicturesLoad();

private:
    // The QPA mouse functions take window positions, so button-local points are mapped into the
    // window first.
    QPoint inWindow(QPoint local) const { return m_button->mapTo(m_window, local); }
    void moveTo(QPoint local) { QTest::mouseMove(m_window->windowHandle(), inWindow(local)); }
    // The point (2, 2) lies left of and above the button at (40, 30), so this move is outside the
    // button but still inside the window.
    void moveOutside() { QTest::mouseMove(m_window->windowHandle(), QPoint(2, 2)); }

    // Both are owned per test: cleanup deletes the window, and the button goes with it as its
    // child.
    QWidget* m_window = nullptr;
    ButSam* m_button = nullptr;
};

void TestButSam::init() {
    m_window = new QWidget;
    m_window->resize(200, 100);
    m_button = new ButSam(m_window);
    m_button->setGeometry(40, 30, 90, 24);
    m_button->setCaption(QStringLiteral("Send"));
    m_button->setHighlightColor(QColor(0, 0, 255));
    m_window->show();
    // Mouse events are sent only after the window is exposed, so they reach a real native window.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // With the pointer starting outside, the first moveTo in each test is an entry into the
    // button.
    moveOutside();
}

void TestButSam::cleanup() {
    delete m_window;
    m_window = nullptr;
}

void TestButSam::overOnlyFromSecondMovement() {
    moveTo({10, 10});
    // The first movement inside only enters the button; it stays Up without the hover frame until
    // the next movement.
    QCOMPARE(m_button->CurrentState(), int(ButSam::Up));
    QVERIFY(!m_button->HoverFrameShown());
    moveTo({12, 10});
    QCOMPARE(m_button->CurrentState(), int(ButSam::Over));
    QVERIFY(m_button->HoverFrameShown());
    // Once Over, the top-left pixel carries the hover frame colour.
    QCOMPARE(render(*m_button).pixelColor(0, 0), ButSam::HoverFrameColour);
}

void TestButSam::enterAndExitReportedOnce() {
    QSignalSpy enters(m_button, &ButSam::MouseEnter);
    QSignalSpy exits(m_button, &ButSam::MouseExit);
    // Seven moves inside, at x = 5 to 35, must report one entry and no exit.
    for (int x = 5; x < 40; x += 5)
        moveTo({x, 10});
    QCOMPARE(enters.count(), 1);
    QCOMPARE(exits.count(), 0);
    moveOutside();
    // A further move outside after leaving must not report a second exit.
    QTest::mouseMove(m_window->windowHandle(), QPoint(4, 4));
    QCOMPARE(exits.count(), 1);
    QCOMPARE(m_button->CurrentState(), int(ButSam::Up));
    moveTo({10, 10});
    moveTo({11, 10});
    // Coming back counts as a new entry.
    QCOMPARE(enters.count(), 2);
}

void TestButSam::pressAndReleaseClicks() {
    QSignalSpy clicks(m_button, &ButSam::Click);
    moveTo({10, 10});
    moveTo({11, 10});
    QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, inWindow({11, 10}));
    // Pressing the left button inside makes the button Down at once, and the release below gives
    // Up and exactly one Click.
    QCOMPARE(m_button->CurrentState(), int(ButSam::Down));
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, inWindow({11, 10}));
    QCOMPARE(m_button->CurrentState(), int(ButSam::Up));
    QCOMPARE(clicks.count(), 1);
}

void TestButSam::dragOutReturnsToUpWithoutClick() {
    QSignalSpy clicks(m_button, &ButSam::Click);
    QSignalSpy exits(m_button, &ButSam::MouseExit);
    moveTo({10, 10});
    moveTo({11, 10});
    QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, inWindow({11, 10}));
    // Dragging out with the button held gives Up and one exit, and the press is not cancelled.
    moveTo({-20, 10});
    QCOMPARE(exits.count(), 1);
    QCOMPARE(m_button->CurrentState(), int(ButSam::Up));
    // Back inside with the button still held: Down again from the second movement.
    moveTo({10, 10});
    // On coming back with the button held, the first movement leaves the button Up; the second one
    // makes it Down again.
    QCOMPARE(m_button->CurrentState(), int(ButSam::Up));
    moveTo({11, 10});
    QCOMPARE(m_button->CurrentState(), int(ButSam::Down));
    moveTo({-20, 10});
    // Releasing outside after leaving gives Up and no Click.
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, inWindow({-20, 10}));
    QCOMPARE(m_button->CurrentState(), int(ButSam::Up));
    QCOMPARE(clicks.count(), 0);
}

void TestButSam::rightButtonLeavesLook() {
    QSignalSpy downs(m_button, &ButSam::MouseDown);
    QSignalSpy ups(m_button, &ButSam::MouseUp);
    QSignalSpy clicks(m_button, &ButSam::Click);
    moveTo({10, 10});
    moveTo({11, 10});
    const QImage before = render(*m_button);
    // A right press keeps the Over look and does not go Down. MouseDown and MouseUp are still
    // reported, MouseDown with 2 as its first argument, and no Click follows.
    QTest::mousePress(m_window->windowHandle(), Qt::RightButton, {}, inWindow({11, 10}));
    QCOMPARE(m_button->CurrentState(), int(ButSam::Over));
    QTest::mouseRelease(m_window->windowHandle(), Qt::RightButton, {}, inWindow({11, 10}));
    QCOMPARE(render(*m_button), before);
    QCOMPARE(downs.count(), 1);
    QCOMPARE(downs.at(0).at(0).toInt(), 2);
    QCOMPARE(ups.count(), 1);
    QCOMPARE(clicks.count(), 0);
}

void TestButSam::toggleFlips_data() {
    QTest::addColumn<bool>("releaseOutside");
    QTest::newRow("released over the button") << false;
    QTest::newRow("released outside") << true;
}

void TestButSam::toggleFlips() {
    QFETCH(bool, releaseOutside);
    m_button->setButtonStyle(ButSam::ToggleStyle);
    QSignalSpy clicks(m_button, &ButSam::Click);
    // Three presses must give the values 0, 1, 0, so each press flips the value whether the
    // release is over the button or outside it. Click is counted only for releases over the
    // button.
    for (int expected : {0, 1, 0}) {
        moveTo({10, 10});
        moveTo({11, 10});
        QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, inWindow({11, 10}));
        const QPoint release = releaseOutside ? QPoint(-20, 10) : QPoint(11, 10);
        moveTo(release);
        QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, inWindow(release));
        QCOMPARE(m_button->ButtonValue(), expected);
        // The pointer is moved away before the state is read, so what is checked is the look of
        // the value alone.
        moveTo({-20, 10});
        // Latched stays Down after the pointer has gone; released is Up.
        QCOMPARE(m_button->CurrentState(), expected == 0 ? int(ButSam::Down) : int(ButSam::Up));
    }
    QCOMPARE(clicks.count(), releaseOutside ? 0 : 3);
}

void TestButSam::accessKeyParsing_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("key"); // "none" when the previous key stays
    QTest::addColumn<QString>("shown");
    // "&&" is a literal ampersand and marks nothing, so the first single '&' marks E; the shown
    // text keeps one '&' for the doubled pair and drops the marker.
    QTest::newRow("doubled first") << "&&Save &Exit"
                                   << "E"
                                   << "&Save Exit";
    QTest::newRow("plain") << "Send"
                           << "none"
                           << "Send";
    QTest::newRow("only doubled") << "A&&B"
                                  << "none"
                                  << "A&B";
    // A trailing '&' marks nothing after it, so the found key is the null QChar, which is not the
    // same as 'none'.
    QTest::newRow("trailing") << "Go&"
                              << ""
                              << "Go";
    // Only the first marker counts, and every single '&' is dropped from the shown text.
    QTest::newRow("first wins") << "&One &Two"
                                << "O"
                                << "One Two";
}

void TestButSam::accessKeyParsing() {
    QFETCH(QString, caption);
    QFETCH(QString, key);
    QFETCH(QString, shown);
    const std::optional<QChar> found = captionAccessKey(caption);
    // "none" means no key is returned at all; otherwise the returned key must match, and '?'
    // stands in for a missing one so the comparison fails.
    if (key == QLatin1String("none"))
        QVERIFY(!found.has_value());
    else
        QCOMPARE(found.value_or(QChar(u'?')), key.isEmpty() ? QChar() : key.at(0));
    QCOMPARE(captionShownText(caption), shown);
}

void TestButSam::accessKeyClicks() {
    // Alt shortcuts reach the button only in an active window, so the test waits for activation
    // first.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QSignalSpy clicks(m_button, &ButSam::Click);
    m_button->setCaption(QStringLiteral("&&Save &Exit"));
    QCOMPARE(m_button->AccessKey(), QChar(u'E'));
    m_button->setCaption(QStringLiteral("Plain"));
    // A caption without a marker leaves the previous access key in place, so Alt+E still clicks
    // the button.
    QCOMPARE(m_button->AccessKey(), QChar(u'E'));
    QTest::keyClick(m_window, Qt::Key_E, Qt::AltModifier);
    QCOMPARE(clicks.count(), 1);
    // Plain keys neither click nor change the look.
    m_button->setFocus();
    // Space and Return on the focused button must not click it.
    QTest::keyClick(m_button, Qt::Key_Space);
    QTest::keyClick(m_button, Qt::Key_Return);
    QCOMPARE(clicks.count(), 1);
    m_button->setEnabled(false);
    // A disabled button ignores its access key.
    QTest::keyClick(m_window, Qt::Key_E, Qt::AltModifier);
    QCOMPARE(clicks.count(), 1);
}

void TestButSam::captionHighlightAndPressedShift() {
    // The caption's ink box in the Up look is the reference position for the Over and pressed
    // looks.
    const QRect up = inkBox(render(*m_button), Face);
    QVERIFY(!up.isEmpty());
    // Some pixel with channel sum below 150 shows that the Up caption is drawn in a dark text
    // colour.
    QVERIFY(
        hasPixel(render(*m_button), [](QColor c) { return c.red() + c.green() + c.blue() < 150; }));
    moveTo({10, 10});
    moveTo({11, 10});
    const QImage over = render(*m_button);
    // Over draws the caption in the blue highlight colour without moving it.
    QVERIFY(hasPixel(over, [](QColor c) { return c.blue() > 200 && c.red() < 120; }));
    QCOMPARE(inkBox(over, Face), up);
    QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, inWindow({11, 10}));
    // Pressed shifts the caption one pixel right and one pixel down.
    QCOMPARE(inkBox(render(*m_button), Face), up.translated(1, 1));
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, inWindow({11, 10}));
}

void TestButSam::disabledLook() {
    m_button->setPicture(filled({8, 8}, Qt::red));
    m_button->setPictureDisabled(filled({8, 8}, Qt::green));
    m_button->setEnabled(false);
    const QImage image = render(*m_button);
    // A disabled button draws the green disabled picture at PictureRect, and nothing from the red
    // normal picture.
    QCOMPARE(image.pixelColor(m_button->PictureRect().center()), QColor(Qt::green));
    QVERIFY(!hasPixel(image, [](QColor c) { return c == Qt::red; }));
    // Embossed caption: grey text over a white relief, nothing in the text colour.
    QVERIFY(hasPixel(image, [](QColor c) { return c == QColor(128, 128, 128); }));
    QVERIFY(hasPixel(image, [](QColor c) { return c == QColor(Qt::white); }));
    // Nothing dark remains, so the caption is not drawn in its normal text colour.
    QVERIFY(!hasPixel(image, [](QColor c) { return c.red() + c.green() + c.blue() < 150; }));
    // Hovering a disabled button changes nothing.
    moveTo({10, 10});
    moveTo({11, 10});
    // Moving over a disabled button leaves the image unchanged pixel for pixel.
    QCOMPARE(render(*m_button), image);
}

void TestButSam::picturePlacement_data() {
    QTest::addColumn<QSize>("surface");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("skin");
    QTest::addColumn<bool>("down");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QPoint>("expected");
    // Without a skin, x is 6 and y is (surface height - picture height) / 2, for example (40 - 10)
    // / 2 = 15. When the picture is the taller one, y is 6. Down adds 1 on both axes, and the
    // offset is added last: (6, 6) + (-15, -9) = (-9, -3).
    QTest::newRow("low button lifts to 6")
        << QSize(40, 17) << QSize(31, 21) << false << false << QPoint(0, 0) << QPoint(6, 6);
    QTest::newRow("paste offsets")
        << QSize(24, 17) << QSize(31, 21) << false << false << QPoint(-15, -9) << QPoint(-9, -3);
    QTest::newRow("centred") << QSize(80, 40) << QSize(10, 10) << false << false << QPoint(0, 0)
                             << QPoint(6, 15);
    QTest::newRow("pressed") << QSize(80, 40) << QSize(10, 10) << false << true << QPoint(0, 0)
                             << QPoint(7, 16);
    // With a skin, x starts at 0 and a taller picture sits at y 0. In the next row, (30 - 10) / 2
    // = 10, and the offset (2, 3) gives (2, 13).
    QTest::newRow("skin, taller picture")
        << QSize(40, 17) << QSize(31, 21) << true << false << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("skin, centred")
        << QSize(40, 30) << QSize(10, 10) << true << false << QPoint(2, 3) << QPoint(2, 13);
}

void TestButSam::picturePlacement() {
    QFETCH(QSize, surface);
    QFETCH(QSize, picture);
    QFETCH(bool, skin);
    QFETCH(bool, down);
    QFETCH(QPoint, offset);
    QFETCH(QPoint, expected);
    QCOMPARE(buttonPicturePosition(surface, picture, skin, down, offset), expected);
}

void TestButSam::pictureFollowsButton() {
    m_button->resize(40, 17);
    m_button->setCaption(QString());
    m_button->setPicture(filled({31, 21}, Qt::red));
    m_button->setPictureOffsetY(2);
    // The picture is taller than the 17-pixel button, so y is 6 plus offset 2 = 8, and x is 6.
    QCOMPARE(m_button->PictureRect(), QRect(6, 8, 31, 21));
    const QImage image = render(*m_button);
    QCOMPARE(image.pixelColor(6, 8), QColor(Qt::red));
    // The pixels just left of and above the picture must still show the face.
    QCOMPARE(image.pixelColor(5, 8), Face);
    QCOMPARE(image.pixelColor(6, 7), Face);
    // With a picture, the caption centres between the picture and the right edge.
    QCOMPARE(buttonCaptionPosition({100, 24}, {20, 14}, QRect(6, 6, 10, 10), false, true),
             QPoint(58 - 10, 5));
    // Down moves the picture to (7, 7) and the caption one pixel further on both axes.
    QCOMPARE(buttonCaptionPosition({100, 24}, {20, 14}, QRect(7, 7, 10, 10), true, true),
             QPoint(59 - 10, 6));
    // Without a picture the caption centres on the whole width: (100 - 20) / 2 = 40, plus 1 for
    // down, and y = 5 + 1.
    QCOMPARE(buttonCaptionPosition({100, 24}, {20, 14}, QRect(), true, false), QPoint(41, 6));
}

void TestButSam::keyColouredPixelsNotDrawn() {
    m_button->setCaption(QString());
    QImage picture = filled({10, 10}, Key);
    picture.setPixelColor(3, 4, Qt::red);
    m_button->setPicture(picture);
    const QRect at = m_button->PictureRect();
    const QImage image = render(*m_button);
    QCOMPARE(image.pixelColor(at.topLeft() + QPoint(3, 4)), QColor(Qt::red));
    // The red pixel is the only ink, so the key-coloured rest of the picture is not drawn at all.
    QCOMPARE(inkBox(image, Face), QRect(at.topLeft() + QPoint(3, 4), QSize(1, 1)));

    m_button->setPicture(filled({10, 10}, Key));
    // A picture made only of the key colour leaves the face untouched.
    QVERIFY(inkBox(render(*m_button), Face).isEmpty());
}

void TestButSam::highlightSilhouette() {
    m_button->setCaption(QString());
    QImage picture = filled({10, 10}, Qt::white);
    picture.setPixelColor(5, 5, Qt::red);
    picture.setPixelColor(6, 5, Qt::green);
    m_button->setPicture(picture);
    m_button->setHighlightColor(QColor(0, 128, 0));
    m_button->setHighlightPicture(true);
    moveTo({30, 10});
    moveTo({31, 10});
    QCOMPARE(m_button->CurrentState(), int(ButSam::Over));
    const QRect at = m_button->PictureRect();
    const QImage image = render(*m_button);
    // With highlight picture on and the button Over, both the red and the green pixel are drawn in
    // the highlight colour.
    QCOMPARE(image.pixelColor(at.topLeft() + QPoint(5, 5)), QColor(0, 128, 0));
    QCOMPARE(image.pixelColor(at.topLeft() + QPoint(6, 5)), QColor(0, 128, 0));
    // Pixels like the corner one are left alone.
    QCOMPARE(image.pixelColor(at.topLeft() + QPoint(1, 1)), Face);
}

void TestButSam::focusRectangleOnlyWhenAllowed() {
    m_button->setCaption(QString());
    m_button->setFocus();
    moveTo({30, 10});
    moveTo({31, 10});
    // Focus alone draws nothing while focus is not allowed.
    QVERIFY(inkBox(render(*m_button), Face).isEmpty());
    m_button->setAllowFocus(true);
    const QImage withFocus = render(*m_button);
    const QRect box = inkBox(withFocus, Face);
    // The focus rectangle runs 4 pixels in from each edge; for this 90 by 24 button it spans (4,
    // 4) to (85, 19).
    QCOMPARE(box, QRect(QPoint(4, 4), QPoint(m_button->width() - 5, m_button->height() - 5)));
    // Its pixels are the inverse of the face colour, compared without alpha.
    QCOMPARE(withFocus.pixelColor(4, 4).rgb() & RGB_MASK, ~Face.rgb() & RGB_MASK);
    // Up hides it.
    moveOutside();
    // Moving out makes the button Up, and the focus rectangle is no longer drawn.
    QVERIFY(inkBox(render(*m_button), Face).isEmpty());
}

void TestButSam::buttonValueZeroShowsHoverFrame() {
    // Value 0 alone, without toggle style, shows the hover frame and reports Down; value 1 returns
    // to Up with no frame.
    m_button->setButtonValue(0);
    QVERIFY(m_button->HoverFrameShown());
    QCOMPARE(m_button->CurrentState(), int(ButSam::Down));
    m_button->setButtonValue(1);
    QVERIFY(!m_button->HoverFrameShown());
    QCOMPARE(m_button->CurrentState(), int(ButSam::Up));
}

void TestButSam::skinShapesButton() {
    // The left half of the skin is key-coloured and the right half green, so only the right half
    // should belong to the button.
    QImage skin = filled({40, 30}, Key);
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 40; ++x)
            skin.setPixelColor(x, y, QColor(0, 160, 0));
    m_button->setCaption(QString());
    m_button->setSkinUp(skin);
    m_button->setButtonForm(ButSam::SkinForm);
    // SkinForm resizes the button from 90 by 24 to the 40 by 30 of the Up skin, and the mask keeps
    // only non-key pixels.
    QCOMPARE(m_button->size(), QSize(40, 30));
    QVERIFY(m_button->mask().contains(QPoint(30, 15)));
    QVERIFY(!m_button->mask().contains(QPoint(5, 15)));

    QWidget* windowSurface = m_window;
    windowSurface->setAutoFillBackground(true);
    QPalette palette = windowSurface->palette();
    palette.setColor(QPalette::Window, Qt::yellow);
    windowSurface->setPalette(palette);
    // A grab of the yellow window shows the green skin on the right and the window colour through
    // the cut-out left half.
    const QImage shot = windowSurface->grab().toImage();
    QCOMPARE(shot.pixelColor(inWindow({30, 15})), QColor(0, 160, 0));
    QCOMPARE(shot.pixelColor(inWindow({5, 15})), QColor(Qt::yellow));

    QSignalSpy clicks(m_button, &ButSam::Click);
    // A click on the cut-out part does not reach the button, and only the click on the green part
    // counts.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, inWindow({5, 15}));
    QCOMPARE(clicks.count(), 0);
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, inWindow({30, 15}));
    QCOMPARE(clicks.count(), 1);
}

void TestButSam::skinFallsBackToFrameWithoutSkinUp() {
    m_button->setButtonForm(ButSam::SkinForm);
    // With no Up skin, SkinForm sets no mask, keeps the 90 by 24 size and draws the plain face.
    QVERIFY(m_button->mask().isEmpty());
    QCOMPARE(m_button->size(), QSize(90, 24));
    QCOMPARE(render(*m_button).pixelColor(2, 2), Face);
}

void TestButSam::pastePicturesLoad() {
    // Both paste pictures must be 31 by 21, have the key colour in the corner and contain at least
    // one other pixel.
    for (const QImage& picture : {pastePicture(), pastePictureDisabled()}) {
        QCOMPARE(picture.size(), QSize(31, 21));
        QCOMPARE(picture.pixelColor(0, 0), Key);
        QVERIFY(hasPixel(picture, [](QColor c) { return c != Key; }));
    }
}

QTEST_MAIN(TestButSam)
#include "tst_butsam.moc"
