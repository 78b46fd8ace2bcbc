/*
 * Builds a panel of property editors for the selected components, the current band and the report
 * title, and keeps it in step with the document. Each editor is a widget plus a reader, a writer
 * and a refresher stored in m_refrescos. A user's change goes from the widget through the writer
 * to the document as an edit; the document's cambiado signal then runs the refreshers, which copy
 * the model back into the widgets. A text key of the selection, m_clave, tells when refreshing is
 * not enough and the widgets have to be rebuilt. Readers look the component or band up again on
 * each call instead of holding a pointer.
 */
#include "printing/diseno/inspector_diseno.h"

#include "core/message_service.h"
#include "printing/diseno/dialogos_diseno.h"

#include <QBuffer>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace printing::diseno {

namespace {

// Step text shared by component and band properties; the report title passes its own.
const QString kCambio = QStringLiteral("Cambiar propiedad");

// An invalid QColor stands for no colour throughout the panel; a valid one shows as #rrggbb.
QString nombreColor(const QColor& color) { return color.isValid() ? color.name() : QStringLiteral("Ninguno"); }

// The text turns white on a dark background and black on a light one, split at lightness 128:
// #000080 has 64 and gets white, #ffff80 has about 191 and gets black. Without a colour the style
// sheet is emptied, so the button goes back to its normal look.
void pintaBotonColor(QPushButton* boton, const QColor& color)
{
    boton->setText(nombreColor(color));
    boton->setStyleSheet(color.isValid() ? QStringLiteral("background-color: %1; color: %2")
                                               .arg(color.name(), color.lightness() < 128 ? "white" : "black")
                                         : QString());
}

} // namespace

InspectorDiseno::InspectorDiseno(DocumentoDiseno& documento, QWidget* parent) : QWidget(parent), m_documento(documento)
{
    m_capa = new QVBoxLayout(this);
    m_capa->setContentsMargins(4, 4, 4, 4);
    connect(&m_documento, &DocumentoDiseno::cambiado, this, &InspectorDiseno::refresca);
    // A selection signal that leaves the key as it was must not rebuild, or the editor in use
    // would be replaced under the user.
    connect(&m_documento, &DocumentoDiseno::seleccionCambiada, this, [this] {
        if (claveSeleccion() != m_clave)
            reconstruye();
    });
    reconstruye();
}

// Sums up what decides which editors exist and what their lists offer. With band 1 current (kind
// value 2), its component 0 selected (kind value 4) and bands A and B, the key is "1:2|1.0.4/A/B".
// Texts, sizes and colours are left out, so editing them just refreshes the widgets, while
// renaming, adding or removing a band changes the key and rebuilds them.
QString InspectorDiseno::claveSeleccion() const
{
    QString clave = QString::number(m_documento.bandaActual());
    if (const Band* b = m_documento.banda(m_documento.bandaActual()))
        clave += QLatin1Char(':') + QString::number(static_cast<int>(b->kind));
    for (RefComponente r : m_documento.seleccion())
        clave += QStringLiteral("|%1.%2.%3")
                     .arg(r.banda)
                     .arg(r.componente)
                     .arg(static_cast<int>(m_documento.componente(r)->kind));
    // The band lists offered ("Banda que suma", "Depende de") are made with the names of the bands.
    for (const Band& b : m_documento.plantilla().bands)
        clave += QLatin1Char('/') + b.name;
    return clave;
}

// The component whose values the editors show when several are selected. Null with an empty
// selection, so readers that dereference it may run only while the component section belongs to
// the present selection.
const Component* InspectorDiseno::primero() const
{
    return m_documento.seleccion().empty() ? nullptr : m_documento.componente(m_documento.seleccion().front());
}

// Replaces the whole content widget. The key is stored first, so the refresca() at the end finds
// it equal and fills the new editors instead of coming back here.
void InspectorDiseno::reconstruye()
{
    m_clave = claveSeleccion();
    // The old refreshers hold raw pointers to editors about to be deleted, so they go before
    // anything can run them.
    m_refrescos.clear();
    if (m_contenido) { // it may be the one whose signal got here
        // Deletion waits for the event loop, so until then the old editors are still children of
        // the panel; hiding them is what lets editaOrigen tell them from the new ones.
        m_contenido->hide();
        m_contenido->deleteLater();
    }
    m_contenido = new QWidget(this);
    auto* capa = new QVBoxLayout(m_contenido);
    capa->setContentsMargins(0, 0, 0, 0);
    seccionInforme(capa);
    if (primero())
        seccionComponentes(capa);
    if (m_documento.banda(m_documento.bandaActual()))
        seccionBanda(capa);
    capa->addStretch();
    m_capa->addWidget(m_contenido);
    m_contenido->show();
    refresca();
}

// The key is checked before any refresher runs: after an undo the selection may be empty or of
// another kind, and the readers would dereference a null primero() or fill editors that no longer
// fit.
void InspectorDiseno::refresca()
{
    if (m_clave != claveSeleccion()) { // an undo brought back another selection
        reconstruye();
        return;
    }
    for (const auto& refresco : m_refrescos)
        refresco();
}

// Names no component: the document applies the change to its own selection, so an editor shows the
// first component's value but writes to what is selected.
void InspectorDiseno::cambia(const std::function<void(Component&)>& cambio) { m_documento.cambiaComponentes(cambio, kCambio); }

// Writes to the band that is current when the edit arrives, not to the one the editor was built
// for.
void InspectorDiseno::cambiaBanda(const std::function<void(Band&)>& cambio)
{
    m_documento.cambiaBanda(m_documento.bandaActual(), cambio, kCambio);
}

// Adds a text row, with a "..." button beside it when `boton` is given. The writer runs when
// editing ends, not on each key, so a typed word makes one edit.
QLineEdit* InspectorDiseno::texto(QFormLayout* f, const QString& etiqueta, const QString& nombre, Lector leer,
                                  Escritor escribe, std::function<void()> boton)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(nombre);
    // editingFinished also comes when the focus leaves an untouched box, and again after Enter;
    // comparing with the model keeps those from calling the writer.
    connect(edit, &QLineEdit::editingFinished, this, [edit, leer, escribe] {
        if (edit->text() != leer())
            escribe(edit->text());
    });
    // setText moves the cursor to the end, so a box that already shows the model's text is left
    // alone.
    m_refrescos.push_back([edit, leer] {
        if (edit->text() != leer()) {
            const QSignalBlocker bloqueo(edit);
            edit->setText(leer());
        }
    });
    if (!boton) {
        f->addRow(etiqueta, edit);
        return edit;
    }
    auto* fila = new QWidget;
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(edit);
    auto* elige = new QToolButton;
    // The button's object name derives from the editor's: "origen" gives "origenElige".
    elige->setObjectName(nombre + QStringLiteral("Elige"));
    elige->setText(QStringLiteral("..."));
    connect(elige, &QToolButton::clicked, this, boton);
    capa->addWidget(elige);
    f->addRow(etiqueta, fila);
    return edit;
}

// Adds a number row. The box shows one decimal, though the model may hold more.
void InspectorDiseno::numero(QFormLayout* f, const QString& etiqueta, const QString& nombre,
                             std::function<double()> leer, std::function<void(double)> escribe, double minimo,
                             double maximo)
{
    auto* spin = new QDoubleSpinBox;
    spin->setObjectName(nombre);
    spin->setRange(minimo, maximo);
    spin->setDecimals(1);
    // Without this, typing 125 would signal 1, 12 and 125, each one an edit.
    spin->setKeyboardTracking(false);
    connect(spin, &QDoubleSpinBox::valueChanged, this, [leer, escribe](double valor) {
        // Values are compared with a tolerance because a double that went through the box may
        // differ in its last bits.
        if (qAbs(valor - leer()) > 0.001)
            escribe(valor);
    });
    // The blocker protects the model from the box's rounding and range. A width of 12.34 shows as
    // 12.3; if setValue signalled, the difference of 0.04 would pass the 0.001 check and the
    // refresh would write 12.3 back as an edit.
    m_refrescos.push_back([spin, leer] {
        const QSignalBlocker bloqueo(spin);
        spin->setValue(leer());
    });
    f->addRow(etiqueta, spin);
}

void InspectorDiseno::marca(QFormLayout* f, const QString& etiqueta, const QString& nombre, std::function<bool()> leer,
                            std::function<void(bool)> escribe)
{
    auto* check = new QCheckBox(etiqueta);
    check->setObjectName(nombre);
    // clicked comes from the user's action and not from setChecked, so the writer needs no
    // comparison with the model.
    connect(check, &QCheckBox::clicked, this, [escribe](bool si) { escribe(si); });
    m_refrescos.push_back([check, leer] {
        const QSignalBlocker bloqueo(check);
        check->setChecked(leer());
    });
    // The check box carries its own text, so the label column stays empty.
    f->addRow(QString(), check);
}

// Adds a drop-down whose reader and writer speak in positions of `textos`; callers must keep that
// list in the order their index conversion expects.
void InspectorDiseno::opciones(QFormLayout* f, const QString& etiqueta, const QString& nombre,
                               const QStringList& textos, std::function<int()> leer, std::function<void(int)> escribe)
{
    auto* combo = new QComboBox;
    combo->setObjectName(nombre);
    combo->addItems(textos);
    // activated is also sent when the user picks the item already shown, hence the comparison.
    connect(combo, &QComboBox::activated, this, [leer, escribe](int indice) {
        if (indice != leer())
            escribe(indice);
    });
    m_refrescos.push_back([combo, leer] {
        const QSignalBlocker bloqueo(combo);
        combo->setCurrentIndex(leer());
    });
    f->addRow(etiqueta, combo);
}

// Adds a colour button and, if the colour may be missing, a second button that takes it away.
void InspectorDiseno::color(QFormLayout* f, const QString& etiqueta, const QString& nombre,
                            std::function<QColor()> leer, std::function<void(QColor)> escribe, bool puedeFaltar)
{
    auto* fila = new QWidget;
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(0, 0, 0, 0);
    auto* boton = new QPushButton;
    boton->setObjectName(nombre);
    boton->setAutoDefault(false); // Enter in an editor of the modal designer must not press it
    connect(boton, &QPushButton::clicked, this, [this, leer, escribe, etiqueta] {
        // The dialog opens on white when there is no colour yet. Cancelling returns an invalid
        // colour, which must not be written here because it would mean removing the colour.
        const QColor elegido = QColorDialog::getColor(leer().isValid() ? leer() : QColor(Qt::white), this, etiqueta);
        if (elegido.isValid())
            escribe(elegido);
    });
    capa->addWidget(boton, 1);
    if (puedeFaltar) {
        auto* quita = new QToolButton;
        quita->setText(QStringLiteral("Quitar"));
        quita->setToolTip(QStringLiteral("Sin color"));
        // Writing the invalid colour is how the property is left without one.
        connect(quita, &QToolButton::clicked, this, [escribe] { escribe(QColor()); });
        capa->addWidget(quita);
    }
    m_refrescos.push_back([boton, leer] { pintaBotonColor(boton, leer()); });
    f->addRow(etiqueta, fila);
}

// One accessor serves both ways: `campo` returns a reference to the field, read through the const
// first component and assigned through the mutable ones being edited. It has to be a generic
// lambda (auto& in, auto& out) to accept both.
template <typename Campo>
void InspectorDiseno::marcaDe(QFormLayout* f, const QString& etiqueta, const QString& nombre, Campo campo)
{
    marca(f, etiqueta, nombre, [this, campo] { return campo(*primero()); },
          [this, campo](bool si) { cambia([&](Component& x) { campo(x) = si; }); });
}

template <typename Campo>
void InspectorDiseno::numeroDe(QFormLayout* f, const QString& etiqueta, const QString& nombre, Campo campo,
                               double minimo, double maximo)
{
    // The inner lambda captures by reference, so the document has to call it before cambia
    // returns; the same holds in marcaDe and colorDe.
    numero(f, etiqueta, nombre, [this, campo] { return campo(*primero()); },
           [this, campo](double v) { cambia([&](Component& x) { campo(x) = v; }); }, minimo, maximo);
}

template <typename Campo>
void InspectorDiseno::colorDe(QFormLayout* f, const QString& etiqueta, const QString& nombre, Campo campo,
                              bool puedeFaltar)
{
    color(f, etiqueta, nombre, [this, campo] { return campo(*primero()); },
          [this, campo](QColor k) { cambia([&](Component& x) { campo(x) = k; }); }, puedeFaltar);
}

// Needs no selection, so it is the section that remains when nothing is selected.
void InspectorDiseno::seccionInforme(QVBoxLayout* capa)
{
    auto* grupo = new QGroupBox(QStringLiteral("Informe"));
    auto* f = new QFormLayout(grupo);
    texto(f, QStringLiteral("Título"), QStringLiteral("titulo"), [this] { return m_documento.plantilla().title; },
          [this](const QString& t) {
              m_documento.cambiaPlantilla([t](ReportTemplate& r) { r.title = t; }, QStringLiteral("Cambiar título"));
          });
    capa->addWidget(grupo);
}

// Chooses the source in a dialog for kinds that read data, or puts the cursor in the text editor
// for kinds that hold their own text. A Shape or Line matches neither and nothing happens.
void InspectorDiseno::editaOrigen()
{
    const Component* c = primero();
    if (!c)
        return;
    // Copied now because the edit below may change the component behind `c`, and the kind is
    // needed after it.
    const ComponentKind tipo = c->kind;
    std::optional<QString> origen;
    if (c->kind == ComponentKind::Expression) {
        origen = editaExpresion(c->source, m_documento.plantilla(), this);
    } else if (c->kind == ComponentKind::DataField || c->kind == ComponentKind::Image) {
        // The chooser is given the dataset of the band holding the first component, or an empty
        // name if there is no such band.
        const Band* b = m_documento.banda(m_documento.seleccion().front().banda);
        origen = eligeCampo(m_documento.plantilla(), b ? b->dataset : QString(), this);
    }
    // No value means nothing was chosen, which differs from choosing an empty text.
    if (origen)
        cambia([&](Component& componente) { componente.source = *origen; });
    // A rebuild may have left an old "texto" editor waiting for deletion. It was hidden, so
    // isVisibleTo skips it, and the test still works for the new one while the panel itself is not
    // on screen.
    if (tipo == ComponentKind::Label || tipo == ComponentKind::Memo || tipo == ComponentKind::SystemData)
        for (QLineEdit* edit : findChildren<QLineEdit*>(QStringLiteral("texto")))
            if (edit->isVisibleTo(this)) {
                edit->setFocus();
                edit->selectAll();
            }
}

// Needs a non-empty selection, which reconstruye checks. The first component's kind decides the
// editors, even when the others are of different kinds.
void InspectorDiseno::seccionComponentes(QVBoxLayout* capa)
{
    // Good only while building; the lambdas call primero() instead, since edits can replace the
    // component.
    const Component& c = *primero();
    const size_t cuantos = m_documento.seleccion().size();
    auto* grupo = new QGroupBox(cuantos == 1 ? nombreTipoComponente(c.kind)
                                             : QStringLiteral("%1 componentes").arg(cuantos));
    auto* f = new QFormLayout(grupo);
    // Turns a field accessor into a reader of the first component, returning a copy.
    auto lee = [this](auto campo) { return [this, campo] { return campo(*primero()); }; };

    // A rename acts on a single component, so the name is offered only when one is selected.
    if (cuantos == 1)
        texto(f, QStringLiteral("Nombre"), QStringLiteral("nombre"), [this] { return primero()->name; },
              [this](const QString& nombre) {
                  QString error;
                  // A rejected name leaves the model as it was, so refreshing puts the old name
                  // back in the box.
                  if (!m_documento.renombraComponente(m_documento.seleccion().front(), nombre, &error)) {
                      mensajeError(error);
                      refresca();
                  }
              });
    const ComponentKind tipo = c.kind;
    if (tipo == ComponentKind::Label || tipo == ComponentKind::Memo || tipo == ComponentKind::SystemData)
        texto(f, tipo == ComponentKind::SystemData ? QStringLiteral("Texto ({pagina}, {paginas}, {fecha}, {hora}, {titulo})")
                                                   : QStringLiteral("Texto"),
              QStringLiteral("texto"), lee([](const Component& x) { return x.text; }),
              [this](const QString& t) { cambia([t](Component& x) { x.text = t; }); });
    if (tipo == ComponentKind::DataField || tipo == ComponentKind::Expression || tipo == ComponentKind::Image)
        texto(f, tipo == ComponentKind::Expression ? QStringLiteral("Expresión") : QStringLiteral("Campo"),
              QStringLiteral("origen"), lee([](const Component& x) { return x.source; }),
              [this](const QString& t) { cambia([t](Component& x) { x.source = t.trimmed(); }); },
              [this] { editaOrigen(); });
    if (tipo == ComponentKind::Expression) {
        // Entry 0 is blank and means no band. The list is captured as it is now; band names are
        // part of the key, so renaming one rebuilds it.
        QStringList bandas{QString()};
        for (const Band& b : m_documento.plantilla().bands)
            bandas << b.name;
        // With entries "", "Detalle" and "Pie", an aggregateBand of "Pie" gives 2; a name not in
        // the list gives -1, which qMax turns into the blank entry 0.
        opciones(f, QStringLiteral("Banda que suma"), QStringLiteral("bandaTotales"), bandas,
                 [this, bandas] { return qMax(0, static_cast<int>(bandas.indexOf(primero()->aggregateBand))); },
                 [this, bandas](int i) { cambia([&](Component& x) { x.aggregateBand = bandas.value(i); }); });
    }
    if (tipo == ComponentKind::DataField || tipo == ComponentKind::Expression)
        texto(f, QStringLiteral("Formato"), QStringLiteral("formato"), lee([](const Component& x) { return x.format; }),
              [this](const QString& t) { cambia([t](Component& x) { x.format = t; }); });

    // moveLeft and moveTop keep the size, where setLeft and setTop would move one edge: a rect at
    // 10 and 30 wide moved to 15 ends at 45, while setLeft would shrink it to 25. With several
    // components selected, all receive the same coordinate.
    numero(f, QStringLiteral("Izquierda (mm)"), QStringLiteral("x"), [this] { return primero()->rect.x(); },
           [this](double v) { cambia([v](Component& x) { x.rect.moveLeft(v); }); });
    numero(f, QStringLiteral("Arriba (mm)"), QStringLiteral("y"), [this] { return primero()->rect.y(); },
           [this](double v) { cambia([v](Component& x) { x.rect.moveTop(v); }); });
    // setWidth and setHeight keep the top left corner in place.
    numero(f, QStringLiteral("Ancho (mm)"), QStringLiteral("ancho"), [this] { return primero()->rect.width(); },
           [this](double v) { cambia([v](Component& x) { x.rect.setWidth(v); }); });
    numero(f, QStringLiteral("Alto (mm)"), QStringLiteral("alto"), [this] { return primero()->rect.height(); },
           [this](double v) { cambia([v](Component& x) { x.rect.setHeight(v); }); });
    marcaDe(f, QStringLiteral("Visible"), QStringLiteral("visible"), [](auto& x) -> auto& { return x.visible; });

    if (esComponenteDeTexto(tipo)) {
        auto* fuente = new QFontComboBox;
        fuente->setObjectName(QStringLiteral("fuente"));
        // Otherwise the combo would size itself to its longest font name and widen the whole
        // panel.
        fuente->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        fuente->setMinimumContentsLength(12);
        // Wired by hand, since the other helpers have no font combo; activated comes from the
        // user's choice, so refreshing does not write the family back.
        connect(fuente, &QFontComboBox::activated, this, [this, fuente] {
            const QString familia = fuente->currentFont().family();
            cambia([familia](Component& x) { x.style.family = familia; });
        });
        m_refrescos.push_back([this, fuente] {
            const QSignalBlocker bloqueo(fuente);
            fuente->setCurrentFont(QFont(primero()->style.family));
        });
        f->addRow(QStringLiteral("Fuente"), fuente);
        numeroDe(f, QStringLiteral("Tamaño (puntos)"), QStringLiteral("tamano"), [](auto& x) -> auto& { return x.style.pointSize; }, 1, 200);
        marcaDe(f, QStringLiteral("Negrita"), QStringLiteral("negrita"), [](auto& x) -> auto& { return x.style.bold; });
        marcaDe(f, QStringLiteral("Cursiva"), QStringLiteral("cursiva"), [](auto& x) -> auto& { return x.style.italic; });
        marcaDe(f, QStringLiteral("Subrayado"), QStringLiteral("subrayado"), [](auto& x) -> auto& { return x.style.underline; });
        // The position is cast straight to HAlign, so these texts must follow the order of its
        // enumerators. Figura and Ajuste depend on ShapeKind and ImageFit in the same way.
        opciones(f, QStringLiteral("Alineación"), QStringLiteral("alineacion"),
                 {QStringLiteral("Izquierda"), QStringLiteral("Centro"), QStringLiteral("Derecha")},
                 [this] { return static_cast<int>(primero()->style.align); },
                 [this](int i) { cambia([i](Component& x) { x.style.align = static_cast<HAlign>(i); }); });
        marcaDe(f, QStringLiteral("Ajustar líneas al ancho"), QStringLiteral("ajusteLinea"), [](auto& x) -> auto& { return x.style.wordWrap; });
        marcaDe(f, QStringLiteral("Crecer con el texto"), QStringLiteral("autoextensible"), [](auto& x) -> auto& { return x.autoStretch; });
        // The text colour cannot be removed, only changed; the background can, which leaves it
        // invalid.
        colorDe(f, QStringLiteral("Color del texto"), QStringLiteral("colorTexto"), [](auto& x) -> auto& { return x.style.color; }, false);
        colorDe(f, QStringLiteral("Fondo"), QStringLiteral("fondo"), [](auto& x) -> auto& { return x.style.background; }, true);
    }
    if (esComponenteDeTexto(tipo) || tipo == ComponentKind::Image) {
        marcaDe(f, QStringLiteral("Marco izquierdo"), QStringLiteral("marcoIzquierdo"), [](auto& x) -> auto& { return x.frame.left; });
        marcaDe(f, QStringLiteral("Marco superior"), QStringLiteral("marcoSuperior"), [](auto& x) -> auto& { return x.frame.top; });
        marcaDe(f, QStringLiteral("Marco derecho"), QStringLiteral("marcoDerecho"), [](auto& x) -> auto& { return x.frame.right; });
        marcaDe(f, QStringLiteral("Marco inferior"), QStringLiteral("marcoInferior"), [](auto& x) -> auto& { return x.frame.bottom; });
        numeroDe(f, QStringLiteral("Grosor del marco (mm)"), QStringLiteral("grosorMarco"), [](auto& x) -> auto& { return x.frame.width; }, 0, 10);
        colorDe(f, QStringLiteral("Color del marco"), QStringLiteral("colorMarco"), [](auto& x) -> auto& { return x.frame.color; }, false);
    }
    if (tipo == ComponentKind::Image) {
        texto(f, QStringLiteral("Fichero de imagen"), QStringLiteral("ficheroImagen"),
              lee([](const Component& x) { return x.imageFile; }),
              [this](const QString& t) { cambia([t](Component& x) { x.imageFile = t.trimmed(); }); }, [this] {
                  // An empty name means the dialog was cancelled and the present file stays.
                  const QString fichero = QFileDialog::getOpenFileName(
                      this, QStringLiteral("Fichero de imagen"), QString(),
                      QStringLiteral("Imágenes (*.png *.jpg *.jpeg *.bmp *.gif)"));
                  if (!fichero.isEmpty())
                      cambia([fichero](Component& x) { x.imageFile = fichero; });
              });
        auto* carga = new QPushButton(QStringLiteral("Guardar una imagen en el informe..."));
        carga->setObjectName(QStringLiteral("cargaImagen"));
        carga->setAutoDefault(false);
        connect(carga, &QPushButton::clicked, this, [this] {
            const QString fichero = QFileDialog::getOpenFileName(this, QStringLiteral("Imagen"), QString(),
                                                                 QStringLiteral("Imágenes (*.png *.jpg *.jpeg *.bmp *.gif)"));
            if (fichero.isEmpty())
                return;
            // The image is decoded before the template is touched, so an unreadable file ends in a
            // message and no edit.
            const QImage imagen(fichero);
            if (imagen.isNull()) {
                mensajeError(QStringLiteral("No se puede leer la imagen %1.").arg(fichero));
                return;
            }
            // Whatever format the file has, the template stores it encoded again as PNG.
            QByteArray datos;
            QBuffer buffer(&datos);
            buffer.open(QIODevice::WriteOnly);
            imagen.save(&buffer, "PNG");
            // Storing the bytes and dropping the path go in one edit, so the image no longer
            // depends on the file and a single undo brings the path back.
            cambia([datos](Component& x) {
                x.imageData = datos;
                x.imageFile.clear();
            });
        });
        auto* quita = new QPushButton(QStringLiteral("Quitar la imagen"));
        quita->setObjectName(QStringLiteral("quitaImagen"));
        quita->setAutoDefault(false);
        connect(quita, &QPushButton::clicked, this, [this] {
            // Clears both the stored bytes and the path; the field in `source` stays.
            cambia([](Component& x) {
                x.imageData.clear();
                x.imageFile.clear();
            });
        });
        f->addRow(carga);
        f->addRow(quita);
        opciones(f, QStringLiteral("Ajuste"), QStringLiteral("ajusteImagen"),
                 {QStringLiteral("Estirar"), QStringLiteral("Mantener proporción"), QStringLiteral("Centrar")},
                 [this] { return static_cast<int>(primero()->fit); },
                 [this](int i) { cambia([i](Component& x) { x.fit = static_cast<ImageFit>(i); }); });
    }
    if (tipo == ComponentKind::Shape)
        opciones(f, QStringLiteral("Figura"), QStringLiteral("figura"),
                 {QStringLiteral("Rectángulo"), QStringLiteral("Rectángulo redondeado"), QStringLiteral("Elipse")},
                 [this] { return static_cast<int>(primero()->shape); },
                 [this](int i) { cambia([i](Component& x) { x.shape = static_cast<ShapeKind>(i); }); });
    if (tipo == ComponentKind::Shape || tipo == ComponentKind::Line) {
        numeroDe(f, QStringLiteral("Grosor (mm)"), QStringLiteral("grosor"), [](auto& x) -> auto& { return x.penWidth; }, 0, 10);
        colorDe(f, QStringLiteral("Color de la línea"), QStringLiteral("colorLinea"), [](auto& x) -> auto& { return x.penColor; }, false);
    }
    // A Line has no inside to fill, so this is for shapes alone, and the fill may be absent.
    if (tipo == ComponentKind::Shape)
        colorDe(f, QStringLiteral("Relleno"), QStringLiteral("relleno"), [](auto& x) -> auto& { return x.fillColor; }, true);
    capa->addWidget(grupo);
}

// Needs a current band, which reconstruye checks. The kind of that band decides which editors
// follow the common ones.
void InspectorDiseno::seccionBanda(QVBoxLayout* capa)
{
    const int indice = m_documento.bandaActual();
    const Band& banda = *m_documento.banda(indice);
    auto* grupo = new QGroupBox(QStringLiteral("Banda: %1").arg(nombreTipoBanda(banda.kind)));
    auto* f = new QFormLayout(grupo);
    // Looks the band up on each call, because `banda` may not outlive the next edit.
    auto actual = [this] { return m_documento.banda(m_documento.bandaActual()); };

    texto(f, QStringLiteral("Nombre"), QStringLiteral("bandaNombre"), [actual] { return actual()->name; },
          [this](const QString& nombre) {
              QString error;
              if (!m_documento.renombraBanda(m_documento.bandaActual(), nombre, &error)) {
                  mensajeError(error);
                  refresca();
              }
          });
    numero(f, QStringLiteral("Alto (mm)"), QStringLiteral("bandaAlto"), [actual] { return actual()->height; },
           [this](double v) { cambiaBanda([v](Band& b) { b.height = v; }); });
    marca(f, QStringLiteral("Visible"), QStringLiteral("bandaVisible"), [actual] { return actual()->visible; },
          [this](bool si) { cambiaBanda([si](Band& b) { b.visible = si; }); });
    if (tieneBandaPropietaria(banda.kind)) {
        // Entry 0 is blank, for no owner. The band itself is left out by comparing addresses,
        // which works as long as `banda` is an element of this same list.
        QStringList nombres{QString()};
        for (const Band& b : m_documento.plantilla().bands)
            if (&b != &banda)
                nombres << b.name;
        opciones(f, banda.kind == BandKind::SubDetail ? QStringLiteral("Se repite bajo (vacío: el detalle)")
                                                      : QStringLiteral("Depende de"),
                 QStringLiteral("bandaPropietario"), nombres,
                 [actual, nombres] {
                     // Case is ignored: with "", "Cabecera" and "Detalle", an owner of "detalle"
                     // gives 2. An empty owner matches entry 0, and a name not found falls back to
                     // it too.
                     for (int i = 0; i < nombres.size(); ++i)
                         if (nombres[i].compare(actual()->owner, Qt::CaseInsensitive) == 0)
                             return i;
                     return 0;
                 },
                 [this, nombres](int i) { cambiaBanda([&](Band& b) { b.owner = nombres.value(i); }); });
    }
    if (banda.kind == BandKind::Detail || banda.kind == BandKind::SubDetail)
        texto(f, QStringLiteral("Datos"), QStringLiteral("bandaDataset"), [actual] { return actual()->dataset; },
              [this](const QString& t) { cambiaBanda([t](Band& b) { b.dataset = t.trimmed(); }); }, [this] {
                  // The band keeps its dataset if the dialog returns nothing; a chosen one is
                  // written as it comes, while typed text is trimmed.
                  if (const auto dataset = eligeDataset(m_documento.plantilla(), this))
                      cambiaBanda([&](Band& b) { b.dataset = *dataset; });
              });
    if (banda.kind == BandKind::GroupHeader)
        texto(f, QStringLiteral("Expresión del grupo"), QStringLiteral("bandaExpresion"),
              [actual] { return actual()->expression; },
              [this](const QString& t) { cambiaBanda([t](Band& b) { b.expression = t.trimmed(); }); }, [this, actual] {
                  // The dialog starts from the expression the band has at the moment of the click.
                  if (const auto expresion = editaExpresion(actual()->expression, m_documento.plantilla(), this))
                      cambiaBanda([&](Band& b) { b.expression = *expresion; });
              });
    if (banda.kind == BandKind::SubDetail)
        marca(f, QStringLiteral("Cabecera y pie también sin filas"), QStringLiteral("bandaImprimeVacia"),
              [actual] { return actual()->printIfEmpty; },
              [this](bool si) { cambiaBanda([si](Band& b) { b.printIfEmpty = si; }); });
    if (banda.kind == BandKind::GroupHeader || banda.kind == BandKind::Detail)
        marca(f, QStringLiteral("Empieza página nueva"), QStringLiteral("bandaNuevaPagina"),
              [actual] { return actual()->newPage; }, [this](bool si) { cambiaBanda([si](Band& b) { b.newPage = si; }); });
    capa->addWidget(grupo);
}

} // namespace printing::diseno
