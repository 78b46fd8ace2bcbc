#pragma once

// The compiled listings of students and teachers ("Trepsoc", "Trepsoctel", "Trepsocacti",
// "Trepsocdb", "Trepprof", "Trepproftel"), registered for the range dialog of the listings.
void registraListadosAcademicos();
