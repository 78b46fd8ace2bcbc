/*
 * Builds journal entries in memory and writes them, with the sub-accounts, to two dBase files.
 * anotaAsiento adds the lines in pairs to a vector that the caller owns; escribeFicherosContaplus
 * then writes the journal first and the sub-accounts after it. Both go through escribe, which
 * creates the file and fills its records by way of a callback, while Campos turns field names into
 * positions in the record.
 */
#include "backoffice/ficheros_contaplus.h"

#include "data/ficheros_contaplus.h"
#include "data/helpers_texto.h"
#include "engine/dbf_file.h"
#include "engine/errors.h"

namespace {

using engine::DbfField;

// The position of each field of a layout by name.
class Campos {
public:
    // Keeps a reference to the layout and not a copy, so the layout must live as long as this
    // object.
    explicit Campos(const QVector<DbfField>& campos) : m_campos(campos) {}

    int operator[](const char* nombre) const
    {
        for (int i = 0; i < m_campos.size(); ++i)
            if (m_campos[i].name == QLatin1String(nombre))
                return i;
        // A name that the layout lacks stops the writing with an error, as no position returned
        // here could be used as an index.
        throw engine::DbError(engine::ErrorCode::General,
                              QStringLiteral("El diseño del fichero no tiene el campo %1").arg(QLatin1String(nombre)));
    }

    // A text in its field, cut to the field's width; empty texts stay blank.
    void ponTexto(engine::Record& registro, int campo, const QString& texto) const
    {
        if (!texto.isEmpty())
            registro[campo] = primerosCaracteres(texto, m_campos[campo].length);
    }

    qsizetype size() const { return m_campos.size(); }

private:
    const QVector<DbfField>& m_campos;
};

void escribe(const QString& ruta, const QVector<DbfField>& campos, qsizetype registros,
             const std::function<void(qsizetype, engine::Record&)>& registro, const QDate& fecha)
{
    // The file must exist with its layout before records can be appended. The callback receives
    // the index of a record and fills that record from the caller's vector.
    engine::createDbaseFile(ruta, campos, kPaginaCodigosContaplus, fecha);
    engine::DbfFile(ruta).appendAll(registros, registro, fecha);
}

void escribeDiario(const QString& ruta, const std::vector<ApunteDiario>& apuntes, const QDate& fecha)
{
    // The layout and the positions are static, so names are searched on the first call only and
    // not for every record. If a search throws, that initialisation is tried again on the next
    // call.
    static const Campos c(camposXdiario());
    static const int asien = c["ASIEN"], fechaApunte = c["FECHA"], subcta = c["SUBCTA"], contra = c["CONTRA"],
                     concepto = c["CONCEPTO"], factura = c["FACTURA"], documento = c["DOCUMENTO"],
                     departa = c["DEPARTA"], clave = c["CLAVE"], monedauso = c["MONEDAUSO"], eurodebe = c["EURODEBE"],
                     eurohaber = c["EUROHABER"];
    static const QVariant kEuros = QStringLiteral("2");
    escribe(ruta, camposXdiario(), qsizetype(apuntes.size()), [&](qsizetype i, engine::Record& r) {
        const ApunteDiario& a = apuntes[size_t(i)];
        r[asien] = qlonglong(a.asiento);
        // An invalid date is not assigned, which leaves the field blank; the same is done below
        // with an invoice number of 0.
        if (a.fecha.isValid())
            r[fechaApunte] = a.fecha;
        c.ponTexto(r, subcta, a.subcuenta);
        c.ponTexto(r, contra, a.contrapartida);
        c.ponTexto(r, concepto, a.concepto);
        c.ponTexto(r, documento, a.documento);
        c.ponTexto(r, departa, a.departamento);
        c.ponTexto(r, clave, a.clave);
        if (a.factura != 0)
            r[factura] = a.factura;
        r[monedauso] = kEuros;
        // The amount goes to one side only and the other is not touched: 50 in debit fills
        // EURODEBE and leaves EUROHABER blank.
        r[a.alDebe ? eurodebe : eurohaber] = a.importe;
    }, fecha);
}

void escribeSubcuentas(const QString& ruta, const std::vector<SubcuentaContable>& filas, const QDate& fecha)
{
    static const Campos c(camposXsubcta());
    static const int cod = c["COD"], titulo = c["TITULO"], nif = c["NIF"], domicilio = c["DOMICILIO"],
                     poblacion = c["POBLACION"], provincia = c["PROVINCIA"], codpostal = c["CODPOSTAL"];
    // Only the fields looked up above are filled; any other field of the layout stays as it is in
    // the new record.
    escribe(ruta, camposXsubcta(), qsizetype(filas.size()), [&](qsizetype i, engine::Record& r) {
        const SubcuentaContable& s = filas[size_t(i)];
        c.ponTexto(r, cod, s.codigo);
        c.ponTexto(r, titulo, s.titulo);
        c.ponTexto(r, nif, s.nif);
        c.ponTexto(r, domicilio, s.domicilio);
        c.ponTexto(r, poblacion, s.poblacion);
        c.ponTexto(r, provincia, s.provincia);
        c.ponTexto(r, codpostal, s.codigoPostal);
    }, fecha);
}

} // namespace

void anotaAsiento(std::vector<ApunteDiario>& apuntes, ApunteDiario apunte, int asiento, const QString& debe,
                  const QString& haber, double importe)
{
    // `apunte` is the function's own copy, so it can be changed and pushed twice. With debe
    // "430000123", haber "700" and 50, the first line debits "430000123" against "700" and the
    // second credits "700" against "430000123", so every entry balances.
    apunte.asiento = asiento;
    apunte.importe = importe;
    apunte.alDebe = true;
    apunte.subcuenta = debe;
    apunte.contrapartida = haber;
    apuntes.push_back(apunte);
    apunte.alDebe = false;
    apunte.subcuenta = haber;
    apunte.contrapartida = debe;
    apuntes.push_back(apunte);
}

void escribeFicherosContaplus(const QString& diario, const QString& subcuentas, const std::vector<ApunteDiario>& apuntes,
                              const std::vector<SubcuentaContable>& filasSubcuentas, const QDate& fecha)
{
    // An error in the journal leaves before the sub-accounts file is touched; an error in the
    // second file leaves the journal already written.
    escribeDiario(diario, apuntes, fecha);
    escribeSubcuentas(subcuentas, filasSubcuentas, fecha);
}
