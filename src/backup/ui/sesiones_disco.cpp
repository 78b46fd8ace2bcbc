/*
 * Shows the disc report it is given and lets the user open one of its sessions. The constructor
 * copies the report into a list and labels, so the dialog does not read the disc itself. A click
 * on a row and the "Ver archivos" button both lead to verArchivos, which turns the row into a
 * session number and hands it to the callback.
 */
#include "backup/ui/sesiones_disco.h"

#include "backup/grabacion_textos.h"
#include "core/message_service.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *etiqueta(const char *nombre, const QString &texto, QWidget *parent) {
    auto *l = new QLabel(texto, parent);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

} // namespace

TfrmSessions::TfrmSessions(const InformeSesiones &informe, std::function<void(int)> abreSesion, QWidget *parent)
    : QDialog(parent), m_abreSesion(std::move(abreSesion)) {
    setObjectName(QStringLiteral("frmSessions"));
    setWindowTitle(QStringLiteral("Disco & Información de sesión..."));
    // The dialog deletes itself when it closes, also through accept, so it must be created with
    // new and its pointer dropped afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    // Heading and rows share one fixed-width font, because their columns line up by character
    // count.
    const QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto *cabecera = etiqueta("lHeading", cabeceraSesiones(), this);
    cabecera->setFont(fija);
    m_lb = new QListWidget(this);
    m_lb->setObjectName(QStringLiteral("lb"));
    m_lb->setFont(fija);
    m_lb->addItems(informe.filas);
    connect(m_lb, &QListWidget::itemClicked, this, &TfrmSessions::verArchivos);
    // A double click delivers an ordinary click first, so verArchivos runs before the dialog is
    // accepted.
    connect(m_lb, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto *datos = new QFormLayout;
    datos->addRow(QStringLiteral("Medio:"), etiqueta("lMedium", informe.medio, this));
    datos->addRow(QStringLiteral("Capacidad:"), etiqueta("lDiscSize", informe.capacidad, this));
    datos->addRow(QStringLiteral("Usado:"), etiqueta("lUsedSpace", informe.usado, this));

    auto *ver = new QPushButton(QStringLiteral("Ver archivos"), this);
    ver->setObjectName(QStringLiteral("bViewFiles"));
    connect(ver, &QPushButton::clicked, this, &TfrmSessions::verArchivos);
    auto *cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    cerrar->setObjectName(QStringLiteral("Button1"));
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);

    auto *botones = new QHBoxLayout;
    botones->addWidget(ver);
    botones->addStretch();
    botones->addWidget(cerrar);
    auto *columna = new QVBoxLayout(this);
    columna->addWidget(cabecera);
    columna->addWidget(m_lb, 1);
    columna->addLayout(datos);
    columna->addLayout(botones);
    resize(420, 320);
}

void TfrmSessions::verArchivos() {
    const int fila = m_lb->currentRow();
    // A row can be current without being selected, so both are checked. The negative row is tested
    // first because currentItem() is null in that case.
    if (fila < 0 || !m_lb->currentItem()->isSelected()) {
        mensajeInformacion(QStringLiteral("Seleccione una sesión de la lista"));
        return;
    }
    // The row count goes along with the row, and sesionDeFila may answer that a row has no
    // session; then nothing happens. The test on sesion is for a value being present, not for it
    // being nonzero. An empty callback is skipped too.
    if (const std::optional<int> sesion = sesionDeFila(fila, m_lb->count()); sesion && m_abreSesion)
        m_abreSesion(*sesion);
}
