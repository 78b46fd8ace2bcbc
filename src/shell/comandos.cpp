/*
 * Holds the command table of the main window and the lookups over it. One row describes a command
 * completely: its captions, its right, how its target opens and where it appears. The menus and
 * toolbar pages are separate ordered lists tied to the rows by equal text, which is why both sides
 * use the same constants. The lookups scan the table in order and return a pointer into it, or
 * nullptr.
 */
#include "shell/comandos.h"

namespace {

// Main menus.
const QString kFicheros = QStringLiteral("Ficheros");
// These names do double duty: a row's menuPrincipal and, for most of them, the title of a toolbar
// page. They are also what comandoDeMenu compares, so a changed caption must reach its callers
// too.
const QString kCobros = QStringLiteral("Cobros alumnos");
// A menu without a toolbar page of its own: the buttons of its commands are in kGrupoProfesores,
// which paginasCinta puts on the Procesos page.
const QString kProfesores = QStringLiteral("Profesores");
const QString kProcesos = QStringLiteral("Procesos");
// The report generator needs two rows. The item in this menu opens Tbrwreporflat and the toolbar
// button opens Tbrwreport, so they cannot share one command.
const QString kInformes = QStringLiteral("Informes");
// The menu of a command and the page of its button need not agree. "Cambio cuotas fijas" is an
// item here, but its button belongs to kRecibos, on the page of kCobros.
const QString kUtilidades = QStringLiteral("Utilidades");
// No row of kComandos names this menu; it appears only in menusPrincipales.
const QString kVentana = QStringLiteral("Ventana");

// Toolbar groups.
const QString kGestion = QStringLiteral("Gestión de ficheros");
const QString kRecibos = QStringLiteral("Recibos, domiciliaciones, remesas, etc.");
// Same text as kProfesores but a different role: this one goes in the grupo column, the other in
// menuPrincipal. Keeping them apart lets one caption change without the other.
const QString kGrupoProfesores = QStringLiteral("Profesores");
const QString kOtros = QStringLiteral("Otros procesos, albaranes y fras de compra, albaranes y fras a alumnos");
const QString kCaja = QStringLiteral("Caja");
const QString kOpcionesInforme = QStringLiteral("Opciones de informe");
const QString kConfiguracion = QStringLiteral("Configuración");
// No row of kComandos puts a button in this group; only paginasCinta names it.
const QString kEstilo = QStringLiteral("Estilo");
const QString kAplicacion = QStringLiteral("Aplicación");

// Rows are filled by position, and this value belongs in the ninth place, claveBorrado. Both
// trailing columns are bool, so swapping them compiles without complaint and would ask for a
// password where a separator was meant.
constexpr bool kClave = true;    // asks the delete password
// Goes in the tenth place, after claveBorrado. A row that wants only the separator therefore has
// to write false first, as "Familias" does; "Borrar recibos" sets both.
constexpr bool kSeparado = true; // starts a block of its menu

using enum Apertura;

// clang-format off
const QVector<Comando> kComandos = {
//   menu item                                   toolbar button            Tag   option title ("V")               opens           target             menu         toolbar group
    {"Alumnos",                                  "Alumnos",                1010, "Alumnos",                       Abrirbrowse,    "Tbrwalum",        kFicheros,   kGestion},
    {"Profesores",                               "Profesores",             1020, "Profesores",                    Abrirbrowse,    "Tbrwprof",        kFicheros,   kGestion},
    {"Grupos",                                   "Grupos",                 1030, "Grupos",                        Abrirbrowse,    "Tbrwgrupos",      kFicheros,   kGestion},
    {"Actividades",                              "Actividades",            1040, "Actividades",                   Abrirbrowse,    "Tbrwacti",        kFicheros,   kGestion},
    {"Precios",                                  "Precios",                1050, "Precios",                       Abrirbrowse,    "Tbrwprec",        kFicheros,   kGestion},
    {"Familias",                                 "Familias",               1060, "Familias",                      Abrirbrowse,    "Tbrwfam",         kFicheros,   kGestion,         false, kSeparado},
    {"Articulos",                                "Artículos",              1070, "Articulos",                     Abrirbrowse,    "Tbrwart",         kFicheros,   kGestion},
    {"Formas de pago",                           "F.Pago",                 1080, "Formas de pago",                Abrirbrowse,    "Tbrwfpag",        kFicheros,   kGestion,         false, kSeparado},
    {"Proveedores",                              "Proveedores",            1100, "Proveedores",                   Abrirbrowse,    "Tbrwprov",        kFicheros,   kGestion},
    {"Cuentas contables",                        "C.Contables",            1110, "Cuentas contables",             Abrirbrowse,    "Tbrwcuent",       kFicheros,   kGestion},
    {"Conceptos gastos",                         "C.Gastos",               1120, "Conceptos de gastos",           Abrirbrowse,    "Tbrwcongi",       kFicheros,   kGestion},
    {"Parametros",                               "Parametros",             1130, "Parametros",                    Ficha,          "Tempresadlg1",    kFicheros,   kConfiguracion,   false, kSeparado},
    {"Cambiar de curso",                         "Cambio curso",           1140, "Cambio de empresa",             Modal,          "Tbrwemp",         kFicheros,   kConfiguracion},
    {"Configuración adicional",                  "C.Adicional",            1150, "Configuracion adicional",       Ficha,          "Tdlgmcfg",        kFicheros,   kConfiguracion},
    {"",                                         "Usuarios",               0,    "",                              Especial,       "Tdlgacceso1",     "",          kConfiguracion},
    {"Finalizar",                                "",                       0,    "",                              Especial,       "Finalizar2Click", kFicheros,   "",               false, kSeparado},

    {"Generar recibos caja/banco",               "Generar recibos",        2010, "Generar recibo caja-banco",     Ficha,          "Tdlggenrecibo",   kCobros,     kRecibos},
    {"Preparar remesa domiciliaciones",          "Generar domiciliaciones", 2020, "Preparar remesa domiciliaciones", Modal,       "Tremesadlga",     kCobros,     kRecibos},
    {"Mantenimiento recibos",                    "Recibos",                2030, "Mantenimiento recibos",         Ventana,        "Tbrwreci",        kCobros,     kRecibos,         false, kSeparado},
    {"Mantenimiento remesa",                     "Mantenimiento remesa",   2040, "Mantenimiento remesa",          Ventana,        "Tbrwremesaa",     kCobros,     kRecibos},
    {"Cobros pendientes",                        "Cobros pendientes",      2050, "Cobros pendientes",             Ventana,        "Tbrwpena",        kCobros,     kRecibos},
    {"Borrar recibos",                           "Borrar recibos",         2060, "Borrar recibos",                Modal,          "Tdlgborrarrecibos", kCobros,   kRecibos,         kClave, kSeparado},
    {"Impresión de recibos",                     "Impresión recibos",      2070, "Impresion de recibos",          Modal,          "Tprnrecibodlg1",  kCobros,     kRecibos},
    {"Devolución de recibos",                    "Devoluciones",           0,    "",                              Modal,          "Tdlgdevol1",      kCobros,     kRecibos},

    {"Notas alumnos",                            "Notas alumnos",          3010, "Notas",                         Abrirbrowse,    "Tbrwxnotas",      kProfesores, kGrupoProfesores},
    {"Control horario",                          "Control horario",        3020, "Control horario",               Ventana,        "Tbrwhorasprof",   kProfesores, kGrupoProfesores},
    {"Presencia alumnos",                        "Presencia alumnos",      3030, "Presencia alumnos",             Ventana,        "Tbrwpresen",      kProfesores, kGrupoProfesores},

    {"Albaranes de compra",                      "Albaranes compra",       3510, "Albaranes de compra",           Ventana,        "Tbrwcom",         kProcesos,   kOtros},
    {"Facturas compras - gastos",                "Fras proveedores",       3520, "Facturas compras - gastos",     Ventana,        "Tbrwfrasprov",    kProcesos,   kOtros},
    {"Albaranes alumnos (Horas, libros, etc.)",  "Albaranes alumnos",      3530, "Albaranes alumnos",             Ventana,        "Tbrwalb",         kProcesos,   kOtros,           false, kSeparado},
    {"Facturar albaranes alumnos",               "",                       0,    "Facturar albaranes alumnos",    Ficha,          "Tdlgfacauto",     kProcesos,   ""},
    {"",                                         "Fras alumnos",           0,    "",                              Ventana,        "Tbrwfclidir",     "",          kOtros},
    {"Movimientos de caja",                      "Movimientos de caja",    4020, "Movimientos caja",              Ventana,        "Tbrwcaixa",       kProcesos,   kCaja,            false, kSeparado},
    {"Cierre de caja",                           "Cierre de caja",         4030, "Cierre de caja",                Modal,          "Tdlgcierrecaj",   kProcesos,   kCaja},
    {"Editar saldos caja",                       "Saldo caja",             0,    "",                              Modal,          "Tdlgcajasaldo",   kProcesos,   kCaja,            kClave},
    {"Parametros",                               "",                       0,    "",                              Ficha,          "Tdlgparamconta",  kProcesos,   "",               false, kSeparado},
    {"Enlace contable",                          "",                       0,    "",                              Ficha,          "Tdlgconta1",      kProcesos,   ""},

    {"Informes Predefinidos",                    "Informes predefinidos",  6005, "Informes definidos",            Modal,          "Tdlginformes",    kInformes,   kOpcionesInforme},
    {"Generador de Informes",                    "",                       0,    "",                              Abrirbrowsestd, "Tbrwreporflat",   kInformes,   ""},
    {"",                                         "Generador informes",     6010, "Generador de informes",         Abrirbrowsestd, "Tbrwreport",      "",          kOpcionesInforme},
    {"Combinar correspondencia",                 "Correspondencia",        0,    "",                              Modal,          "Tcombinarworddlg", kInformes,  kOpcionesInforme, false, kSeparado},

    {"Reorganizar archivos",                     "Reorganizar archivos",   0,    "",                              Especial,       "Tdlgregen",       kUtilidades, kAplicacion},
    {"Configurar Impresoras",                    "Impresoras",             0,    "",                              Ficha,          "Tdlgimp",         kUtilidades, kConfiguracion},
    {"Divivi de seguridad",                      "Divivi seguridad",       0,    "",                              Especial,       "diviviClick",     kUtilidades, kAplicacion},
    {"Copiar tablas",                            "Copiar tablas",          0,    "",                              Ficha,          "Tdlgcopiar",      kUtilidades, kConfiguracion},
    {"Cambio cuotas fijas",                      "Cambiar cuotas",         0,    "",                              Ficha,          "Tdlgcambiocuota", kUtilidades, kRecibos},
    {"",                                         "Calcular IBAN",          0,    "",                              Especial,       "btibanClick",     "",          kAplicacion},
    {"Licencia de uso",                          "",                       0,    "",                              Modal,          "Tdlglicencia",    kUtilidades, "",               false, kSeparado},
    {"Acerca de ...",                            "Acerca de",              0,    "",                              Modal,          "TAboutForm",      kUtilidades, kAplicacion},
    {"Ayuda Pumbrel",                            "Ayuda",                  0,    "",                              Especial,       "ayudaClick",      kUtilidades, kAplicacion,      false, kSeparado},
    {"Ayuda Generador Informes",                 "",                       0,    "",                              Especial,       "ayudaGeneradorClick", kUtilidades, ""},
};
// clang-format on

} // namespace

// Gives out the table itself, not a copy. Its order matters to whoever walks it: the separado
// marks only make sense with the rows in this sequence.
const QVector<Comando>& comandos() { return kComandos; }

// Each group is listed on one page only. A new group used by a row must be added here as well, or
// it belongs to no page.
const QVector<PaginaCinta>& paginasCinta()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The group names have to be the constants used in the rows, since equal text is the
    // only link between a page and its buttons.
    static const QVector<PaginaCinta> pages = {
        {kFicheros, {kGestion}},
        {kCobros, {kRecibos}},
        {kProcesos, {kGrupoProfesores, kOtros, kCaja}},
        {kInformes, {kOpcionesInforme}},
        {kUtilidades, {kConfiguracion, kEstilo, kAplicacion}},
    };
    return pages;
}

const QStringList& menusPrincipales()
{
    // Every menuPrincipal used in the table is in this list, except the empty one of commands that
    // exist only on the toolbar.
    static const QStringList menus = {kFicheros, kCobros, kProfesores, kProcesos, kInformes, kUtilidades, kVentana};
    return menus;
}

// The nonzero tags in the table are all different, so the scan finds at most one row: 2010, for
// example, gives the command that opens Tdlggenrecibo. A new row must keep its tag unique, or the
// earlier row hides it.
const Comando* comandoDeTag(int tag)
{
    // Zero marks a command without a tag and is shared by many rows. Without this test the search
    // would return the first of them, the "Usuarios" button.
    if (tag == 0)
        return nullptr;
    // Iterates by reference because the address of the element is returned; a copy would leave the
    // caller with a dangling pointer.
    for (const Comando& c : kComandos)
        if (c.tag == tag)
            return &c;
    return nullptr;
}

// The match is exact, accents and capitals included. "Artículos" finds its command, while
// "Articulos", the caption of the same row's menu item, gives nullptr here.
const Comando* comandoDeBoton(const QString& boton)
{
    // An empty caption means the command has no button. Searching for it would wrongly return
    // "Finalizar", the first row that exists only in the menu.
    if (boton.isEmpty())
        return nullptr;
    for (const Comando& c : kComandos)
        if (c.boton == boton)
            return &c;
    return nullptr;
}

// The main menu is part of the key because a caption can repeat: "Parametros" under Ficheros opens
// Tempresadlg1, and under Procesos it opens Tdlgparamconta.
const Comando* comandoDeMenu(const QString& menuPrincipal, const QString& menu)
{
    // Commands found only on the toolbar have both menu texts empty, so two empty arguments would
    // otherwise match the "Usuarios" row.
    if (menu.isEmpty())
        return nullptr;
    for (const Comando& c : kComandos)
        if (c.menuPrincipal == menuPrincipal && c.menu == menu)
            return &c;
    return nullptr;
}
