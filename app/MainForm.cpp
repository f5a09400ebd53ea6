#include "app/MainForm.h"

MainForm::MainForm(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Varnolt"));
}
