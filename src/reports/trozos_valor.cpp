/*
 * Walks the string once, gathering ordinary characters in a buffer that is flushed as a text piece
 * before a break or tab and at the end.
 */
#include "reports/trozos_valor.h"

QVector<TrozoValor> trozosValor(const QString& valor)
{
    QVector<TrozoValor> trozos;
    QString texto;
    const auto cierraTexto = [&] {
        // Keeps empty text pieces out, so an empty value gives an empty vector.
        if (!texto.isEmpty())
            trozos.append({TrozoValor::Tipo::Texto, texto});
        texto.clear();
    };
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const QChar c = valor[i];
        if (c == u'\r' || c == u'\n') {
            cierraTexto();
            trozos.append({TrozoValor::Tipo::Salto, {}});
            // Takes the LF of a CR LF pair with its CR: "a", CR, LF, "b" gives text, one Salto,
            // text, while LF followed by CR gives two.
            if (c == u'\r' && i + 1 < valor.size() && valor[i + 1] == u'\n')
                ++i;
        } else if (c == u'\t') {
            cierraTexto();
            trozos.append({TrozoValor::Tipo::Tabulador, {}});
        } else {
            texto += c;
        }
    }
    cierraTexto();
    return trozos;
}
