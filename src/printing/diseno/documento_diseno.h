#pragma once

#include "printing/report_template.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUndoStack>

#include <compare>
#include <functional>
#include <utility>
#include <vector>

// The template being designed: its model, what is selected, and every edit as an undoable step
// (undoing one brings back the template and the selection it had). Lengths are millimetres; moves
// and sizes land on the grid while snapping is on.
namespace printing::diseno {

struct RefComponente {
    int banda = -1;
    int componente = -1;
    auto operator<=>(const RefComponente&) const = default;
};

enum class Alineacion { Izquierda, Derecha, Arriba, Abajo, MismoAncho, MismoAlto };

// The state an edit changes, kept whole before and after it.
struct EstadoDiseno {
    ReportTemplate plantilla;
    std::vector<RefComponente> seleccion;
    int banda = -1;
    bool operator==(const EstadoDiseno&) const = default;
};

class DocumentoDiseno : public QObject {
    Q_OBJECT
public:
    explicit DocumentoDiseno(QObject* parent = nullptr);

    // Starts over on a template (saved as `nombre`, a bare file name; empty: not named yet) with
    // no history and nothing to save.
    void abre(ReportTemplate plantilla, const QString& nombre);
    const ReportTemplate& plantilla() const { return m_estado.plantilla; }
    const QString& nombre() const { return m_nombre; }
    void ponNombre(const QString& nombre);

    QUndoStack& historial() { return m_historial; }
    bool modificado() const { return !m_historial.isClean(); }
    void marcaGuardado() { m_historial.setClean(); }

    // The grid: positions and sizes land on multiples of its step while `ajustar` is on.
    double rejilla() const { return m_rejilla; }
    void ponRejilla(double mm) { m_rejilla = mm > 0 ? mm : m_rejilla; }
    bool ajustar() const { return m_ajustar; }
    void ponAjustar(bool si) { m_ajustar = si; }
    double ajusta(double mm) const;
    QPointF ajusta(QPointF mm) const { return {ajusta(mm.x()), ajusta(mm.y())}; }

    // The selection: components (the first one is the one the others align to), and the current
    // band, where bands and pasted components go. Not an edit: it is not undone by itself.
    const std::vector<RefComponente>& seleccion() const { return m_estado.seleccion; }
    int bandaActual() const { return m_estado.banda; }
    const Band* banda(int indice) const;
    const Component* componente(RefComponente ref) const;
    void selecciona(std::vector<RefComponente> refs);
    void alternaSeleccion(RefComponente ref); // adds it, or takes it out
    void seleccionaBanda(int indice);          // and no component
    bool estaSeleccionado(RefComponente ref) const;

    // Edits. Each is one step of the history; one that changes nothing leaves no step.
    int anadeBanda(BandKind tipo); // the index of the new band, which becomes the current one
    void borraBanda(int indice);   // with the bands that depend on it
    void cambiaBanda(int indice, const std::function<void(Band&)>& cambio, const QString& texto);
    // False (and why in *error) for an empty name or one another band has; bands and totals that
    // named it follow the new name.
    bool renombraBanda(int indice, const QString& nombre, QString* error);

    RefComponente anadeComponente(int banda, ComponentKind tipo, QPointF posicion);
    void mueve(QPointF desplazamiento, bool conTeclas = false);
    // Takes the selected components into another band, each moved by `desplazamiento` from where
    // it was in its own band; they stay selected.
    void llevaABanda(int destino, QPointF desplazamiento);
    void redimensiona(QSizeF cambio);
    void ponGeometria(RefComponente ref, QRectF rect);
    void alinea(Alineacion como);
    void cambiaComponentes(const std::function<void(Component&)>& cambio, const QString& texto);
    bool renombraComponente(RefComponente ref, const QString& nombre, QString* error);
    void cambiaPlantilla(const std::function<void(ReportTemplate&)>& cambio, const QString& texto);
    // The template's queries become `consultas`; bands, components and parameters that read a
    // query renamed ((name before, name after) in `renombres`) follow the new name, in one step.
    void cambiaConsultas(std::vector<QuerySpec> consultas, const std::vector<std::pair<QString, QString>>& renombres);

    void copia();
    bool puedePegar() const { return !m_portapapeles.empty(); }
    void pega(); // into the current band, the copies selected
    void borraSeleccion();

Q_SIGNALS:
    void cambiado();           // the template changed (an edit, undo or redo)
    void seleccionCambiada();  // what is selected, or the current band, changed

private:
    friend class CambioDiseno;
    void aplica(const EstadoDiseno& estado);
    void edita(const QString& texto, const std::function<void(EstadoDiseno&)>& cambio, int fusion = -1);
    QRectF ajustaRect(QRectF rect, ComponentKind tipo) const;

    EstadoDiseno m_estado;
    QString m_nombre;
    QUndoStack m_historial;
    double m_rejilla = 1;
    bool m_ajustar = true;
    std::vector<Component> m_portapapeles;
    int m_bandaCopiada = -1;
};

// The names the designer shows for each kind.
QString nombreTipoBanda(BandKind tipo);
QString nombreTipoComponente(ComponentKind tipo);
// Every kind, in the order the designer offers them.
const std::vector<BandKind>& tiposBanda();
const std::vector<ComponentKind>& tiposComponente();
// Whether a band of that kind hangs from another band (and which kinds it may be).
bool tieneBandaPropietaria(BandKind tipo);
bool esComponenteDeTexto(ComponentKind tipo);

} // namespace printing::diseno
