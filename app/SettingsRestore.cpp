#include "app/SettingsRestore.h"

#include "analysis/widgets/GraphCanvas.h"
#include "analysis/widgets/VirtualBoardRows.h"
#include "app/MacrosToggle.h"
#include "app/StoredValue.h"
#include "app/Twips.h"
#include "app/WindowContext.h"
#include "app/WindowGeometry.h"
#include "controls/widgets/ColorEntryField.h"
#include "controls/widgets/Com_bo.h"
#include "controls/widgets/EntryField.h"
#include "serial/PortNames.h"
#include "terminal/widgets/PacketListView.h"
#include "terminal/widgets/TerminalView.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>

namespace {

// Selecting an option as the user would: its handler runs only when the choice
// really changes.
void chooseOption(QRadioButton* option) {
    if (!option || option->isChecked())
        return;
    if (option->isEnabled())
        option->click();
    else
        option->setChecked(true);
}

void setCheck(QCheckBox* box, bool ticked) {
    if (!box || box->isChecked() == ticked)
        return;
    if (box->isEnabled())
        box->click();
    else
        box->setChecked(ticked);
}

template <std::size_t N>
void chooseStoredOption(const std::array<QRadioButton*, N>& group, const SettingsFile& settings,
                        const SettingKey& key) {
    chooseOption(group[StoredValue::index(settings, key, int(N))]);
}

void selectStoredEntry(Com_bo* list, const SettingsFile& settings, const SettingKey& key) {
    list->setListIndex(StoredValue::index(settings, key, list->ListCount()));
}

void fillNumbers(Com_bo* list, int first, int last, int step) {
    for (int n = first; n <= last; n += step)
        list->AddItem(QString::number(n));
}

// A stored text used as it is only when it has the form the port expects;
// otherwise the chosen option's own text stays.
QString storedOr(const SettingsFile& settings, const SettingKey& key, const QString& current,
                 const std::function<bool(const QString&)>& valid) {
    const QString stored = settings.read(key);
    return valid(stored) ? stored : current;
}

bool isSpeed(const QString& text) {
    const auto n = StoredValue::wholeNumber(text);
    return n && *n > 0 && text.trimmed() == text;
}

bool isDataBits(const QString& text) {
    return text == QLatin1String("5") || text == QLatin1String("6") || text == QLatin1String("7") ||
           text == QLatin1String("8");
}

bool isStopBits(const QString& text) {
    return text == QLatin1String("1") || text == QLatin1String("1.5") ||
           text == QLatin1String("1,5") || text == QLatin1String("2");
}

bool isViewCode(const QString& text) {
    return text == QLatin1String("0") || text == QLatin1String("1");
}

// A font size that the list does not offer falls back to the key's default.
void restoreFontSize(Com_bo* list, const SettingsFile& settings, const SettingKey& key,
                     const std::function<void(int)>& applySize) {
    if (!list->setText(settings.read(key)))
        list->setText(QString::fromLatin1(key.defaultValue));
    const auto size = StoredValue::wholeNumber(list->Text());
    if (size && applySize)
        applySize(*size);
}

void call(const std::function<void()>& hook) {
    if (hook)
        hook();
}

} // namespace

namespace SettingsRestore {

void restAfterLoad(WindowContext& ctx, const RestoreHooks& hooks) {
    MainControls& c = ctx.ui;
    const QPixmap lineOff = c.imgLed[0]->pixmap();
    const QPixmap idle = c.imgLed[2]->pixmap();

    call(hooks.showLines1);
    c.imgRx->setPixmap(idle);
    c.imgTx->setPixmap(idle);
    c.imgRTS->setPixmap(lineOff);
    c.imgDTR->setPixmap(lineOff);

    call(hooks.showLines2);
    c.imgRx2->setPixmap(idle);
    c.imgTx2->setPixmap(idle);
    c.imgRTS2->setPixmap(lineOff);
    c.imgDTR2->setPixmap(lineOff);

    ctx.state.AsciiView1 = !c.params[0]->isChecked();
    ctx.state.AsciiView2 = !c.params2[0]->isChecked();

    const auto barTop = StoredValue::wholeNumber(ctx.settings.read(Keys::PictMacrosBar));
    MacrosToggle::placeBar(c, barTop.value_or(MacrosToggle::shownTop));
}

void restoreSequence(WindowContext& ctx, const RestoreHooks& hooks) {
    MainControls& c = ctx.ui;
    const SettingsFile& s = ctx.settings;

    // Port lists. Devices plugged in since the last start get their names first.
    PortNames names(QDir(ctx.programFolder).filePath(QStringLiteral("ports.ini")));
    const QStringList present = names.scan();
    for (const QString& name : present)
        c.Combo1->AddItem(name);
    for (const QString& name : present)
        c.Com_bo2->AddItem(name);

    Com_bo* const positionLists[] = {c.Com_bo5, c.Com_bo6,  c.Com_bo7,  c.Com_bo8,
                                     c.Com_bo9, c.Com_bo10, c.Com_bo11, c.Com_bo12};
    for (Com_bo* list : positionLists)
        fillNumbers(list, 1, 40, 1);
    auto* boardRows = ctx.form.findChild<VirtualBoardRows*>();
    if (boardRows)
        boardRows->fillPositionLists();

    for (Com_bo* list : {c.Combo3, c.Combo6})
        for (const char* size : {"8", "10", "12", "14", "16"})
            list->AddItem(QString::fromLatin1(size));

    c.Text2->setText(s.read(Keys::TextInput));
    c.Text4->setText(s.read(Keys::Text2Input));

    fillNumbers(c.Com_bo1, 30, 200, 10);
    fillNumbers(c.Combo4, 30, 200, 10);
    fillNumbers(c.Com_bo3, 100, 1000, 100);
    fillNumbers(c.Com_bo4, 100, 1000, 100);

    selectStoredEntry(c.Com_bo1, s, Keys::TimeTim1);
    selectStoredEntry(c.Combo4, s, Keys::TimeTim2);
    selectStoredEntry(c.Com_bo3, s, Keys::TimeTim3);
    selectStoredEntry(c.Com_bo4, s, Keys::TimeTim4);
    selectStoredEntry(c.Com_bo5, s, Keys::BytesNumes);
    selectStoredEntry(c.Com_bo6, s, Keys::BytesNumes2);
    selectStoredEntry(c.Com_bo7, s, Keys::BytesNumes3);
    selectStoredEntry(c.Com_bo8, s, Keys::BytesNumes4);
    selectStoredEntry(c.Com_bo12, s, Keys::BytesNumes18);
    selectStoredEntry(c.Com_bo9, s, Keys::BytesNumes5);
    selectStoredEntry(c.Com_bo10, s, Keys::BytesNumes6);
    selectStoredEntry(c.Com_bo11, s, Keys::BytesNumes7);
    if (boardRows) {
        for (int k = 0; k < int(boardRows->com_but.size()); ++k)
            selectStoredEntry(boardRows->com_but[k], s, Keys::BoardBytes[k / 2][k % 2]);
    }

    chooseStoredOption(c.Option1, s, Keys::ListViewNum);
    const bool textBox = c.Option1[0]->isChecked();
    c.txtTerminal2->setVisible(textBox);
    c.List1->setVisible(!textBox);
    c.Check6->setVisible(!textBox);

    chooseStoredOption(c.Opt2, s, Keys::NewByteNum);
    if (boardRows) {
        for (int row = 0; row < int(boardRows->h_buts.size()); ++row)
            chooseStoredOption(boardRows->h_buts[row], s, Keys::BoardWidths[row]);
    }

    chooseStoredOption(c.comps_ports, s, Keys::BaudNum);
    chooseStoredOption(c.comps_ports2, s, Keys::Baud2Num);
    ctx.state.line1.Speed = storedOr(s, Keys::BaudRate, ctx.state.line1.Speed, isSpeed);
    ctx.state.line2.Speed = storedOr(s, Keys::Baud2Rate, ctx.state.line2.Speed, isSpeed);

    setCheck(c.Check1, StoredValue::check(s, Keys::Chr13Val1));
    setCheck(c.Check2, StoredValue::check(s, Keys::Chr13Val2));
    setCheck(c.Check6, StoredValue::check(s, Keys::ScroolNum));

    c.txtSoundBytes->setText(s.read(Keys::TextSoundText));
    c.txtReplyTrigger->setText(s.read(Keys::TextByte1Text));
    c.txtReplyBytes->setText(s.read(Keys::TextByte2Text));

    chooseStoredOption(c.Bits, s, Keys::BitsNum);
    chooseStoredOption(c.Bits2, s, Keys::Bits2Num);
    ctx.state.line1.DataBits = storedOr(s, Keys::BitsBit, ctx.state.line1.DataBits, isDataBits);
    ctx.state.line2.DataBits = storedOr(s, Keys::Bits2Bit, ctx.state.line2.DataBits, isDataBits);

    chooseStoredOption(c.stop_bit, s, Keys::StopBitsNum);
    chooseStoredOption(c.stop_bit2, s, Keys::StopBits2Num);
    ctx.state.line1.StopBits =
        storedOr(s, Keys::StopBitsStBit, ctx.state.line1.StopBits, isStopBits);
    ctx.state.line2.StopBits =
        storedOr(s, Keys::StopBits2StBit, ctx.state.line2.StopBits, isStopBits);

    chooseStoredOption(c.params, s, Keys::ParametrsNum);
    chooseStoredOption(c.params2, s, Keys::Parametrs2Num);
    ctx.state.ViewCode1 = storedOr(s, Keys::ParametrsParam, ctx.state.ViewCode1, isViewCode);
    ctx.state.ViewCode2 = storedOr(s, Keys::Parametrs2Param, ctx.state.ViewCode2, isViewCode);

    if (c.params[0]->isChecked()) {
        c.Check1->hide();
        c.Label9->setText(QStringLiteral("HEX"));
    } else {
        c.Label9->setText(QStringLiteral("ASCII"));
        c.Check1->show();
    }
    c.Check2->setVisible(!c.params2[0]->isChecked());

    for (int i = 0; i < Keys::MacroCount; ++i) {
        c.l_macros[i]->setText(s.read(Keys::macroByte(i)));
        c.U_macros[i]->setText(s.read(Keys::macroName(i)));
    }

    if (hooks.setMacroCheckInterval)
        hooks.setMacroCheckInterval(6000);

    for (QLabel* notice : {c.pct_err_port1, c.pct_err_port2}) {
        notice->move(Twips::toPixels(60, ctx.form), Twips::toPixels(600, ctx.form));
        notice->hide();
    }

    restoreFontSize(c.Combo3, s, Keys::FontFontSize,
                    [&c](int size) { c.txtTerminal->setFontPointSize(size); });
    restoreFontSize(c.Combo6, s, Keys::Font2FontSize, [&c](int size) {
        c.txtTerminal2->setFontPointSize(size);
        c.List1->setFontPointSize(size);
    });

    if (auto* canvas = ctx.form.findChild<GraphCanvas*>())
        canvas->addVerticalGridCopies();

    call(hooks.resetGraphs);
    call(hooks.resetPacketCounters);

    // A port no longer present leaves its list without a choice.
    c.Combo1->setText(s.read(Keys::ComPort));
    c.Com_bo2->setText(s.read(Keys::Com2Port));
}

void saveAtClose(WindowContext& ctx, const TwipsRect& outer) {
    MainControls& c = ctx.ui;
    const SettingsFile& s = ctx.settings;
    s.write(Keys::TextInput, c.Text2->Text());
    s.write(Keys::Text2Input, c.Text4->Text());
    s.write(Keys::TextSoundText, c.txtSoundBytes->Text());
    s.write(Keys::TextByte1Text, c.txtReplyTrigger->Text());
    s.write(Keys::TextByte2Text, c.txtReplyBytes->Text());
    WindowGeometry::save(s, outer);
    s.write(Keys::FontFontSize, c.Combo3->Text());
    s.write(Keys::Font2FontSize, c.Combo6->Text());
    s.write(Keys::ComPort, c.Combo1->Text());
    s.write(Keys::Com2Port, c.Com_bo2->Text());
    for (int i = 0; i < Keys::MacroCount; ++i) {
        s.write(Keys::macroByte(i), c.l_macros[i]->Text());
        s.write(Keys::macroName(i), c.U_macros[i]->Text());
    }
}

} // namespace SettingsRestore
