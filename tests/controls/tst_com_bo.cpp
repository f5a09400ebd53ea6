/*
 * Qt Test suite that drives a Com_bo widget through key presses, mouse events and direct property
 * writes. Before each test, init builds a new 200x60 window holding the combo at 120x40 with the
 * items COM1, COM2 and COM10, and cleanup destroys that window. Each test then checks Text,
 * ListIndex, SearchPrefix, IsDroppedDown, Face and FrameColor, and uses QSignalSpy to count Click
 * and KeyPress. Some checks compare pixels from an off-screen render, so they depend on the
 * combo's painting at its set geometry. While the drop-down is open it holds the keyboard, so some
 * keys go to QApplication::focusWidget rather than the combo.
 */
#include "controls/widgets/Com_bo.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

// Dark is the frame colour expected for an active, enabled-looking combo; Light is the colour once
// the disabled state has been read back or the window is inactive.
const QColor Dark(98, 96, 97);
const QColor Light(192, 192, 192);

// Paints the widget off-screen into an RGB32 image of its current size, so single pixels can be
// compared without depending on the screen.
QImage render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    widget.render(&image);
    return image;
}

} // namespace

class TestComBo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void searchSelectsByPrefix_data();
    void searchSelectsByPrefix();
    void unmatchedCharacterFallsBackToFirstLetter();
    void emptyListPassesKeyOn();
    void escapeClearsSelectionAndPrefix();
    void enterClosesAndReportsKeyPress();
    void otherKeysRaiseNoKeyPress();
    void backspaceRules_data();
    void backspaceRules();
    void deleteEmptiesPrefix();
    void clickOnlyOnChange_data();
    void clickOnlyOnChange();
    void unknownTextIsRefused();
    void faceClickOpensList();
    void facesFollowPointer();
    void pickingFromListSelects();
    void enabledWriteLeavesFrameUntilRead();
    void activationRecolours();
    void faceIsDrawnAtRightEdge();

private:
    // m_window owns m_combo through the parent link, so deleting the window in cleanup also
    // destroys the combo; init creates both anew for each test.
    QWidget* m_window = nullptr;
    Com_bo* m_combo = nullptr;
};

void TestComBo::init() {
    m_window = new QWidget;
    m_window->resize(200, 60);
    m_combo = new Com_bo(m_window);
    m_combo->setGeometry(10, 10, 120, 40);
    // Insertion order sets the indices: COM1 is 0, COM2 is 1 and COM10 is 2. The later tests
    // depend on that, for example setListIndex(2) giving COM10.
    for (const char* item : {"COM1", "COM2", "COM10"})
        m_combo->AddItem(QString::fromLatin1(item));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // The combo starts with the focus, so the first key sent through focusWidget reaches the combo
    // itself.
    m_combo->setFocus();
}

void TestComBo::cleanup() {
    delete m_window;
    m_window = nullptr;
}

void TestComBo::searchSelectsByPrefix_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("selectedAfterEach");
    QTest::addColumn<QList<int>>("clicksAfterEach");
    // Trace for "com2": 'c' selects COM1, the first item that starts with it, and raises one
    // Click; "co" and "com" still match COM1, so there is no new Click; "com2" moves to COM2 for
    // the second Click. Lower-case typing matches upper-case items.
    QTest::newRow("c o m 2") << "com2" << QStringList{"COM1", "COM1", "COM1", "COM2"}
                             << QList<int>{1, 1, 1, 2};
    QTest::newRow("upper case") << "COM10" << QStringList{"COM1", "COM1", "COM1", "COM1", "COM10"}
                                << QList<int>{1, 1, 1, 1, 2};
}

void TestComBo::searchSelectsByPrefix() {
    QFETCH(QString, typed);
    QFETCH(QStringList, selectedAfterEach);
    QFETCH(QList<int>, clicksAfterEach);
    QSignalSpy clicks(m_combo, &Com_bo::Click);
    for (int i = 0; i < typed.size(); ++i) {
        // Once the list is open, its popup has the keyboard.
        QTest::keyClick(QApplication::focusWidget(), typed.at(i).toLatin1());
        QCOMPARE(m_combo->Text(), selectedAfterEach.at(i));
        QCOMPARE(clicks.count(), clicksAfterEach.at(i));
    }
    // The prefix keeps every typed character in the case it was typed, and the list stays open
    // after the search.
    QCOMPARE(m_combo->SearchPrefix(), typed);
    QVERIFY(m_combo->IsDroppedDown());
}

void TestComBo::unmatchedCharacterFallsBackToFirstLetter() {
    // Starting from COM2 makes the first-letter fallback step forward from index 1.
    m_combo->setListIndex(1);
    QSignalSpy clicks(m_combo, &Com_bo::Click);
    // 'x' matches no item, so the selection stays put and no Click is raised, yet 'x' still joins
    // the prefix, as the final check shows.
    QTest::keyClick(m_combo, 'x');
    QCOMPARE(m_combo->ListIndex(), 1);
    QCOMPARE(clicks.count(), 0);
    // The prefix "xc" matches nothing, so the list's own rule picks the next "c" item.
    QTest::keyClick(m_combo, 'c');
    // The next item after index 1 that starts with "c" is COM10 at index 2.
    QCOMPARE(m_combo->Text(), QStringLiteral("COM10"));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(m_combo->SearchPrefix(), QStringLiteral("xc"));
}

void TestComBo::emptyListPassesKeyOn() {
    // With no items, a letter selects nothing: ListIndex stays -1 and Click is not raised.
    m_combo->Clear();
    QSignalSpy clicks(m_combo, &Com_bo::Click);
    QTest::keyClick(m_combo, 'c');
    QCOMPARE(m_combo->ListIndex(), -1);
    QCOMPARE(clicks.count(), 0);
}

void TestComBo::escapeClearsSelectionAndPrefix() {
    QTest::keyClick(m_combo, 'c');
    QVERIFY(m_combo->IsDroppedDown());
    // Escape closes the list and also clears the selection, which leaves an empty Text and index
    // -1.
    QTest::keyClick(m_combo, Qt::Key_Escape);
    QCOMPARE(m_combo->ListIndex(), -1);
    QCOMPARE(m_combo->Text(), QString());
    QVERIFY(!m_combo->IsDroppedDown());
    QCOMPARE(m_combo->SearchPrefix(), QString());
}

void TestComBo::enterClosesAndReportsKeyPress() {
    QSignalSpy keys(m_combo, &Com_bo::KeyPress);
    QTest::keyClick(m_combo, 'c');
    // Return closes the list and resets the prefix but keeps COM1 selected. KeyPress carries 13,
    // the character code, rather than the Qt::Key_Return value.
    QTest::keyClick(m_combo, Qt::Key_Return);
    QVERIFY(!m_combo->IsDroppedDown());
    QCOMPARE(keys.count(), 1);
    QCOMPARE(keys.at(0).at(0).toInt(), 13);
    QCOMPARE(m_combo->SearchPrefix(), QString());
    QCOMPARE(m_combo->Text(), QStringLiteral("COM1"));
}

void TestComBo::otherKeysRaiseNoKeyPress() {
    QSignalSpy keys(m_combo, &Com_bo::KeyPress);
    // A letter, Backspace, Escape and Down together raise no KeyPress.
    for (Qt::Key key : {Qt::Key_C, Qt::Key_Backspace, Qt::Key_Escape, Qt::Key_Down})
        QTest::keyClick(m_combo, key);
    QCOMPARE(keys.count(), 0);
}

void TestComBo::backspaceRules_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("prefixAfter");
    QTest::addColumn<bool>("opens");
    // Rows: after "com", Backspace drops the last character to give "co" and opens the list; with
    // an item picked in code and an empty prefix it only opens the list; with nothing selected it
    // does neither. The selection is unchanged in every row.
    QTest::newRow("drops last typed") << "com" << 0 << "co" << true;
    QTest::newRow("picked with mouse, prefix empty") << "" << 1 << "" << true;
    QTest::newRow("nothing selected") << "" << -1 << "" << false;
}

void TestComBo::backspaceRules() {
    QFETCH(QString, typed);
    QFETCH(int, selected);
    QFETCH(QString, prefixAfter);
    QFETCH(bool, opens);
    QTest::keyClicks(m_combo, typed);
    // The list is closed before Backspace, so the opens column shows whether Backspace itself
    // dropped the list down.
    m_combo->ShowDropDown(false);
    m_combo->setListIndex(selected);
    QTest::keyClick(m_combo, Qt::Key_Backspace);
    QCOMPARE(m_combo->SearchPrefix(), prefixAfter);
    QCOMPARE(m_combo->IsDroppedDown(), opens);
    QCOMPARE(m_combo->ListIndex(), selected);
}

void TestComBo::deleteEmptiesPrefix() {
    QTest::keyClicks(m_combo, "com");
    // Delete empties the whole prefix rather than removing one character, so the next key starts a
    // new search from "2" instead of extending "com".
    QTest::keyClick(m_combo, Qt::Key_Delete);
    QCOMPARE(m_combo->SearchPrefix(), QString());
    // A fresh search starts from the beginning again.
    QTest::keyClick(m_combo, '2');
    QCOMPARE(m_combo->SearchPrefix(), QStringLiteral("2"));
}

void TestComBo::clickOnlyOnChange_data() {
    QTest::addColumn<QString>("how");
    // Three ways of reaching index 1; each must raise exactly one Click, and repeating the same
    // selection must raise none.
    QTest::newRow("ListIndex") << "index";
    QTest::newRow("Text") << "text";
    QTest::newRow("arrow key") << "arrow";
}

void TestComBo::clickOnlyOnChange() {
    QFETCH(QString, how);
    QSignalSpy clicks(m_combo, &Com_bo::Click);
    auto selectSecond = [&] {
        if (how == QLatin1String("index"))
            QVERIFY(m_combo->setListIndex(1));
        else if (how == QLatin1String("text"))
            QVERIFY(m_combo->setText(QStringLiteral("COM2")));
        else {
            // The arrow row first moves to index 0 and clears the spy, so only the Click from Down
            // (index 0 to 1) is counted. It is not repeated below because a second Down would move
            // on to index 2.
            m_combo->setListIndex(0);
            clicks.clear();
            QTest::keyClick(m_combo, Qt::Key_Down);
        }
    };
    selectSecond();
    QCOMPARE(m_combo->ListIndex(), 1);
    QCOMPARE(clicks.count(), 1);
    if (how != QLatin1String("arrow")) {
        selectSecond();
        QCOMPARE(clicks.count(), 1);
    }
}

void TestComBo::unknownTextIsRefused() {
    m_combo->setListIndex(2);
    QSignalSpy clicks(m_combo, &Com_bo::Click);
    // COM3 is not an item and index 3 is past the last index, 2, so both setters return false and
    // leave COM10 selected without a Click.
    QVERIFY(!m_combo->setText(QStringLiteral("COM3")));
    QVERIFY(!m_combo->setListIndex(3));
    QCOMPARE(m_combo->Text(), QStringLiteral("COM10"));
    QCOMPARE(clicks.count(), 0);
}

void TestComBo::faceClickOpensList() {
    // The focus is cleared first, so the final check shows that the face click itself returns the
    // focus to the combo.
    m_combo->clearFocus();
    // x = width - 7 lies inside the face drawn over the right-most 15 columns. Pressing there only
    // shows the Pressed face; the list opens on release.
    const QPoint onFace(m_combo->width() - 7, 9);
    QTest::mousePress(m_combo, Qt::LeftButton, {}, onFace);
    QCOMPARE(m_combo->Face(), ComboFace::Pressed);
    QVERIFY(!m_combo->IsDroppedDown());
    QTest::mouseRelease(m_combo, Qt::LeftButton, {}, onFace);
    QVERIFY(m_combo->IsDroppedDown());
    // The open list holds the keyboard; closing it leaves the focus on the control.
    m_combo->ShowDropDown(false);
    QTRY_VERIFY(m_combo->hasFocus());
}

void TestComBo::facesFollowPointer() {
    // Pointing inside the right-most columns shows Hover, and the rendered face takes the hover
    // shade; pointing at x = 20 over the body returns to Normal.
    QTest::mouseMove(m_combo, QPoint(m_combo->width() - 5, 5));
    QTRY_COMPARE(m_combo->Face(), ComboFace::Hover);
    QCOMPARE(render(*m_combo).pixelColor(m_combo->width() - 8, 5), QColor(239, 234, 222));
    QTest::mouseMove(m_combo, QPoint(20, 5));
    QTRY_COMPARE(m_combo->Face(), ComboFace::Normal);
    QTest::mouseMove(m_combo, QPoint(m_combo->width() - 5, 5));
    QTRY_COMPARE(m_combo->Face(), ComboFace::Hover);
    // Straight out across the outer edge.
    QTest::mouseMove(m_window, QPoint(190, 50));
    QTRY_COMPARE(m_combo->Face(), ComboFace::Normal);
}

void TestComBo::pickingFromListSelects() {
    QSignalSpy clicks(m_combo, &Com_bo::Click);
    // F4 opens the list and moves the focus to the popup, so the arrows go there. Each Down
    // changes the selection and raises a Click, from -1 to COM1 and then to COM2.
    QTest::keyClick(m_combo, Qt::Key_F4);
    QVERIFY(m_combo->IsDroppedDown());
    QWidget* popupList = QApplication::focusWidget();
    QVERIFY(popupList != m_combo);
    QTest::keyClick(popupList, Qt::Key_Down);
    QTest::keyClick(popupList, Qt::Key_Down);
    QCOMPARE(m_combo->Text(), QStringLiteral("COM2"));
    QCOMPARE(clicks.count(), 2);
    QTest::keyClick(popupList, Qt::Key_Return);
    QVERIFY(!m_combo->IsDroppedDown());
}

void TestComBo::enabledWriteLeavesFrameUntilRead() {
    // Writing false does not recolour anything: the frame and the rendered corner stay Dark until
    // Enabled() is read.
    m_combo->setEnabled(false);
    QCOMPARE(m_combo->FrameColor(), Dark);
    QCOMPARE(render(*m_combo).pixelColor(0, 0), Dark);
    // Reading the state back is what switches the frame to Light and the face to Disabled, as the
    // render below confirms.
    QVERIFY(!m_combo->Enabled());
    QCOMPARE(m_combo->FrameColor(), Light);
    QCOMPARE(m_combo->Face(), ComboFace::Disabled);
    const QImage image = render(*m_combo);
    QCOMPARE(image.pixelColor(0, 0), Light);
    QCOMPARE(image.pixelColor(m_combo->width() - 8, 5), QColor(224, 224, 224));

    // After re-enabling, the frame is Dark again. A 130x40 resize keeps the fixed height instead
    // of the requested 40.
    m_combo->setEnabled(true);
    m_combo->resize(130, 40);
    QCOMPARE(m_combo->height(), Com_bo::FixedHeight);
    QCOMPARE(m_combo->FrameColor(), Dark);
}

void TestComBo::activationRecolours() {
    QWidget other;
    other.resize(50, 50);
    other.show();
    m_combo->setEnabled(false);
    QVERIFY(!m_combo->Enabled());

    // The window must be active first, so that activating the other window really deactivates it.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(m_combo->FrameColor(), Light);
    QCOMPARE(m_combo->Face(), ComboFace::Disabled);

    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // Dark even though the list is disabled.
    QCOMPARE(m_combo->FrameColor(), Dark);
    QCOMPARE(m_combo->Face(), ComboFace::Normal);
    QCOMPARE(render(*m_combo).pixelColor(5, 0), Dark);
}

// The face occupies the last 15 columns. The checks read the border at its left column and at rows
// 0 and 18, the fill at column 5, and a black arrow on rows 11 and 12 at offsets 4, 7 and 10, with
// fill between the arrow pixels.
void TestComBo::faceIsDrawnAtRightEdge() {
    const QImage image = render(*m_combo);
    const int left = m_combo->width() - 15;
    QCOMPARE(image.pixelColor(left, 5), QColor(138, 132, 120));
    QCOMPARE(image.pixelColor(left + 5, 0), QColor(136, 133, 118));
    QCOMPARE(image.pixelColor(left + 5, 18), QColor(136, 132, 120));
    QCOMPARE(image.pixelColor(left + 5, 5), QColor(223, 217, 203));
    for (int x : {4, 7, 10}) {
        QCOMPARE(image.pixelColor(left + x, 11), QColor(Qt::black));
        QCOMPARE(image.pixelColor(left + x, 12), QColor(Qt::black));
    }
    QCOMPARE(image.pixelColor(left + 5, 11), QColor(223, 217, 203));
}

// QTEST_MAIN creates a QApplication, which the widgets need; the moc include supplies the
// meta-object code for the Q_OBJECT class declared in this source.
QTEST_MAIN(TestComBo)
#include "tst_com_bo.moc"
