/*
 * Reads Paradox files through pxlib alone, so that tests can compare what is on disk with what
 * other code says of it. One function copies a table's header, field list and records into a plain
 * ParadoxDump; the other tries whether a primary index file can be joined to a table. Each works
 * on documents it makes with PX_new and releases before it returns.
 */
#include "paradox_reader.h"

#include <QFile>

extern "C" {
#include <paradox.h>
}

ParadoxDump dumpParadox(const QString &path) {
    ParadoxDump dump;
    pxdoc_t *doc = PX_new();
    // A file that does not open gives a dump with opened still false and the other members at
    // their defaults.
    if (PX_open_file(doc, QFile::encodeName(path).constData()) < 0) {
        PX_delete(doc);
        return dump;
    }
    dump.opened = true;
    dump.codePage = doc->px_head->px_doscodepage;
    dump.primaryKeyFields = doc->px_head->px_primarykeyfields;
    dump.tableName = QByteArray(doc->px_head->px_tablename);
    // pxlib gives the counter as a float, which is cut to an int; if it has none to give,
    // autoIncrement stays 0.
    if (float counter = 0; PX_get_value(doc, "autoinc", &counter) == 0)
        dump.autoIncrement = int(counter);
    for (int i = 0; i < PX_get_num_fields(doc); ++i) {
        const pxfield_t *field = PX_get_field(doc, i);
        dump.fieldNames << QString::fromLatin1(field->px_fname);
        dump.fieldTypes << QStringLiteral("%1:%2").arg(int(field->px_ftype)).arg(field->px_flen);
    }
    for (int n = 0; n < PX_get_num_records(doc); ++n) {
        // A record pxlib cannot retrieve is still added, with no values, so the position in
        // records stays the record number.
        pxval_t **values = PX_retrieve_record(doc, n);
        std::vector<QVariant> record;
        for (int i = 0; values && i < PX_get_num_fields(doc); ++i) {
            pxval_t *v = values[i];
            // Null is asked first: it becomes an invalid QVariant, distinct from 0 and from empty
            // text.
            if (v->isnull)
                record.emplace_back();
            else if (v->type == pxfNumber || v->type == pxfCurrency || v->type == pxfTimestamp)
                record.emplace_back(v->value.dval);
            else if (v->type == pxfShort || v->type == pxfLong || v->type == pxfDate || v->type == pxfTime ||
                     v->type == pxfLogical || v->type == pxfAutoInc)
                record.emplace_back(qlonglong(v->value.lval));
            else
                record.emplace_back(QByteArray(v->value.str.val, v->value.str.len));
            // The value is a union, so only for the types outside this list does it hold a pointer
            // to free. The bytes were copied into the record above; the text goes before the value
            // that points to it, and the array last.
            if (v->type != pxfNumber && v->type != pxfCurrency && v->type != pxfTimestamp && v->type != pxfShort &&
                v->type != pxfLong && v->type != pxfDate && v->type != pxfTime && v->type != pxfLogical &&
                v->type != pxfAutoInc && !v->isnull)
                doc->free(doc, v->value.str.val);
            doc->free(doc, v);
        }
        if (values)
            doc->free(doc, values);
        dump.records.push_back(record);
    }
    PX_close(doc);
    PX_delete(doc);
    return dump;
}

bool primaryIndexFits(const QString &tablePath, const QString &indexPath) {
    pxdoc_t *table = PX_new();
    pxdoc_t *index = PX_new();
    // The chain stops at the first step that fails, so the index is handed to the table only once
    // it was opened, proved to be a primary index and read.
    const bool fits = PX_open_file(table, QFile::encodeName(tablePath).constData()) == 0 &&
                      PX_open_file(index, QFile::encodeName(indexPath).constData()) == 0 &&
                      index->px_head->px_filetype == pxfFileTypPrimIndex && PX_read_primary_index(index) == 0 &&
                      PX_add_primary_index(table, index) == 0;
    PX_close(table); // closes the index it took as well
    PX_delete(table);
    // An index the table did not take is still this function's to release; after a fit it went
    // with the table, and closing it here would release it twice.
    if (!fits) {
        PX_close(index);
        PX_delete(index);
    }
    return fits;
}
