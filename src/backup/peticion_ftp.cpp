/*
 * Turns a request code into its log name through a fixed table, where a name's position is its
 * code, so an entry added or removed in the middle renames every later code.
 */
#include "backup/peticion_ftp.h"

#include <array>

QString LookupRequest(int codigo) {
    // Code 16 names no request: its place is empty.
    static const std::array<const char *, 41> nombres = {
        "none",         "OpenAsync",      "UserAsync",     "PassAsync",     "CwdAsync",       "ConnectAsync",
        "ReceiveAsync", "DirAsync",       "LsAsync",       "PortAsync",     "GetAsync",       "DirectoryAsync",
        "ListAsync",    "SystemAsync",    "SystAsync",     "QuitAsync",     nullptr,          "SizeAsync",
        "PutAsync",     "AppendAsync",    "FileSizeAsync", "RqAbort",       "MkdAsync",       "RmdAsync",
        "RenameAsync",  "DeleAsync",      "RenAsync",      "RenToAsync",    "RenFromAsync",   "DeleteAsync",
        "MkdirAsync",   "RmdirAsync",     "PwdAsync",      "QuoteAsync",    "CDupAsync",      "DoQuoteAsync",
        "TransmitAsync", "TypeSetAsync",  "RestAsync",     "RestGetAsync",  "RestartGetAsync"};
    // The range test comes first because it guards the indexing: -1 and 41 stop there, 16 stops at
    // its null entry, and 4 passes and gives "CwdAsync".
    if (codigo < 0 || codigo >= static_cast<int>(nombres.size()) || !nombres[static_cast<size_t>(codigo)])
        return QStringLiteral("unknown");
    return QString::fromLatin1(nombres[static_cast<size_t>(codigo)]);
}
