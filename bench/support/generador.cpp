/*
 * Makes reproducible student data. valoresAlumno() seeds a generator of its own from the student
 * number, so a number gives the same row whatever was generated before it. camposAlumno() names
 * the columns of that row, and the two are tied only by position. prefijosNombre() rebuilds rows
 * to cut search texts from their names, so each prefix begins a generated name, letter case aside.
 * Dispersion stands apart: it uses no random numbers and visits the numbers below n in a scattered
 * order.
 */
#include "support/generador.h"

#include <numeric>

namespace bench {

namespace {

const char* const kApellidos[] = {
    "García",    "Fernández", "González", "Rodríguez", "López",   "Martínez", "Sánchez",  "Pérez",
    "Gómez",     "Martín",    "Jiménez",  "Ruiz",      "Hernández", "Díaz",   "Moreno",   "Muñoz",
    "Álvarez",   "Romero",    "Alonso",   "Gutiérrez", "Navarro", "Torres",   "Domínguez", "Vázquez",
    "Ramos",     "Gil",       "Ramírez",  "Serrano",   "Blanco",  "Molina",   "Morales",  "Suárez",
    "Ortega",    "Delgado",   "Castro",   "Ortiz",     "Rubio",   "Marín",    "Sanz",     "Núñez",
    "Iglesias",  "Medina",    "Garrido",  "Cortés",    "Castillo", "Santos",  "Lozano",   "Guerrero",
    "Cano",      "Prieto",    "Méndez",   "Cruz",      "Calvo",   "Gallego",  "Vidal",    "León",
    "Márquez",   "Herrera",   "Peña",     "Flores",    "Cabrera", "Campos",   "Vega",     "Fuentes",
    "Carrasco",  "Díez",      "Caballero", "Reyes",    "Nieto",   "Aguilar",  "Pascual",  "Santana",
    "Herrero",   "Lorenzo",   "Montero",  "Hidalgo",   "Giménez", "Ibáñez",   "Ferrer",   "Durán",
    "Santiago",  "Benítez",   "Mora",     "Vicente",   "Vargas",  "Arias",    "Carmona",  "Crespo",
    "Román",     "Pastor",    "Soto",     "Sáez",      "Velasco", "Moya",     "Soler",    "Parra",
    "Esteban",   "Bravo",     "Gallardo", "Rojas",     "Acuña",   "Ordóñez",  "Yáñez",    "Saldaña",
    "Cañete",    "Montaño",   "Zúñiga",   "Espíndola", "Ñúñez",   "Quiñones", "Echeverría", "Úbeda",
};

const char* const kNombresPila[] = {
    "María",   "José",     "Antonio", "Carmen",   "Manuel",   "Ana",       "Francisco", "Lucía",
    "David",   "Laura",    "Javier",  "Marta",    "Jesús",    "Sofía",     "Daniel",    "Paula",
    "Alejandro", "Elena",  "Miguel",  "Cristina", "Rafael",   "Isabel",    "Pablo",     "Begoña",
    "Ángel",   "Íñigo",    "Raúl",    "Inés",     "Óscar",    "Mónica",    "Adrián",    "Verónica",
    "Sergio",  "Nuria",    "Fernando", "Beatriz", "Jorge",    "Rocío",     "Álvaro",    "Noelia",
    "Iván",    "Silvia",   "Rubén",   "Patricia", "Andrés",   "Susana",    "Joaquín",   "Ainhoa",
    "Nicolás", "Míriam",   "Tomás",   "Judit",    "Héctor",   "Ángela",    "Víctor",    "Maite",
    "Martín",  "Leticia",  "Julián",  "Aránzazu", "Benjamín", "Montserrat", "Ramón",    "Irene",
};

const char* const kCalles[] = {
    "Mayor", "Real", "de la Peña", "del Sol", "San Andrés", "Nueva", "de España", "Cervantes",
    "Alcalá", "Gran Vía", "de la Constitución", "Santa María", "del Carmen", "Núñez de Balboa",
    "Avda. de Andalucía", "Plaza de Castilla", "Camino Viejo", "Ronda de Toledo", "Triana", "Begoña",
};

// Town, province and postcode are drawn as one entry so that they agree within a row. The postcode
// is text because a number would lose the leading zero of "05001".
struct Poblacion {
    const char* nombre;
    const char* provincia;
    const char* cp;
};

const Poblacion kPoblaciones[] = {
    {"A Coruña", "A Coruña", "15001"}, {"Logroño", "La Rioja", "26001"}, {"Cádiz", "Cádiz", "11001"},
    {"Ávila", "Ávila", "05001"},       {"León", "León", "24001"},        {"Málaga", "Málaga", "29001"},
    {"Córdoba", "Córdoba", "14001"},   {"Jaén", "Jaén", "23001"},        {"Almería", "Almería", "04001"},
    {"Cáceres", "Cáceres", "10001"},   {"Alcalá de Henares", "Madrid", "28801"},
    {"Peñíscola", "Castellón", "12598"}, {"Segovia", "Segovia", "40001"}, {"Toledo", "Toledo", "45001"},
    {"Valladolid", "Valladolid", "47001"}, {"Móstoles", "Madrid", "28931"}, {"Ourense", "Ourense", "32001"},
    {"Mérida", "Badajoz", "06800"},    {"Zaragoza", "Zaragoza", "50001"}, {"Bilbao", "Bizkaia", "48001"},
};

const char* const kColegios[] = {"CEIP San José", "IES Cervantes", "Colegio Nuestra Señora del Pilar",
                                 "CEIP Peñalara", "IES Ramón y Cajal", "Colegio Begoñazpi"};

const char* const kEntidades[] = {"2100", "0049", "0182", "2038", "0075", "0081", "2085", "3058"};

// Both the length of codigosActividad() and the bound of the draws that index it, so the two
// cannot drift apart.
constexpr int kActividades = 20;
constexpr int kProfesores = 30;

// The array is taken by reference so that N is deduced from it: entries can be added to a list
// without touching a count, though doing so changes the generated rows.
template <typename T, size_t N>
const T& elige(Rng& rng, const T (&items)[N])
{
    return items[rng.below(static_cast<int>(N))];
}

// The lists hold accented letters in UTF-8; read as Latin-1, each of those would become two
// characters.
QString u(const char* text) { return QString::fromUtf8(text); }

// Digits stay as text, so leading zeros survive and the length is exactly n.
QString cifras(Rng& rng, int n)
{
    QString s;
    s.reserve(n);
    for (int i = 0; i < n; ++i)
        s += QLatin1Char(static_cast<char>('0' + rng.below(10)));
    return s;
}

// "SURNAME SURNAME, Given [Given]": in capitals for most rows (as typed at the office), mixed case
// for the rest, so that the name order has to ignore case and accents.
QString nombreCompleto(Rng& rng)
{
    QString name = u(elige(rng, kApellidos)) + QLatin1Char(' ') + u(elige(rng, kApellidos)) + QStringLiteral(", ") +
                   u(elige(rng, kNombresPila));
    if (rng.below(4) == 0)
        name += QLatin1Char(' ') + u(elige(rng, kNombresPila));
    if (rng.below(10) < 7)
        name = name.toUpper();
    // The longest name the lists can give has 44 characters ("Echeverría Echeverría, Montserrat
    // Montserrat"), so the cut only matters if longer entries are added.
    return name.left(50);
}

} // namespace

// Pads to six digits: 42 gives "000042". A longer number is not cut. With equal lengths, text
// order is also numeric order.
QString codigoAlumno(int numero) { return QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')); }

const QStringList& camposAlumno()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid for the
    // rest of the program.
    static const QStringList campos = [] {
        QStringList c{"Codigo",   "Nombre",   "Nombrepadres", "DOMICILIO", "CPOSTAL", "POBLACION",  "PROVINCIA",
                      "TELEFONO", "TELEFONO1", "EMAIL",       "Fecnac",    "Falta",   "Activo",     "Nacionalidad",
                      "Colegio",  "Curso",    "Prof",         "ENTIDAD",   "OFICINA", "DC",         "CCC",
                      "NB",       "Titularcta", "Ibann",      "IBAN",      "Entidadn", "Diario",    "Pc",
                      "Eb",       "Acti1",    "Acti2",        "Cuotaampa", "Sc",      "Tarifa"};
        // Ten months, without July and August; valoresAlumno() appends ten values to match.
        for (const char* mes : {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Sep", "Oct", "Nov", "Dic"})
            c << QString::fromLatin1(mes);
        return c;
    }();
    return campos;
}

// The values follow camposAlumno() one for one, 34 and then the months; a field added there needs
// its value at the same place here. Each draw advances the generator, so inserting one changes
// what the later draws of every student give.
QVariantList valoresAlumno(int numero)
{
    // The number is widened before multiplying, so the product is computed in 64 unsigned bits,
    // where overflow wraps harmlessly.
    Rng rng(0x5EED0000ULL + static_cast<std::uint64_t>(numero) * 0x9E3779B97F4A7C15ULL);
    const QString nombre = nombreCompleto(rng);
    const QString padres = (u(elige(rng, kNombresPila)) + QStringLiteral(" y ") + u(elige(rng, kNombresPila))).toUpper();
    const Poblacion& poblacion = elige(rng, kPoblaciones);
    const QString entidad = QString::fromLatin1(elige(rng, kEntidades));
    // Drawn ahead of the row because they appear twice: in their own columns and inside the IBAN,
    // which comes to 2 + 2 + 4 + 4 + 2 + 10 = 24 characters. Its two check digits are random, not
    // computed from the account.
    const QString oficina = cifras(rng, 4), dc = cifras(rng, 2), ccc = cifras(rng, 10);
    // About two students in three get "M" and "B" in Diario and Eb, the rest "D" and "E"; one draw
    // decides both, so the pair is consistent.
    const bool banco = rng.below(3) != 0;
    const QStringList actividades = codigosActividad();
    QVariantList v;
    v.reserve(camposAlumno().size());
    v << codigoAlumno(numero) << nombre << padres
      << (QStringLiteral("C/ ") + u(elige(rng, kCalles)) + QStringLiteral(", ") + QString::number(1 + rng.below(180)))
      << u(poblacion.cp) << u(poblacion.nombre) << u(poblacion.provincia) << (QStringLiteral("9") + cifras(rng, 8))
      << (QStringLiteral("6") + cifras(rng, 8))
      << QStringLiteral("alumno%1@correo.es").arg(numero)
      << QDate(2005, 1, 1).addDays(rng.below(5000)) << QDate(2015, 9, 1).addDays(rng.below(3650)) << QStringLiteral("S")
      << QStringLiteral("ESPAÑOLA") << u(elige(rng, kColegios)) << QStringLiteral("%1ESO").arg(1 + rng.below(4))
      << static_cast<double>(1 + rng.below(kProfesores)) << entidad << oficina << dc << ccc
      << QStringLiteral("BANCO %1").arg(entidad) << padres.left(35) << QStringLiteral("ES")
      << (QStringLiteral("ES") + cifras(rng, 2) + entidad + oficina + dc + ccc) << entidad
      << (banco ? QStringLiteral("M") : QStringLiteral("D")) << 1.0 << (banco ? QStringLiteral("B") : QStringLiteral("E"))
      << actividades[rng.below(kActividades)] << actividades[rng.below(kActividades)] << 12.5 << QStringLiteral("S")
      << QStringLiteral("1");
    for (int mes = 0; mes < 10; ++mes)
        v << QStringLiteral("S");
    return v;
}

// Codes run from "A01" to "A20", the two digits padded with zero.
QStringList codigosActividad()
{
    QStringList codigos;
    for (int i = 1; i <= kActividades; ++i)
        codigos << QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0'));
    return codigos;
}

int profesores() { return kProfesores; }

QStringList entidadesBanco()
{
    QStringList e;
    for (const char* entidad : kEntidades)
        e << QString::fromLatin1(entidad);
    return e;
}

// The fixed seed gives the same prefixes on every run for the same arguments. `alumnos` must be
// positive, as it bounds the draw of the student number.
QStringList prefijosNombre(int alumnos, int cuantos)
{
    Rng rng(20240901);
    QStringList prefijos;
    for (int i = 0; i < cuantos; ++i) {
        // Position 1 is Nombre in camposAlumno(), so moving that field breaks this. One to six
        // characters are kept: "GARCÍA LÓPEZ, ANA" cut to three gives "GAR", which may then become
        // "gar".
        QString p = valoresAlumno(rng.below(alumnos)).at(1).toString().left(1 + rng.below(6));
        switch (rng.below(3)) {
        case 0: p = p.toLower(); break;
        case 1: p = p.toUpper(); break;
        default: break;
        }
        prefijos << p;
    }
    return prefijos;
}

// n must be positive, because next() takes remainders by it.
Dispersion::Dispersion(int n) : m_n(static_cast<std::uint64_t>(n))
{
    // A step near the golden section of n, coprime with it: neighbours in the visit are far apart.
    m_step = std::max<std::uint64_t>(1, m_n * 618 / 1000);
    // For n = 10 the step starts at 6, which shares the factor 2, and moves to 7. The search ends
    // at n + 1 at the latest, which is coprime with n.
    while (std::gcd(m_step, m_n) != 1)
        ++m_step;
}

// With a step coprime with n, n calls in a row give each number from 0 to n - 1 once, and then the
// round repeats. For n = 10 and step 7, positions 0, 1, 2, 3 give 0, 7, 4, 1.
int Dispersion::next()
{
    const std::uint64_t value = (m_i * m_step) % m_n;
    // Wrapping the position keeps the product above small however many calls are made, without
    // changing the sequence.
    m_i = (m_i + 1) % m_n;
    return static_cast<int>(value);
}

} // namespace bench
