/*
 * Reads the ticket printer's serial settings from an ini file into a plain struct and turns the
 * stored port value into a device name.
 */
#include "shell/impresora_ticket.h"

#include "core/ini_file.h"

ImpresoraTicket ImpresoraTicket::lee(const IniFile& ini)
{
    const QString seccion = QStringLiteral("Impresora Ticket");
    ImpresoraTicket ticket;
    ticket.puerto = ini.readString(seccion, QStringLiteral("Port"));
    ticket.baudios9600 = ini.readString(seccion, QStringLiteral("Baud")) == QLatin1String("9600");
    ticket.ochoBitsDatos = ini.readInteger(seccion, QStringLiteral("Data bits"), 0) == 8;
    ticket.unBitParada = ini.readInteger(seccion, QStringLiteral("Stop bits"), 0) == 1;
    ticket.paridad = ini.readString(seccion, QStringLiteral("Parity"));
    return ticket;
}

QString nombrePuertoSerie(const QString& puerto)
{
    bool numero = false;
    // A port of "3" gives COM3 on Windows and ttyS2 elsewhere, where the serial lines count from
    // zero.
    const int n = puerto.toInt(&numero);
    if (!numero)
        return puerto;
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(n);
#else
    return QStringLiteral("ttyS%1").arg(n - 1);
#endif
}
