/*
 * Turns a query, a template name and the company name into merged letters through one TMailMerge
 * member. The constructor only builds and connects the widgets; the query and the template are
 * read from the edits when the merge button is pressed, so the last text typed counts. The data is
 * loaded first and merged next, and a database or merge error ends in a message that leaves the
 * dialog open for another try.
 */
#include "reports/ui/combinarworddlg.h"

#include "core/message_service.h"
#include "data/data_module.h"
#include "data/modules.h"
#include "data/rutas.h"
#include "engine/errors.h"
#include "framework/openers.h"
#include "framework/window_registry.h"
#include "reports/combinacion_alumnos.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tcombinarworddlg::Tcombinarworddlg(QWidget* parent, TMailMerge::Abridor abre)
    : QDialog(parent), m_combinacion(std::move(abre))
{
    setWindowTitle(QStringLiteral("Combinar correspondencia Word"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Only a starting point: btnMergeClick takes whatever the memo holds at that moment.
    Memo1->setPlainText(QStringLiteral("Select * from alumnos.db\nwhere activo<>'N'"));
    lcampos = new QListWidget(this);
    lcampos->setObjectName(QStringLiteral("lcampos"));
    lcampos->addItems(camposCombinables());
    Edit1 = new QLineEdit(QStringLiteral("TEMPLATE.DOCX"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    bword = new QPushButton(QStringLiteral("..."), this);
    bword->setObjectName(QStringLiteral("bword"));
    Botoncombi = new QPushButton(QStringLiteral("&Vista preliminar"), this);
    Botoncombi->setObjectName(QStringLiteral("Botoncombi"));
    salir = new QPushButton(QStringLiteral("Salir"), this);
    salir->setObjectName(QStringLiteral("salir"));

    auto* consulta = new QVBoxLayout();
    consulta->addWidget(new QLabel(QStringLiteral("Sentencia Sql"), this));
    consulta->addWidget(Memo1);
    auto* campos = new QVBoxLayout();
    campos->addWidget(new QLabel(QStringLiteral("Campos de la tabla"), this));
    campos->addWidget(lcampos);
    auto* arriba = new QHBoxLayout();
    arriba->addLayout(consulta, 2);
    arriba->addLayout(campos, 1);
    auto* plantillaFila = new QHBoxLayout();
    plantillaFila->addWidget(new QLabel(QStringLiteral("Plantilla"), this));
    plantillaFila->addWidget(Edit1, 1);
    plantillaFila->addWidget(bword);
    auto* botones = new QHBoxLayout();
    botones->addStretch();
    botones->addWidget(Botoncombi);
    botones->addWidget(salir);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addLayout(plantillaFila);
    todo->addLayout(botones);

    connect(bword, &QPushButton::clicked, this, &Tcombinarworddlg::bwordClick);
    connect(Botoncombi, &QPushButton::clicked, this, &Tcombinarworddlg::btnMergeClick);
    connect(salir, &QPushButton::clicked, this, &QDialog::reject);
}

QString Tcombinarworddlg::plantilla() const
{
    // Trimmed first, because a leading space would make a full path look relative and join it to
    // the Word folder.
    const QString nombre = Edit1->text().trimmed();
    return QDir::isAbsolutePath(nombre) ? nombre : QDir(rutas().dirword).filePath(nombre);
}

void Tcombinarworddlg::bwordClick()
{
    const QString fichero = QFileDialog::getOpenFileName(this, QString(), rutas().dirword,
                                                         QStringLiteral("Documentos de Word (*.docx *.odt)"));
    // An empty name means the user cancelled, and the template already written stays.
    if (fichero.isEmpty())
        return;
    // A template of the Word folder is named without it, as the office writes it.
    const bool enCarpetaWord = QFileInfo(fichero).absolutePath() == QFileInfo(rutas().dirword).absoluteFilePath();
    // A file picked straight from the Word folder is stored as "carta.docx", which plantilla()
    // joins to the folder again. One from elsewhere, even from a subfolder, keeps its full path.
    Edit1->setText(enCarpetaWord ? QFileInfo(fichero).fileName() : QDir::toNativeSeparators(fichero));
}

void Tcombinarworddlg::btnMergeClick()
{
    try {
        const QString empresa = dm1()->dataset(QStringLiteral("params")).field(QStringLiteral("NOMBRE")).asString();
        // Merge takes no arguments and works on what this call leaves in m_combinacion, so the
        // load comes first; when it throws, Merge is not reached.
        cargaCombinacionAlumnos(m_combinacion, kAliasCurso, Memo1->toPlainText(), plantilla(), empresa);
        m_combinacion.Merge();
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
    } catch (const EMailMergeError& error) {
        mensajeError(error.mensaje());
    }
}

void registraCombinarCorrespondencia()
{
    // The lambda runs when the window is asked for, so registering builds no dialog.
    ventanas::registra(QStringLiteral("Tcombinarworddlg"), [] { abrirficha<Tcombinarworddlg>(); });
}
