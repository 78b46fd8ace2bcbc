#pragma once

#include "framework/ventana_rejilla.h"

class DataGrid;
class FiltroAlumnoDocumentos;
struct ClaveDocumento;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace engine {
class Table;
}

// "Albaranes alumnos. Horas, libros, comedor, etc.": the students' delivery notes of series "A"
// by number, or every note by student name, or one student's notes, the last one current, with
// the lines of the current note below. A new note takes the series' next number; an invoiced note
// opens read-only. Deleting a note gives its lines' quantities back to stock in one transaction,
// and is refused for an invoiced note ("Albaran ya está facturado"); printing previews the
// company's note template (Palbaran) on the documents' printer, with its footer after the last
// line.
class Tbrwalb : public VentanaRejilla {
    Q_OBJECT
public:
    enum Orden { PorNumero, PorNombre, SinOrden };

    static QString tituloOpcion() { return QStringLiteral("Albaranes alumnos"); }

    explicit Tbrwalb(const OpcionesVentana& opciones, QWidget* parent = nullptr);
    ~Tbrwalb() override;

    QLineEdit* codcli = nullptr;
    QToolButton* bcli = nullptr;
    QToolButton* btodas = nullptr;
    QLineEdit* nomcli = nullptr;
    QComboBox* tipo = nullptr;
    QAction* nuevo = nullptr;
    QAction* borrar = nullptr;
    QAction* editar = nullptr;
    QAction* bsalir = nullptr;
    QAction* imprimiralb = nullptr;
    QLineEdit* clave = nullptr;
    QComboBox* indice = nullptr;
    DataGrid* DBGrid2 = nullptr;

    // Whether the order combo shows (it does not while one student's notes are shown).
    bool ordenVisible() const;
    void indiceChange(int orden);
    void claveChange(const QString& texto);
    // The student typed in codcli: false, after "alumno no existe", when there is none.
    bool codcliExit();
    void bcliClick();
    void btodasClick();
    void nuevoClick();
    void editarClick();
    void borrarClick();
    void imprimiralbClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void alCerrar() override;

private:
    static engine::Table& alb();
    void filtraAlumno(const QString& codigo);
    // The notes as the window shows them now (its order or its student), standing on the note.
    void vuelveANota(const ClaveDocumento& nota);
    FiltroAlumnoDocumentos* m_filtro = nullptr;
    QAction* m_indiceEnBarra = nullptr;
    bool m_mostrada = false;
    QString m_alumno; // the student whose notes are shown; empty: every student's
};
