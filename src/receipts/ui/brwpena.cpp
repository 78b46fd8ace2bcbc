#include "receipts/ui/brwpena.h"

#include "core/message_service.h"
#include "data/globales.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "framework/code_lookup.h"
#include "framework/display_format.h"
#include "framework/elecciones.h"
#include "framework/openers.h"
#include "framework/record_rules.h"
#include "receipts/cobros_pendientes.h"
#include "receipts/ui/brwcoba.h"
#include "receipts/ui/dlgpenda.h"

#include <QAction>
#include <QDate>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTodos = QStringLiteral("TODOS LOS ALUMNOS");

const GridLayout& columnas()
{
    static const GridLayout disenadas = {
        {QStringLiteral("Fechafra"), QStringLiteral("Fecha"), 80, true, {}},
        {QStringLiteral("Factura"), QStringLiteral("Recibo"), 70, true, QStringLiteral("0")},
        {QStringLiteral("Cliente"), QStringLiteral("Alumno"), 60, true, {}},
        {QStringLiteral("Nomcli"), QStringLiteral("Nombre"), 230, true, {}},
        {QStringLiteral("Vto"), QStringLiteral("Vencimiento"), 80, true, {}},
        {QStringLiteral("Total"), QStringLiteral("Importe"), 80, true, QStringLiteral("#,0.00")},
        {QStringLiteral("Pendiente"), QStringLiteral("Pendiente"), 80, true, QStringLiteral("#,0.00")},
        {QStringLiteral("Eb"), QStringLiteral("Eb"), 30, true, {}}};
    return disenadas;
}

QToolButton* boton(QWidget* parent, const char* nombre, const QString& texto, QStyle::StandardPixmap icono)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setIcon(parent->style()->standardIcon(icono));
    b->setToolTip(texto);
    // Pressing it does not count as leaving the student filter.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

Tbrwpena::Tbrwpena(const OpcionesVentana& opciones, QWidget* parent) : VentanaRejilla(opciones, parent)
{
    setWindowTitle(QStringLiteral("Cobros pendientes alumnos"));
    barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
    nuevo = accion("nuevo", QStringLiteral("Nuevo"), QStyle::SP_FileIcon);
    editar = accion("editar", QStringLiteral("Editar"), QStyle::SP_FileDialogDetailedView);
    borrar = accion("borrar", QStringLiteral("Suprimir"), QStyle::SP_TrashIcon);
    barra->addSeparator();
    anadeNavegador([] { return dm1() ? &pendientes() : nullptr; });
    barra->addSeparator();
    cobrar = accion("cobrar", QStringLiteral("Cobrar"), QStyle::SP_DialogApplyButton);
    cobros = accion("cobros", QStringLiteral("Histórico de cobros"), QStyle::SP_FileDialogInfoView);
    barra->addSeparator();
    bsalir = accion("bsalir", QStringLiteral("Salir"), QStyle::SP_DialogCloseButton);
    for (QAction* conTexto : {cobrar, cobros})
        if (auto* b = qobject_cast<QToolButton*>(barra->widgetForAction(conTexto)))
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    connect(nuevo, &QAction::triggered, this, &Tbrwpena::nuevoClick);
    connect(editar, &QAction::triggered, this, &Tbrwpena::editarClick);
    connect(borrar, &QAction::triggered, this, &Tbrwpena::borrarClick);
    connect(cobrar, &QAction::triggered, this, &Tbrwpena::cobrarClick);
    connect(cobros, &QAction::triggered, this, &Tbrwpena::cobrosClick);
    connect(bsalir, &QAction::triggered, this, &Tbrwpena::cierraVentana);
    connect(DBGrid1, &DataGrid::openRequested, this, &Tbrwpena::editarClick);
    connect(DBGrid1, &DataGrid::insertRequested, this, &Tbrwpena::nuevoClick);
    connect(DBGrid1, &DataGrid::deleteRequested, this, &Tbrwpena::borrarClick);

    saldo = new QLineEdit(this);
    saldo->setObjectName(QStringLiteral("saldo"));
    saldo->setReadOnly(true);
    saldo->setFocusPolicy(Qt::NoFocus);
    saldo->setAlignment(Qt::AlignRight);
    saldo->setMaximumWidth(120);
    auto* pie = new QHBoxLayout();
    pie->addStretch(1);
    pie->addWidget(new QLabel(QStringLiteral("Saldo"), this));
    pie->addWidget(saldo);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(barra);
    layout->addWidget(panelFiltro());
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(pie);
    resize(900, 460);
    configuraRejilla(dm1()->dataSource(QStringLiteral("dspenda")), columnas());
}

Tbrwpena::~Tbrwpena() { cierraUnaVez(); }

QWidget* Tbrwpena::panelFiltro()
{
    auto* panel = new QWidget(this);
    codcli = new QLineEdit(QStringLiteral("0"), panel);
    codcli->setObjectName(QStringLiteral("codcli"));
    codcli->setMaxLength(6);
    codcli->setMaximumWidth(80);
    codcli->installEventFilter(this);
    nomcli = new QLineEdit(kTodos, panel);
    nomcli->setObjectName(QStringLiteral("nomcli"));
    nomcli->setReadOnly(true);
    nomcli->setFocusPolicy(Qt::NoFocus);
    nomcli->installEventFilter(this);
    bcliente = boton(panel, "bcliente", QStringLiteral("Consultar cliente"), QStyle::SP_FileDialogContentsView);
    btodos = boton(panel, "btodos", QStringLiteral("Todos los clientes"), QStyle::SP_DialogResetButton);
    connect(bcliente, &QToolButton::clicked, this, &Tbrwpena::bclienteClick);
    connect(btodos, &QToolButton::clicked, this, &Tbrwpena::btodosClick);
    connect(codcli, &QLineEdit::returnPressed, this, [this] { DBGrid1->setFocus(Qt::TabFocusReason); });

    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(new QLabel(QStringLiteral("Alumno"), panel));
    fila->addWidget(codcli);
    fila->addWidget(bcliente);
    fila->addWidget(nomcli, 1);
    fila->addWidget(btodos);
    return panel;
}

engine::Table& Tbrwpena::pendientes() { return dm1()->dataset(QStringLiteral("penda")); }

void Tbrwpena::calculasaldo()
{
    ejecuta([this] {
        saldo->setText(formatValue(CobrosPendientes::saldo(pendientes().database()), engine::FieldKind::Money,
                                   QStringLiteral("#,0.00")));
    });
}

void Tbrwpena::filtra(const QString& alumno, const QString& nombre)
{
    ejecuta([&] {
        pendientes().setIndexName(QString()); // Cliente leads the primary order
        if (alumno.isEmpty())
            pendientes().cancelRange();
        else
            pendientes().setRange({alumno}, {alumno});
    });
    codcli->setText(alumno.isEmpty() ? QStringLiteral("0") : alumno);
    nomcli->setText(alumno.isEmpty() ? kTodos : nombre);
}

bool Tbrwpena::codcliExit()
{
    const QString texto = codcli->text().trimmed();
    bool valido = true;
    if (texto.isEmpty() || texto == QLatin1String("0")) {
        filtra(QString(), QString());
    } else {
        engine::Table& alumnos = dm1()->dataset(QStringLiteral("alumnos"));
        const QVariant codigo = alumnos.lookup({QStringLiteral("Codigo")}, {texto}, QStringLiteral("Codigo"));
        if (codigo.isNull()) {
            mensajeError(QStringLiteral("Alumno no existe"));
            valido = false;
        } else {
            filtra(codigo.toString(),
                   alumnos.lookup({QStringLiteral("Codigo")}, {texto}, QStringLiteral("Nombre")).toString());
        }
    }
    calculasaldo();
    return valido;
}

void Tbrwpena::bclienteClick()
{
    const QVariant codigo = eleccion::alumno();
    if (!codigo.isNull()) {
        codcli->setText(codigo.toString());
        if (codcliExit()) {
            DBGrid1->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    codcli->setFocus(Qt::OtherFocusReason);
}

void Tbrwpena::btodosClick()
{
    filtra(QString(), QString());
    calculasaldo();
}

void Tbrwpena::nuevoClick()
{
    if (!derecho(QStringLiteral("M")))
        return;
    const QString alumno = codcli->text().trimmed() == QLatin1String("0") ? QString() : codcli->text().trimmed();
    ejecuta([&] {
        CobrosPendientes::nuevoPendiente(pendientes(), QDate::currentDate(), alumno,
                                         alumno.isEmpty() ? QString() : nomcli->text());
        abrirficha<Tdlgpenda>(false);
    });
    calculasaldo();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwpena::editarClick()
{
    if (!derecho(QStringLiteral("F")))
        return;
    ejecuta([] {
        ajustafinal(pendientes());
        if (pendientes().isEmpty())
            return;
        pendientes().edit();
        abrirficha<Tdlgpenda>(false);
    });
    calculasaldo();
}

void Tbrwpena::borrarClick()
{
    if (!derecho(QStringLiteral("B")))
        return;
    ejecuta([] {
        ajustafinal(pendientes());
        if (!pendientes().isEmpty() && confirmaborrado())
            pendientes().deleteRecord();
    });
    calculasaldo();
}

void Tbrwpena::cobrarClick()
{
    if (!derecho(QStringLiteral("M")))
        return;
    ejecuta([] {
        ajustafinal(pendientes());
        if (pendientes().isEmpty())
            return;
        CobrosPendientes::preparaCobro(pendientes(), dm1()->dataset(QStringLiteral("coba")), QDate::currentDate());
        abrirficha<Tdlgpenda>(true);
    });
    calculasaldo();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwpena::cobrosClick()
{
    QString titulo;
    QString alumno;
    ejecuta([&] {
        ajustafinal(pendientes());
        if (!pendientes().isEmpty()) {
            sesion().alumnoseleccionado = pendientes().field(QStringLiteral("Cliente")).asString();
            titulo = pendientes().field(QStringLiteral("Nomcli")).asString();
        } else {
            titulo = nomcli->text();
        }
        alumno = sesion().alumnoseleccionado;
        if (alumno.isEmpty())
            return;
        engine::Table& cobrosa = dm1()->dataset(QStringLiteral("coba"));
        cobrosa.setIndexName(QStringLiteral("cobcli"));
        cobrosa.setRange({alumno}, {alumno});
        cobrosa.first();
    });
    if (alumno.isEmpty())
        return;
    auto* historico = new Tbrwcoba(OpcionesVentana{opciones().opcion, false});
    historico->setTitulo(titulo);
    openers_detail::muestraEnArea(historico);
}

void Tbrwpena::showEvent(QShowEvent* event)
{
    VentanaRejilla::showEvent(event);
    if (m_mostrada)
        return;
    m_mostrada = true;
    ejecuta([] {
        pendientes().setIndexName(QString());
        pendientes().cancelRange();
        pendientes().first();
    });
    calculasaldo();
    codcli->setFocus(Qt::OtherFocusReason);
}

void Tbrwpena::alCerrar()
{
    for (const char* nombre : {"penda", "coba"}) {
        engine::Table* tabla = dm1() ? dm1()->findDataset(QLatin1String(nombre)) : nullptr;
        if (tabla && tabla->isOpen() && !tabla->isEditing()) {
            tabla->setIndexName(QString());
            tabla->cancelRange();
        }
    }
}

bool Tbrwpena::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != codcli && watched != nomcli)
        return VentanaRejilla::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        bclienteClick();
        return true;
    }
    if (watched == codcli && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // A popup or another window taking the focus is not leaving the filter.
        if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason && !codcliExit())
            devuelveFoco(codcli);
    }
    return VentanaRejilla::eventFilter(watched, event);
}
