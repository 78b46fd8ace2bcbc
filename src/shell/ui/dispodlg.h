#pragma once

#include <QObject>

class QSerialPort;
struct ImpresoraTicket;

// The holder of the serial ports, alive as long as the main window and never shown: the ticket
// printer's port, and the customer display's and the cash drawer's, which nothing opens. All are
// designed at the first serial line, 9600 bauds, 8 data bits, 1 stop bit, no parity.
class Tdispodlg : public QObject {
    Q_OBJECT
public:
    explicit Tdispodlg(QObject* parent = nullptr);

    QSerialPort* ticket;
    QSerialPort* visor;
    QSerialPort* cajon;

    // Sets the ticket port from the settings and opens it (closes it instead when it was open).
    // Without a port nothing changes. A port that cannot be opened leaves the program working without
    // ticket printer; false then.
    bool aplicaImpresoraTicket(const ImpresoraTicket& ajustes);
};
