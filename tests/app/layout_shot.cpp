// Draws the main window's controls at the first-start size in each layout
// mode and saves one PNG per mode, for looking at the arrangement.
#include "analysis/widgets/MiniGraphPanel.h"
#include "analysis/widgets/VirtualBoardPanel.h"
#include "analysis/widgets/VirtualBoardRows.h"
#include "app/MacrosToggle.h"
#include "app/MainFormBuilder.h"
#include "app/MainLayoutApply.h"
#include "app/PanelContent.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QWidget>

#include <cstdio>

namespace {

void shoot(const QString& folder, const QString& mode) {
    QWidget form;
    auto c = buildMainControls(&form);
    PanelContent::insertGraphPanel(*c, new MiniGraphPanel);
    PanelContent::insertBoardPanel(*c, new VirtualBoardPanel);
    PanelContent::insertBoardRows(*c, new VirtualBoardRows);
    form.resize(893, 540);
    form.show();
    // As the user gets there: "2 терминал" first, then a bottom panel.
    c->Both_term->setChecked(mode != QLatin1String("single"));
    MainLayoutApply::run(form, *c);
    c->Pict_graf->setVisible(mode == QLatin1String("graph"));
    c->Pict_tablo->setVisible(mode == QLatin1String("board"));
    if (mode == QLatin1String("board"))
        c->pictur_tablo[1]->show();
    if (mode == QLatin1String("nomacros"))
        MacrosToggle::toggle(*c);
    MainLayoutApply::run(form, *c);
    QApplication::processEvents();
    const QString file = QDir(folder).filePath(QStringLiteral("layout_") % mode % u".png");
    form.grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    for (const char* mode : {"single", "both", "graph", "board", "nomacros"})
        shoot(folder, QString::fromLatin1(mode));
    return 0;
}
