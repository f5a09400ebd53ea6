#pragma once

#include "errorlog/ReportingPlaces.h"

#include <QColor>
#include <QList>

class ButSam;
class Com_bo;
class QCheckBox;
class QLabel;
class QWidget;
class SerialPort;
struct PortLineTexts;

// What differs between the two connection panels: the port, its controls,
// where its failures are reported, its colour and the other port's controls.
struct PortPanel {
    SerialPort& port;
    PortLineTexts& line;
    Com_bo* list;
    ButSam* connect;
    QLabel* status;
    QCheckBox* cycle; // generator on port 1, cyclic sending on port 2
    QList<QWidget*> enabledWhileClosed;
    QList<QWidget*> enabledWhileOpen;
    QList<QWidget*> strip; // takes the open colour while open, white while closed
    QColor openColour;
    QLabel* sameportNotice; // in this port's column
    ReportingPlace connectPlace;
    ReportingPlace receivePlace;
    // The other port's list and connect button, for the same-port check.
    Com_bo* otherList;
    ButSam* otherConnect;
};
