/*
 * A dialog exports rows already held in memory to a file or the clipboard, in the format of the
 * checked radio button. A click on the export button asks for a file if one is needed, locks the
 * buttons, runs the export and reports the result. During the work the exporter calls back with
 * its row count, which moves the bar and lets the window repaint. The cursor is read before the
 * dialog opens, so a database error is shown instead of an empty dialog.
 */
#include "printing/dialogo_exportacion.h"

#include "core/message_service.h"
#include "data/rutas.h"
#include "engine/errors.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace printing {

namespace {

QString textoFormato(const DescripcionFormato& d)
{
    return d.extension.isEmpty() ? d.nombre : QStringLiteral("%1 (.%2)").arg(d.nombre, d.extension);
}

} // namespace

// The title is copied before the data is moved into the exporter. Members are initialised in the
// order of their declaration, so m_titulo must stay declared above m_exportacion.
DialogoExportacion::DialogoExportacion(DatosExportados datos, QWidget* parent)
    : QDialog(parent), eligeFichero([](QWidget* padre, const QString& titulo, const QString& propuesto, const QString& filtro) {
          return QFileDialog::getSaveFileName(padre, titulo, propuesto, filtro);
      }),
      m_titulo(datos.titulo), m_exportacion(std::move(datos))
{
    setObjectName(QStringLiteral("ExportTable1"));
    setWindowTitle(QStringLiteral("Exportar datos"));

    auto* grupo = new QGroupBox(QStringLiteral(" Formato "), this);
    formatos = new QButtonGroup(this);
    auto* rejilla = new QGridLayout(grupo);
    const std::vector<DescripcionFormato>& todos = formatosExportacion();
    // Half the formats, rounded up, go in the first column: with 7 there are 4 rows, and index 5
    // lands in row 1 of column 1.
    const int mitad = static_cast<int>(todos.size() + 1) / 2;
    for (int i = 0; i < static_cast<int>(todos.size()); ++i) {
        auto* boton = new QRadioButton(textoFormato(todos[static_cast<size_t>(i)]), grupo);
        formatos->addButton(boton, static_cast<int>(todos[static_cast<size_t>(i)].formato));
        rejilla->addWidget(boton, i % mitad, i / mitad);
    }
    // Has to follow the loop, since it looks for the button among those already added.
    eligeFormato(FormatoExportacion::HojaCalculo);

    progreso = new QProgressBar(this);
    progreso->setObjectName(QStringLiteral("progreso"));
    // A range of 0 to 0 would turn the bar into a busy indicator, so the maximum is at least 1
    // even with no rows.
    progreso->setRange(0, std::max(m_exportacion.filas(), 1));
    progreso->setValue(0);
    // The bar itself replaces %v with its current value; only %1 is filled in here.
    progreso->setFormat(QStringLiteral("%v de %1 registros").arg(m_exportacion.filas()));
    marcaTiempo = new QLabel(this);
    marcaTiempo->setObjectName(QStringLiteral("marcaTiempo"));

    exportar = new QPushButton(QStringLiteral("Exportar"), this);
    exportar->setObjectName(QStringLiteral("exportar"));
    exportar->setDefault(true);
    salir = new QPushButton(QStringLiteral("Salir"), this);
    salir->setObjectName(QStringLiteral("salir"));
    // Otherwise this button would take over Enter from the export button on getting the focus.
    salir->setAutoDefault(false);
    connect(exportar, &QPushButton::clicked, this, &DialogoExportacion::exportarClick);
    connect(salir, &QPushButton::clicked, this, &QDialog::reject);
    auto* botones = new QHBoxLayout();
    botones->addStretch(1);
    botones->addWidget(exportar);
    botones->addWidget(salir);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addWidget(progreso);
    layout->addWidget(marcaTiempo);
    layout->addLayout(botones);

    // Capturing this is sound because the exporter is a member and goes away with the dialog.
    m_exportacion.alAvanzar = [this](int hechas, int total) {
        progreso->setMaximum(std::max(total, 1));
        progreso->setValue(hechas);
        // Repainting every 100 rows keeps the export quick; for 250 rows it happens at 100, 200
        // and 250. User input is held back so that no click is handled in the middle of the
        // export.
        if (hechas % 100 == 0 || hechas == total)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

FormatoExportacion DialogoExportacion::formatoElegido() const
{
    // The ids are the enum's own values, so the cast is direct. With nothing checked the id would
    // be -1, which is why the constructor checks a format at the start.
    return static_cast<FormatoExportacion>(formatos->checkedId());
}

void DialogoExportacion::eligeFormato(FormatoExportacion formato)
{
    // A format without a button leaves the choice as it was.
    if (QAbstractButton* boton = formatos->button(static_cast<int>(formato)))
        boton->setChecked(true);
}

QString DialogoExportacion::ficheroPropuesto(const DescripcionFormato& formato) const
{
    // Characters that file names cannot hold on Windows become underscores: "Ventas 1/2" gives
    // "Ventas 1_2".
    static const QRegularExpression noValidos(QStringLiteral("[\\\\/:*?\"<>|]"));
    QString nombre = m_titulo.trimmed().isEmpty() ? QStringLiteral("exportacion") : m_titulo;
    nombre.replace(noValidos, QStringLiteral("_"));
    QString carpeta = rutas().direxportar;
    // The folder is created when missing; if none is set or it cannot be made, the home folder is
    // proposed.
    if (carpeta.isEmpty() || !QDir().mkpath(carpeta))
        carpeta = QDir::homePath();
    return QDir(carpeta).filePath(nombre.trimmed() + QLatin1Char('.') + formato.extension);
}

void DialogoExportacion::exportarClick()
{
    const FormatoExportacion formato = formatoElegido();
    const DescripcionFormato& descripcion = descripcionFormato(formato);
    QString fichero;
    if (formato != FormatoExportacion::Portapapeles) {
        fichero = eligeFichero(this, QStringLiteral("Exportar a %1").arg(descripcion.nombre), ficheroPropuesto(descripcion),
                               QStringLiteral("%1 (*.%2)").arg(descripcion.nombre, descripcion.extension));
        // Giving up leaves the bar, the time label and the last written file untouched.
        if (fichero.isEmpty())
            return;
    }
    // The export handles events while it runs, so the buttons stay off until it ends.
    exportar->setEnabled(false);
    salir->setEnabled(false);
    progreso->setValue(0);
    marcaTiempo->clear();
    const QDateTime inicio = QDateTime::currentDateTime();
    bool hecho = true;
    if (formato == FormatoExportacion::Portapapeles)
        QGuiApplication::clipboard()->setText(m_exportacion.textoPortapapeles());
    else
        hecho = m_exportacion.exporta(formato, fichero);
    const QDateTime fin = QDateTime::currentDateTime();
    exportar->setEnabled(true);
    salir->setEnabled(true);
    // After a failure the time label stays blank and m_fichero still names the file of the last
    // export that worked.
    if (!hecho) {
        mensajeError(m_exportacion.error());
        return;
    }
    // For the clipboard the name is empty, which clears that of an earlier file.
    m_fichero = fichero;
    // The time is shown in seconds with a Spanish decimal comma: 1500 ms reads "1,5".
    marcaTiempo->setText(QStringLiteral("Exportación terminada el %1 a las %2 (%3 registros en %4 s)")
                             .arg(fin.toString(QStringLiteral("dd/MM/yyyy")), fin.toString(QStringLiteral("HH:mm:ss")))
                             .arg(m_exportacion.filas())
                             .arg(QLocale(QLocale::Spanish, QLocale::Spain).toString(inicio.msecsTo(fin) / 1000.0, 'f', 1)));
    if (formato == FormatoExportacion::Portapapeles)
        mensajeInformacion(QStringLiteral("Los datos se han copiado al portapapeles"));
}

void exportaDatos(engine::Cursor& cursor, const QString& titulo, QWidget* parent)
{
    DatosExportados datos;
    try {
        // The rows are read in full inside the try, so a failure while fetching is reported here
        // and the dialog is not opened.
        datos = datosDeCursor(cursor, titulo);
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
        return;
    }
    DialogoExportacion dialogo(std::move(datos), parent);
    dialogo.exec();
}

} // namespace printing
