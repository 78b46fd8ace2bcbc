#pragma once

#include <QString>
#include <QVariant>

#include <array>

namespace engine {
class Cursor;
}

// What the receipt generation reads of a student row of the course module (stored fields, the
// activity names looked up and the calculated fee).
struct AlumnoRecibo {
    struct LineaDiaria {
        QString descripcion; // NomNN
        QVariant dias;       // CantNN, kept empty when empty
        QVariant precio;     // PrNN
    };

    QString codigo;
    QString nombre;
    bool activo = false;      // Activo "S"
    QString formaPago;        // Eb: "E" cash, "B" bank
    QString sistema;          // Diario: "M" monthly, "D" daily, "O" other
    bool pagaAmpa = false;    // Sc "S"
    bool pagaSeguro = false;  // Seg "S"
    double cuotaAmpa = 0;     // Cuotaampa
    double cuotaSeguro = 0;   // Cuotaseguro
    double cuota = 0;         // the fee, charged fees included
    double cuotaActividades = 0; // cuotasacti: the fee before the association and insurance fees
    std::array<QString, 7> actividades; // nacti1..nacti7
    std::array<LineaDiaria, 9> lineas;  // daily lines 01..09

    // The student at a position (from 0) of the view, read without moving the cursor, so that
    // neither its detail datasets nor the windows showing it follow.
    static AlumnoRecibo lee(engine::Cursor& alumnos, int posicion);

    // Reads many students of one cursor, its fields found by name once.
    class Lector {
    public:
        explicit Lector(engine::Cursor& alumnos);
        AlumnoRecibo lee(int posicion) const;

    private:
        engine::Cursor& m_alumnos;
        int m_codigo, m_nombre, m_activo, m_eb, m_diario, m_sc, m_seg, m_cuotaAmpa, m_cuotaSeguro, m_cuota,
            m_cuotasActi;
        std::array<int, 7> m_actividades;
        std::array<int, 9> m_nombresLinea, m_cantidades, m_precios;
    };

    // "A" for bank payers, "B" for everyone else.
    QString serie() const { return serieDe(formaPago); }
    // The series of a receipt by its payment form Eb: "A" for "B" (bank), "B" for any other.
    static QString serieDe(const QString& formaPago);
    // What the details that charge activities charge for them: the activities' fee, and for the "O"
    // system, which has no activities, its fee `cuota` (Totalc).
    double importeActividades() const;
    // The association and insurance fees as charged: only when their flag is "S".
    double ampaCobrada() const { return pagaAmpa ? cuotaAmpa : 0; }
    double seguroCobrado() const { return pagaSeguro ? cuotaSeguro : 0; }
};
