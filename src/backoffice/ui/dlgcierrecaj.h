#pragma once

#include "engine/query.h"
#include "printing/imprime_plantilla.h"

#include <QDialog>

#include <functional>
#include <optional>

class DbDateEdit;
class QAction;
class QCheckBox;
class QToolBar;

// "Cierre caja": the cash report "Movimientos de caja" of the days from "Desde fecha" to "Hasta
// fecha" (both today when it opens), always previewed; then, with "Proceder al cierre una vez
// impreso el informe", the closing of "Hasta fecha" (also when the period has no movements). The
// main window opens it, and the predefined listings by the code "cajas".
class Tdlgcierrecaj : public QDialog {
    Q_OBJECT
public:
    explicit Tdlgcierrecaj(QWidget* parent = nullptr);

    QToolBar* barra = nullptr;
    QAction* salir = nullptr;
    QAction* imprimir = nullptr;
    DbDateEdit* desdefecha = nullptr;
    DbDateEdit* hastafecha = nullptr;
    QCheckBox* cerrar = nullptr;

    void imprimirClick();
    // Stores the closing of "Hasta fecha"; false, after telling the user, when it could not.
    bool cierre(const QDate& desde, const QDate& hasta);
    engine::Query& caja() { return m_caja; }

    // How the report goes out (tests write it to a PDF instead).
    std::function<bool(printing::Informe&, const printing::ImpresionPlantilla&)> imprimeInforme = printing::imprimeInforme;

private:
    // Both dates as typed, "Desde fecha" not after "Hasta fecha"; nothing, with the focus on the
    // wrong one, after telling the user.
    std::optional<std::pair<QDate, QDate>> fechas();
    // Shows the report of the movements in caja; false, after saying why when there is a reason
    // to give, when it could not.
    bool muestraInforme(const QDate& desde, const QDate& hasta);

    engine::Query m_caja;
};
