#pragma once

// The rows the benchmarks write and read: students as the office types them, with Spanish names
// (accents, ñ, capitals and mixed case), their bank data and fee terms; the same on every run and
// machine, and any one of them made without the others.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>

namespace bench {

// A small fixed generator (splitmix64): the same numbers on every machine and library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t m_state;
};

// The student code of student `numero` (0-based): six digits, "000000" to "999999".
QString codigoAlumno(int numero);

// The fields of alumnos.db that a student's row fills (about forty of its 166), in this order.
const QStringList& camposAlumno();
// The values of student `numero` for camposAlumno(): code, name, address, phones, bank account,
// fee terms with two activities, a teacher. Text as the engine keeps it (no empty texts).
QVariantList valoresAlumno(int numero);

// The codes of the activities, teachers and banks the students name (their lookups find them).
QStringList codigosActividad();
int profesores();
QStringList entidadesBanco();

// Prefixes of names as a user types them in a search box (1 to 6 characters of a stored name, in
// lower case, capitals or as stored): `cuantos` of them for a table of `alumnos` students.
QStringList prefijosNombre(int alumnos, int cuantos);

// Visits 0 .. n-1 each once in a scattered order (a fixed affine permutation), then again.
class Dispersion {
public:
    explicit Dispersion(int n);
    int next();

private:
    std::uint64_t m_n, m_step, m_i = 0;
};

} // namespace bench
