#pragma once

#include "backoffice/traspaso_contaplus.h"
#include "framework/record_dialog.h"

class DbEdit;
class QDateEdit;
class QGroupBox;
class QLabel;

// "Traspaso de datos a Contaplus": the export of everything not yet exported up to a day
// ("Contabilizar hasta dia") to the accounting package's files, left in the folder of CUENTAS1
// Dir ("Copiar los ficheros de traspaso en la carpeta", edited here and kept on closing). "Aceptar"
// asks before it starts, shows the progress of the four steps, and once done gives way to
// "Cerrar"; a failure says why and leaves everything as it was.
class Tdlgconta1 : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlgconta1(QWidget* parent = nullptr);

    QDateEdit* vhasta = nullptr;
    DbEdit* vruta = nullptr;
    QWidget* progreso = nullptr; // the four steps, hidden until the run
    QLabel* tfcli = nullptr;   // receipts: total
    QLabel* pfcli = nullptr;   //   done
    QLabel* tcliente = nullptr; //  the receipt at hand
    QLabel* tfpro = nullptr;   // collections: total
    QLabel* pfpro = nullptr;   //   of a remittance, done
    QLabel* tcaja = nullptr;   // cash rows: total
    QLabel* pcaja = nullptr;   //   done
    QLabel* tlcaja = nullptr;  //   the concept at hand
    QLabel* ldev1 = nullptr;   // entries: total
    QLabel* ldev2 = nullptr;   //   done

    void aceptarClick();

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    bool FormCloseQuery(bool aceptado) override;

private:
    QGroupBox* grupo(const QString& titulo, QLabel*& total, QLabel*& hechos, QLabel** actual);
    void muestra(const AvanceTraspaso& avance);
};
