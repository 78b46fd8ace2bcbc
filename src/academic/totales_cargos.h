#pragma once

namespace engine {
class Table;
}

// "Calcular cuotas": the fee of the "O" system is the sum of the student's other charges
// (lincon.DB). From the current student of the list to its last one, in the list's order and
// range, each student's Totalc becomes the sum of the Total of its lines, rounded to cents (0
// without lines). The students are written together: when one cannot be (a row another desktop
// is editing), none is, and the engine's error goes on to the caller. The list ends on its last
// row. Returns the number of students written.
int calculaTotalesCargos(engine::Table& alumnos);
