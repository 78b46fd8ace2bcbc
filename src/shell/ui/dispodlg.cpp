/*
 * Creates the three serial ports with the same starting line settings and applies the stored
 * settings to the ticket printer's port. Only that port is ever opened here.
 */
#include "shell/ui/dispodlg.h"

#include "shell/impresora_ticket.h"

#include <QSerialPort>

namespace {

// The parent owns the port. Flow control is the one line setting that differs: hardware for
// ticket, none for the others.
QSerialPort* puertoDisenado(QObject* parent, const char* name, QSerialPort::FlowControl flujo)
{
    auto* port = new QSerialPort(parent);
    port->setObjectName(QString::fromLatin1(name));
    port->setPortName(nombrePuertoSerie(QStringLiteral("1")));
    port->setBaudRate(QSerialPort::Baud9600);
    port->setDataBits(QSerialPort::Data8);
    port->setStopBits(QSerialPort::OneStop);
    port->setParity(QSerialPort::NoParity);
    port->setFlowControl(flujo);
    return port;
}

} // namespace

Tdispodlg::Tdispodlg(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dispodlg"));
    ticket = puertoDisenado(this, "ticket", QSerialPort::HardwareControl);
    visor = puertoDisenado(this, "visor", QSerialPort::NoFlowControl);
    cajon = puertoDisenado(this, "cajon", QSerialPort::NoFlowControl);
}

bool Tdispodlg::aplicaImpresoraTicket(const ImpresoraTicket& ajustes)
{
    if (ajustes.puerto.isEmpty())
        return true;
    ticket->setPortName(nombrePuertoSerie(ajustes.puerto));
    // A flag that is false leaves the port's current value as it is; it does not choose another.
    if (ajustes.baudios9600)
        ticket->setBaudRate(QSerialPort::Baud9600);
    if (ajustes.ochoBitsDatos)
        ticket->setDataBits(QSerialPort::Data8);
    if (ajustes.unBitParada)
        ticket->setStopBits(QSerialPort::OneStop);
    // Calls alternate: one on an open port closes it and returns true, and the next opens it
    // again.
    if (ticket->isOpen()) {
        ticket->close();
        return true;
    }
    if (!ticket->open(QIODevice::ReadWrite))
        return false;
    // Qt can set this signal only on an open port, so it follows open().
    ticket->setDataTerminalReady(true);
    return true;
}
