#include "receipts/sepa_texto.h"

#include "data/helpers_texto.h"

#include <QList>

#include <string_view>

namespace {

bool permitidoEnSepa(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
           std::u32string_view(U" /-?:().,'+").find(c) != std::u32string_view::npos;
}

// Capital letters whose base letter no accent mark separates (a stroke, a ligature), and their
// base letters.
struct LetraConBase {
    char32_t letra;
    const char16_t *base;
};
constexpr LetraConBase kLetrasConBase[] = {{U'Ø', u"O"}, {U'Æ', u"AE"}, {U'Œ', u"OE"}, {U'ẞ', u"SS"},
                                          {U'Ł', u"L"},  {U'Ŀ', u"L"},  {U'Đ', u"D"},  {U'Ð', u"D"},
                                          {U'Ħ', u"H"},  {U'Ŧ', u"T"}};

// The base letters of such a letter; empty for every other character.
QStringView letraBase(char32_t c) {
    for (const LetraConBase &l : kLetrasConBase)
        if (l.letra == c)
            return QStringView(l.base);
    return {};
}

} // namespace

QString textoSepa(const QString &texto) {
    QString mayusculas = texto;
    // The ordinal indicators are letters of their own that decomposition keeps, so they go first.
    mayusculas.replace(u'º', u'O').replace(u'ª', u'A');
    mayusculas = mayusculas.toUpper().normalized(QString::NormalizationForm_D);
    QString resultado;
    resultado.reserve(mayusculas.size());
    // By code point, so that a character outside the basic plane becomes one space, not two.
    for (char32_t c : mayusculas.toUcs4()) {
        if (QChar::category(c) == QChar::Mark_NonSpacing)
            continue;
        if (const QStringView base = letraBase(c); !base.isEmpty())
            resultado += base;
        else
            resultado += permitidoEnSepa(c) ? QChar(c) : QChar(u' ');
    }
    return resultado;
}

QString sinPuntosNiComas(const QString &texto) {
    return DeleteChar(DeleteChar(texto, u'.'), u',');
}

QString campoTexto(const QString &texto, int ancho) {
    return texto.left(ancho).leftJustified(ancho, u' ');
}

QString campoNumero(qint64 numero, int ancho) {
    return rellenaceros(QString::number(numero), ancho);
}
