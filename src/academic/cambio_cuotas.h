#pragma once

#include <QString>

#include <optional>

namespace engine {
class Database;
}

// "Cambio de cuotas de AMPA / APA / SEGUROS": every active student (`Activo` "S") of the course
// gets the same `Cuotaampa` and `Cuotaseguro`; inactive students keep theirs. Whether a student
// pays them stays with its own check boxes (`Sc`, `Seg`).
//
// Both amounts are read and checked before any student is touched, rounded to cents, and written
// in one transaction: when another desktop is editing one of the students, no student changes.
class CambioCuotas {
public:
    // Which box holds the amount that is not one.
    enum class Cuota { Ninguna, Ampa, Seguro };

    struct Resultado {
        bool hecho = false;
        QString error;                  // what to tell the office when nothing changed
        Cuota noValida = Cuota::Ninguna; // the box to correct, when `error` is kCuotaNoValida
        int alumnos = 0;                // students changed
    };

    // "Cuota no válida": an amount empty or not a number.
    static const QString kCuotaNoValida;

    explicit CambioCuotas(engine::Database& curso);

    // The amounts as typed ("12,555", "20").
    Resultado aplica(const QString& cuotaAmpa, const QString& cuotaSeguro);

    // An amount as typed, rounded to cents; empty when it is not one.
    static std::optional<double> leeCuota(const QString& texto);

private:
    engine::Database& m_curso;
};
