#pragma once

#include <QString>

// The requests of the FTP retrieval, by the codes its request-done reports carry.
enum class PeticionFtp {
    Cwd = 4,
    Connect = 5,
    Dir = 7,
    Get = 10,
    Quit = 15,
    Size = 17,
    Pwd = 32,
    TypeSet = 37,
};

// The request's name for the log ("ConnectAsync", "DirAsync", ...); "unknown" for a code that names none.
QString LookupRequest(int codigo);
