#pragma once

#include "data/self_refresh.h"
#include "engine/data_source.h"
#include "framework/ventana_rejilla.h"
#include "printing/imprime_plantilla.h"

#include <QDate>

#include <functional>
#include <optional>

class MarginMenu;
class QAction;
class QDateEdit;
class QLineEdit;
class QRadioButton;

// "Mantenimiento de remesas a alumnos": the collections of the remittance typed in "Remesa" (of
// every remittance while it is empty or 0). The office writes the remittance again as a Cuaderno
// 19 or 58 file for the academy's bank picked, prints its list and its receipts, changes the
// amount of one collection, deletes one collection (its pending charge comes back) or cancels the
// whole remittance (every collection back as a pending charge); deleting asks the delete password.
class Tbrwremesaa : public VentanaRejilla {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Mantenimiento remesa"); }

    explicit Tbrwremesaa(const OpcionesVentana& opciones, QWidget* parent = nullptr);
    ~Tbrwremesaa() override;

    QLineEdit* factura = nullptr;
    QWidget* datosBancarios = nullptr; // shown by "Activar datos bancarios"
    QLineEdit* codentidad = nullptr;
    QLineEdit* codoficina = nullptr;
    QLineEdit* coddc = nullptr;
    QLineEdit* codccc = nullptr;
    QLineEdit* nomentidad = nullptr;
    QLineEdit* vtitular = nullptr;
    QLineEdit* vnif = nullptr;
    QLineEdit* fichero = nullptr;
    QLineEdit* sord = nullptr;
    QLineEdit* spres = nullptr;
    QDateEdit* fechapresenta = nullptr;
    QRadioButton* norma19 = nullptr;
    QRadioButton* norma58 = nullptr;
    QAction* bsalir = nullptr;
    QAction* btodos = nullptr;
    QAction* generar = nullptr;
    QAction* bentidad = nullptr;
    QAction* hacerdisco = nullptr;
    QAction* imprimir = nullptr;
    QAction* borrar = nullptr;
    QAction* suprimirr = nullptr;
    QAction* editar = nullptr;
    QAction* imprimirr = nullptr;
    MarginMenu* popup = nullptr;

    void facturaExit();
    void btodosClick();     // "Todas las remesas"
    void generarClick();    // "Activar datos bancarios"
    void bentidadClick();   // "Seleccionar datos bancarios", F2
    void hacerdiscoClick(); // "Crear fichero remesa"
    void imprimirClick();   // "Imprimir remesa"
    void borrarClick();     // "Suprimir recibo"
    void suprimirrClick();  // "Suprimir remesa"
    void editarClick();     // "Editar recibo"
    void imprimirrClick();  // "Imprimir recibos remesa en curso"

    // The collections shown.
    engine::Table& cobros() { return m_cobros; }
    // The remittance shown; nothing while every remittance shows.
    std::optional<double> remesa() const { return m_remesa; }

    // The template file chosen to print the receipts, from the folder and with the name proposed;
    // empty: none.
    std::function<QString(QWidget* parent, const QString& carpeta, const QString& propuesto)> abrir;
    // Where the reports go (the list of the remittance and its receipts).
    std::function<bool(printing::Informe&, const printing::ImpresionPlantilla&)> imprimeInforme =
        printing::imprimeInforme;

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* panelRemesa();
    QWidget* panelDatosBancarios();
    void muestraRemesa(std::optional<double> remesa);
    // The delete password asked in "Contraseña"; false when cancelled or wrong.
    bool claveCorrecta(bool avisaSiIncorrecta);
    bool datosBancariosCompletos() const;
    // The file run; false when nothing was written.
    bool actualizar();

    TSelfRefreshTable m_cobros;
    engine::DataSource m_fuente;
    std::optional<double> m_remesa;
    bool m_ficheroGenerado = false;
    bool m_mostrada = false;
};
