/*
 * Qt Test suite for EntryField and ColorEntryField, both driven through their common base
 * EntryBase. Before each test, init places one of each, 150x30, in a new 240x80 window, and
 * cleanup deletes the window together with both fields. Tests type and click on the inner
 * lineEdit() and watch the Change, KeyPress, Click and DblClick signals, including the order in
 * which they arrive. KeyPress hands out the key by reference, so a connected handler can replace
 * or drop it before it is applied. Colour checks follow FrameColor and rendered pixels across
 * enable writes and window activation.
 */
#include "controls/widgets/ColorEntryField.h"
#include "controls/widgets/EntryField.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

const QColor Dark(98, 96, 97);
const QColor Light(192, 192, 192);

// Renders the field off-screen into an image of its current size for pixel checks.
QImage render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    widget.render(&image);
    return image;
}

} // namespace

class TestEntryFields : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void heightIsFixed_data();
    void heightIsFixed();
    void escapeClearsThenReportsKey_data();
    void escapeClearsThenReportsKey();
    void changeOnAssignmentByCode();
    void keyPressCanDropOrReplace();
    void clickAndDoubleClick();
    void frameFollowsEnabled();
    void activationRecolours();
    void colorFieldActivationReplacesForeColor();
    void cyrillicTyping();
    void narrowFieldKeepsTextWidth();

private:
    QWidget* m_window = nullptr;
    EntryField* m_field = nullptr;
    ColorEntryField* m_colour = nullptr;
};

void TestEntryFields::init() {
    m_window = new QWidget;
    m_window->resize(240, 80);
    m_field = new EntryField(m_window);
    m_field->setGeometry(10, 10, 150, 30);
    m_colour = new ColorEntryField(m_window);
    m_colour->setGeometry(10, 50, 150, 30);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestEntryFields::cleanup() {
    delete m_window;
    m_window = nullptr;
}

void TestEntryFields::heightIsFixed_data() {
    QTest::addColumn<int>("requested");
    QTest::newRow("taller") << 40;
    // Both a taller (40) and a shorter (5) request end at EntryBase::FixedHeight.
    QTest::newRow("shorter") << 5;
}

void TestEntryFields::heightIsFixed() {
    QFETCH(int, requested);
    m_field->resize(100, requested);
    m_colour->resize(100, requested);
    QCOMPARE(m_field->height(), EntryBase::FixedHeight);
    QCOMPARE(m_colour->height(), EntryBase::FixedHeight);
}

void TestEntryFields::escapeClearsThenReportsKey_data() {
    QTest::addColumn<bool>("colourField");
    QTest::newRow("EntryField") << false;
    QTest::newRow("ColorEntryField") << true;
}

void TestEntryFields::escapeClearsThenReportsKey() {
    QFETCH(bool, colourField);
    // The cast gives both branches of the conditional the common type EntryBase*.
    EntryBase* field = colourField ? static_cast<EntryBase*>(m_colour) : m_field;
    field->setText(QStringLiteral("01 02"));
    QStringList order;
    connect(field, &EntryBase::Change, this,
            [&] { order << QStringLiteral("Change:") + field->Text(); });
    connect(field, &EntryBase::KeyPress, this,
            [&](int& key) { order << QStringLiteral("KeyPress:%1").arg(key); });
    // Escape first empties the text, raising Change with empty Text, and only then reports
    // KeyPress with 27.
    QTest::keyClick(field->lineEdit(), Qt::Key_Escape);
    QCOMPARE(order, (QStringList{"Change:", "KeyPress:27"}));
    QCOMPARE(field->Text(), QString());
}

void TestEntryFields::changeOnAssignmentByCode() {
    QSignalSpy changes(m_field, &EntryBase::Change);
    // Each setText in code that changes the text raises one Change, and typed text raises it as
    // well.
    m_field->setText(QStringLiteral("AT"));
    QCOMPARE(changes.count(), 1);
    m_field->setText(QStringLiteral("AT+1"));
    QCOMPARE(changes.count(), 2);
    QTest::keyClicks(m_field->lineEdit(), "Z");
    QCOMPARE(changes.count(), 3);
    QCOMPARE(m_field->Text(), QStringLiteral("AT+1Z"));
}

void TestEntryFields::keyPressCanDropOrReplace() {
    // Setting key to 0 drops the character and setting another code replaces it. For "axb": 'a'
    // becomes 'A', 'x' is dropped and 'b' passes through, giving "Ab".
    connect(m_field, &EntryBase::KeyPress, this, [](int& key) {
        if (key == 'x')
            key = 0;
        else if (key == 'a')
            key = 'A';
    });
    QTest::keyClicks(m_field->lineEdit(), "axb");
    QCOMPARE(m_field->Text(), QStringLiteral("Ab"));
}

void TestEntryFields::clickAndDoubleClick() {
    QSignalSpy clicks(m_colour, &EntryBase::Click);
    QSignalSpy doubles(m_colour, &EntryBase::DblClick);
    // The mouse events go to the inner line edit, yet the Click and DblClick signals come from the
    // field.
    QTest::mouseClick(m_colour->lineEdit(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicks.count(), 1);
    QTest::mouseDClick(m_colour->lineEdit(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(doubles.count(), 1);
}

void TestEntryFields::frameFollowsEnabled() {
    QCOMPARE(render(*m_field).pixelColor(0, 0), Dark);
    // Disabling the field also disables its line edit and turns the frame Light. The bottom-right
    // check uses FixedHeight - 1 because the height is fixed.
    m_field->setEnabled(false);
    QVERIFY(!m_field->lineEdit()->isEnabled());
    QCOMPARE(m_field->FrameColor(), Light);
    const QImage disabled = render(*m_field);
    QCOMPARE(disabled.pixelColor(0, 0), Light);
    QCOMPARE(disabled.pixelColor(m_field->width() - 1, EntryBase::FixedHeight - 1), Light);
    m_field->setEnabled(true);
    QCOMPARE(render(*m_field).pixelColor(70, 0), Dark);
    // The frameless field shows white all round.
    QCOMPARE(render(*m_colour).pixelColor(0, 0), QColor(Qt::white));
}

void TestEntryFields::activationRecolours() {
    QWidget other;
    other.resize(50, 50);
    other.show();
    // The field is disabled before the window is switched, so the deactivation below has to keep
    // the disabled colours.
    m_field->setEnabled(false);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(m_field->FrameColor(), Light);
    // On deactivation both the frame and the line edit's active text colour turn Light.
    QCOMPARE(m_field->lineEdit()->palette().color(QPalette::Active, QPalette::Text), Light);

    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // Dark even though disabled, until the enabled state is written again.
    QCOMPARE(m_field->FrameColor(), Dark);
    QCOMPARE(render(*m_field).pixelColor(0, 0), Dark);
    // The writes end with false, after which the frame is Light again.
    m_field->setEnabled(false);
    m_field->setEnabled(true);
    m_field->setEnabled(false);
    QCOMPARE(m_field->FrameColor(), Light);
}

void TestEntryFields::colorFieldActivationReplacesForeColor() {
    QWidget other;
    other.resize(50, 50);
    other.show();
    // A colour set in code holds while the window is active. Deactivation replaces it with
    // InactiveText, and reactivation gives black rather than the grey set here.
    m_colour->setForeColor(QColor(128, 128, 128));
    QCOMPARE(m_colour->ForeColor(), QColor(128, 128, 128));
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(m_colour->ForeColor(), ColorEntryField::InactiveText);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QCOMPARE(m_colour->ForeColor(), QColor(Qt::black));
}

void TestEntryFields::cyrillicTyping() {
    QSignalSpy changes(m_field, &EntryBase::Change);
    QList<int> keys;
    connect(m_field, &EntryBase::KeyPress, this, [&](int& key) { keys << key; });
    // A four-character Cyrillic word sent with Key_unknown and only the event text. The field must
    // take each character from the text; KeyPress receives its Unicode value, and each character
    // raises one Change.
    const QString word = QStringLiteral("Пуск");
    for (QChar c : word)
        QTest::sendKeyEvent(QTest::KeyAction::Click, m_field->lineEdit(), Qt::Key_unknown,
                            QString(c), Qt::NoModifier);
    QCOMPARE(m_field->Text(), word);
    QCOMPARE(keys.size(), 4);
    QCOMPARE(keys.first(), int(QChar(u'П').unicode()));
    QCOMPARE(changes.count(), 4);
}

void TestEntryFields::narrowFieldKeepsTextWidth() {
    // Shrinking the field to 5 pixels wide leaves the inner line edit at its former width and the
    // frame Dark.
    const int before = m_field->lineEdit()->width();
    m_field->resize(5, EntryBase::FixedHeight);
    QCOMPARE(m_field->lineEdit()->width(), before);
    QCOMPARE(m_field->FrameColor(), Dark);
}

// QTEST_MAIN creates the QApplication that the widgets require.
QTEST_MAIN(TestEntryFields)
#include "tst_entry_fields.moc"
