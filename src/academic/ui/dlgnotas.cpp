/*
 * Lays out one student's monthly sheet and binds it to the current row of "lgnota" through the
 * source "dslgnota". The ticks come from two lists walked in step, the captions below and the
 * fields of notas::marcas(), so their order and number have to agree. Leaving the date writes the
 * month's name into Lmes, and accepting the dialog does so once more before the base class has its
 * say. The photo is not part of the sheet: each show looks it up in the student's record by the
 * sheet's code.
 */
#include "academic/ui/dlgnotas.h"

#include "academic/notas.h"
#include "academic/ui/panel_foto_alumno.h"
#include "core/message_service.h"
#include "data/alumnos_por_codigo.h"
#include "data/modules.h"
#include "framework/caja_imagen.h"
#include "framework/db_check_box.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"
#include "framework/db_memo.h"
#include "framework/db_radio_group.h"
#include "framework/record_rules.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kFuente = QStringLiteral("dslgnota");

// The captions of the ticks, group by group, in the order of notas::marcas().
struct GrupoMarcas {
    // Holds accented letters as raw bytes, so it is decoded with fromUtf8 and not fromLatin1 when
    // the box is made.
    const char* titulo;
    QStringList textos;
};

// Six groups share the six grades (36 captions) and the others have 5, 4 and 4, which makes 49.
// The constructor takes one entry of notas::marcas() per caption, so a caption added, dropped or
// moved here without the same change there ties the later ticks to the wrong fields.
QVector<GrupoMarcas> gruposMarcas()
{
    const QStringList grados = {QStringLiteral("Excelente"),  QStringLiteral("Muy bien"),
                                QStringLiteral("Bien"),       QStringLiteral("Suficiente"),
                                QStringLiteral("Insuficiente"), QStringLiteral("Muy deficiente")};
    return {
        {" Evaluación Continua ", grados},
        {" Comportamiento / Actitud ",
         {QStringLiteral("Muy bueno / a"), QStringLiteral("Bueno / a"), QStringLiteral("Distraido / a"),
          QStringLiteral("Inquieto / a"), QStringLiteral("Travieso / a")}},
        {" Participación ",
         {QStringLiteral("Muy activo / a"), QStringLiteral("Activo / a"), QStringLiteral("Normal"),
          QStringLiteral("Pasivo / a")}},
        {" Gramatica ", grados},
        {" Redacción ", grados},
        {" Compresion lectora ", grados},
        {" Compresion auditiva ", grados},
        {" Conversación ", grados},
        {" Progreso ",
         {QStringLiteral("Muy bien"), QStringLiteral("Bien"), QStringLiteral("Adecuado"), QStringLiteral("Inadecuado")}},
    };
}

// Keeps the first letter as it comes and lowers the rest: "OCTUBRE" gives "Octubre". An empty name
// stays empty.
QString capitalizado(const QString& mes) { return mes.left(1) + mes.mid(1).toLower(); }

} // namespace

Tdlgnotas::Tdlgnotas(QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral("Notas de alumnos"));
    setTable(&dm1()->dataset(QStringLiteral("lgnota")));
    engine::DataSource* fuente = dm1()->dataSource(kFuente);
    const auto edit = [&](const char* nombre, const char* campo) {
        auto* e = new DbEdit(fuente, QString::fromLatin1(campo), this);
        e->setObjectName(QString::fromLatin1(nombre));
        return e;
    };
    // For fields that are filled by code: without a focus policy, Tab and the mouse pass them by.
    const auto soloLectura = [](DbEdit* e) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };

    vcodigo = edit("vcodigo", "Alumno");
    vcodigo->setUpperCase(true);
    vcodigo->setEnabled(false);
    vcodigo->setMaximumWidth(80);
    vnombre = soloLectura(edit("vnombre", "Nombre"));
    vfecha = new DbDateEdit(fuente, QStringLiteral("Fecha"), this);
    vfecha->setObjectName(QStringLiteral("vfecha"));
    vmes = soloLectura(edit("vmes", "Lmes"));
    // Qt emits editingFinished on Return as well as on loss of focus, so the month's name follows
    // in both cases.
    connect(vfecha, &QLineEdit::editingFinished, this, &Tdlgnotas::vfechaExit);

    auto* alumno = new QHBoxLayout();
    alumno->addWidget(vcodigo);
    alumno->addWidget(vnombre, 1);
    auto* fecha = new QHBoxLayout();
    fecha->addWidget(vfecha);
    fecha->addWidget(vmes, 1);
    auto* cabecera = new QFormLayout();
    cabecera->addRow(QStringLiteral("Alumno"), alumno);
    cabecera->addRow(QStringLiteral("Fecha"), fecha);

    mmes = new DbRadioGroup(QStringLiteral(" Mes "), fuente, QStringLiteral("Mes"), this);
    mmes->setObjectName(QStringLiteral("mmes"));
    QVector<DbChoice> meses;
    // The buttons stand in the order of mesesCurso(), but each carries its month number as value,
    // so the stored Mes does not depend on the button's position.
    for (const int mes : notas::mesesCurso())
        meses.append({capitalizado(notas::nombreMes(mes)), double(mes)});
    mmes->setChoices(meses);
    mmes->setColumns(6);

    auto* rejillaMarcas = new QGridLayout();
    // Runs on across the groups and is not reset: the first box uses entries 0 to 5, the second 6
    // to 10, the third starts at 11.
    int indice = 0;
    int posicion = 0;
    for (const GrupoMarcas& grupo : gruposMarcas()) {
        auto* caja = new QGroupBox(QString::fromUtf8(grupo.titulo), this);
        auto* lista = new QVBoxLayout(caja);
        lista->setSpacing(0);
        for (const QString& texto : grupo.textos) {
            const notas::Marca& marca = notas::marcas().at(indice++);
            auto* c = new DbCheckBox(texto, fuente, QString::fromLatin1(marca.campo), caja);
            c->setObjectName(QString::fromLatin1(marca.campo));
            lista->addWidget(c);
            // Appended in the same pass as the lookup, which keeps marcas[i] on the field of
            // notas::marcas().at(i).
            marcas.append(c);
        }
        lista->addStretch(1);
        // Five boxes to a row: box 7 goes to row 1, column 2. The nine groups fill row 0 and the
        // first four cells of row 1.
        rejillaMarcas->addWidget(caja, posicion / 5, posicion % 5);
        ++posicion;
    }

    auto* ausencias = new QGroupBox(QStringLiteral(" Ausencias "), this);
    vdias = edit("vdias", "Dias");
    vdias->setMaximumWidth(60);
    vfec = edit("vfec", "Fec");
    vfec->setLengthLimit(20);
    // The dates are free text of up to 20 characters: they take the group's whole width.
    auto* filasAusencias = new QVBoxLayout(ausencias);
    auto* dias = new QHBoxLayout();
    dias->addWidget(new QLabel(QStringLiteral("Nº de días / mes"), ausencias));
    dias->addWidget(vdias);
    filasAusencias->addLayout(dias);
    filasAusencias->addWidget(new QLabel(QStringLiteral("Fechas"), ausencias));
    filasAusencias->addWidget(vfec);
    filasAusencias->addStretch(1);
    // The cell the nine groups leave free (positions 0 to 8 end at row 1, column 3). A tenth group
    // would land on this same cell.
    rejillaMarcas->addWidget(ausencias, 1, 4);

    vtxt = new DbMemo(fuente, QStringLiteral("Txt"), this);
    vtxt->setObjectName(QStringLiteral("vtxt"));

    auto* fotografia = new QGroupBox(QStringLiteral(" Fotografia "), this);
    foto1 = new CajaImagen(fotografia);
    foto1->setObjectName(QStringLiteral("foto1"));
    foto1->setFixedSize(120, 150);
    (new QVBoxLayout(fotografia))->addWidget(foto1);

    auto* arriba = new QHBoxLayout();
    auto* datos = new QVBoxLayout();
    datos->addLayout(cabecera);
    datos->addWidget(mmes);
    arriba->addLayout(datos, 1);
    arriba->addWidget(fotografia);
    body()->addLayout(arriba);
    body()->addLayout(rejillaMarcas);
    // The remark has the only stretch in the body's rows added here, so it takes the spare height.
    body()->addWidget(vtxt, 1);
}

// Works from the text in the edit, not from the Fecha field. Only Lmes is written: Mes, chosen
// with the radio buttons, keeps its value even when the date falls in another month.
void Tdlgnotas::vfechaExit()
{
    const QDate dia = DbDateEdit::dateOfText(vfecha->text());
    engine::Table& hoja = *table();
    // An incomplete or wrong date leaves the previous month name in place, and a table in Browse
    // state is not open for writing.
    if (!dia.isValid() || hoja.state() == engine::Cursor::State::Browse)
        return;
    protegido([&] { hoja.field(QStringLiteral("Lmes")).setValue(notas::nombreMes(dia.month())); });
}

// Clears the picture before the lookup, so a sheet without a code, or a lookup that fails, does
// not go on showing the previous student's photo.
void Tdlgnotas::muestraFoto()
{
    foto1->limpia();
    protegido([this] {
        const QString codigo = table()->field(QStringLiteral("Alumno")).asString();
        // Leaves only the lambda; the picture has already been cleared.
        if (codigo.isEmpty())
            return;
        const QVariant photo = campoDeAlumno(table()->database(), codigo, QStringLiteral("Photo"));
        muestraFotoAlumno(*foto1, engine::variantToText(photo).trimmed());
    });
}

void Tdlgnotas::showEvent(QShowEvent* event)
{
    // The base class goes first, and the focus is set last so that the user starts on the date.
    TWndDatos::showEvent(event);
    muestraFoto();
    vfecha->setFocus(Qt::OtherFocusReason);
}

bool Tdlgnotas::FormCloseQuery(bool aceptado)
{
    // Only on acceptance: cancelling must not write to the row. It comes before the base call so
    // that Lmes already matches the date when the base class handles the closing.
    if (aceptado)
        vfechaExit();
    return TWndDatos::FormCloseQuery(aceptado);
}
