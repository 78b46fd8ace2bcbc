#pragma once

#include <QDate>

// Age in whole years on the given day; someone born on 29 February becomes a year older on 1 March in
// common years. An empty date gives 0.
int calculaedad(const QDate &nacimiento, const QDate &hoy = QDate::currentDate());
