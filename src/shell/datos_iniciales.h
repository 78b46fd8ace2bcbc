#pragma once

namespace engine {
class Database;
}

// Makes the shared folder's database whole: every shared table and course template (an older
// database gains what it lacks, keeping its rows), the user ADMIN (empty password, to be changed
// in "Usuarios"), every option title the program checks, ADMIN's rights on all of them, and the
// tree of predefined listings when it is empty.
// True when ADMIN was created now (a first run).
bool preparaBaseComun(engine::Database& comun);
