/*
 * Keeps the charges marked for a remittance, admitting a new one only after RemesaBancaria has
 * checked it. A hash from Autonum to cents answers membership, a list keeps the marking order and
 * a running sum gives the total; the three must change together. Marking all uses the same path as
 * marking one and returns the refusals worth telling, which the report functions put into words.
 */
#include "receipts/seleccion_remesa.h"

#include "engine/cursor.h"
#include "receipts/sepa_remesa.h"

namespace {

// More lines than this do not fit a message box: the rest are counted.
constexpr int kLineasInforme = 30;

} // namespace

CargoRemesa CargoRemesa::deFila(engine::Cursor& cargos)
{
    const auto texto = [&cargos](const char* campo) { return cargos.field(QString::fromLatin1(campo)).asString().trimmed(); };
    const auto numero = [&cargos](const char* campo) { return cargos.field(QString::fromLatin1(campo)).asFloat(); };
    // The values go in by position, so their order must follow the members of CargoRemesa.
    return {numero("Autonum"), texto("Cliente"), texto("Nomcli"), texto("Serie"), numero("Factura"), numero("Pendiente")};
}

Eleccion SeleccionRemesa::elige(RemesaBancaria& remesa, const CargoRemesa& cargo, const QString& entidadBanco)
{
    // Returning here keeps a charge marked twice from being added twice to the total.
    if (contiene(cargo.autonum))
        return {Elegibilidad::Elegible, true};
    const Eleccion eleccion = remesa.elegibilidad(cargo.cliente, cargo.pendiente, entidadBanco);
    if (eleccion.elegible()) {
        // The amount is fixed in whole cents when marked, 12.50 as 1250, so adding and removing
        // charges leaves no rounding residue.
        const qint64 centimos = importeEnCentimos(cargo.pendiente);
        m_cargos.insert(cargo.autonum, centimos);
        m_orden << cargo.autonum;
        m_centimos += centimos;
    }
    return eleccion;
}

QList<CargoExcluido> SeleccionRemesa::eligeTodos(RemesaBancaria& remesa, engine::Cursor& cargos,
                                                 const QString& entidadBanco, const std::function<void()>& trasCadaUno)
{
    QList<CargoExcluido> excluidos;
    for (cargos.first(); !cargos.eof(); cargos.next()) {
        const CargoRemesa cargo = CargoRemesa::deFila(cargos);
        const Eleccion eleccion = elige(remesa, cargo, entidadBanco);
        // A failing charge of another bank's student is passed over in silence. An unknown student
        // is named apart, so that it is reported whatever delBanco says.
        if (!eleccion.elegible() && (eleccion.delBanco || eleccion.motivo == Elegibilidad::AlumnoNoExiste))
            excluidos << CargoExcluido{cargo, eleccion};
        if (trasCadaUno)
            trasCadaUno();
    }
    return excluidos;
}

void SeleccionRemesa::quita(double autonum)
{
    const auto it = m_cargos.constFind(autonum);
    if (it == m_cargos.constEnd())
        return;
    // Takes off the amount stored at marking, even if the row has changed since, and reads it
    // before erase() invalidates the iterator.
    m_centimos -= it.value();
    m_cargos.erase(it);
    m_orden.removeOne(autonum);
}

void SeleccionRemesa::anula()
{
    m_cargos.clear();
    m_orden.clear();
    m_centimos = 0;
}

QList<double> SeleccionRemesa::cargos() const { return m_orden; }

QString motivoExclusion(const Eleccion& eleccion)
{
    switch (eleccion.motivo) {
    case Elegibilidad::AlumnoNoExiste:
        return QStringLiteral("el alumno no existe");
    case Elegibilidad::SinDatosBancarios:
        return QStringLiteral("sin datos bancarios");
    case Elegibilidad::CuentaIncorrecta:
        return QStringLiteral("cuenta bancaria incorrecta") +
               (eleccion.problemaCuenta.isEmpty() ? QString() : QStringLiteral(": ") + eleccion.problemaCuenta);
    case Elegibilidad::SinImporte:
        return QStringLiteral("sin importe pendiente");
    // Neither case is reported as a fault, so both fall through to the empty text.
    case Elegibilidad::Elegible:
    case Elegibilidad::OtroBanco:
        break;
    }
    return {};
}

QString informeExcluidos(const QList<CargoExcluido>& excluidos)
{
    if (excluidos.isEmpty())
        return {};
    QStringList lineas{excluidos.size() == 1
                           ? QStringLiteral("Se ha dejado fuera 1 vencimiento de este banco:")
                           : QStringLiteral("Se han dejado fuera %1 vencimientos de este banco:").arg(excluidos.size())};
    for (const CargoExcluido& e : excluidos.mid(0, kLineasInforme))
        lineas << QStringLiteral("Recibo %1 %2, %3 (%4): %5")
                      .arg(e.cargo.serie, QString::number(e.cargo.factura, 'f', 0), e.cargo.nombre, e.cargo.cliente,
                           motivoExclusion(e.eleccion));
    // With 35 exclusions the heading says 35, thirty lines follow and this one counts the other 5.
    if (excluidos.size() > kLineasInforme)
        lineas << QStringLiteral("... y %1 más.").arg(excluidos.size() - kLineasInforme);
    return lineas.join(QLatin1Char('\n'));
}
