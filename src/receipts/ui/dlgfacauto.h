#pragma once

#include "framework/record_dialog.h"
#include "printing/rendered_document.h"

#include <memory>
#include <vector>

namespace printing {
class Informe;
}

class CodigoConNombre;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
struct OpcionesFacturacion;

// " Facturación albaranes alumnos. (Horas, comedor, libros, etc.)": each student of a range gets
// his open delivery notes up to a day invoiced into one receipt ("Marcar"), or only a proof of it
// that changes nothing ("Imprimir"). "Aceptar" runs and leaves the dialog open.
class Tdlgfacauto : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlgfacauto(QWidget* parent = nullptr);

    QDateEdit* mfecha = nullptr;
    QLineEdit* mcli1 = nullptr;
    QLineEdit* mcli2 = nullptr;
    QLineEdit* nomcli1 = nullptr;
    QLineEdit* nomcli2 = nullptr;
    QPushButton* bcli1 = nullptr;
    QPushButton* bcli2 = nullptr;
    QDateEdit* mhasta = nullptr;
    QRadioButton* imprimir = nullptr; // opcion 0
    QRadioButton* marcar = nullptr;   // opcion 1
    QCheckBox* ver = nullptr;
    QGroupBox* mensajes = nullptr;
    QLabel* lcli1 = nullptr;
    QLabel* lcli2 = nullptr;

    OpcionesFacturacion opciones() const;
    // The run with the choices as they stand; the proofs show after it.
    void ejecuta();

protected:
    void showEvent(QShowEvent* event) override;
    bool FormCloseQuery(bool aceptado) override;

private:
    void limpiaMensajes();
    // The proof of the receipt just written (inside its transaction); nothing when the template
    // named by PfacturaA is missing or cannot be laid out.
    // The proofs' template of the parameters, ready to lay out receipts; false when there is none.
    bool cargaPrueba(printing::Informe& informe);
    std::shared_ptr<const printing::RenderedDocument> componePrueba(printing::Informe& informe, const QString& serie,
                                                                    double numero);
    void muestraPruebas(const std::vector<std::shared_ptr<const printing::RenderedDocument>>& pruebas);

    CodigoConNombre* m_alumno1 = nullptr;
    CodigoConNombre* m_alumno2 = nullptr;
};
