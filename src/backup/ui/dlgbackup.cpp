#include "backup/ui/dlgbackup.h"

#include "backup/lista_archivo.h"
#include "backup/ui/lista_zip.h"
#include "backup/ui/pagina_cd.h"
#include "backup/ui/pagina_ftp_restaurar.h"
#include "core/message_service.h"
#include "core/secreto_protegido.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

const QString comentarioPorDefecto = QStringLiteral("DIVIVI DE SEGURIDAD");
// The log that AddLogLine writes keeps this many lines before the new one.
constexpr int lineasAntesDeLaNueva = 200;

// The sub-pages change only through the medium selectors and the menu: clicks and keys on their
// tabs are swallowed (pcbChanging).
class BloqueaPestanas : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *evento) override {
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            return true;
        default:
            return false;
        }
    }
};

QTabWidget *paginasFijas(const char *nombre, QWidget *parent) {
    auto *pestanas = new QTabWidget(parent);
    pestanas->setObjectName(QString::fromLatin1(nombre));
    pestanas->tabBar()->setFocusPolicy(Qt::NoFocus);
    pestanas->tabBar()->installEventFilter(new BloqueaPestanas(pestanas));
    return pestanas;
}

QButtonGroup *grupoRadio(const char *nombre, const QStringList &opciones, int columnas, QGroupBox *caja) {
    auto *grupo = new QButtonGroup(caja);
    grupo->setObjectName(QString::fromLatin1(nombre));
    auto *rejilla = new QGridLayout(caja);
    for (int i = 0; i < opciones.size(); ++i) {
        auto *boton = new QRadioButton(opciones.at(i), caja);
        boton->setObjectName(QString::fromLatin1(nombre) + QString::number(i));
        grupo->addButton(boton, i);
        rejilla->addWidget(boton, i / columnas, i % columnas);
    }
    grupo->button(0)->setChecked(true);
    return grupo;
}

QLineEdit *edit(const QString &nombre, QWidget *parent, bool oculto = false) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(nombre);
    e->setMaxLength(255);
    if (oculto)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

QComboBox *listaAutentificacion(const QString &nombre, QWidget *parent) {
    auto *combo = new QComboBox(parent);
    combo->setObjectName(nombre);
    combo->addItems(AjustesCopia::nombresAutentificacion());
    return combo;
}

QProgressBar *gauge(const QString &nombre, QWidget *parent) {
    auto *barra = new QProgressBar(parent);
    barra->setObjectName(nombre);
    barra->setRange(0, 100);
    barra->setValue(0);
    return barra;
}

QPlainTextEdit *registro(const char *nombre, QWidget *parent) {
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(nombre));
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

QPushButton *boton(const char *nombre, const QString &texto, QWidget *parent) {
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
}

int lineas(const QPlainTextEdit *memo) { return memo->document()->isEmpty() ? 0 : memo->document()->blockCount(); }

} // namespace

Tdlgbackup::Tdlgbackup(CarpetasCopia carpetas, QDate hoy, QWidget *parent)
    : QMainWindow(parent), m_carpetas(std::move(carpetas)), m_nombreSesion(nombreArchivoSesion(hoy)) {
    setObjectName(QStringLiteral("dlgbackup"));
    setWindowTitle(QStringLiteral("Tovik Divivi. Utilidad de divivi de seguridad"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    m_pc = new QTabWidget(this);
    m_pc->setObjectName(QStringLiteral("pc"));
    auto *p1 = new QWidget;
    auto *p2 = new QWidget;
    auto *p3 = new QWidget;
    p1->setObjectName(QStringLiteral("p1"));
    p2->setObjectName(QStringLiteral("p2"));
    p3->setObjectName(QStringLiteral("p3"));
    m_pc->addTab(p1, QStringLiteral(" Copia de seguridad "));
    m_pc->addTab(p2, QStringLiteral(" Restaurar "));
    m_pc->addTab(p3, QStringLiteral(" Configuración e mail - ftp "));
    setCentralWidget(m_pc);

    creaPaginaCopia(p1);
    creaPaginaRestaurar(p2);
    creaPaginaConfiguracion(p3);
    creaMenu();

    for (const PaginaCopia &p : m_paginas) {
        p.archivo->setText(m_nombreSesion);
        p.origen->setText(QDir::toNativeSeparators(m_carpetas.origen));
        muestraCarpeta(p.directorio, m_carpetas.origen);
        p.comentario->setText(comentarioPorDefecto);
    }
    m_pcb->setCurrentIndex(0);
    for (QPushButton *b : m_parar)
        connect(b, &QPushButton::clicked, this, &Tdlgbackup::parar);
    for (QPushButton *b : m_parar)
        b->setEnabled(false);
    SizeHeaders();
}

void Tdlgbackup::creaPaginaCopia(QWidget *p1) {
    auto *caja = new QGroupBox(QStringLiteral(" Medio a utilizar "), p1);
    m_medio = grupoRadio("medio", {"Disquete", "E-mail", "Ftp", "Otro medio", "CDRW"}, 5, caja);
    connect(m_medio, &QButtonGroup::idClicked, this, &Tdlgbackup::medioClick);

    m_pcb = paginasFijas("pcb", p1);
    const char *titulos[] = {" Disquete ", "e mail ", " ftp ", " Otro medio ", " Cdrw "};
    std::array<QWidget *, 5> sub{};
    for (int i = 0; i < 5; ++i) {
        sub[i] = new QWidget;
        sub[i]->setObjectName(QStringLiteral("pb%1").arg(i + 1));
        m_pcb->addTab(sub[i], QString::fromUtf8(titulos[i]));
    }

    // floppy
    auto *disquete = new QWidget;
    m_formateardisco = new QCheckBox(QStringLiteral("Formatear disquete"), disquete);
    m_formateardisco->setObjectName(QStringLiteral("formateardisco"));
    m_formateardisco->setChecked(true);
    m_label45 = new QLabel(disquete);
    m_label45->setObjectName(QStringLiteral("Label45"));
    auto *columnaDisquete = new QVBoxLayout(disquete);
    columnaDisquete->addWidget(m_formateardisco);
    columnaDisquete->addWidget(m_label45);
    columnaDisquete->addStretch();
    m_paginas[Disquete] = PaginaCopia::crea(sub[0], {"origen", "archivo", "comentario", "clave", "seleccion", "directorio", "fileslist3"}, disquete);

    // e-mail
    auto *servidor = new QGroupBox(QStringLiteral(" configuración servidor  "));
    m_camposPaginas.creaCorreo(servidor,
                               {"hostedit", "portedit", "fromedit", "toedit", "SubjectEdit", "usernameedit", "passwordedit", "AuthComboBox", "sintlsedit"},
                               {"Servidor", "Puerto", "De", "para", "Asunto", "Usuario", "Contraseña", "Autentificación"});
    m_paginas[Email] = PaginaCopia::crea(sub[1], {"origenemail", "archivoemail", "comentarioemail", "claveemail", "seleccionemail", "directorio1", "fileslist4"}, servidor);

    // FTP
    auto *servidorFtp = new QGroupBox(QStringLiteral(" configuración servidor "));
    m_camposPaginas.creaFtp(servidorFtp, {"host", "usuario", "fdirectorio", "fpassword", "ftpport", "sintlsftp"},
                            {"Servidor ftp", "Usuario", "Directorio remoto", "Contraseña", "Puerto"});
    auto *ficheros = new QComboBox(servidorFtp);
    ficheros->setObjectName(QStringLiteral("Ficheros"));
    static_cast<QFormLayout *>(servidorFtp->layout())->addRow(ficheros);
    m_paginas[Ftp] = PaginaCopia::crea(sub[2], {"origenftp", "archivoftp", "comentarioftp", "claveftp", "seleccionftp", "directorio2", "fileslist5"}, servidorFtp);

    // other medium
    auto *destino = new QGroupBox(QStringLiteral(" Destino "));
    m_editcible = edit("editcible", destino);
    auto *fd = new QFormLayout(destino);
    fd->addRow(creaListaCarpetas(QStringLiteral("directorio4"), m_editcible, destino));
    fd->addRow(QStringLiteral("Carpeta destino"), m_editcible);
    m_paginas[OtroMedio] = PaginaCopia::crea(sub[3], {"origenmedio", "archivomedio", "comentariomedio", "clavemedio", "seleccionom", "directorio3", "fileslist6"}, destino);

    m_paginaCd = new PaginaCd(m_carpetas, sub[4]);
    (new QVBoxLayout(sub[4]))->addWidget(m_paginaCd);
    connect(m_paginaCd, &PaginaCd::registra, this, &Tdlgbackup::AddLogLine);

    m_memo1 = registro("Memo1", p1);
    auto *copiar = m_copiar = boton("copiar", QStringLiteral("Empezar"), p1);
    auto *cerrar = boton("cerrar", QStringLiteral("Cerrar"), p1);
    m_parar[0] = boton("parar", QStringLiteral("Parar"), p1);
    connect(copiar, &QPushButton::clicked, this, [this] { emit empezarCopia(medio()); });
    connect(cerrar, &QPushButton::clicked, this, &QWidget::close);

    m_progressBar1 = gauge(QStringLiteral("ProgressBar1"), p1);
    m_barra = gauge(QStringLiteral("barra"), p1);
    m_label4 = new QLabel(p1);
    m_label4->setObjectName(QStringLiteral("Label4"));
    QFont grande = m_label4->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.6);
    m_label4->setFont(grande);
    m_label4->hide();
    m_gauges[2] = gauge(QStringLiteral("Gauge3"), p1);
    m_gauges[3] = gauge(QStringLiteral("Gauge4"), p1);

    auto *botones = new QHBoxLayout;
    botones->addWidget(copiar);
    botones->addWidget(m_parar[0]);
    botones->addWidget(cerrar);
    auto *barras = new QFormLayout;
    barras->addRow(QStringLiteral("Transferencia"), m_progressBar1);
    barras->addRow(QStringLiteral("Compresión"), m_barra);
    auto *abajo = new QFormLayout;
    abajo->addRow(QString(), m_gauges[2]);
    abajo->addRow(QStringLiteral("Total:"), m_gauges[3]);

    auto *columna = new QVBoxLayout(p1);
    columna->addWidget(caja);
    columna->addWidget(m_pcb, 3);
    columna->addWidget(m_memo1, 1);
    columna->addWidget(m_label4);
    columna->addLayout(barras);
    columna->addLayout(botones);
    columna->addLayout(abajo);
}

void Tdlgbackup::creaPaginaRestaurar(QWidget *p2) {
    auto *caja = new QGroupBox(QStringLiteral(" Medio a utilizar "), p2);
    m_medior = grupoRadio("medior", {"Disquete", "Ftp", "Otro medio"}, 3, caja);
    connect(m_medior, &QButtonGroup::idClicked, this, &Tdlgbackup::mediorClick);

    m_pcr = paginasFijas("pcr", p2);
    struct Sub {
        const char *nombre, *titulo, *destino, *lista;
        const QStringList &cabeceras;
    };
    const Sub subs[] = {{"pr1", " Disquete ", "destinordisco", "FilesList", lista_archivo::cabecerasRestaurar()},
                        {"pr3", " ftp ", "destinorftp", "fileslist1", lista_archivo::cabecerasRestaurar()},
                        {"pr4", " Otro medio ", "restauraren", "fileslist7", lista_archivo::cabecerasCopia()}};
    for (int i = 0; i < 3; ++i) {
        auto *pagina = new QWidget;
        pagina->setObjectName(QString::fromLatin1(subs[i].nombre));
        auto *destino = edit(subs[i].destino, pagina);
        destino->setText(QDir::toNativeSeparators(m_carpetas.origen));
        m_listasRestaurar[i] = new ListaZip(subs[i].cabeceras, QString::fromLatin1(subs[i].lista), pagina);
        auto *columna = new QFormLayout(pagina);
        columna->addRow(QStringLiteral("Restaurar en"), destino);
        columna->addRow(m_listasRestaurar[i]);
        m_pcr->addTab(pagina, QString::fromUtf8(subs[i].titulo));
    }

    m_memo2 = registro("Memo2", p2);
    auto *restaurar = m_restaurar = boton("brestaurar", QStringLiteral("Empezar"), p2);
    auto *cerrar = boton("Button2", QStringLiteral("Cerrar"), p2);
    m_parar[1] = boton("pararr", QStringLiteral("Parar"), p2);
    connect(restaurar, &QPushButton::clicked, this, [this] { emit empezarRestaurar(medioRestaurar()); });
    connect(cerrar, &QPushButton::clicked, this, &QWidget::close);
    m_gauges[0] = gauge(QStringLiteral("Gauge1"), p2);
    m_gauges[1] = gauge(QStringLiteral("Gauge2"), p2);
    m_archivoActual = new QLabel(p2);
    m_archivoActual->setObjectName(QStringLiteral("CurrentFileLabel"));

    auto *botones = new QHBoxLayout;
    botones->addWidget(restaurar);
    botones->addWidget(m_parar[1]);
    botones->addWidget(cerrar);
    auto *abajo = new QFormLayout;
    abajo->addRow(m_archivoActual, m_gauges[0]);
    abajo->addRow(QStringLiteral("Total:"), m_gauges[1]);
    auto *columna = new QVBoxLayout(p2);
    columna->addWidget(caja);
    columna->addWidget(m_pcr, 3);
    columna->addWidget(m_memo2, 1);
    columna->addLayout(botones);
    columna->addLayout(abajo);

    // The FTP retrieval above the destination and the archive list of " ftp ".
    m_ftpRestaurar = new PaginaFtpRestaurar(m_carpetas.trabajo);
    static_cast<QFormLayout *>(m_pcr->widget(RestaurarFtp)->layout())->insertRow(0, m_ftpRestaurar);
    connect(m_ftpRestaurar, &PaginaFtpRestaurar::limpiaRegistro, m_memo2, &QPlainTextEdit::clear);
    connect(m_ftpRestaurar, &PaginaFtpRestaurar::lineaRestaurar, this, &Tdlgbackup::anadeLineaRestaurar);
    connect(m_ftpRestaurar, &PaginaFtpRestaurar::lineaCopia, this, &Tdlgbackup::anadeLineaCopia);
    connect(m_ftpRestaurar, &PaginaFtpRestaurar::trabajoEnCurso, this, &Tdlgbackup::trabajoEnCurso);
    connect(this, &Tdlgbackup::ocupada, m_ftpRestaurar, &PaginaFtpRestaurar::ventanaOcupada);
    connect(this, &Tdlgbackup::parar, m_ftpRestaurar, &PaginaFtpRestaurar::parar);
}

void Tdlgbackup::creaPaginaConfiguracion(QWidget *p3) {
    auto *correo = new QGroupBox(QStringLiteral("e mail "), p3);
    m_camposConfiguracion.creaCorreo(correo,
                                     {"confhost", "confpuerto", "confde", "confpara", "confasunto", "confusuario", "confclave", "confauto", "confsintls"},
                                     {"Host", "Puerto", "De", "para", "Asunto", "Usuario", "Clave", "Autentificación"});
    auto *ftp = new QGroupBox(QStringLiteral(" ftp "), p3);
    m_camposConfiguracion.creaFtp(ftp, {"confhftp", "confusuaftp", "confdftp", "confpftp", "confpuertoftp", "confsintlsftp"},
                                  {"Host", "Usuario", "Directorio remoto.", "Clave", "Puerto"});

    auto *disquete = new QGroupBox(QStringLiteral(" Disquete "), p3);
    m_camposConfiguracion.creaDisquete(disquete);

    auto *guardar = boton("bgc", QStringLiteral("Guardar"), p3);
    connect(guardar, &QPushButton::clicked, this, &Tdlgbackup::bgcClick);
    auto *columna = new QVBoxLayout(p3);
    auto *grupos = new QHBoxLayout;
    grupos->addWidget(correo);
    grupos->addWidget(ftp);
    columna->addLayout(grupos);
    columna->addWidget(disquete);
    columna->addWidget(guardar, 0, Qt::AlignRight);
    columna->addStretch();
}

void Tdlgbackup::creaMenu() {
    menuBar()->setObjectName(QStringLiteral("RxMainMenu1"));
    QMenu *copia = menuBar()->addMenu(QStringLiteral("Divivi de seguridad"));
    const QStringList medios = {"Disquete", "e mail", "Ftp", "Otro medio", "Cdrw"};
    for (int i = 0; i < medios.size(); ++i)
        copia->addAction(medios.at(i), this, [this, i] {
            m_pc->setCurrentIndex(0);
            m_medio->button(i)->setChecked(true);
            medioClick(i);
        });
    copia->addSeparator();
    copia->addAction(QStringLiteral("Finalizar"), this, &QWidget::close);

    QMenu *restaurar = menuBar()->addMenu(QStringLiteral("Restaurar"));
    const QStringList mediosr = {"Disquete", "Ftp", "Otro medio"};
    for (int i = 0; i < mediosr.size(); ++i)
        restaurar->addAction(mediosr.at(i), this, [this, i] {
            m_pc->setCurrentIndex(1);
            m_medior->button(i)->setChecked(true);
            mediorClick(i);
        });

    QMenu *ayuda = menuBar()->addMenu(QStringLiteral("Ayuda"));
    ayuda->addAction(QStringLiteral("Configurar e mail/ftp"), this, [this] { m_pc->setCurrentIndex(2); });
    ayuda->addSeparator();
    ayuda->addAction(QStringLiteral("Ayuda Tovik Divivi"));
}

Tdlgbackup::Medio Tdlgbackup::medio() const { return static_cast<Medio>(m_medio->checkedId()); }

Tdlgbackup::MedioRestaurar Tdlgbackup::medioRestaurar() const {
    return static_cast<MedioRestaurar>(m_medior->checkedId());
}

void Tdlgbackup::medioClick(int medio) {
    m_memo1->clear();
    m_pcb->setCurrentIndex(medio);
}

void Tdlgbackup::mediorClick(int medio) {
    m_memo2->clear();
    m_pcr->setCurrentIndex(medio);
}

void Tdlgbackup::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!m_ajustesLeidos) {
        m_ajustesLeidos = true;
        leeAjustes();
    }
    // Restoring a minimised window is not a new show.
    if (!event->spontaneous())
        m_paginaCd->alMostrar();
}

void Tdlgbackup::leeAjustes() {
    QStringList avisos;
    const AjustesCopia ajustes = AjustesCopia::lee(m_carpetas.ajustes, GuardaSecretos(m_carpetas.claveSecretos), &avisos);
    m_camposPaginas.pon(ajustes);
    m_camposConfiguracion.pon(ajustes);
    m_ftpRestaurar->pon(ajustes.ftpRestaurar);
    for (const QString &aviso : avisos)
        mensajeAviso(aviso);
}

void Tdlgbackup::CamposAjustes::creaCorreo(QWidget *grupo, const QStringList &nombres, const QStringList &etiquetas) {
    auto *filas = new QFormLayout(grupo);
    QLineEdit **campos[] = {&host, &puerto, &de, &para, &asunto, &usuario, &clave};
    for (int i = 0; i < 7; ++i) {
        *campos[i] = edit(nombres.at(i), grupo, campos[i] == &clave);
        filas->addRow(etiquetas.at(i), *campos[i]);
    }
    autentificacion = listaAutentificacion(nombres.at(7), grupo);
    filas->addRow(etiquetas.at(7), autentificacion);
    sinTls = casillaSinCifrado(nombres.at(8).toLatin1().constData(), grupo, filas);
}

void Tdlgbackup::CamposAjustes::creaFtp(QWidget *grupo, const QStringList &nombres, const QStringList &etiquetas) {
    auto *filas = new QFormLayout(grupo);
    QLineEdit **campos[] = {&hostFtp, &usuarioFtp, &directorioFtp, &claveFtp, &puertoFtp};
    for (int i = 0; i < 5; ++i) {
        *campos[i] = edit(nombres.at(i), grupo, campos[i] == &claveFtp);
        filas->addRow(etiquetas.at(i), *campos[i]);
    }
    sinTlsFtp = casillaSinCifrado(nombres.at(5).toLatin1().constData(), grupo, filas);
}

// The removable medium: its mount point, chosen with the folder chooser, and its format program.
void Tdlgbackup::CamposAjustes::creaDisquete(QWidget *grupo) {
    auto *filas = new QFormLayout(grupo);
    carpetaDisquete = edit(QStringLiteral("confcarpetadisco"), grupo);
    auto *elegir = boton("confcarpetadiscobtn", QStringLiteral("..."), grupo);
    elegir->setMaximumWidth(elegir->sizeHint().height() * 2);
    QObject::connect(elegir, &QPushButton::clicked, grupo, [grupo, campo = carpetaDisquete] {
        const QString carpeta =
            QFileDialog::getExistingDirectory(grupo, QStringLiteral("Carpeta del disquete"), campo->text());
        if (!carpeta.isEmpty())
            campo->setText(QDir::toNativeSeparators(carpeta));
    });
    auto *carpeta = new QHBoxLayout;
    carpeta->addWidget(carpetaDisquete);
    carpeta->addWidget(elegir);
    filas->addRow(QStringLiteral("Carpeta del disquete"), carpeta);
    formatoDisquete = edit(QStringLiteral("confformatear"), grupo);
    filas->addRow(QStringLiteral("Programa de formateo"), formatoDisquete);
}

void Tdlgbackup::CamposAjustes::pon(const AjustesCopia &a) const {
    host->setText(a.host);
    puerto->setText(a.puerto);
    de->setText(a.de);
    para->setText(a.para);
    asunto->setText(a.asunto);
    usuario->setText(a.usuario);
    clave->setText(a.clave);
    autentificacion->setCurrentIndex(a.autentificacion);
    sinTls->setChecked(a.sinTls);
    hostFtp->setText(a.hostFtp);
    directorioFtp->setText(a.directorioFtp);
    usuarioFtp->setText(a.usuarioFtp);
    claveFtp->setText(a.claveFtp);
    puertoFtp->setText(a.puertoFtp);
    sinTlsFtp->setChecked(a.sinTlsFtp);
    if (carpetaDisquete) {
        carpetaDisquete->setText(a.carpetaDisquete);
        formatoDisquete->setText(a.formatoDisquete);
    }
}

AjustesCopia Tdlgbackup::CamposAjustes::lee() const {
    AjustesCopia a;
    a.host = host->text();
    a.puerto = puerto->text();
    a.de = de->text();
    a.para = para->text();
    a.asunto = asunto->text();
    a.usuario = usuario->text();
    a.clave = clave->text();
    a.autentificacion = std::max(0, autentificacion->currentIndex());
    a.sinTls = sinTls->isChecked();
    a.hostFtp = hostFtp->text();
    a.directorioFtp = directorioFtp->text();
    a.usuarioFtp = usuarioFtp->text();
    a.claveFtp = claveFtp->text();
    a.puertoFtp = puertoFtp->text();
    a.sinTlsFtp = sinTlsFtp->isChecked();
    if (carpetaDisquete) {
        a.carpetaDisquete = carpetaDisquete->text();
        a.formatoDisquete = formatoDisquete->text();
    }
    return a;
}

AjustesCopia Tdlgbackup::ajustesPaginas() const { return m_camposPaginas.lee(); }

QString Tdlgbackup::carpetaDestino() const { return m_editcible->text(); }
bool Tdlgbackup::formatearDisquete() const { return m_formateardisco->isChecked(); }
void Tdlgbackup::muestraResultadoFormato(const QString &texto) { m_label45->setText(texto); }

void Tdlgbackup::bgcClick() {
    QString error;
    AjustesCopia ajustes = m_camposConfiguracion.lee();
    ajustes.ftpRestaurar = m_ftpRestaurar->ajustes();
    if (!ajustes.guarda(m_carpetas.ajustes, GuardaSecretos(m_carpetas.claveSecretos), &error))
        mensajeError(error);
}

void Tdlgbackup::AddLogLine(const QString &linea) {
    m_memo1->setUpdatesEnabled(false);
    while (lineas(m_memo1) > lineasAntesDeLaNueva) {
        QTextCursor cursor(m_memo1->document()->firstBlock());
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    m_memo1->appendPlainText(linea);
    m_memo1->setUpdatesEnabled(true);
    m_memo1->ensureCursorVisible();
}

void Tdlgbackup::anadeLineaCopia(const QString &linea) { m_memo1->appendPlainText(linea); }
void Tdlgbackup::anadeLineaRestaurar(const QString &linea) { m_memo2->appendPlainText(linea); }

void Tdlgbackup::ClearProgress() {
    m_memo1->clear();
    m_memo2->clear();
    for (QProgressBar *g : m_gauges)
        g->setValue(0);
    m_label4->clear();
    m_barra->setValue(0);
    for (const PaginaCopia &p : m_paginas)
        p.lista->vacia();
    for (ListaZip *lista : m_listasRestaurar)
        lista->vacia();
    m_opcionesZip.archivo.clear();
}

void Tdlgbackup::SizeHeaders() {
    for (const PaginaCopia &p : m_paginas)
        p.lista->ajustaCabecera();
    for (ListaZip *lista : m_listasRestaurar)
        lista->ajustaCabecera();
}

void Tdlgbackup::muestraArchivo(const QList<EntradaZip> &entradas) {
    if (m_pc->currentIndex() == 1)
        m_listasRestaurar.at(medioRestaurar())->muestra(entradas);
    else if (medio() < Cdrw)
        m_paginas.at(medio()).lista->muestra(entradas);
}

void Tdlgbackup::hzipStartZipInfo(int ficheros, qint64 bytes) {
    anadeLineaCopia(QStringLiteral(" "));
    anadeLineaCopia(QStringLiteral("Numero de archivos a comprimir: %1").arg(ficheros));
    anadeLineaCopia(QStringLiteral("Total bytes a procesar: %1").arg(bytes));
}

void Tdlgbackup::hzipStartZip(const QString &ruta) {
    anadeLineaCopia(QStringLiteral("Comprimiendo ") + ruta);
    m_archivoActual->setText(QFileInfo(ruta).fileName());
}

void Tdlgbackup::muestraArchivoActual(const QString &nombre) { m_archivoActual->setText(nombre); }

void Tdlgbackup::hzipFilePercentDone(int porcentaje) {
    m_gauges[0]->setValue(porcentaje);
    m_gauges[2]->setValue(porcentaje);
}

void Tdlgbackup::hzipTotalPercentDone(int porcentaje) {
    m_gauges[3]->setValue(porcentaje);
    m_gauges[1]->setValue(porcentaje);
    m_barra->setValue(porcentaje);
}

void Tdlgbackup::muestraTransferencia(qint64 hechos, qint64 total) {
    // Permille, so that archives beyond the gauge's int range still move it.
    m_progressBar1->setRange(0, 1000);
    m_progressBar1->setValue(total > 0 ? static_cast<int>(std::clamp<qint64>(hechos * 1000 / total, 0, 1000)) : 0);
}

void Tdlgbackup::trabajoEnCurso(bool enCurso) {
    const bool antes = m_trabajos > 0;
    m_trabajos = std::max(0, m_trabajos + (enCurso ? 1 : -1));
    const bool ahora = m_trabajos > 0;
    m_copiar->setEnabled(!ahora);
    m_restaurar->setEnabled(!ahora);
    for (QPushButton *b : m_parar)
        b->setEnabled(ahora);
    if (ahora != antes)
        emit ocupada(ahora);
}

void Tdlgbackup::muestraEstado(const QString &texto) {
    m_label4->setText(texto);
    m_label4->setVisible(!texto.isEmpty());
}
