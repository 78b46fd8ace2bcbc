#pragma once

#include <QString>

class IniFile;

// The ticket printer's serial port as [Impresora Ticket] of the desktop settings gives it. Only
// the values the printer is known to use are applied: 9600 bauds, eight data bits, one stop bit;
// any other value leaves the port as designed. Parity is read and not applied.
struct ImpresoraTicket {
    QString puerto;       // "Port": "" = no ticket printer
    bool baudios9600 = false;
    bool ochoBitsDatos = false;
    bool unBitParada = false;
    QString paridad;

    static ImpresoraTicket lee(const IniFile& ini);
};

// The system's name of a port given as the settings give it: a number n is "COMn" on Windows and
// the n-th serial line ("ttyS" + (n - 1)) elsewhere; any other text is a device name used as it is
// ("ttyUSB0").
QString nombrePuertoSerie(const QString& puerto);
