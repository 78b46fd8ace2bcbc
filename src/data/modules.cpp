/*
 * Declares the program's datasets from tables of specifications and keeps the three data modules
 * that own them. Tdm1 declares the course datasets, links masters, adds lookup and calculated
 * fields, binds error handlers and only then opens them; Tdm2 and Tdm3 do the same on a small
 * scale for shared tables. The modules live in three globals that the create and free functions
 * replace, and the resolve functions find a dataset or field in them by its text name. Calculation
 * rules are kept apart from the modules, by dataset name.
 */
#include "data/modules.h"

#include "data/calc_rules.h"
#include "data/catalogue.h"
#include "data/error_handlers.h"

#include <QHash>

namespace {

using Kind = DataModule::Kind;
constexpr Kind SR = Kind::SelfRefreshing;
constexpr Kind TB = Kind::Plain;

// One dataset of the course module. indexFields names fields of this table and masterFields those
// of the master, in matching order: ldcli lists Serie;Albaran against Serie;Factura of dcli, so
// the Albaran of a line goes with the Factura of its header.
struct DatasetSpec {
    const char* name;
    Kind kind;
    const char* alias; // "c" course, "i" shared folder, "t" work tables
    const char* file;
    // The defaults are empty texts and not null, because Tdm1 reads the first character to see
    // whether there is a value.
    const char* indexFields = "";
    const char* master = "";
    const char* masterFields = "";
    // True leaves the dataset out of the opening at the end of Tdm1; whoever needs it opens it.
    bool closed = false;
};

// The course module's datasets, in declaration order.
const DatasetSpec kCourseDatasets[] = {
    {"params", SR, "c", "PARAMS.DB"},
    {"pro", SR, "c", "proveedo.DB"},
    {"fpago", SR, "c", "fpago.DB"},
    {"cta", SR, "c", "cuentas.DB"},
    {"caixa", SR, "c", "caixa"},
    {"infor", SR, "i", "infor.DB"},
    {"infor1", SR, "i", "infor1.DB", "PADRE", "infor", "CODIGO"},
    {"saldos", SR, "c", "saldos.DB"},
    {"bancosb", SR, "c", "bancosb.DB"},
    {"conta", SR, "c", "contable.DB"},
    {"xdiario", TB, "c", "XDIARIO.DBF", "", "", "", true},
    {"xsubcta", TB, "c", "Xsubcta.DBF", "COD", "", "", true},
    {"prof", SR, "c", "profeso.DB"},
    {"alumnos", SR, "c", "alumnos.db"},
    {"acti", SR, "c", "actividades.db"},
    {"pena", SR, "c", "recibos.db"},
    {"prea", SR, "c", "precacti.db"},
    {"penda", SR, "c", "pendientea.DB"},
    {"coba", SR, "c", "cobrosa.db"},
    {"congi", SR, "c", "conceptosgi.db"},
    {"fpro", SR, "c", "FRAPROV.db"},
    {"apena", SR, "c", "recibos.DB", "Cliente", "alumnos", "Codigo"},
    {"grupos", SR, "c", "grupos.db"},
    {"lgrupos", SR, "c", "lgrupos.DB", "Codigo", "grupos", "Codigo"},
    {"notas", SR, "c", "notas.db"},
    {"cnotas", SR, "c", "notas.DB", "Alumno", "alumnos", "Codigo", true},
    {"copiapenda", SR, "c", "pendientea.DB", "Cliente", "alumnos", "Codigo"},
    {"hprof", SR, "c", "horasprof.DB"},
    {"cpenda", SR, "c", "pendientea.DB"},
    {"ccobrosa", SR, "c", "cobrosa.DB", "Cliente", "alumnos", "Codigo"},
    {"ccoba", SR, "c", "cobrosa.db"},
    {"cuentas", SR, "c", "CUENTAS1.db"},
    {"asientos", TB, "c", "asientos.DB"},
    {"alb", SR, "c", "CABALB.DB"},
    {"lalb", SR, "c", "LINALB.DB", "Serie;Albaran", "alb", "Serie;Albaran"},
    {"art", SR, "c", "ARTICULO.DB"},
    {"fam", SR, "c", "Familias.db"},
    {"artp", SR, "c", "artprov"},
    {"com", SR, "c", "cabcom.db"},
    {"lcom", SR, "c", "lincom.db", "Proveedor;Albaran", "com", "Proveedor;Albaran"},
    {"alb1", SR, "c", "CABALB.DB", "Serief;Factura", "pena", "Serie;Factura"},
    {"lalb1", SR, "c", "LINALB.DB", "Serie;Albaran", "alb1", "Serie;Albaran"},
    {"apena1", SR, "c", "recibos.DB", "Serie;Factura"},
    {"sms", SR, "c", "sms.db"},
    {"pres", SR, "c", "presencia.db"},
    {"lalumnos", SR, "c", "lalumnos.db", "Codigo", "alumnos", "Codigo"},
    {"calu", SR, "c", "alumnos.DB"},
    {"param1", TB, "i", "Params.DB"},
    {"gru", SR, "c", "grupos.DB"},
    {"lgnota", SR, "c", "notas.DB", "Codigo;Alumno", "lgru", "Codigo;Alumno"},
    {"lgru", SR, "c", "lgrupos.DB", "Codigo", "gru", "Codigo"},
    {"tmpn", TB, "t", "tmpnotas.db", "", "", "", true},
    {"etinotas", TB, "t", "tmpetinotas.db", "", "", "", true},
    {"listados", SR, "i", "listados.DB"},
    {"dcli", SR, "c", "cabfdir.DB"},
    {"ldcli", SR, "c", "linfdir.DB", "Serie;Albaran", "dcli", "Serie;Factura"},
    {"lincon", SR, "c", "lincon.DB", "Codigo", "alumnos", "Codigo"},
};

// A field shown from another dataset. For "nomfp" of pro, the value of Fpago is searched in Codigo
// of fpago and Nombre is shown. The members are bare pointers, so they must point to literals or
// other text that lives as long as the program.
struct LookupSpec {
    QStringList datasets;
    const char* field;
    const char* keyField;
    const char* lookupDataset;
    const char* lookupKey;
    const char* result;
};

// These datasets share the four bank account lookups, which go from Cliente to the row of alumnos.
const QStringList kReceiptLike = {"pena", "penda", "apena", "apena1", "coba", "ccoba", "cpenda"};

// Most rows are written out; the numbered fields of alumnos and acti are added by loops. Every
// lookupDataset must exist in kCourseDatasets, since addDerivedFields uses the specification it
// finds without a null test.
QVector<LookupSpec> courseLookups()
{
    QVector<LookupSpec> specs = {
        {{"pro"}, "nomfp", "Fpago", "fpago", "Codigo", "Nombre"},
        {{"caixa", "coba", "ccoba", "fpro"}, "nomfpago", "Fpago", "fpago", "Codigo", "Nombre"},
        {{"dcli"}, "nomfpago1", "Fpago1", "fpago", "Codigo", "Nombre"},
        {{"caixa", "alumnos", "pena", "coba", "ccobrosa"}, "nprof", "Prof", "prof", "CODIGO", "NOMBRE"},
        {{"grupos", "gru", "acti"}, "nomprof", "Prof", "prof", "CODIGO", "NOMBRE"},
        {{"hprof"}, "nombre", "Prof", "prof", "CODIGO", "NOMBRE"},
        {{"acti"}, "nomprof1", "Prof1", "prof", "CODIGO", "NOMBRE"},
        {{"alumnos"}, "nentidad", "Entidadn", "bancosb", "Entidad", "Nombre"},
        {kReceiptLike, "mentidad", "Cliente", "alumnos", "Codigo", "ENTIDAD"},
        {kReceiptLike, "moficina", "Cliente", "alumnos", "Codigo", "OFICINA"},
        {kReceiptLike, "mdc", "Cliente", "alumnos", "Codigo", "Dc"},
        {kReceiptLike, "mccclib", "Cliente", "alumnos", "Codigo", "CCC"},
        {{"pena", "penda", "apena", "apena1"}, "nentidad", "Cliente", "alumnos", "Codigo", "NB"},
        {{"coba", "ccoba"}, "nomcli", "Cliente", "alumnos", "Codigo", "Nombre"},
        {{"cpenda"}, "nombre", "Cliente", "alumnos", "Codigo", "Nombre"},
        {{"cpenda", "ccoba"}, "domicilio", "Cliente", "alumnos", "Codigo", "DOMICILIO"},
        {{"cpenda", "ccoba"}, "poblacion", "Cliente", "alumnos", "Codigo", "POBLACION"},
        {{"cpenda", "ccoba"}, "cpostal", "Cliente", "alumnos", "Codigo", "CPOSTAL"},
        {{"hprof"}, "nomgrupo", "Grupo", "grupos", "Codigo", "Nombre"},
        {{"alb", "alb1", "dcli"}, "cliiva", "Cliente", "alumnos", "Codigo", "Iva"},
        {{"art"}, "nomfam", "Familia", "fam", "Codigo", "Nombre"},
        {{"artp"}, "nompro", "Proveedor", "pro", "CODIGO", "NOMBRE"},
        {{"pres"}, "nombre", "Codigo", "alumnos", "Codigo", "Nombre"},
        {{"lalumnos"}, "mnombre", "Codh", "calu", "Codigo", "Nombre"},
    };
    // Names and keys are paired by position: nacti3 shows the Nombre of the activity whose code is
    // in Acti3.
    static const char* const kActivityNames[] = {"nacti1", "nacti2", "nacti3", "nacti4", "nacti5", "nacti6", "nacti7"};
    static const char* const kActivityKeys[] = {"Acti1", "Acti2", "Acti3", "Acti4", "Acti5", "Acti6", "Acti7"};
    for (int i = 0; i < 7; ++i)
        specs << LookupSpec{{"alumnos"}, kActivityNames[i], kActivityKeys[i], "acti", "Codigo", "Nombre"};
    // All twelve prices use the same key, Precio, and differ in the field shown: with i at 6, pd1
    // shows Pd1 of prea.
    static const char* const kPriceFields[] = {"pe1", "pe2", "pe3", "pe4", "pe5", "pe6",
                                               "pd1", "pd2", "pd3", "pd4", "pd5", "pd6"};
    static const char* const kPriceResults[] = {"Pe1", "Pe2", "Pe3", "Pe4", "Pe5", "Pe6",
                                                "Pd1", "Pd2", "Pd3", "Pd4", "Pd5", "Pd6"};
    for (int i = 0; i < 12; ++i)
        specs << LookupSpec{{"acti"}, kPriceFields[i], "Precio", "prea", "Codigo", kPriceResults[i]};
    return specs;
}

// Both ends are included. numbered("atotal", 1, 9, 2) gives atotal01 to atotal09, and with the
// default width numbered("iiva", 1, 3) gives iiva1 to iiva3.
QStringList numbered(const QString& prefix, int from, int to, int width = 1)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << prefix + QString::number(i).rightJustified(width, QLatin1Char('0'));
    return out;
}

// Calculated fields by dataset; all money unless listed in kCalcKinds.
QHash<QString, QStringList> courseCalculatedFields()
{
    const QStringList receiptLines = numbered("atotal", 1, 9, 2);
    const QStringList lineTotals = {"importe", "impcoste", "pneto"};
    const QStringList vat = numbered("iiva", 1, 3) + numbered("total", 1, 3) + QStringList{"total", "tbase"};
    // The keys must be in lower case, because addDerivedFields searches with name.toLower().
    return {
        {"caixa", {"nomcta"}},
        {"alumnos", QStringList{"cuota", "edad"} + receiptLines + QStringList{"cuotasacti"}},
        {"pena", receiptLines},
        {"penda", receiptLines},
        {"apena", receiptLines},
        {"apena1", receiptLines},
        {"fpro", camposTotalesFacturaProveedor()},
        {"alb", vat + numbered("ire", 1, 3) + QStringList{"total0"}},
        {"lalb", lineTotals},
        {"lalb1", lineTotals},
        {"art", {"priva"}},
        {"com", vat},
        {"lcom", {"importe"}},
        {"alb1", vat + numbered("ire", 1, 3)},
        {"dcli", QStringList{"tbase"} + numbered("iiva", 1, 3) + numbered("ire", 1, 3) + numbered("total", 0, 3) +
                     QStringList{"total", "acobrar", "pendiente", "tpc"}},
        {"ldcli", {"pneto", "importe", "impcoste"}},
    };
}

// Anything but these two names is money, so a new calculated field of another kind needs its own
// branch here.
engine::FieldDef calculatedFieldDef(const QString& name)
{
    if (name == QLatin1String("edad"))
        return {name, engine::FieldKind::LongInt, 0};
    if (name == QLatin1String("nomcta"))
        return {name, engine::FieldKind::Alpha, 40};
    return {name, engine::FieldKind::Money, 0};
}

// Only the first letter counts, and any letter other than i or t means the course.
QString aliasOf(const char* code)
{
    switch (code[0]) {
    case 'i':
        return kAliasComun;
    case 't':
        return kAliasTrabajo;
    default:
        return kAliasCurso;
    }
}

// Has to agree with aliasOf: one says where the table is opened, the other where its definition is
// searched. The file name alone is not enough, as params and param1 use PARAMS.DB and Params.DB in
// different places.
TableScope scopeOf(const char* code)
{
    switch (code[0]) {
    case 'i':
        return TableScope::Shared;
    case 't':
        return TableScope::Work;
    default:
        return TableScope::Course;
    }
}

// The kind and size of the shown field, so that a lookup shows what its source holds.
engine::FieldDef lookupFieldDef(const QString& name, const DatasetSpec& source, const QString& result)
{
    if (const CatalogueEntry* entry = catalogueEntry(QString::fromLatin1(source.file), scopeOf(source.alias))) {
        const int i = entry->def.fieldIndex(result);
        if (i >= 0)
            return {name, entry->def.fields[i].kind, entry->def.fields[i].size};
    }
    // A table or field that is not in the catalogue is shown as text of 40 characters.
    return {name, engine::FieldKind::Alpha, 40};
}

// Ignores case and returns a pointer into the static table, or null for a name that is not a
// course dataset.
const DatasetSpec* findSpec(const QString& name)
{
    for (const DatasetSpec& spec : kCourseDatasets)
        if (name.compare(QLatin1String(spec.name), Qt::CaseInsensitive) == 0)
            return &spec;
    return nullptr;
}

// Created on first use, so a rule can be registered before a course module exists, and the rules
// outlive each module.
QHash<QString, engine::CalcFieldsEvent>& calcRules()
{
    static QHash<QString, engine::CalcFieldsEvent> rules;
    return rules;
}

// The lookup and calculated fields of a course dataset, added to `table` (the dataset itself or a
// cursor of its own over the same table); the lookups read the module's datasets.
void addDerivedFields(engine::Table& table, const QString& name, const DataModule& module)
{
    // Built once and shared by every later call, for the module's datasets and for the copies
    // alike.
    static const QVector<LookupSpec> lookups = courseLookups();
    static const QHash<QString, QStringList> calculated = courseCalculatedFields();
    for (const LookupSpec& lookup : lookups) {
        if (!lookup.datasets.contains(name, Qt::CaseInsensitive))
            continue;
        const DatasetSpec* source = findSpec(QString::fromLatin1(lookup.lookupDataset));
        const QString result = QString::fromLatin1(lookup.result);
        const engine::FieldDef def = lookupFieldDef(QString::fromLatin1(lookup.field), *source, result);
        // The table keeps the address of a dataset of the module, so the lookup may not be used
        // once that module is gone.
        table.addLookupField(def.name, def.kind, def.size, QString::fromLatin1(lookup.keyField),
                             &module.dataset(QString::fromLatin1(lookup.lookupDataset)),
                             QString::fromLatin1(lookup.lookupKey), result);
    }

    // A dataset without calculated fields ends here and gets no onCalcFields handler.
    const auto fields = calculated.constFind(name.toLower());
    if (fields == calculated.constEnd())
        return;
    for (const QString& field : *fields) {
        const engine::FieldDef def = calculatedFieldDef(field);
        table.addCalculatedField(def.name, def.kind, def.size);
    }
    // The handler captures the name and not the rule, and searches for it on each call. A rule
    // registered or replaced after the table was built therefore takes effect; with none, the row
    // is left untouched.
    table.events.onCalcFields = [rule = name.toLower()](engine::CalcRow& row) {
        const auto found = calcRules().constFind(rule);
        if (found != calcRules().constEnd() && *found)
            (*found)(row);
    };
}

// The sole owners of the modules; each is null while its module does not exist.
std::unique_ptr<Tdm1> g_dm1;
std::unique_ptr<Tdm2> g_dm2;
std::unique_ptr<Tdm3> g_dm3;

} // namespace

Tdm1::Tdm1() : DataModule(QStringLiteral("dm1"))
{
    // All datasets are declared before any is linked, because some refer to later ones: lgnota has
    // lgru as master, and lgru comes after it in the table.
    for (const DatasetSpec& spec : kCourseDatasets)
        declare(QString::fromLatin1(spec.name), spec.kind, aliasOf(spec.alias), QString::fromLatin1(spec.file));

    for (const DatasetSpec& spec : kCourseDatasets) {
        engine::Table& table = dataset(QString::fromLatin1(spec.name));
        if (*spec.indexFields)
            table.setIndexFieldNames(QString::fromLatin1(spec.indexFields));
        if (*spec.master)
            table.setMaster(&dataset(QString::fromLatin1(spec.master)), QString::fromLatin1(spec.masterFields));
    }

    // Lookups too may point forward: pro reads fpago, which is declared after it.
    for (const DatasetSpec& spec : kCourseDatasets)
        addDerivedFields(dataset(QString::fromLatin1(spec.name)), QString::fromLatin1(spec.name), *this);

    // Sets the three error events of a dataset in the order post, edit, delete; nullptr leaves
    // that event without a handler.
    const auto bind = [this](const char* name, engine::TableErrorEvent post, engine::TableErrorEvent edit,
                             engine::TableErrorEvent remove) {
        engine::TableEvents& events = dataset(QString::fromLatin1(name)).events;
        events.onPostError = post;
        events.onEditError = edit;
        events.onDeleteError = remove;
    };
    bind("params", nullptr, cliEditError, nullptr);
    // The articles too, so that a reference typed twice is told and not only refused.
    for (const char* name : {"pro", "fpago", "cta", "art", "fam", "artp", "com", "lcom"})
        bind(name, cliPostError, cliEditError, cliEditError);
    bind("caixa", caixaPostError, cliEditError, cliEditError);
    bind("pena", nullptr, cliEditError, cliEditError);
    bind("coba", cobaPostError, cliEditError, cliEditError);
    // Here a failed post also goes to cliEditError, unlike the datasets above.
    bind("fpro", cliEditError, cliEditError, cliEditError);
    // A group code that exists says so; the dialog stays open.
    bind("congi", cliPostError, nullptr, nullptr);
    bind("ccoba", nullptr, cliEditError, nullptr);

    dm1Create();
    // Opening comes last, when indexes, masters, derived fields and handlers are in place. The
    // datasets marked closed are passed as the ones to leave out.
    QStringList closed;
    for (const DatasetSpec& spec : kCourseDatasets)
        if (spec.closed)
            closed << QString::fromLatin1(spec.name);
    openAll(closed);
}

Tdm1::~Tdm1() = default;

// Replaces an earlier rule for the same dataset. The name is put in lower case to match the key
// that the handlers search for.
void Tdm1::setCalcRule(const QString& dataset, engine::CalcFieldsEvent rule)
{
    calcRules().insert(dataset.toLower(), std::move(rule));
}

// Every cursor of the course database already reads the rows of a running transaction (one
// connection per database), which is what the desktop engine's dirty-read isolation gave.
void Tdm1::dm1Create() {}

// Holds the single dataset empresas, with its own handler for a failed post.
Tdm2::Tdm2() : DataModule(QStringLiteral("dm2"))
{
    engine::Table& empresas = declare(QStringLiteral("empresas"), Kind::Plain, kAliasComun, QStringLiteral("empresas.db"));
    empresas.events.onPostError = empresasPostError;
    openAll({});
}

Tdm3::Tdm3() : DataModule(QStringLiteral("dm3"))
{
    declare(QStringLiteral("usuarios"), Kind::Plain, kAliasComun, QStringLiteral("usuarios.db"));
    engine::Table& opciones = declare(QStringLiteral("opciones"), Kind::Plain, kAliasComun, QStringLiteral("opciones.db"));
    engine::Table& derechos = declare(QStringLiteral("derechos"), Kind::Plain, kAliasComun, QStringLiteral("derechos.DB"));
    // Shows the Titulo of the option beside each row of derechos, found through Opcion in the
    // dataset of this same module.
    derechos.addLookupField(QStringLiteral("TITULO"), engine::FieldKind::Alpha, 40, QStringLiteral("Opcion"), &opciones,
                            QStringLiteral("Opcion"), QStringLiteral("Titulo"));
    openAll({});
}

// These give null before the module is created and after it is freed; the pointer is not to be
// kept beyond that.
Tdm1* dm1() { return g_dm1.get(); }
Tdm2* dm2() { return g_dm2.get(); }
Tdm3* dm3() { return g_dm3.get(); }

DataModuleEvents& DataModuleEvents::instance()
{
    static DataModuleEvents events;
    return events;
}

// The old module, if any, announces its closing and is destroyed before the new one opens its
// tables. The created signal comes after g_dm1 is set, so that listeners can already call dm1().
Tdm1& createCourseModule()
{
    freeCourseModule();
    g_dm1 = std::make_unique<Tdm1>();
    Q_EMIT DataModuleEvents::instance().courseModuleCreated();
    return *g_dm1;
}

void freeCourseModule()
{
    if (!g_dm1)
        return;
    // Sent while the module is still alive, so that listeners can let go of its datasets before
    // they are destroyed. Without a module there is no signal.
    Q_EMIT DataModuleEvents::instance().courseModuleClosing();
    g_dm1.reset();
}

// Replaces both shared modules; unlike the course module, they send no signals.
void createSharedModules()
{
    freeSharedModules();
    g_dm2 = std::make_unique<Tdm2>();
    g_dm3 = std::make_unique<Tdm3>();
}

void freeSharedModules()
{
    g_dm3.reset();
    g_dm2.reset();
}

// Accepts "alumnos" or "dm1.alumnos", without regard to case in the module name. A bare name is
// searched in dm1, dm2 and dm3 in that order and the first match wins.
engine::Table* resolveDataset(const QString& name)
{
    QStringList parts = name.split(QLatin1Char('.'));
    DataModule* modules[] = {g_dm1.get(), g_dm2.get(), g_dm3.get()};
    // With a module named, only that one is searched; the others are not tried when it lacks the
    // dataset.
    if (parts.size() == 2) {
        for (DataModule* module : modules)
            if (module && module->name().compare(parts[0], Qt::CaseInsensitive) == 0)
                return module->findDataset(parts[1]);
        return nullptr;
    }
    for (DataModule* module : modules)
        if (module)
            if (engine::Table* table = module->findDataset(name))
                return table;
    return nullptr;
}

// Gives names that resolveDataset leads back to the same dataset.
QStringList datasetNames()
{
    QStringList names;
    for (DataModule* module : {static_cast<DataModule*>(g_dm1.get()), static_cast<DataModule*>(g_dm2.get()),
                               static_cast<DataModule*>(g_dm3.get())}) {
        if (!module)
            continue;
        // A name that an earlier module also has would resolve to the other dataset, so it is
        // written with its module in front.
        for (const QString& name : module->datasetNames())
            names << (resolveDataset(name) == module->findDataset(name) ? name
                                                                         : module->name() + QLatin1Char('.') + name);
    }
    return names;
}

engine::Field* resolveField(const QString& path)
{
    // The last dot separates the field, so both "alumnos.Nombre" and "dm1.alumnos.Nombre" work. A
    // path without a dot, or with its only dot at the start, is refused.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return nullptr;
    engine::Table* table = resolveDataset(path.left(dot));
    return table ? table->findField(path.mid(dot + 1)) : nullptr;
}

// A separate cursor over the table of a course dataset, owned by the caller and returned without
// being opened here. It gets the lookup and calculated fields but not the index, master or error
// handlers of the original. Its lookups read the datasets of the current course module, so it must
// be dropped before freeCourseModule. Null without a course module or for an unknown name.
std::unique_ptr<engine::Table> copiaDataset(const QString& name)
{
    const DatasetSpec* spec = findSpec(name);
    if (!g_dm1 || !spec)
        return nullptr;
    auto table = std::make_unique<engine::Table>(aliasOf(spec->alias), QString::fromLatin1(spec->file));
    addDerivedFields(*table, QString::fromLatin1(spec->name), *g_dm1);
    return table;
}
