#pragma once

// Registers the academic windows (teachers, teacher hours, activities, price lists) by class
// name, for the main window's commands, and the browsers among them for picking.
void registraVentanasAcademicas();
